#include "check/story_check.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "check/cp932.h"
#include "check/encoding.h"
#include "conversion.h"
#include "story_rules.h"
#include "textfile/line_reader.h"
#include "textfile/record_format.h"

namespace story2ini::check {
namespace {

constexpr std::string_view kStorySection = "[story]";
constexpr std::size_t kPieceLimit = kBufSize - 1;
// A header-part line is read for a section name as an INI reader reads it, whole: up to this
// many bytes of it are kept (a name longer than that is compared on them).
constexpr std::size_t kHeaderLineKept = std::size_t{64} * 1024;

// Full-width characters that look like ASCII ones, in Shift_JIS and in UTF-8.
constexpr std::string_view kWideOpenSjis = "\x81\x6D";
constexpr std::string_view kWideCloseSjis = "\x81\x6E";
constexpr std::string_view kWideSpaceSjis = "\x81\x40";
constexpr std::string_view kWideOpenUtf8 = "\xEF\xBC\xBB";
constexpr std::string_view kWideCloseUtf8 = "\xEF\xBC\xBD";
constexpr std::string_view kWideSpaceUtf8 = "\xE3\x80\x80";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// What an INI reader takes for white space at the ends of a line, a section name or a key. (A
// full-width space is not among them: measured.)
bool is_reader_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view reader_trim(std::string_view s) {
  while (!s.empty() && is_reader_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_reader_space(s.back())) s.remove_suffix(1);
  return s;
}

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
// CRs, full-width brackets and case are set aside. Gives how it differs (MarkerDifference bits),
// or 0 for a line that is no such line (or is the marker itself).
unsigned marker_difference(std::string_view line) {
  if (line.size() > 64) return 0;
  unsigned differs = 0;
  if (line.substr(0, 3) == kUtf8Bom) {
    differs |= kByteOrderMark;
    line.remove_prefix(3);
  }
  if (line.empty() || line.back() != '\n') {
    differs |= kNoLineEnd;
  } else {
    line.remove_suffix(1);
  }
  std::string plain;
  bool blank = false;  // a blank since the last character
  while (!line.empty()) {
    const char c = line[0];
    std::size_t w = 0;
    if (is_blank(c) || c == '\r') {
      w = 1;
    } else {
      w = wide_space_at(line);
    }
    if (w > 0) {
      blank = true;
      line.remove_prefix(w);
      continue;
    }
    if (blank) differs |= plain.empty() ? kBlankBefore : kBlankInside;
    blank = false;
    if (line.substr(0, 2) == kWideOpenSjis || line.substr(0, 2) == kWideCloseSjis) {
      plain += line[1] == kWideOpenSjis[1] ? '[' : ']';
      differs |= kWideBrackets;
      line.remove_prefix(2);
    } else if (line.substr(0, 3) == kWideOpenUtf8 || line.substr(0, 3) == kWideCloseUtf8) {
      plain += line[2] == kWideOpenUtf8[2] ? '[' : ']';
      differs |= kWideBrackets;
      line.remove_prefix(3);
    } else {
      if (c >= 'A' && c <= 'Z') differs |= kOtherCase;
      plain += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      line.remove_prefix(1);
    }
  }
  if (blank) differs |= kBlankAfter;
  return plain == kStorySection ? differs : 0;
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

// Section names as an INI reader compares them: blanks around the name trimmed, cut at a zero
// byte, ASCII letters without regard to case, and (with code page 932) every two-byte character
// as the code the reader gives back, so that the two codes of one character are one name.
std::string folded(std::string_view name, bool sjis) {
  name = reader_trim(name.substr(0, name.find('\0')));
  std::string f;
  f.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (sjis && is_sjis_lead(b)) {
      const unsigned code = i + 1 < name.size()
                                ? cp932_read_back(b, static_cast<unsigned char>(name[i + 1]))
                                : 0x8145u;
      f += static_cast<char>(code >> 8);
      f += static_cast<char>(code & 0xFFu);
      ++i;
    } else if (b >= 'A' && b <= 'Z') {
      f += static_cast<char>(b - 'A' + 'a');
    } else {
      f += static_cast<char>(b);
    }
  }
  return f;
}

// The lines an INI reader makes of `text` (no LF in it), in order: a CR ends a line, unless a
// lead byte takes it as its second half. `each(line, offset)` is called for every one of them.
template <typename Each>
void for_each_reader_line(std::string_view text, bool sjis, Each each) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (sjis && is_sjis_lead(b) && i + 1 < text.size() && text[i + 1] != '\0') {
      ++i;
      continue;
    }
    if (b != '\r') continue;
    each(text.substr(start, i - start), start);
    start = i + 1;
  }
  each(text.substr(start), start);
}

