#include "check/story_check.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "check/encoding.h"
#include "conversion.h"
#include "story_rules.h"
#include "textfile/line_reader.h"
#include "textfile/record_format.h"

namespace story2ini::check {
namespace {

// Findings that one odd byte can repeat on every line (a file in another encoding, a binary
// file) are shown this many times per kind; the rest are counted.
constexpr std::uint64_t kShownPerKind = 20;

constexpr std::string_view kStorySection = "[story]";
constexpr std::size_t kPieceLimit = kBufSize - 1;

// Full-width characters that look like ASCII ones, in Shift_JIS and in UTF-8.
constexpr std::string_view kWideOpenSjis = "\x81\x6D";
constexpr std::string_view kWideCloseSjis = "\x81\x6E";
constexpr std::string_view kWideSpaceSjis = "\x81\x40";
constexpr std::string_view kWideOpenUtf8 = "\xEF\xBC\xBB";
constexpr std::string_view kWideCloseUtf8 = "\xEF\xBC\xBD";
constexpr std::string_view kWideSpaceUtf8 = "\xE3\x80\x80";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The length of a full-width space at the start of `s`, or 0.
std::size_t wide_space_at(std::string_view s) {
  if (s.substr(0, 2) == kWideSpaceSjis) return 2;
  if (s.substr(0, 3) == kWideSpaceUtf8) return 3;
  return 0;
}

bool blanks_only(std::string_view s) {
  while (!s.empty()) {
    if (is_blank(s[0])) {
      s.remove_prefix(1);
    } else if (const std::size_t w = wide_space_at(s)) {
      s.remove_prefix(w);
    } else {
      return false;
    }
  }
  return true;
}

// A line that a writer may have meant as the marker: the same once the byte-order mark, blanks,
// CRs, full-width brackets and case are set aside.
bool looks_like_marker(std::string_view line) {
  if (line.size() > 64) return false;
  if (line.substr(0, 3) == kUtf8Bom) line.remove_prefix(3);
  std::string plain;
  while (!line.empty()) {
    const char c = line[0];
    if (is_blank(c) || c == '\r' || c == '\n') {
      line.remove_prefix(1);
    } else if (const std::size_t w = wide_space_at(line)) {
      line.remove_prefix(w);
    } else if (line.substr(0, 2) == kWideOpenSjis) {
      plain += '[';
      line.remove_prefix(2);
    } else if (line.substr(0, 2) == kWideCloseSjis) {
      plain += ']';
      line.remove_prefix(2);
    } else if (line.substr(0, 3) == kWideOpenUtf8) {
      plain += '[';
      line.remove_prefix(3);
    } else if (line.substr(0, 3) == kWideCloseUtf8) {
      plain += ']';
      line.remove_prefix(3);
    } else {
      plain += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      line.remove_prefix(1);
    }
  }
  return plain == kStorySection;
}

// How an INI reader sees a line that starts with "[": its section name runs to the last "]"
// that is a character of its own (with code page 932, a "]" right after a lead byte is not).
struct ReaderHeader {
  bool closed = false;
  std::string_view name;   // between "[" and that "]"
  std::string_view after;  // after that "]"
};

ReaderHeader read_header(std::string_view line, bool sjis) {
  ReaderHeader h;
  std::size_t closing = kNone;
  if (sjis) {
    SjisState state;
    closing =
        scan_sjis(reinterpret_cast<const unsigned char*>(line.data()) + 1, line.size() - 1, state)
            .last_closing;
    if (closing != kNone) ++closing;
  } else {
    closing = line.rfind(']');
    if (closing == 0) closing = kNone;
  }
  if (closing == kNone || closing == std::string_view::npos) return h;
  h.closed = true;
  h.name = line.substr(1, closing - 1);
  h.after = line.substr(closing + 1);
  return h;
}

// Section names as an INI reader compares them: ASCII letters without regard to case, and the
// halves of two-byte characters left as they are.
std::string folded(std::string_view name, bool sjis) {
  std::string f(name);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto b = static_cast<unsigned char>(f[i]);
    if (sjis && is_sjis_lead(b)) {
      ++i;
    } else if (b >= 'A' && b <= 'Z') {
      f[i] = static_cast<char>(b - 'A' + 'a');
    }
  }
  return f;
}

enum class Phase { header, story };

struct CheckState {
  explicit CheckState(Listener& l) : listener(l) {}
  Listener& listener;
  EncodingSurvey survey;
  bool quiet = false;  // a UTF-16 file: every other finding would be noise
  bool sjis = true;    // the file is read as Shift_JIS unless it is UTF-8 as a whole
  Phase phase = Phase::header;

