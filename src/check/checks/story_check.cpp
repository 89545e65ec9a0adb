#include "check/checks/story_check.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "check/bytes/columns.h"
#include "check/reader/coverage.h"
#include "check/bytes/cp932.h"
#include "check/checks/check_state.h"
#include "check/bytes/encoding.h"
#include "check/checks/header_lines.h"
#include "check/checks/meant_check.h"
#include "check/checks/lookalikes.h"
#include "check/checks/name_pattern.h"
#include "check/walk/read_back.h"
#include "check/reader/reader_model.h"
#include "check/reader/reader_view.h"
#include "check/walk/walk.h"
#include "story_rules.h"
#include "textfile/line_reader.h"

namespace story2ini::check {
namespace {

using namespace checking;

// What the walk tells, turned into findings: each piece with the reader's view of its line beside
// it. The walk (walk.h) knows where story2ini and the reader stand; this file only says so.

// A section name that the reader saw before hides this one (a header the writer wrote).
void report_duplicate(CheckState& s, const ReaderEvent& e) {
  if (e.first == 0) return;
  Finding f = at_line(s, Kind::duplicate_section);
  f.texts.section = e.line;
  f.other.line = e.first;
  // A second [story]: the first is the marker, which must keep its name.
  f.second_marker = e.first == s.marker_line && folded(e.name, s.sjis) == "story";
  emit(s, f);
}

// What the lines after lone CRs in a story line do: the first section header among them, or
// else the first key that takes the number of an entry still to come (any number, or one after
// `last_number`).
struct CrEffect {
  enum { nothing, section, key } what = nothing;
  std::uint64_t column = 0;  // of the CR before the line that does it
  std::string_view text;     // the header or the key
  std::int32_t number = 0;   // the key's entry number
  bool no_value = false;     // the key's line has no "=": the game reads no text for it
};

// The CRs of `text` that end a line for the reader: the advice to take out a CR takes out all
// of them, or the next one makes a finding of its own. Rare: out of the walk's way.
[[gnu::cold, gnu::noinline]] std::uint64_t lone_crs(std::string_view text, bool sjis) {
  std::uint64_t n = 0;
  for (std::size_t at = first_reader_cr(text, sjis); at != kNone;
       at = first_reader_cr(text, sjis)) {
    ++n;
    text.remove_prefix(at + 1);
  }
  return n;
}

CrEffect cr_effect(const CheckState& s, std::int32_t last_number, bool any_number) {
  CrEffect effect;
  for (const ReaderEvent& e : step(s).events) {
    if (e.what == ReaderEvent::after_cr && effect.what != CrEffect::section) {
      effect = {CrEffect::section, e.column, e.label, 0};
    } else if (e.what == ReaderEvent::key && effect.what == CrEffect::nothing &&
               (any_number || e.number > last_number)) {
      effect = {CrEffect::key, e.column, e.name, e.number, e.no_value};
    }
  }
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

// Header-part reader lines, as the reader reads them: the names they give, a lone CR that splits
// the line, a "[" line that the reader does not close.
void header_reader_lines(CheckState& s) {
  const WalkStep& st = step(s);
  for (const ReaderEvent& e : st.events) {
    if (e.what == ReaderEvent::header_part) {
      s.header_lines.section(e.label);
      report_duplicate(s, e);
      // [story] where only a lone CR ends the line before it: a file whose lines end in CR alone.
      const bool cr = st.header_cr_column > 0 || s.ln.header_cr;
      if (cr && e.line == kStorySection && s.marker_after_cr == 0) s.marker_after_cr = st.line;
    } else if (!st.marker &&
               (e.what == ReaderEvent::header_key || e.what == ReaderEvent::header_other)) {
      // The marker glued onto a long line has its finding; a look-alike of it too.
      std::string_view key;
      const bool has_equals = e.what == ReaderEvent::header_key;
      const LostLine how = lost_line(e.line, has_equals, s.sjis, key);
      if (has_equals) s.header_lines.key();
      // A line a lone CR splits has its finding, which says the game reads it otherwise.
      const bool cr = st.header_cr_column > 0 || s.ln.header_cr;
      if (how != LostLine::none && !s.ln.lookalike && !cr) s.header_lines.lost(st.line, how, key);
    }
  }
  if (st.header_cr_column > 0) {
    s.ln.header_cr = true;
    emit(s, at_line(s, Kind::header_cr, st.header_cr_column));
  }
  if (st.header_unclosed && !s.ln.lookalike) {
    Finding f = at_line(s, Kind::header_unclosed);
    f.texts.into = s.walk->reader.label();  // the section before it, if any
    emit(s, f);
  }
}

void header_piece(CheckState& s) {
  const WalkStep& st = step(s);
  const std::string_view text = st.text;
  // The byte-order mark has a finding of its own, about the whole file.
  const std::size_t bom =
      st.line == 1 && !st.continuation && text.substr(0, kUtf8Bom.size()) == kUtf8Bom ? 3 : 0;
  if (st.line == 1 && !st.continuation) {
    s.marker_behind_mark = bom > 0 && is_story_marker(text.data() + bom, text.size() - bom, st.lf);
    if (s.mark && !s.marker_behind_mark) {
      emit(s, *s.mark);
      s.mark.reset();
    }
  }
  check_bytes(s, text.substr(bom), s.ln.header_sjis, st.offset + bom);
  if (st.marker) {
    s.marker_line = st.line;
    s.header_lines.end(true);
    s.summary.marker = true;
    s.summary.sections = 1;
    if (st.marker_glued) {
      // The marker as the tail of a long line: story2ini starts the story, but in story.ini
      // the marker is glued onto the bytes before it, and the reader has no [story] section.
      emit(s, at_line(s, Kind::marker_glued));
    } else if (!st.continuation) {
      report_duplicate(s, st.events.front());
    }
    return;
  }
  const bool whole = !st.continuation && (st.lf || text.size() < kPieceLimit);
  const unsigned differs = whole ? marker_difference(text, st.lf) : 0;
  if (differs != 0) {
    Finding f = at_line(s, Kind::marker_lookalike);
    f.differs = differs;
    if (s.marker_behind_mark && st.line == 1) {
      s.mark_lookalike = f;
    } else {
      emit(s, f);
    }
    s.ln.lookalike = true;
  }
}

// A story section header as the reader sees it, when the walk read it whole.
void section_line(CheckState& s) {
  const WalkStep& st = step(s);
  const HeaderLine& h = st.header;
  // Its findings name the header line as written.
  const auto at_header = [&](Kind kind, std::uint64_t column = 0) {
    Finding f = at_line(s, kind, column);
    f.texts.section = h.text;
    return f;
  };
  if (!h.closed) {
    Finding f = at_header(Kind::unclosed_section, h.cr == kNone ? 0 : h.cr + 1);
    f.texts.into = st.label_before;
    f.unclosed = h.cr != kNone                ? Unclosed::cr_before
                 : h.first.find(']') != kNone ? Unclosed::lead_byte
                                              : Unclosed::no_bracket;
    emit(s, f);
  } else {
    // A name of blanks is the empty one once the reader has trimmed it.
    if (reader_trim(h.name).empty()) {
      emit(s, at_header(Kind::empty_section_name));
    } else if (!asked_for(h.name) && h.name.find('\0') != kNone) {
      emit(s, at_header(Kind::zero_byte_in_name, h.name.find('\0') + 2));
    }
    const std::string_view trimmed = reader_trim(h.name);
    if (!blanks_only(h.after)) {
      std::string_view after = h.after;
      while (!after.empty() && (is_blank(after[0]) || wide_space_at(after) > 0)) {
        after.remove_prefix(wide_space_at(after) > 0 ? wide_space_at(after) : 1);
      }
      // The reader ignores what follows "]": a comment there loses nothing.
      Finding f = at_header(after[0] == ';' ? Kind::comment_after_bracket : Kind::text_after_bracket);
      f.texts.header = h.text.substr(0, h.name.size() + 2);
      f.texts.after = h.after;
      emit(s, f);
    } else if (!trimmed.empty() && trimmed.size() < h.name.size()) {
      Finding f = at_header(Kind::blanks_in_brackets);
      f.texts.name = trimmed;
      emit(s, f);
    }
    section_name_meant(s, trimmed);
    s.patterns.add(trimmed, s.sjis, st.line, h.text);
    report_duplicate(s, st.events.front());
  }
  if (h.cr == kNone) return;
  const CrEffect effect = cr_effect(s, 0, true);
  // A header the CR left unclosed has its finding: the rest of the line is the reader's own.
  if (effect.what == CrEffect::nothing && !h.closed) return;
  Finding f;
  if (effect.what == CrEffect::nothing) {
    f = at_line(s, Kind::header_cr, h.cr + 1);
  } else {
    f = at_line(s, effect.what == CrEffect::section ? Kind::cr_section : Kind::cr_key,
                effect.column);
    (effect.what == CrEffect::section ? f.texts.header : f.texts.key) = effect.text;
    f.nothing = effect.no_value;
    f.count = lone_crs(step(s).text, s.sjis);
    f.first = effect.number;
  }
  emit(s, f);
}
// An entry a zero byte or a lone CR at `at` cuts short: what the game shows of it is its text up
// to there, behind the opening quote, unless a quote just before closes it, and both come off
// (the model's own reading). Rare: out of the walk's way.
[[gnu::cold, gnu::noinline]] void cut_short(CheckState& s, Kind kind, std::int32_t number,
                                            std::size_t at) {
  const WalkStep& st = step(s);
  Finding f = at_entry(s, kind, number, st.offset + at + 1);
  f.texts.quoted = st.text.substr(0, at);
  std::string shown;
  if (!f.texts.quoted.empty() && f.texts.quoted.back() == '"') {
    const std::string value = "\"" + std::string(f.texts.quoted);
    const std::string_view read = reader_trim(value);
    if (value_in_quotes(read, s.sjis)) {
      bool known = false;
      shown = read_back_value(read, s.sjis, known);
      f.texts.quoted = shown;
      f.closes = true;
    }
  }
  emit(s, f);
}

// Once per entry: inlined into the walk, whatever the budget for growth says.
[[gnu::always_inline]] inline void entry_piece(CheckState& s) {
  const WalkStep& st = step(s);
  const std::string_view t = st.text;
  const std::int32_t number = st.number;
  if (s.entries_wanted) s.listener.entry(st.line, st.section, number, st.spoiled_at);
  // Nearly every line is rejected by its first bytes, here where the walk inlines the look.
  if (!st.continuation && !t.empty() && may_mean_something(t)) entry_meant(s, t, number);
  const std::size_t cr = st.entry_cr;
  const std::size_t zero = s.sjis ? st.scan.first_zero : t.find('\0');
  if (zero < cr) cut_short(s, Kind::zero_byte, number, zero);
  if (cr != kNone) {
    const CrEffect effect = cr_effect(s, number, false);
    if (effect.what == CrEffect::nothing) {
      if (cr < zero) cut_short(s, Kind::lone_cr, number, cr);
    } else {
      Finding f = at_line(s, effect.what == CrEffect::section ? Kind::cr_section : Kind::cr_key,
                          effect.column);
      f.first = effect.what == CrEffect::section ? number : effect.number;
      (effect.what == CrEffect::section ? f.texts.header : f.texts.key) = effect.text;
      f.nothing = effect.no_value;
      f.count = lone_crs(t, s.sjis);
      emit(s, f);
    }
  }
  if (s.sjis) {
    // Nearly every entry holds only characters that read back as themselves.
    if (st.scan.first_invalid != kNone || st.scan.first_second != kNone) {
      report_bytes(s, st.scan, st.offset);
    }
    if (st.split) {
      s.ln.split = true;
    } else if (st.lead_pending) {
      emit(s, at_entry(s, Kind::half_character, number, st.offset + t.size()));
    }
  }
  if (s.ln.entries == 0) s.ln.first = number;
  s.ln.last = number;
  ++s.ln.entries;
  ++s.summary.entries;
  ++s.section_entries;
}

// A later piece of an entry line that starts with "[": story2ini starts a section there.
void continuation_section(CheckState& s) {
  const WalkStep& st = step(s);
  s.ln.reported = true;
  Finding f = at_entry(s, Kind::continuation_section, s.ln.first, st.offset + 1);
  f.texts.section = st.section_before;
  if (st.skipped_trail) {
    // The "[" is the second half of a character the cut split: the place is that character's.
    f.column = st.offset;
    f.char_column = s.ln.chars.count;
  }
  f.last = s.ln.last;
  f.pieces = st.pieces_before + 1;
  // What the reader makes of the piece's first line: a section if it closes, else a line it
  // ignores; a line that goes out with no line end is glued onto the next, and names nothing.
  const std::string_view first = st.text.substr(0, first_reader_cr(st.text, s.sjis));
  const std::string_view trimmed = reader_trim(first);
  const ReaderHeader h = read_header(trimmed, s.sjis);
  f.glued_next = !st.lf && first.size() == st.text.size();
  if (h.closed && !f.glued_next) {
    f.texts.header = trimmed.substr(0, h.name.size() + 2);
  } else if (!f.glued_next) {
    // A lone CR in it: the reader's next line may be the header.
    for (const ReaderEvent& e : st.events) {
      if (e.what == ReaderEvent::after_cr) {
        f.texts.header = e.label;
        break;
      }
    }
  }
  emit(s, f);
}

// Once per piece, as begin_step.
[[gnu::always_inline]] inline void story_piece(CheckState& s) {
  const WalkStep& st = step(s);
  if (st.glued) {
    // The header's first 999 bytes went out without a line end: this piece is glued on.
    Finding f = at_line(s, Kind::long_section_header);
    f.texts.section = st.section_before;
    emit(s, f);
  }
  switch (st.kind) {
    case PieceKind::blank:
      s.ln.blank_after = st.continuation;
      if (st.header.whole) section_line(s);
      return;
    case PieceKind::section: {
      if (st.continuation && st.line_kind == PieceKind::entry && !s.ln.reported) {
        continuation_section(s);
      }
      SjisState state;
      check_bytes(s, st.text, state, st.offset);
      ++s.summary.sections;
      if (st.header.whole) section_line(s);
      s.section_entries = 0;
      return;
    }
    case PieceKind::entry:
      entry_piece(s);
      return;
  }
}

// The page's view of an entry the model reads back otherwise: out of the walk's way.
[[gnu::cold, gnu::noinline]] void tell_read_otherwise(CheckState& s, const WalkStep& st,
                                                      const ReadBack& r) {
  s.listener.read_otherwise(st.line, st.number, r.what == ReadBack::nothing, r.value,
                            r.value_known);
}

// A piece's place among the findings that cover entries, and, unless a finding about the whole
// file covers every entry, its bytes of story.ini into the model of the reader.
// Once per piece: inlined into the walk, whatever the budget for growth says.
[[gnu::always_inline]] inline void begin_step(CheckState& s) {
  const WalkStep& st = step(s);
  if (st.marker || (!st.header_part && st.kind == PieceKind::section)) {
    s.coverage.section_at(st.line);
    if (s.section_starts_wanted && !st.continuation) s.listener.section_starts(st.line);
  }
  if (!s.model_on) return;
  const bool entry = !st.header_part && st.kind == PieceKind::entry;
  // Nearly every entry reads back exactly with no reading of its record.
  if (entry && plain_entry(st, s.sjis) && s.model.entry_in_step(st.number)) {
    s.coverage.exact(st.spoiled_at != 0);
    return;
  }
  ReadBack r = read_step(s.model, st, s.sjis, s.written);
  if (!entry) return;
  if (r.what == ReadBack::exact) {
    s.coverage.exact(st.spoiled_at != 0);
    return;
  }
  if (s.read_otherwise_wanted) tell_read_otherwise(s, st, r);
  if (st.spoiled_at == 0) s.coverage.otherwise(st.number, st.section, std::move(r));
}

// The line's entries that the model reads back otherwise and no finding explains: the finding of
// last resort.
void settle_line(CheckState& s) {
  for (const EntryCoverage::Otherwise& u :
       s.coverage.line_ends(step(s).line, s.mark.has_value())) {
    ++s.summary.unexplained;
    Finding f = at_entry(s, Kind::unexplained, u.number);
    f.texts.section = u.section;
    f.nothing = u.read_back.what == ReadBack::nothing;
    if (u.read_back.value_known) f.texts.quoted = u.read_back.value;
    emit(s, f);
  }
}

// The line ends (`lf`: with its line end): what only its whole length tells.
void finish_line(CheckState& s, bool lf) {
  const WalkStep& st = step(s);
  const std::uint64_t length = st.offset + st.text.size();
  if (!st.header_part && st.line_kind == PieceKind::entry && !s.ln.reported) {
    if (length == kPieceLimit && s.ln.split) {
      // Its 999 bytes end in the first half of a character, and its line end comes alone.
      emit(s, at_entry(s, Kind::half_character, s.ln.first, length));
    } else if (length == kPieceLimit && lf) {
      emit(s, at_entry(s, Kind::line_999, s.ln.first));
    } else if (length > kPieceLimit) {
      // An entry line this long is several entries, unless a piece of it started a section,
      // which was reported when it came.
      Finding f = at_entry(s, s.ln.split ? Kind::long_line_split : Kind::long_line, s.ln.first);
      f.last = s.ln.last;
      f.bytes = length;
      f.pieces = s.ln.entries;
      f.blank_after = s.ln.blank_after;
      f.translation = s.translation;
      emit(s, f);
    }
  }
  settle_line(s);
  s.ln = LineState{};
}

// The findings of the whole file that wait for its end.
void finish_file(CheckState& s, Io& io, const char* name, std::uint64_t end_column,
                 std::uint64_t end_char_column) {
  const bool ended = s.walk->in.ended;
  // The reading stopped at a Ctrl-Z that the survey did not reach: what follows it is counted
  // now, from a second reading of the whole file, which only such a story pays for.
  if (ended && s.survey.known && s.survey.partial && !s.survey.pipe) {
    const EncodingSurvey whole = survey_encoding(io, name, true);
    s.survey.has_ctrl_z = whole.known && whole.has_ctrl_z;
    s.survey.lines_after_ctrl_z = whole.known ? whole.lines_after_ctrl_z : 0;
  }
  // A Ctrl-Z that old editors put at the very end, after line ends and blanks only, loses nothing.
  if (ended && s.survey.known && s.survey.has_ctrl_z && s.survey.lines_after_ctrl_z > 0) {
    Finding f = at_line(s, Kind::ctrl_z);
    f.column = end_column;
    f.char_column = end_char_column;
    f.lines = s.survey.lines_after_ctrl_z;
    emit(s, f);
  }
  if (!s.summary.marker && !s.summary.read_failed && s.marker_behind_mark) {
    emit(s, whole_file(Kind::bom_hides_marker));
    return;
  }
  if (s.mark) emit(s, *s.mark);
  if (s.mark_lookalike) emit(s, *s.mark_lookalike);
  if (!s.summary.marker && !s.summary.read_failed) {
    Finding f = whole_file(Kind::no_marker);
    f.cr_only = s.marker_after_cr != 0;
    f.other.line = s.marker_after_cr;
    emit(s, f);
  }
}

// The findings the survey of the encoding makes before the story is read.
void encoding_findings(CheckState& s) {
  s.listener.story_encoding(s.survey.utf8);
  if (s.survey.utf16) {
    emit(s, whole_file(Kind::utf16));
    s.quiet = true;
  }
  // Without the mark an INI reader takes the bytes for Shift_JIS; with it, it decodes the whole
  // file as UTF-8.
  if (s.survey.utf8 && !s.survey.utf8_bom) emit(s, whole_file(Kind::utf8_no_mark));
  if (s.survey.utf8_bom)
    s.mark = whole_file(s.survey.utf8_valid ? Kind::utf8_bom : Kind::bom_not_utf8);
}

}  // namespace

CheckSummary check_story(Io& io, const char* name, Listener& listener,
                         const EncodingSurvey* surveyed) {
  CheckState s(listener);
  StoryWalk& w = *s.walk;
  if (!open_walk(io, name, w)) return s.summary;
  s.summary.opened = true;
  s.translation = surveyed != nullptr;
  // Only a disk file is opened a second time: a pipe's writer would lose what it wrote to the
  // first reader. A pipe is surveyed from its first read, which its first piece lies in.
  WalkStatus status = WalkStatus::step;
  bool first_taken = false;
  if (surveyed != nullptr && !surveyed->pipe) {
    s.survey = *surveyed;
  } else if (w.in.kind == FileKind::disk) {
    s.survey = survey_encoding(io, name);
  } else {
    status = next_step(w);
    first_taken = true;
    // The block holds the first read still when the first piece came whole from it.
    const std::string_view block(w.in.block.data(), w.in.end);
    if (status == WalkStatus::step && block.substr(0, w.step.text.size()) == w.step.text) {
      s.survey = survey_first_block(block);
    }
  }
  s.sjis = !s.survey.utf8;
  read_as_utf8(w, s.survey.utf8);
  encoding_findings(s);
  s.model_on = !s.coverage.whole_file() && !s.mark;
  if (!first_taken) status = next_step(w);
  for (; status == WalkStatus::step; status = next_step(w)) {
    const WalkStep& st = w.step;
    begin_step(s);
    if (st.header_part) {
      header_piece(s);
      if (st.header_lines_read) header_reader_lines(s);
    } else {
      story_piece(s);
    }
    // Only a line that goes on past this piece needs its characters counted so far.
    if (!st.lf) count_characters(st.text, s.sjis, s.ln.chars);
    if (st.lf) finish_line(s, true);
  }
  s.summary.read_failed = status == WalkStatus::failed;
  // Where the input ended: at a Ctrl-Z, the place of that byte.
  const WalkStep& end = w.step;
  const std::uint64_t end_column = end.offset + 1;
  const std::uint64_t end_char_column = s.ln.chars.count + 1;
  if (end.continuation) {
    if (end.header_lines_read) header_reader_lines(s);
    finish_line(s, false);
  }
  s.header_lines.end(false);
  s.summary.bytes = bytes_read(w);
  close_walk(w);
  sections_meant_later(s, io, name);
  other_number_forms(s);
  finish_file(s, io, name, end_column, end_char_column);
  s.summary.false_alarms = s.coverage.false_alarms();
  return s.summary;
}

}  // namespace story2ini::check
