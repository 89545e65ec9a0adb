#include "check/story_check.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "check/columns.h"
#include "check/cp932.h"
#include "check/encoding.h"
#include "check/lookalikes.h"
#include "check/reader_view.h"
#include "conversion.h"
#include "story_rules.h"
#include "textfile/line_reader.h"
#include "textfile/record_format.h"

namespace story2ini::check {
namespace {

// story2ini's walk over a story, piece by piece as it converts it, with what the INI reader
// will make of each line of story.ini beside it.

constexpr std::string_view kStorySection = "[story]";
constexpr std::size_t kPieceLimit = kBufSize - 1;
// A header-part line is read for a section name as an INI reader reads it, whole: up to this
// many bytes of it are kept (a name longer than that is compared on them).
constexpr std::size_t kHeaderLineKept = std::size_t{64} * 1024;

// What the walk knows of the line being read: each line starts from a fresh one.
struct LineState {
  std::uint64_t length = 0;  // bytes read so far, its LF aside
  std::uint64_t pieces = 0;
  PieceKind kind = PieceKind::blank;  // of its first piece
  std::uint64_t entries = 0;
  std::int32_t first = 0;  // its entries' numbers
  std::int32_t last = 0;
  bool reported = false;         // its cut has been reported already
  bool sjis_reported = false;    // one invalid byte per line is enough
  bool second_reported = false;  // and one second code
  bool blank_after = false;      // its LF came as a piece of its own
  bool lookalike = false;        // told as a look-alike of the marker
  bool split = false;            // a cut of it split a character
  bool skip_trail = false;       // the next piece starts with the second half of that character
  SjisState header_sjis;         // a header-part line is scanned across its pieces
  CharacterCount chars;          // its characters before the piece at hand
};

struct CheckState {
  explicit CheckState(Listener& l) : listener(l) {}
  Listener& listener;
  EncodingSurvey survey;
  bool quiet = false;  // a UTF-16 file: every other finding would be noise
  bool sjis = true;    // the file is read as Shift_JIS unless it is UTF-8 as a whole
  // The byte-order mark's finding waits for line 1: behind the mark, a line 1 that is [story]
  // makes one error of the mark, the look-alike and the missing marker, once the end shows that
  // no later line starts the story.
  std::optional<Finding> mark;
  std::optional<Finding> mark_lookalike;
  bool marker_behind_mark = false;
  NumberingCursor cursor;

  std::uint64_t line = 1;
  LineState ln;
  std::string_view piece;         // the piece at hand, its LF aside
  std::string header_line;        // the header-part line read so far, up to kHeaderLineKept bytes
  bool finishing_header = false;  // the header-part line is read as a whole

  char section[kBufSize] = "";
  std::size_t section_size = 0;

  std::unordered_map<std::string, std::uint64_t> names;  // folded name -> its first line
  // The insides of "【…】" lines that no section named when they came (folded, each once): a
  // later section of that name makes them findings.
  std::unordered_set<std::string> tags;

  // Where an INI reader puts the entries now read. `misplaced_at` is the line of the finding
  // that says they are not where the game looks for them (0 while they are); `keys` are the
  // entry numbers that lines of the reader's own, made by lone CRs, took first in its current
  // section, with the line of that CR.
  std::uint64_t misplaced_at = 0;
  std::unordered_map<std::int32_t, std::uint64_t> keys;
  // The reader's current section as it was written ("[chapter1]"): where the entries of an
  // unclosed header go.
  std::string reader_label;