// What an INI reader makes of one of its lines.
struct ReaderLine {
  enum { nothing, section, key } what = nothing;
  std::string_view name;    // the section's name or the key, untrimmed for a section
  std::string_view header;  // a section: "[name]" as the reader sees it
};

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
  bool line_reported = false;         // its cut has been reported already
  bool line_sjis_reported = false;    // one invalid byte per line is enough
  bool line_second_reported = false;  // and one second code
  bool line_blank_after = false;      // the line's LF came as a piece of its own
  SjisState header_sjis;
  std::string header_line;  // the header-part line read so far, up to kHeaderLineKept bytes

  char section[kBufSize] = "";
  std::size_t section_size = 0;
  std::int32_t number = 0;

  std::unordered_map<std::string, std::uint64_t> names;  // folded name -> its first line

  // Where an INI reader puts the entries now read. `misplaced_at` is the line of the finding
  // that says they are not where the game looks for them (0 while they are); `keys` are the
  // entry numbers that lines of the reader's own, made by lone CRs, took first in its current
  // section, with the line of that CR.
  std::uint64_t misplaced_at = 0;
  std::unordered_map<std::int32_t, std::uint64_t> keys;
  // The reader's current section as it was written ("[chapter1]"): where the entries of an
  // unclosed header go.
  std::string reader_label;

  // For columns in characters: the piece at hand (its LF aside), the characters of the line
  // before it, and a lead byte at the end of those waiting for its second half.
  std::string_view piece;
  std::uint64_t line_chars = 0;
  bool chars_pending = false;
  bool finishing_header = false;  // the header-part line is read as a whole

  bool line_lookalike = false;  // told as a look-alike of the marker
  bool line_split = false;      // a cut of this line split a character
  bool skip_trail = false;      // the next piece starts with the second half of that character

  CheckSummary summary;
};

std::string_view current_section(const CheckState& s) {
  if (s.phase == Phase::header) return {};
  return {s.section, s.section_size};
}

void emit(CheckState& s, const Finding& f) {
  if (s.quiet && f.kind != Kind::utf16) return;
  s.listener.finding(f);
}

// A finding about the file as a whole.
Finding whole_file(Kind kind) {
  Finding f;
  f.kind = kind;
  return f;
}

// Characters in `bytes` as an editor counts them: a two-byte character (UTF-8: a sequence) is
// one. `pending` carries a lead byte from one run of the line to the next.
std::uint64_t characters(std::string_view bytes, bool sjis, bool& pending) {
  std::uint64_t n = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (sjis) {
      if (pending) {
        pending = false;
        if (b != 0) continue;
      }
      ++n;
      if (is_sjis_lead(b)) {
        if (i + 1 == bytes.size()) {
          pending = true;
        } else if (bytes[i + 1] != '\0') {
          ++i;
        }
      }
    } else if ((b & 0xC0) != 0x80) {
      ++n;
    }
  }
  return n;
}

// The column in characters of byte column `column` of the line being read: in the pieces read
// before (counted as they went), in the piece at hand, or in the header-part line kept whole.
std::uint64_t character_column(const CheckState& s, std::uint64_t column) {
  bool pending = s.chars_pending;
  if (s.finishing_header) {
    bool fresh = false;
    const std::string_view kept = s.header_line;
    const auto before = static_cast<std::size_t>(std::min<std::uint64_t>(column - 1, kept.size()));
    return characters(kept.substr(0, before), s.sjis, fresh) + 1 +
           (column - 1 > kept.size() ? column - 1 - kept.size() : 0);
  }
  const std::uint64_t in_piece = column - 1 - s.line_length;
  const auto before = static_cast<std::size_t>(std::min<std::uint64_t>(in_piece, s.piece.size()));
  return s.line_chars + characters(s.piece.substr(0, before), s.sjis, pending) + 1 +
         (in_piece > s.piece.size() ? in_piece - s.piece.size() : 0);
}