  std::uint64_t line = 1;
  std::uint64_t line_length = 0;  // bytes of the current line read so far, its LF aside
  std::uint64_t line_pieces = 0;
  PieceKind line_kind = PieceKind::blank;  // of the line's first piece
  std::uint64_t line_entries = 0;
  std::int32_t line_first = 0;
  std::int32_t line_last = 0;
  bool line_reported = false;       // its cut has been reported already
  bool line_sjis_reported = false;  // one invalid byte per line is enough
  bool line_blank_after = false;    // the line's LF came as a piece of its own
  SjisState header_sjis;

  char section[kBufSize] = "";
  std::size_t section_size = 0;
  std::int32_t number = 0;

  std::unordered_map<std::string, std::uint64_t> names;  // folded name -> its first line
  std::uint64_t shown[static_cast<int>(Kind::more_not_shown) + 1] = {};
  std::uint64_t left_out[static_cast<int>(Kind::more_not_shown) + 1] = {};

  CheckSummary summary;
};

std::string_view current_section(const CheckState& s) {
  if (s.phase == Phase::header) return {};
  return {s.section, s.section_size};
}

void emit(CheckState& s, Finding f) {
  if (s.quiet && f.kind != Kind::utf16) return;
  const auto k = static_cast<int>(f.kind);
  if (f.kind == Kind::invalid_sjis || f.kind == Kind::zero_byte || f.kind == Kind::lone_cr) {
    if (s.shown[k] == kShownPerKind) {
      ++s.left_out[k];
      return;
    }
  }
  ++s.shown[k];
  s.listener.finding(f);
}

// A finding about the file as a whole.
Finding whole_file(Kind kind) {
  Finding f;
  f.kind = kind;
  return f;
}

Finding at_line(const CheckState& s, Kind kind, std::uint64_t column = 0) {
  Finding f;
  f.kind = kind;
  f.line = s.line;
  f.column = column;
  f.section = current_section(s);
  return f;
}

void set_section(CheckState& s, std::string_view text) {
  std::memcpy(s.section, text.data(), text.size());
  s.section_size = text.size();
  s.section[text.size()] = '\0';
}

// A section name that an INI reader sees: a second use of it hides every later one.
// `line` is the header line that names it.
void register_name(CheckState& s, std::string_view name, std::string_view line) {
  const auto [at, added] = s.names.emplace(folded(name, s.sjis), s.line);
  if (added) return;
  Finding f = at_line(s, Kind::duplicate_section);
  f.section = line;
  f.other_line = at->second;
  emit(s, f);
}

void report_invalid(CheckState& s, const char* text, const SjisScan& scan, std::uint64_t offset) {
  if (scan.first_invalid == kNone || s.line_sjis_reported) return;
  s.line_sjis_reported = true;
  Finding f = at_line(s, Kind::invalid_sjis, offset + scan.first_invalid + 1);
  f.byte = static_cast<unsigned char>(text[scan.first_invalid]);
  emit(s, f);
}

void check_bytes(CheckState& s, const char* text, std::size_t size, SjisState& state,
                 std::uint64_t offset) {
  if (!s.sjis) return;
  report_invalid(s, text, scan_sjis(reinterpret_cast<const unsigned char*>(text), size, state),
                 offset);
}

void header_piece(CheckState& s, const char* buf, std::size_t size, bool continuation) {
  const std::string_view piece(buf, size);
  const bool lf = piece.back() == '\n';
  const std::string_view text = lf ? piece.substr(0, size - 1) : piece;
  check_bytes(s, text.data(), text.size(), s.header_sjis, s.line_length);
  if (is_story_marker(buf, size)) {
    // The marker as the tail of a long line: story2ini starts the story, but in story.ini
    // the marker is glued onto the bytes before it.
    if (continuation) emit(s, at_line(s, Kind::marker_glued));
    s.phase = Phase::story;
    s.summary.marker = true;
    s.summary.sections = 1;
    set_section(s, kStorySection);
    if (!continuation) register_name(s, "story", kStorySection);
    return;
  }
  if (continuation || (!lf && size == kPieceLimit)) return;
  if (looks_like_marker(piece)) emit(s, at_line(s, Kind::marker_lookalike));
  std::string_view line = text;
  if (s.line == 1 && line.substr(0, 3) == kUtf8Bom) line.remove_prefix(3);
  while (!line.empty() && is_blank(line[0])) line.remove_prefix(1);
  if (line.empty() || line[0] != '[') return;
  const ReaderHeader h = read_header(line, s.sjis);
  if (h.closed) register_name(s, h.name, line);
}

void section_piece(CheckState& s, std::string_view text, bool lf) {
  if (text.size() == kPieceLimit && !lf) return;  // a long header: told when its next piece comes
  const ReaderHeader h = read_header(text, s.sjis);
  if (!h.closed) {
    emit(s, at_line(s, Kind::unclosed_section));
    return;
  }
  if (h.name.empty()) emit(s, at_line(s, Kind::empty_section_name));
  const bool blank_inside =
      !h.name.empty() && (is_blank(h.name.front()) || is_blank(h.name.back()));
  if (!blanks_only(h.after) || blank_inside) emit(s, at_line(s, Kind::section_name_differs));
  register_name(s, h.name, text);
}

void entry_piece(CheckState& s, const char* text, std::size_t size, bool first_piece) {
  const std::string_view t(text, size);
  s.listener.entry(s.line, current_section(s), s.number);
  if (first_piece) {
    std::string_view rest = t;
    while (!rest.empty() && is_blank(rest[0])) rest.remove_prefix(1);
    Kind note = Kind::more_not_shown;
    if (t.substr(0, 2) == kWideOpenSjis || t.substr(0, 3) == kWideOpenUtf8) {
      note = Kind::fullwidth_bracket;
    } else if (blanks_only(t)) {
      note = Kind::blanks_only;
    } else if (rest.size() < t.size() && !rest.empty() && rest[0] == '[') {
      note = Kind::blank_before_bracket;
    }
    if (note != Kind::more_not_shown) {
      Finding f = at_line(s, note);
      f.first = s.number;
      emit(s, f);
    }
  }
  std::size_t zero = std::string_view::npos;
  std::size_t cr = std::string_view::npos;
  SjisState state;
  SjisScan scan;
  if (s.sjis) {
    scan = scan_sjis(reinterpret_cast<const unsigned char*>(text), size, state);
    zero = scan.first_zero;
    cr = scan.first_cr;
  } else {
    zero = t.find('\0');
    cr = t.find('\r');
  }
  if (zero != std::string_view::npos || cr != std::string_view::npos) {
    const bool zero_first = zero < cr;
    Finding f = at_line(s, zero_first ? Kind::zero_byte : Kind::lone_cr,
                        s.line_length + (zero_first ? zero : cr) + 1);
    f.first = s.number;
    emit(s, f);
  }
  if (s.sjis) {
    report_invalid(s, text, scan, s.line_length);
    if (state.lead_pending) {
      Finding f = at_line(s, Kind::half_character, s.line_length + size);
      f.first = s.number;
      emit(s, f);
    }
  }
  if (s.line_entries == 0) s.line_first = s.number;
  s.line_last = s.number;
  ++s.line_entries;
  ++s.summary.entries;
  s.number = next_entry_number(s.number);
}

void story_piece(CheckState& s, char* buf, std::size_t size, bool continuation) {
  const bool lf = buf[size - 1] == '\n';
  const std::string_view text(buf, lf ? size - 1 : size);
  const PieceKind kind = classify_piece(buf, size);
  if (!continuation) s.line_kind = kind;
  if (continuation && kind != PieceKind::blank && s.line_kind == PieceKind::section &&
      !s.line_reported) {
    // The header's first 999 bytes went out without a line end: this piece is glued on.
    s.line_reported = true;
    Finding f = at_line(s, Kind::long_section_header);
    emit(s, f);
  }
  switch (kind) {
    case PieceKind::blank:
      s.line_blank_after = continuation;
      return;
    case PieceKind::section: {
      if (continuation && s.line_kind == PieceKind::entry && !s.line_reported) {
        s.line_reported = true;
        Finding f = at_line(s, Kind::continuation_section, s.line_length + 1);
        f.first = s.line_first;
        f.last = s.line_last;
        f.pieces = s.line_pieces + 1;
        emit(s, f);
      }
      SjisState state;
      check_bytes(s, text.data(), text.size(), state, s.line_length);
      set_section(s, text);
      s.number = 0;
      ++s.summary.sections;
      if (!continuation) section_piece(s, text, lf);
      return;
    }
    case PieceKind::entry:
      entry_piece(s, text.data(), text.size(), !continuation);
      return;
  }
}

void finish_line(CheckState& s, bool lf) {
  if (s.phase == Phase::story && s.line_kind == PieceKind::entry && !s.line_reported) {
    if (s.line_length == kPieceLimit && lf) {
      Finding f = at_line(s, Kind::line_999);
      f.first = s.line_first;
      emit(s, f);
    } else if (s.line_length > kPieceLimit) {
      // An entry line this long is several entries, unless a piece of it started a section,
      // which was reported when it came.
      Finding f = at_line(s, Kind::long_line);
      f.first = s.line_first;
      f.last = s.line_last;
      f.count = s.line_length;
      f.pieces = s.line_entries;
      f.blank_after = s.line_blank_after;
      emit(s, f);
    }
  }
  s.line_length = 0;
  s.line_pieces = 0;
  s.line_entries = 0;
  s.line_reported = false;
  s.line_sjis_reported = false;
  s.line_blank_after = false;
  s.header_sjis = SjisState{};
}

}  // namespace