  CheckSummary summary;
};

std::string_view current_section(const CheckState& s) {
  if (s.cursor.phase == Phase::header) return {};
  return {s.section, s.section_size};
}

void emit(CheckState& s, const Finding& f) {
  if (s.quiet && f.kind != Kind::utf16) return;
  s.listener.finding(f);
}

// A finding about the file as a whole (its code says so). It names line 1 all the same: editors
// list a finding in their problems only with a line to jump to.
Finding whole_file(Kind kind) {
  Finding f;
  f.kind = kind;
  f.line = 1;
  return f;
}

// The column in characters of byte column `column` of the line being read: in the header-part
// line kept whole, or in the pieces read before and the piece at hand.
std::uint64_t character_column(const CheckState& s, std::uint64_t column) {
  if (s.finishing_header) return column_in_characters(s.header_line, {}, column, s.sjis);
  return column_in_characters(s.piece, s.ln.chars, column - s.ln.length, s.sjis);
}

Finding at_line(const CheckState& s, Kind kind, std::uint64_t column = 0) {
  Finding f;
  f.kind = kind;
  f.line = s.line;
  f.column = column;
  if (column > 0) f.char_column = character_column(s, column);
  f.texts.section = current_section(s);
  return f;
}

// An entry's finding, which names the entry.
Finding at_entry(const CheckState& s, Kind kind, std::int32_t number, std::uint64_t column = 0) {
  Finding f = at_line(s, kind, column);
  f.first = number;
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
  f.texts.section = line;
  f.other.line = at->second;
  emit(s, f);
  return false;
}

// What the lines after lone CRs in a story line do: the first section header among them, or
// else the first key that takes the number of an entry still to come.
struct CrEffect {
  enum { nothing, section, key } what = nothing;
  std::uint64_t column = 0;  // of the CR before the line that does it
  std::string_view text;     // the header or the key
  std::int32_t number = 0;   // the key's entry number
};

// `tail` is what follows the first CR of a line of story.ini, and `cr_column` that CR's column
// in the story's line. A key counts when it is any entry number (`any_number`) or one after
// `last_number`.
CrEffect story_tail(CheckState& s, std::string_view tail, std::uint64_t cr_column,
                    std::int32_t last_number, bool any_number) {
  CrEffect effect;
  // The CR before a reader line at `offset` is at offset - 1: its column is cr_column + offset.
  for_each_reader_line(tail, s.sjis, [&](std::string_view sub, std::size_t offset) {
    const std::uint64_t column = cr_column + offset;
    const ReaderLine r = read_reader_line(sub, s.sjis);
    if (r.what == ReaderLine::section) {
      register_name(s, r.name, r.header, false);
      reader_section_starts(s, s.line, r.header);
      if (effect.what != CrEffect::section) effect = {CrEffect::section, column, r.header, 0};
    } else if (r.what == ReaderLine::key) {
      std::int32_t n = 0;
      if (!entry_number_of(stored_name(r.name), n)) return;
      s.keys.emplace(n, s.line);
      if (effect.what == CrEffect::nothing && (any_number || n > last_number)) {
        effect = {CrEffect::key, column, r.name, n};
      }
    }
  });
  return effect;
}

void report_bytes(CheckState& s, const SjisScan& scan, std::uint64_t offset) {
  if (scan.first_invalid != kNone && !s.ln.sjis_reported) {
    s.ln.sjis_reported = true;
    Finding f = at_line(s, Kind::invalid_sjis, offset + scan.first_invalid + 1);
    f.code = scan.invalid_code;
    emit(s, f);
  }
  if (scan.first_second != kNone && !s.ln.second_reported) {
    s.ln.second_reported = true;
    Finding f = at_line(s, Kind::second_code, offset + scan.first_second + 1);
    f.code = scan.second_code;
    f.read_back = cp932_preferred(static_cast<std::uint16_t>(scan.second_code));
    // The character itself, shown beside its bytes (the listener takes it before it goes).
    const char pair[2] = {static_cast<char>(scan.second_code >> 8),
                          static_cast<char>(scan.second_code & 0xFFu)};
    f.texts.quoted = std::string_view(pair, 2);
    emit(s, f);
  }
}

void check_bytes(CheckState& s, std::string_view text, SjisState& state, std::uint64_t offset) {
  if (!s.sjis) return;
  report_bytes(s,
               scan_sjis(reinterpret_cast<const unsigned char*>(text.data()), text.size(), state),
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
  if (unclosed && !s.ln.lookalike) {
    Finding f = at_line(s, Kind::header_unclosed);
    f.texts.into = s.reader_label;  // the section before it, if any
    emit(s, f);
  }
  s.header_line.clear();
  s.finishing_header = false;
}

void keep_header_text(CheckState& s, std::string_view text) {
  const std::size_t room = kHeaderLineKept - std::min(kHeaderLineKept, s.header_line.size());
  s.header_line.append(text.substr(0, room));
}

void header_piece(CheckState& s, const PieceView& piece, bool continuation) {
  const std::string_view text(piece.text, piece.text_size);
  const bool lf = piece.lf;
  // The byte-order mark has a finding of its own, about the whole file.
  const std::size_t bom = s.line == 1 && !continuation && text.substr(0, 3) == kUtf8Bom ? 3 : 0;
  if (s.line == 1 && !continuation) {
    s.marker_behind_mark = bom > 0 && is_story_marker(text.data() + bom, text.size() - bom, lf);
    if (s.mark && !s.marker_behind_mark) {
      emit(s, *s.mark);
      s.mark.reset();
    }
  }
  check_bytes(s, text.substr(bom), s.ln.header_sjis, s.ln.length + bom);
  if (s.cursor.header_piece(piece.text, piece.text_size, lf)) {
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
  const bool whole = !continuation && (lf || text.size() < kPieceLimit);
  const unsigned differs = whole ? marker_difference(text, lf) : 0;
  if (differs != 0) {
    Finding f = at_line(s, Kind::marker_lookalike);
    f.differs = differs;
    if (s.marker_behind_mark && s.line == 1) {
      s.mark_lookalike = f;
    } else {
      emit(s, f);
    }
    s.ln.lookalike = true;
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
    f.texts.into = s.reader_label;
    f.unclosed = cr != kNone                ? Unclosed::cr_before
                 : first.find(']') != kNone ? Unclosed::lead_byte
                                            : Unclosed::no_bracket;
    emit(s, f);
    // The reader goes on with the section before: its keys stay.
    s.misplaced_at = s.line;
  } else {
    const std::string_view header = text.substr(0, h.name.size() + 2);
    if (h.name.empty()) {
      emit(s, at_line(s, Kind::empty_section_name));
    } else if (!asked_for(h.name) && h.name.find('\0') != kNone) {
      emit(s, at_line(s, Kind::zero_byte_in_name, h.name.find('\0') + 2));
    }
    const std::string_view trimmed = reader_trim(h.name);
    if (!blanks_only(h.after)) {
      Finding f = at_line(s, Kind::text_after_bracket);
      f.texts.header = header;
      f.texts.after = h.after;
      emit(s, f);
    } else if (!trimmed.empty() && trimmed.size() < h.name.size()) {
      Finding f = at_line(s, Kind::blanks_in_brackets);
      f.texts.name = trimmed;
      emit(s, f);
    }
    const bool added = register_name(s, h.name, header);
    reader_section_starts(s, added ? 0 : s.line, header);
    // Its entries are in the section the reader names: what follows the "]" names nothing.
    set_section(s, header);
  }
  if (cr == kNone) return;
  const CrEffect effect = story_tail(s, text.substr(cr + 1), cr + 1, 0, true);
  // A header the CR left unclosed has its finding: the rest of the line is the reader's own.
  if (effect.what == CrEffect::nothing && !h.closed) return;
  Finding f;
  if (effect.what == CrEffect::nothing) {
    f = at_line(s, Kind::header_cr, cr + 1);
  } else {
    f = at_line(s, effect.what == CrEffect::section ? Kind::cr_section : Kind::cr_key,
                effect.column);
    (effect.what == CrEffect::section ? f.texts.header : f.texts.key) = effect.text;
    f.first = effect.number;
  }
  emit(s, f);
}

// `cut`: the piece is a long line's 999 bytes, cut off from the rest of it.
void entry_piece(CheckState& s, std::string_view t, bool first_piece, bool cut) {
  const std::int32_t number = s.cursor.advance(PieceKind::entry);
  std::uint64_t spoiled_at = s.misplaced_at;
  if (spoiled_at == 0 && !s.keys.empty()) {
    const auto taken = s.keys.find(number);
    if (taken != s.keys.end()) spoiled_at = taken->second;
  }
  s.listener.entry(s.line, current_section(s), number, spoiled_at);
  if (first_piece) {
    if (std::optional<Meant> meant = entry_lookalike(t)) {
      if (meant->kind == Kind::japanese_brackets && !meant->name_like) {
        std::string name = folded(meant->inside, s.sjis);
        if (!s.names.contains(name)) {
          s.tags.insert(std::move(name));
          meant.reset();
        }
      }
      if (meant) {
        Finding f = at_entry(s, meant->kind, number);
        f.wide_space = meant->wide_space;
        f.texts.quoted = meant->quoted;
        emit(s, f);
      }
    }
  }
  std::size_t zero = kNone;
  std::size_t cr = kNone;
  SjisState state;
  SjisScan scan;
  // The second half of a character a cut split: told with the cut, not as a byte of its own.
  const std::size_t skip = s.ln.skip_trail && !t.empty() ? 1 : 0;
  s.ln.skip_trail = false;
  if (s.sjis) {
    scan =
        scan_sjis(reinterpret_cast<const unsigned char*>(t.data()) + skip, t.size() - skip, state);
    if (skip > 0) {
      for (std::size_t* at : {&scan.first_zero, &scan.first_cr, &scan.first_invalid,
                              &scan.first_second, &scan.last_closing}) {
        if (*at != kNone) *at += skip;
      }
    }
    zero = scan.first_zero;
    cr = scan.first_cr;
  } else {
    zero = t.find('\0');
    cr = t.find('\r');
  }
  if (zero < cr) emit(s, at_entry(s, Kind::zero_byte, number, s.ln.length + zero + 1));
  if (cr != kNone) {
    // The record's closing quote is the last byte of the reader's last line.
    std::string tail(t.substr(cr + 1));
    tail += '"';
    const CrEffect effect = story_tail(s, tail, s.ln.length + cr + 1, number, false);
    if (effect.what == CrEffect::nothing) {
      if (cr < zero) emit(s, at_entry(s, Kind::lone_cr, number, s.ln.length + cr + 1));
    } else {
      Finding f = at_line(s, effect.what == CrEffect::section ? Kind::cr_section : Kind::cr_key,
                          effect.column);
      if (effect.what == CrEffect::section) {
        f.first = number;
        f.texts.header = effect.text;
      } else {
        f.first = effect.number;
        f.texts.key = effect.text;
      }
      emit(s, f);
    }
  }
  if (s.sjis) {
    report_bytes(s, scan, s.ln.length);
    if (state.lead_pending && cut) {
      s.ln.split = true;
      s.ln.skip_trail = true;
    } else if (state.lead_pending) {
      emit(s, at_entry(s, Kind::half_character, number, s.ln.length + t.size()));
    }
  }
  if (s.ln.entries == 0) s.ln.first = number;
  s.ln.last = number;
  ++s.ln.entries;
  ++s.summary.entries;
}

// A section header's first 999 bytes went out without a line end, and `text` (of `kind`) is glued
// on: the reader reads the two as one line, which may name a section all the same. A later
// header of that name is then hidden behind it.
void glued_header(CheckState& s, std::string_view text, PieceKind kind) {
  std::string line(s.section, s.section_size);
  if (kind == PieceKind::entry) {
    std::string record(text.size() + kMaxRecordChars + 1, '\0');
    const std::size_t length =
        format_record(record.data(), record.size(), s.cursor.number, text.data(), text.size());
    line.append(record, 0, length - 1);  // its LF stands for CR LF
  } else {
    line.append(text);
  }
  bool first = true;
  for_each_reader_line(line, s.sjis, [&](std::string_view sub, std::size_t) {
    if (!std::exchange(first, false)) return;
    const ReaderLine r = read_reader_line(sub, s.sjis);
    if (r.what == ReaderLine::section) register_name(s, r.name, r.header, false);
  });
}

void story_piece(CheckState& s, const PieceView& piece, bool continuation) {
  const bool lf = piece.lf;
  const std::string_view text(piece.text, piece.text_size);
  const PieceKind kind = classify_text(piece.text, piece.text_size);
  if (!continuation) s.ln.kind = kind;
  if (continuation && kind != PieceKind::blank && s.ln.kind == PieceKind::section &&
      !s.ln.reported) {
    // The header's first 999 bytes went out without a line end: this piece is glued on.
    s.ln.reported = true;
    emit(s, at_line(s, Kind::long_section_header));
    s.misplaced_at = s.line;
    glued_header(s, text, kind);
  }
  switch (kind) {
    case PieceKind::blank:
      s.ln.blank_after = continuation;
      // A header of exactly 999 bytes: its line end comes alone and story.ini has it whole.
      if (continuation && s.ln.kind == PieceKind::section && s.ln.pieces == 1) {
        section_piece(s, {s.section, s.section_size});
      }
      return;
    case PieceKind::section: {
      if (continuation && s.ln.kind == PieceKind::entry && !s.ln.reported) {
        s.ln.reported = true;
        Finding f = at_entry(s, Kind::continuation_section, s.ln.first, s.ln.length + 1);
        if (s.ln.skip_trail) {
          // The "[" is the second half of a character the cut split: the place is that
          // character's.
          f.column = s.ln.length;
          f.char_column = s.ln.chars.count;
        }
        f.last = s.ln.last;
        f.pieces = s.ln.pieces + 1;
        // What the reader makes of the piece: a section if it closes, else a line it ignores.
        const std::string_view trimmed = reader_trim(text);
        const ReaderHeader h = read_header(trimmed, s.sjis);
        if (h.closed) f.texts.header = trimmed.substr(0, h.name.size() + 2);
        emit(s, f);
      }
      s.ln.skip_trail = false;
      SjisState state;
      check_bytes(s, text, state, s.ln.length);
      set_section(s, text);
      s.cursor.advance(PieceKind::section);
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
      entry_piece(s, text, !continuation, !lf && text.size() == kPieceLimit);
      return;
  }
}

void finish_line(CheckState& s, bool lf) {
  if (s.cursor.phase == Phase::header) finish_header_line(s);
  if (s.cursor.phase == Phase::story && s.ln.kind == PieceKind::entry && !s.ln.reported) {
    if (s.ln.length == kPieceLimit && s.ln.split) {
      // Its 999 bytes end in the first half of a character, and its line end comes alone.
      emit(s, at_entry(s, Kind::half_character, s.ln.first, s.ln.length));
    } else if (s.ln.length == kPieceLimit && lf) {
      emit(s, at_entry(s, Kind::line_999, s.ln.first));
    } else if (s.ln.length > kPieceLimit) {
      // An entry line this long is several entries, unless a piece of it started a section,
      // which was reported when it came.
      Finding f = at_entry(s, s.ln.split ? Kind::long_line_split : Kind::long_line, s.ln.first);
      f.last = s.ln.last;
      f.bytes = s.ln.length;
      f.pieces = s.ln.entries;
      f.blank_after = s.ln.blank_after;
      emit(s, f);
    }
  }
  s.ln = LineState{};
}

// "【…】" lines whose inside a later section names: a second reading of the story finds them, with
// the entry numbers and sections the first one gave. Only a story that has such a line pays for
// it, and only a disk file can be read again (from a pipe, a section counts only when it comes
// before the line).
void tags_named_later(CheckState& s, Io& io, const char* name) {
  const bool needed = std::any_of(s.tags.begin(), s.tags.end(),
                                  [&](const std::string& tag) { return s.names.contains(tag); });
  InputStream in;
  if (!needed || !open_input(io, name, in)) return;
  if (in.kind == FileKind::disk) {
    char buf[kBufSize] = "";
    NumberingCursor cursor;
    std::string section;
    std::uint64_t line = 1;
    bool continuation = false;
    PieceView piece;
    while (next_piece(buf, kBufSize, in, piece) == PieceStatus::piece) {
      const std::string_view text(piece.text, piece.text_size);
      if (cursor.phase == Phase::header) {
        if (cursor.header_piece(piece.text, piece.text_size, piece.lf)) section = kStorySection;
      } else {
        const PieceKind kind = classify_text(piece.text, piece.text_size);
        if (kind == PieceKind::section) section.assign(text);
        const std::int32_t number = cursor.advance(kind);
        const std::optional<Meant> meant =
            kind == PieceKind::entry && !continuation ? entry_lookalike(text) : std::nullopt;
        if (meant && meant->kind == Kind::japanese_brackets && !meant->name_like) {
          const auto named = s.names.find(folded(meant->inside, s.sjis));
          if (named != s.names.end() && line < named->second) {
            Finding f;
            f.kind = Kind::japanese_brackets;
            f.line = line;
            f.first = number;
            f.texts.section = section;
            f.texts.quoted = meant->quoted;
            emit(s, f);
          }
        }
      }
      continuation = !piece.lf;
      if (piece.lf) ++line;
    }
  }
  close_input(in);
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
  if (s.survey.utf8) s.sjis = false;
  // Without the mark an INI reader takes the bytes for Shift_JIS; with it, it decodes the whole
  // file as UTF-8.
  if (s.survey.utf8 && !s.survey.utf8_bom) emit(s, whole_file(Kind::utf8_no_mark));
  if (s.survey.utf8_bom)
    s.mark = whole_file(s.survey.utf8_valid ? Kind::utf8_bom : Kind::bom_not_utf8);

  char buf[kBufSize] = "";
  bool lf = true;
  for (;;) {
    PieceView piece;
    const PieceStatus status = next_piece(buf, kBufSize, in, piece);
    if (status == PieceStatus::failed) {
      s.summary.read_failed = true;
      break;
    }
    if (status == PieceStatus::end) break;
    const bool continuation = s.ln.pieces > 0;
    lf = piece.lf;
    s.piece = std::string_view(piece.text, piece.text_size);
    if (s.cursor.phase == Phase::header) {
      header_piece(s, piece, continuation);
    } else {
      story_piece(s, piece, continuation);
    }
    ++s.ln.pieces;
    s.ln.length += s.piece.size();
    // Only a line that goes on past this piece needs its characters counted so far.
    if (!lf) count_characters(s.piece, s.sjis, s.ln.chars);
    if (lf) {
      finish_line(s, true);
      ++s.line;
    }
  }
  // Where the input ended: at a Ctrl-Z, the place of that byte.
  const std::uint64_t end_column = s.ln.length + 1;
  const std::uint64_t end_char_column = s.ln.chars.count + 1;
  if (s.ln.pieces > 0) finish_line(s, false);
  s.summary.lines = lf ? s.line - 1 : s.line;
  close_input(in);
  tags_named_later(s, io, name);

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
    f.lines = s.survey.lines_after_ctrl_z;
    emit(s, f);
  }
  if (!s.summary.marker && !s.summary.read_failed && s.marker_behind_mark) {
    emit(s, whole_file(Kind::bom_hides_marker));
    return s.summary;
  }
  if (s.mark) emit(s, *s.mark);
  if (s.mark_lookalike) emit(s, *s.mark_lookalike);
  if (!s.summary.marker && !s.summary.read_failed) emit(s, whole_file(Kind::no_marker));
  return s.summary;
}

}  // namespace story2ini::check