Finding at_line(const CheckState& s, Kind kind, std::uint64_t column = 0) {
  Finding f;
  f.kind = kind;
  f.line = s.line;
  f.column = column;
  if (column > 0) f.char_column = character_column(s, column);
  f.section = current_section(s);
  return f;
}

void set_section(CheckState& s, std::string_view text) {
  std::memmove(s.section, text.data(), text.size());
  s.section_size = text.size();
  s.section[text.size()] = '\0';
}

// The reader starts a section of its own: the keys it took before are in another one.
void reader_section_starts(CheckState& s, std::uint64_t misplaced_at, std::string_view label) {
  s.misplaced_at = misplaced_at;
  s.keys.clear();
  s.reader_label.assign(label);
}

// A section name that an INI reader sees: a second use of it hides every later one. `line` is
// the header line that names it; `report` false for a name the reader sees where the writer
// wrote none (its line has a finding of its own). True when the name is new.
bool register_name(CheckState& s, std::string_view name, std::string_view line,
                   bool report = true) {
  const auto [at, added] = s.names.emplace(folded(name, s.sjis), s.line);
  if (added || !report) return added;
  Finding f = at_line(s, Kind::duplicate_section);
  f.section = line;
  f.other_line = at->second;
  emit(s, f);
  return false;
}

// A key written as an entry number (an INI reader compares keys as text: "05" or "+5" is
// another key).
bool entry_number_of(std::string_view key, std::int32_t& number) {
  std::int32_t n = 0;
  const auto [end, problem] = std::from_chars(key.data(), key.data() + key.size(), n);
  if (problem != std::errc() || end != key.data() + key.size()) return false;
  if (std::to_string(n) != key) return false;
  number = n;
  return true;
}

ReaderLine read_reader_line(std::string_view sub, bool sjis) {
  ReaderLine r;
  const std::string_view t = reader_trim(sub);
  if (t.empty()) return r;
  if (t[0] == '[') {
    const ReaderHeader h = read_header(t, sjis);
    if (h.closed) {
      r.what = ReaderLine::section;
      r.name = h.name;
      r.header = t.substr(0, h.name.size() + 2);  // what follows its "]" names nothing
      return r;
    }
  }
  r.what = ReaderLine::key;
  r.name = reader_trim(t.substr(0, t.find('=')));
  return r;
}

// What the lines after lone CRs in a story line do: the first section header among them and the
// first key that takes the number of an entry still to come (after `last_number`).
struct CrEffect {
  std::uint64_t column = 0;  // of the CR before the line that does it
  Kind kind = Kind::lone_cr;
  std::string_view text;
  std::int32_t number = 0;
};

// `tail` is what follows the first CR of a line of story.ini (`text_offset`: where it starts
// in the story's line); `first_column` the column of that CR.
CrEffect story_tail(CheckState& s, std::string_view tail, std::uint64_t text_offset,
                    std::uint64_t first_column, std::int32_t last_number, bool any_number) {
  CrEffect effect;
  const auto take = [&](std::string_view sub, std::uint64_t column) {
    const ReaderLine r = read_reader_line(sub, s.sjis);
    if (r.what == ReaderLine::section) {
      register_name(s, r.name, r.header, false);
      reader_section_starts(s, s.line, r.header);
      if (effect.kind != Kind::cr_section) {
        effect = {column, Kind::cr_section, r.header, 0};
      }
    } else if (r.what == ReaderLine::key) {
      std::int32_t n = 0;
      if (!entry_number_of(r.name, n)) return;
      s.keys.emplace(n, s.line);
      if (effect.kind == Kind::lone_cr && (any_number || n > last_number)) {
        effect = {column, Kind::cr_key, r.name, n};
      }
    }
  };
  // The CR before a line at `offset` is at offset - 1: its column is `text_offset + offset`.
  for_each_reader_line(tail, s.sjis, [&](std::string_view sub, std::size_t offset) {
    take(sub, offset == 0 ? first_column : text_offset + offset);
  });
  return effect;
}

void report_bytes(CheckState& s, const SjisScan& scan, std::uint64_t offset) {
  if (scan.first_invalid != kNone && !s.line_sjis_reported) {
    s.line_sjis_reported = true;
    Finding f = at_line(s, Kind::invalid_sjis, offset + scan.first_invalid + 1);
    f.byte = scan.invalid_code;
    emit(s, f);
  }
  if (scan.first_second != kNone && !s.line_second_reported) {
    s.line_second_reported = true;
    Finding f = at_line(s, Kind::second_code, offset + scan.first_second + 1);
    f.byte = scan.second_code;
    f.read_back = cp932_preferred(static_cast<std::uint16_t>(scan.second_code));
    emit(s, f);
  }
}

