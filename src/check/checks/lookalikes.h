#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "check/bytes/encoding.h"
#include "check/findings/findings.h"

namespace story2ini::check {

// What a writer may have meant: lines that look like the marker, a section header or a blank
// line to the eye, and are something else to story2ini. In Shift_JIS and in UTF-8 alike.

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }


// A line (`lf`: with its line end) that a writer may have meant as the marker: the same once
// the byte-order mark, blanks, CRs, full-width brackets and case are set aside. Gives how it
// differs (MarkerDifference bits), or 0 for a line that is no such line (or is the marker
// itself).
unsigned marker_difference(std::string_view line, bool lf);


// The length of a full-width space (in code page 932 or UTF-8) at the start of `s`, or 0.
std::size_t wide_space_at(std::string_view s);

// True for a line of blanks and full-width spaces only (an empty one too).
bool blanks_only(std::string_view s);

// What an entry line's look tells of what the writer meant: a section header (full-width or
// Japanese brackets, a blank before it), a blank line, a comment.
struct Meant {
  Kind kind;
  bool wide_space = false;  // blank_before_bracket: a full-width space among the blanks
  std::string_view quoted;  // japanese_brackets: the brackets and their inside; comment_line:
                            // what starts the comment
  // japanese_brackets, fullwidth_header, blank_before_bracket with full-width brackets: the
  // name inside the brackets. `【名前】` alone on a line is a common speaker tag, and `［回想］` a
  // heading, shown on purpose: these count as a section meant only where the name fits the way
  // the story's own sections are named (name_pattern.h).
  std::string_view inside = {};
  bool wide_brackets = false;  // blank_before_bracket: the brackets are full-width
  // stray_before_bracket: the section header after the stray character, and that character (a
  // byte, or a UTF-8 character's code point).
  std::string_view header = {};
  unsigned code = 0;
};

// The bytes a line can start with when it means something else (a full-width bracket or space,
// a Japanese bracket, a blank, a comment, a character before "[", a number and "="): every other
// line is looked at no further, which nearly every line of a story is. `line` is not empty.
constexpr bool may_mean_something(std::string_view line) {
  const auto first = static_cast<unsigned char>(line[0]);
  switch (first) {
    case 0x81:  // Shift_JIS: ［ 　 【 〔 ； ／
    case 0xE3:  // UTF-8: 　 【 〔
    case 0xEF:  // UTF-8: ［ ； ／, and a byte-order mark before "["
    case ' ':
    case '\t':
    case ';':
    case '/':
    case '#':
    case 0x80:  // bytes no character of code page 932 (0xA0: a no-break space in Latin-1)
    case 0xA0:
    case 0xFD:
    case 0xFE:
    case 0xFF:
    case 0xC2:  // UTF-8: a no-break space
    case 0xE2:  // UTF-8: a zero-width space, joiner or word joiner
      return true;
    case '?':  // an invisible character saved as Shift_JIS, before "["
      return line.size() > 1 && line[1] == '[';
    default:
      break;
  }
  if (first < 0x20) return true;  // a control byte
  // A line already numbered as story.ini's records ("0 = ..."): digits, blanks, "=".
  if (first < '0' || first > '9') return false;
  std::size_t i = 1;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i < line.size() && line[i] == '=';
}

// What the writer meant by an entry line (no LF) that may_mean_something, or nothing; `sjis`:
// the story is read as code page 932 (else as UTF-8).
std::optional<Meant> meant_by(std::string_view line, bool sjis);

// What a section's name (as the reader trims it) tells of what the writer meant: a full-width
// space at either end, which the reader keeps; a full-width colon or space inside, as a stage
// direction has ("BGM：夏の午後").
enum class NameLook { plain, wide_blank_end, note_colon, note_space };
NameLook name_look(std::string_view name, bool sjis);

// What the writer meant by an entry line (no LF), or nothing. Most lines are rejected by their
// first byte, here where the walk inlines it.
inline std::optional<Meant> entry_lookalike(std::string_view line, bool sjis) {
  if (line.empty() || !may_mean_something(line)) return std::nullopt;
  return meant_by(line, sjis);
}

}  // namespace story2ini::check
