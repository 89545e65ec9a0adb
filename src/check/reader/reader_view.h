#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check/bytes/encoding.h"

namespace story2ini::check {

// How an INI reader on Windows sees the lines of story.ini: plain functions on strings, the
// reader's rules as measured under code page 932 (`sjis`) or UTF-8.

// What the reader takes for white space at the ends of a line, a section name or a key. (A
// full-width space is not among them: measured.)
constexpr bool is_reader_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view reader_trim(std::string_view s);

// A line that starts with "[": its section name runs to the last "]" that is a character of its
// own (with code page 932, a "]" right after a lead byte is not).
struct ReaderHeader {
  bool closed = false;
  std::string_view name;   // between "[" and that "]"
  std::string_view after;  // after that "]"
};

ReaderHeader read_header(std::string_view line, bool sjis);

// A section name or a key as the reader keeps it: blanks around it trimmed, then cut at a zero
// byte. (A game asks with a C string, cut first; the reader trims what it is asked for: so a name
// kept as "a " or "" is never found: measured.)
std::string_view stored_name(std::string_view name);

// Whether a game can ask for the section so named: its kept name is not empty and has no blank
// at either end.
bool asked_for(std::string_view name);

// Section names as the reader compares them: kept as stored_name keeps them, ASCII letters
// without regard to case, and (with code page 932) every two-byte character as the code the
// reader gives back, so that the two codes of one character are one name.
std::string folded(std::string_view name, bool sjis);

// The lines the reader makes of `text` (no LF in it), in order: a CR ends a line, unless a lead
// byte takes it as its second half. `each(line, offset)` is called for every one of them.
template <typename Each>
void for_each_reader_line(std::string_view text, bool sjis, Each each);

// The offset of the first CR in `text` that ends one of the reader's lines, or kNone.
std::size_t first_reader_cr(std::string_view text, bool sjis);

// What the reader makes of one of its lines.
struct ReaderLine {
  enum { nothing, section, key } what = nothing;
  std::string_view name;    // the section's name or the key, untrimmed for a section
  std::string_view header;  // a section: "[name]" as the reader sees it
  bool has_value = false;   // a key: its line has an "="
};

ReaderLine read_reader_line(std::string_view line, bool sjis);

// A key written as an entry number (the reader compares keys as text: "05" or "+5" is another
// key).
bool entry_number_of(std::string_view key, std::int32_t& number);

template <typename Each>
void for_each_reader_line(std::string_view text, bool sjis, Each each) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (sjis && sjis_pair_at(text, i)) {
      ++i;
      continue;
    }
    if (text[i] != '\r') continue;
    each(text.substr(start, i - start), start);
    start = i + 1;
  }
  each(text.substr(start), start);
}

}  // namespace story2ini::check