void check_bytes(CheckState& s, const char* text, std::size_t size, SjisState& state,
                 std::uint64_t offset) {
  if (!s.sjis) return;
  report_bytes(s, scan_sjis(reinterpret_cast<const unsigned char*>(text), size, state),
               offset);
}

// A header-part line as an INI reader reads it, whole: a section header names a section.
// True when it is a "[" line that the reader does not close.
bool header_reader_line(CheckState& s, std::string_view sub) {
  const std::string_view t = reader_trim(sub);
  if (t.empty() || t[0] != '[') return false;
  const ReaderHeader h = read_header(t, s.sjis);
  if (!h.closed) return true;
  register_name(s, h.name, t);
  reader_section_starts(s, 0, t.substr(0, h.name.size() + 2));
  return false;
}

void finish_header_line(CheckState& s) {
  s.finishing_header = true;
  std::string_view text = s.header_line;
  if (s.line == 1 && text.substr(0, 3) == kUtf8Bom) text.remove_prefix(3);
  std::uint64_t cr_column = 0;
  bool unclosed = false;
  const std::size_t bom = s.header_line.size() - text.size();
  for_each_reader_line(text, s.sjis, [&](std::string_view sub, std::size_t offset) {
    if (offset > 0 && cr_column == 0) cr_column = bom + offset;
    unclosed = header_reader_line(s, sub) || unclosed;
  });
  if (cr_column > 0) emit(s, at_line(s, Kind::header_cr, cr_column));
  if (unclosed && !s.line_lookalike) emit(s, at_line(s, Kind::header_unclosed));
  s.header_line.clear();
  s.finishing_header = false;
}

void keep_header_text(CheckState& s, std::string_view text) {
  const std::size_t room = kHeaderLineKept - std::min(kHeaderLineKept, s.header_line.size());
  s.header_line.append(text.substr(0, room));
}

void header_piece(CheckState& s, const char* buf, std::size_t size, bool continuation) {
  const std::string_view piece(buf, size);
  const bool lf = piece.back() == '\n';
  const std::string_view text = lf ? piece.substr(0, size - 1) : piece;
  // The byte-order mark has a finding of its own, about the whole file.
  const std::size_t bom = s.line == 1 && !continuation && text.substr(0, 3) == kUtf8Bom ? 3 : 0;
  check_bytes(s, text.data() + bom, text.size() - bom, s.header_sjis, s.line_length + bom);
  if (is_story_marker(buf, size)) {
    s.phase = Phase::story;
    s.summary.marker = true;
    s.summary.sections = 1;
    set_section(s, kStorySection);
    if (continuation) {
      // The marker as the tail of a long line: story2ini starts the story, but in story.ini
      // the marker is glued onto the bytes before it, and the reader has no [story] section.
      emit(s, at_line(s, Kind::marker_glued));
      keep_header_text(s, text);
      finish_header_line(s);
      s.misplaced_at = s.line;
      s.keys.clear();
    } else {
      register_name(s, "story", kStorySection);
      reader_section_starts(s, 0, kStorySection);
    }
    return;
  }
  keep_header_text(s, text);
  const bool whole = !continuation && (lf || size < kPieceLimit);
  const unsigned differs = whole ? marker_difference(piece) : 0;
  if (differs != 0) {
    Finding f = at_line(s, Kind::marker_lookalike);
    f.differs = differs;
    emit(s, f);
    s.line_lookalike = true;
  }
}

