#pragma once

#include <cstdint>
#include <string_view>

namespace story2ini::check {

// What story2ini-check can tell a writer about a script. Errors: the game cannot read what
// story2ini writes, or the file is no story at all. Warnings: the game reads something other than
// what the writer may think. Notes: story2ini's rules at work where a writer may not expect them.
enum class Severity { note, warning, error };

enum class Kind {
  // errors
  no_marker,             // no line is exactly "[story]": the whole file is header
  utf16,                 // the file is UTF-16
  continuation_section,  // a long line's later piece starts with "[" and becomes a section
  long_section_header,   // a section header of 1000 bytes or more: the next record is glued on
  unclosed_section,      // no "]" that an INI reader sees
  duplicate_section,     // a section name used before (without regard to case)
  half_character,        // an entry ends in the first half of a two-byte character
  // warnings
  marker_lookalike,  // looks like "[story]" but is not exactly it
  marker_glued,      // "[story]" as the tail of a long header line
  long_line,         // a line of 1000 bytes or more, cut into several entries
  ctrl_z,            // a Ctrl-Z before the end of the file
  zero_byte,         // a zero byte in an entry
  lone_cr,           // a CR in an entry
  invalid_sjis,      // a byte that is no Shift_JIS character
  utf8_file,         // the whole file is UTF-8
  utf8_bom,          // the file starts with a UTF-8 byte-order mark
  // notes
  line_999,              // a line of exactly 999 bytes: an extra blank line follows its entry
  fullwidth_bracket,     // a line starting with a full-width bracket is an entry
  blanks_only,           // a line of blanks only is an entry, not a blank line
  blank_before_bracket,  // a blank before "[" makes the line an entry
  section_name_differs,  // text after "]", or blanks inside the brackets
  empty_section_name,    // "[]"
  more_not_shown,        // the count of findings of a kind left out of the report
};

Severity severity_of(Kind kind);

// One finding. Numbers that a kind does not use stay 0.
struct Finding {
  Kind kind = Kind::no_marker;
  std::uint64_t line = 0;    // 1-based; 0 for the file as a whole
  std::uint64_t column = 0;  // 1-based byte in the line; 0 for the line as a whole
  // The section header line the finding is in, as its bytes (no line end); "[story]" behind the
  // marker before any section header; empty in the header part.
  std::string_view section;
  std::int32_t first = 0;  // entry numbers
  std::int32_t last = 0;
  std::uint64_t count = 0;       // bytes of the line or left out; findings left out
  std::uint64_t pieces = 0;      // entries a long line becomes; the piece that starts with "["
  bool blank_after = false;      // a long line's LF comes out as a blank line of its own
  std::uint64_t other_line = 0;  // the line of an earlier use
  unsigned byte = 0;             // the byte in question
  Kind about = Kind::no_marker;  // more_not_shown: the kind that was left out
};

// What the checker hands on while it reads: its findings, and every entry line with its place in
// story.ini.
class Listener {
 public:
  virtual ~Listener() = default;
  // Comes first: whether the story's text is read as UTF-8 (otherwise as code page 932).
  virtual void story_encoding(bool /*utf8*/) {}
  virtual void finding(const Finding& f) = 0;
  virtual void entry(std::uint64_t line, std::string_view section, std::int32_t number) = 0;
};

}  // namespace story2ini::check