CheckSummary check_story(Io& io, const char* name, Listener& listener) {
  CheckState s(listener);
  InputStream in;
  if (!open_input(io, name, in)) return s.summary;
  s.summary.opened = true;
  // Only a disk file is opened a second time: a pipe's writer would lose what it wrote to the
  // first reader.
  if (in.kind == FileKind::disk) s.survey = survey_encoding(io, name);
  listener.story_encoding(s.survey.utf8);
  if (s.survey.utf16) {
    emit(s, whole_file(Kind::utf16));
    s.quiet = true;
  }
  if (s.survey.utf8) {
    s.sjis = false;
    emit(s, whole_file(Kind::utf8_file));
  }
  if (s.survey.utf8_bom) {
    Finding f = whole_file(Kind::utf8_bom);
    f.line = 1;
    emit(s, f);
  }

  char buf[kBufSize] = "";
  bool lf = true;
  for (;;) {
    const PieceResult p = read_piece(buf, static_cast<int>(kBufSize), in);
    if (p.status == PieceStatus::failed) {
      s.summary.read_failed = true;
      break;
    }
    if (p.status == PieceStatus::end) break;
    const bool continuation = s.line_pieces > 0;
    lf = buf[p.size - 1] == '\n';
    if (s.phase == Phase::header) {
      header_piece(s, buf, p.size, continuation);
    } else {
      story_piece(s, buf, p.size, continuation);
    }
    ++s.line_pieces;
    s.line_length += lf ? p.size - 1 : p.size;
    if (lf) {
      finish_line(s, true);
      ++s.line;
    }
  }
  // Where the input ended: at a Ctrl-Z, the place of that byte.
  const std::uint64_t end_column = s.line_length + 1;
  if (s.line_pieces > 0) finish_line(s, false);
  s.summary.lines = lf ? s.line - 1 : s.line;

  if (in.ended && s.survey.known && s.survey.has_ctrl_z && s.survey.ctrl_z + 1 < s.survey.size) {
    Finding f = at_line(s, Kind::ctrl_z, end_column);
    f.count = s.survey.size - s.survey.ctrl_z - 1;
    emit(s, f);
  }
  close_input(in);
  if (!s.summary.marker && !s.summary.read_failed) emit(s, whole_file(Kind::no_marker));
  for (int k = 0; k < static_cast<int>(Kind::more_not_shown); ++k) {
    if (s.left_out[k] == 0) continue;
    Finding f = whole_file(Kind::more_not_shown);
    f.about = static_cast<Kind>(k);
    f.count = s.left_out[k];
    s.listener.finding(f);
  }
  return s.summary;
}

Severity severity_of(Kind kind) {
  switch (kind) {
    case Kind::no_marker:
    case Kind::utf16:
    case Kind::continuation_section:
    case Kind::long_section_header:
    case Kind::unclosed_section:
    case Kind::duplicate_section:
    case Kind::half_character:
      return Severity::error;
    case Kind::marker_lookalike:
    case Kind::marker_glued:
    case Kind::long_line:
    case Kind::ctrl_z:
    case Kind::zero_byte:
    case Kind::lone_cr:
    case Kind::invalid_sjis:
    case Kind::utf8_file:
    case Kind::utf8_bom:
      return Severity::warning;
    case Kind::line_999:
    case Kind::fullwidth_bracket:
    case Kind::blanks_only:
    case Kind::blank_before_bracket:
    case Kind::section_name_differs:
    case Kind::empty_section_name:
    case Kind::more_not_shown:
      return Severity::note;
  }
  return Severity::note;
}

}  // namespace story2ini::check