// A story section header as the reader sees it. `text` is its line (no LF), which a lone CR may
// cut short for the reader.
void section_piece(CheckState& s, std::string_view text) {
  SjisScan scan;
  if (s.sjis) {
    SjisState state;
    scan = scan_sjis(reinterpret_cast<const unsigned char*>(text.data()), text.size(), state);
  }
  const std::size_t cr = s.sjis ? scan.first_cr : text.find('\r');
  const std::string_view first = cr == kNone ? text : text.substr(0, cr);
  const ReaderHeader h = read_header(reader_trim(first), s.sjis);
  if (!h.closed) {
    Finding f = at_line(s, Kind::unclosed_section, cr == kNone ? 0 : cr + 1);
    f.text = s.reader_label;
    emit(s, f);
    // The reader goes on with the section before: its keys stay.
    s.misplaced_at = s.line;
  } else {
    const std::string_view header = text.substr(0, h.name.size() + 2);
    if (h.name.empty()) emit(s, at_line(s, Kind::empty_section_name));
    const std::string_view trimmed = reader_trim(h.name);
    if (!blanks_only(h.after)) {
      Finding f = at_line(s, Kind::text_after_bracket);
      f.text = header;
      f.after = h.after;
      emit(s, f);
    } else if (!trimmed.empty() && trimmed.size() < h.name.size()) {
      Finding f = at_line(s, Kind::blanks_in_brackets);
      f.text = trimmed;
      emit(s, f);
    }
    const bool added = register_name(s, h.name, header);
    reader_section_starts(s, added ? 0 : s.line, header);
    // Its entries are in the section the reader names: what follows the "]" names nothing.
    set_section(s, header);
  }
  if (cr == kNone) return;
  const CrEffect effect = story_tail(s, text.substr(cr + 1), cr + 1, cr + 1, 0, true);
  // A header the CR left unclosed has its finding: the rest of the line is the reader's own.
  if (effect.kind == Kind::lone_cr && !h.closed) return;
  Finding f = at_line(s, effect.kind == Kind::lone_cr ? Kind::header_cr : effect.kind,
                      effect.kind == Kind::lone_cr ? cr + 1 : effect.column);
  f.text = effect.text;
  f.first = effect.number;
  emit(s, f);
}

// "［name］" alone on the line (blanks after it aside), in Shift_JIS or UTF-8.
bool fullwidth_header(std::string_view t) {
  while (!t.empty() && (is_blank(t.back()) || t.back() == '\r')) t.remove_suffix(1);
  if (t.substr(0, 2) == kWideOpenSjis) return t.size() > 2 && t.substr(t.size() - 2) == kWideCloseSjis;
  return t.size() > 3 && t.substr(0, 3) == kWideOpenUtf8 && t.substr(t.size() - 3) == kWideCloseUtf8;
}

