#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "check/bytes/columns.h"
#include "check/reader/coverage.h"
#include "check/bytes/encoding.h"
#include "check/findings/findings.h"
#include "check/checks/header_lines.h"
#include "check/checks/name_pattern.h"
#include "check/walk/read_back.h"
#include "check/reader/reader_model.h"
#include "check/checks/story_check.h"
#include "check/walk/walk.h"

// The state of one check of a story, shared by the files that turn the walk into findings
// (story_check.cpp, meant_check.cpp): no other file includes it.
namespace story2ini::check::checking {

// What the check knows of the line being read: each line starts from a fresh one.
struct LineState {
  std::uint64_t entries = 0;
  std::int32_t first = 0;  // its entries' numbers
  std::int32_t last = 0;
  bool reported = false;         // a piece of it that starts a section has been reported
  bool sjis_reported = false;    // one invalid byte per line is enough
  bool second_reported = false;  // and one second code
  bool blank_after = false;      // its LF came as a piece of its own
  bool lookalike = false;        // told as a look-alike of the marker
  bool header_cr = false;        // a header-part line a lone CR splits, told
  bool split = false;            // a cut of it split a character
  SjisState header_sjis;         // a header-part line is scanned across its pieces
  CharacterCount chars;          // its characters before the piece at hand
};

struct CheckState;
inline void emit(CheckState& s, const Finding& f);

struct CheckState {
  explicit CheckState(Listener& l)
      : listener(l),
        walk(std::make_unique_for_overwrite<StoryWalk>()),
        header_lines([this](const Finding& f) { emit(*this, f); }),
        entries_wanted(l.wants_entries()),
        read_otherwise_wanted(l.wants_read_otherwise()),
        section_starts_wanted(l.wants_section_starts()) {}
  Listener& listener;
  bool translation = false;  // compared with an original (--like): a line stands for one of its
  std::unique_ptr<StoryWalk> walk;
  HeaderLines header_lines;
  EntryCoverage coverage;
  EncodingSurvey survey;
  CheckSummary summary;
  LineState ln;
  // How the story's sections are named, and the patterns of bracketed lines that fitted none
  // when they came (each once): a later section that makes the pattern makes them findings.
  NamePatterns patterns;
  std::unordered_set<std::string> meant_stems;
  // The byte-order mark's finding waits for line 1: behind the mark, a line 1 that is [story]
  // makes one error of the mark, the look-alike and the missing marker, once the end shows that
  // no later line starts the story.
  std::optional<Finding> mark;
  std::optional<Finding> mark_lookalike;
  // What the game reads back, decided by the one model of the reader (unless a finding about the
  // whole file covers every entry).
  ReaderModel model;
  std::uint64_t section_entries = 0;  // entries of the section being read, so far
  std::uint64_t marker_line = 0;
  std::uint64_t marker_after_cr = 0;  // a header-part line where [story] follows a lone CR
  bool entries_wanted;
  bool read_otherwise_wanted;
  bool section_starts_wanted;
  bool quiet = false;  // a UTF-16 file: every other finding would be noise
  bool sjis = true;    // the file is read as Shift_JIS unless it is UTF-8 as a whole
  bool marker_behind_mark = false;
  bool model_on = false;
  char written[kWrittenMax] = "";
};

inline const WalkStep& step(const CheckState& s) { return s.walk->step; }

inline void emit(CheckState& s, const Finding& f) {
  if (s.quiet && f.kind != Kind::utf16) return;
  s.listener.finding(f);
  s.coverage.finding(f, s.walk->step.line);
}

// A finding about the file as a whole (its code says so). It names line 1 all the same: editors
// list a finding in their problems only with a line to jump to.
inline Finding whole_file(Kind kind) {
  Finding f;
  f.kind = kind;
  f.line = 1;
  return f;
}

// The column in characters of byte column `column` of the line being read, in the piece at hand
// (the pieces before it counted).
inline std::uint64_t character_column(const CheckState& s, std::uint64_t column) {
  return column_in_characters(step(s).text, s.ln.chars, column - step(s).offset, s.sjis);
}

inline Finding at_line(const CheckState& s, Kind kind, std::uint64_t column = 0) {
  Finding f;
  f.kind = kind;
  f.line = step(s).line;
  f.line_start = line_start(*s.walk);
  f.column = column;
  if (column > 0) f.char_column = character_column(s, column);
  f.texts.section = step(s).section;
  return f;
}

// An entry's finding, which names the entry.
inline Finding at_entry(const CheckState& s, Kind kind, std::int32_t number, std::uint64_t column = 0) {
  Finding f = at_line(s, kind, column);
  f.first = number;
  return f;
}


}  // namespace story2ini::check::checking