// `cut`: the piece is a long line's 999 bytes, cut off from the rest of it.
void entry_piece(CheckState& s, const char* text, std::size_t size, bool first_piece, bool cut) {
  const std::string_view t(text, size);
  std::uint64_t spoiled_at = s.misplaced_at;
  if (spoiled_at == 0 && !s.keys.empty()) {
    const auto taken = s.keys.find(s.number);
    if (taken != s.keys.end()) spoiled_at = taken->second;
  }
  s.listener.entry(s.line, current_section(s), s.number, spoiled_at);
  if (first_piece) {
    std::string_view rest = t;
    while (!rest.empty() && is_blank(rest[0])) rest.remove_prefix(1);
    Kind note = Kind::no_marker;
    if (t.substr(0, 2) == kWideOpenSjis || t.substr(0, 3) == kWideOpenUtf8) {
      note = fullwidth_header(t) ? Kind::fullwidth_header : Kind::fullwidth_bracket;
    } else if (blanks_only(t)) {
      note = Kind::blanks_only;
    } else if (rest.size() < t.size() && !rest.empty() && rest[0] == '[') {
      note = Kind::blank_before_bracket;
    }
    if (note != Kind::no_marker) {
      Finding f = at_line(s, note);
      f.first = s.number;
      emit(s, f);
    }
  }
  std::size_t zero = std::string_view::npos;
  std::size_t cr = std::string_view::npos;
  SjisState state;
  SjisScan scan;
  // The second half of a character a cut split: told with the cut, not as a byte of its own.
  const std::size_t skip = s.skip_trail && size > 0 ? 1 : 0;
  s.skip_trail = false;
  if (s.sjis) {
    scan = scan_sjis(reinterpret_cast<const unsigned char*>(text) + skip, size - skip, state);
    const auto shift = [skip](std::size_t& at) {
      if (at != kNone) at += skip;
    };
    shift(scan.first_zero);
    shift(scan.first_cr);
    shift(scan.first_invalid);
    shift(scan.first_second);
    shift(scan.last_closing);
    zero = scan.first_zero;
    cr = scan.first_cr;
  } else {
    zero = t.find('\0');
    cr = t.find('\r');
  }
  if (zero < cr) {
    Finding f = at_line(s, Kind::zero_byte, s.line_length + zero + 1);
    f.first = s.number;
    emit(s, f);
  }
  if (cr != std::string_view::npos) {
    // The record's closing quote is the last byte of the reader's last line.
    std::string tail(t.substr(cr + 1));
    tail += '"';
    const CrEffect effect =
        story_tail(s, tail, s.line_length + cr + 1, s.line_length + cr + 1, s.number, false);
    if (cr < zero || effect.kind != Kind::lone_cr) {
      Finding f = at_line(s, effect.kind,
                          effect.kind == Kind::lone_cr ? s.line_length + cr + 1 : effect.column);
      f.first = effect.kind == Kind::cr_key ? effect.number : s.number;
      f.text = effect.text;
      emit(s, f);
    }
  }
  if (s.sjis) {
    report_bytes(s, scan, s.line_length);
    if (state.lead_pending && cut) {
      s.line_split = true;
      s.skip_trail = true;
    } else if (state.lead_pending) {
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
    emit(s, at_line(s, Kind::long_section_header));
    s.misplaced_at = s.line;
  }
  switch (kind) {
    case PieceKind::blank:
      s.line_blank_after = continuation;
      // A header of exactly 999 bytes: its line end comes alone and story.ini has it whole.
      if (continuation && s.line_kind == PieceKind::section && s.line_pieces == 1) {
        section_piece(s, {s.section, s.section_size});
      }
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
      if (!continuation && (lf || text.size() < kPieceLimit)) {
        section_piece(s, text);
      } else if (continuation) {
        // A section the writer did not write: the game does not look for it.
        const ReaderHeader h = read_header(reader_trim(text), s.sjis);
        if (h.closed) {
          register_name(s, h.name, text, false);
          reader_section_starts(s, s.line, text.substr(0, h.name.size() + 2));
        }
        s.misplaced_at = s.line;
      }
      return;
    }
    case PieceKind::entry:
      entry_piece(s, text.data(), text.size(), !continuation, !lf && size == kPieceLimit);
      return;
  }
}

void finish_line(CheckState& s, bool lf) {
  if (s.phase == Phase::header) finish_header_line(s);
  if (s.phase == Phase::story && s.line_kind == PieceKind::entry && !s.line_reported) {
    if (s.line_length == kPieceLimit && s.line_split) {
      // Its 999 bytes end in the first half of a character, and its line end comes alone.
      Finding f = at_line(s, Kind::half_character, s.line_length);
      f.first = s.line_first;
      emit(s, f);
    } else if (s.line_length == kPieceLimit && lf) {
      Finding f = at_line(s, Kind::line_999);
      f.first = s.line_first;
      emit(s, f);
    } else if (s.line_length > kPieceLimit) {
      // An entry line this long is several entries, unless a piece of it started a section,
      // which was reported when it came.
      Finding f = at_line(s, s.line_split ? Kind::long_line_split : Kind::long_line);
      f.first = s.line_first;
      f.last = s.line_last;
      f.count = s.line_length;
      f.pieces = s.line_entries;
      f.blank_after = s.line_blank_after;
      emit(s, f);
    }
  }
  s.line_length = 0;
  s.line_chars = 0;
  s.chars_pending = false;
  s.line_pieces = 0;
  s.line_entries = 0;
  s.line_reported = false;
  s.line_sjis_reported = false;
  s.line_second_reported = false;
  s.line_blank_after = false;
  s.line_lookalike = false;
  s.line_split = false;
  s.skip_trail = false;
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
  // The mark makes an INI reader decode the whole file as UTF-8.
  if (s.survey.utf8_bom)
    emit(s, whole_file(s.survey.utf8_valid ? Kind::utf8_bom : Kind::bom_not_utf8));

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
    s.piece = std::string_view(buf, lf ? p.size - 1 : p.size);
    if (s.phase == Phase::header) {
      header_piece(s, buf, p.size, continuation);
    } else {
      story_piece(s, buf, p.size, continuation);
    }
    ++s.line_pieces;
    s.line_length += s.piece.size();
    // Only a line that goes on past this piece needs its characters counted so far.
    if (!lf) s.line_chars += characters(s.piece, s.sjis, s.chars_pending);
    if (lf) {
      finish_line(s, true);
      ++s.line;
    }
  }
  // Where the input ended: at a Ctrl-Z, the place of that byte.
  const std::uint64_t end_column = s.line_length + 1;
  const std::uint64_t end_char_column = s.line_chars + 1;
  if (s.line_pieces > 0) finish_line(s, false);
  s.summary.lines = lf ? s.line - 1 : s.line;

  // The reading stopped at a Ctrl-Z that the survey did not reach: what follows it is counted
  // now, from a second reading of the whole file, which only such a story pays for.
  if (in.ended && s.survey.known && s.survey.partial) {
    const EncodingSurvey whole = survey_encoding(io, name, true);
    s.survey.has_ctrl_z = whole.known && whole.has_ctrl_z;
    s.survey.lines_after_ctrl_z = whole.known ? whole.lines_after_ctrl_z : 0;
  }
  // A Ctrl-Z that old editors put at the very end, after line ends and blanks only, loses nothing.
  if (in.ended && s.survey.known && s.survey.has_ctrl_z && s.survey.lines_after_ctrl_z > 0) {
    Finding f = at_line(s, Kind::ctrl_z);
    f.column = end_column;
    f.char_column = end_char_column;
    f.count = s.survey.lines_after_ctrl_z;
    emit(s, f);
  }
  close_input(in);
  if (!s.summary.marker && !s.summary.read_failed) emit(s, whole_file(Kind::no_marker));
  return s.summary;
}

namespace {

struct KindInfo {
  Kind kind;
  Severity severity;
  const char* code;
};

// Every kind, in the order of Kind, with its severity and its code: E for errors, W for
// warnings, N for notes. A code once given is never given to another kind.
constexpr KindInfo kKinds[] = {
    {Kind::no_marker, Severity::error, "E101"},
    {Kind::utf16, Severity::error, "E102"},
    {Kind::continuation_section, Severity::error, "E103"},
    {Kind::long_section_header, Severity::error, "E104"},
    {Kind::unclosed_section, Severity::error, "E105"},
    {Kind::duplicate_section, Severity::error, "E106"},
    {Kind::half_character, Severity::error, "E107"},
    {Kind::cr_section, Severity::error, "E108"},
    {Kind::cr_key, Severity::error, "E109"},
    {Kind::bom_not_utf8, Severity::error, "E110"},
    {Kind::long_line_split, Severity::error, "E111"},
    {Kind::ctrl_z, Severity::error, "E112"},
    {Kind::marker_lookalike, Severity::warning, "W201"},
    {Kind::marker_glued, Severity::warning, "W202"},
    {Kind::long_line, Severity::warning, "W203"},
    {Kind::zero_byte, Severity::warning, "W204"},
    {Kind::lone_cr, Severity::warning, "W205"},
    {Kind::invalid_sjis, Severity::warning, "W206"},
    {Kind::utf8_file, Severity::warning, "W207"},
    {Kind::utf8_bom, Severity::warning, "W208"},
    {Kind::header_cr, Severity::warning, "W209"},
    {Kind::fullwidth_header, Severity::warning, "W210"},
    {Kind::blank_before_bracket, Severity::warning, "W211"},
    {Kind::text_after_bracket, Severity::warning, "W212"},
    {Kind::header_unclosed, Severity::warning, "W213"},
    {Kind::line_999, Severity::note, "N301"},
    {Kind::fullwidth_bracket, Severity::note, "N302"},
    {Kind::blanks_only, Severity::note, "N303"},
    {Kind::blanks_in_brackets, Severity::note, "N304"},
    {Kind::empty_section_name, Severity::note, "N305"},
    {Kind::second_code, Severity::note, "N306"},
};

constexpr bool kinds_in_order() {
  if (std::size(kKinds) != static_cast<std::size_t>(kKindCount)) return false;
  for (int k = 0; k < kKindCount; ++k) {
    if (kKinds[k].kind != static_cast<Kind>(k)) return false;
  }
  return true;
}
static_assert(kinds_in_order(), "one row per kind, in the order of Kind");

}  // namespace

Severity severity_of(Kind kind) { return kKinds[static_cast<int>(kind)].severity; }

const char* code_of(Kind kind) { return kKinds[static_cast<int>(kind)].code; }

}  // namespace story2ini::check
