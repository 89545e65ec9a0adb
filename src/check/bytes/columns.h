#pragma once

#include <cstdint>
#include <string_view>

namespace story2ini::check {

// Columns in characters, as editors count them: a two-byte character (UTF-8: a sequence) is one.

// The characters of a line counted run by run: a lead byte at the end of one run waits for its
// second half in the next.
struct CharacterCount {
  std::uint64_t count = 0;
  bool pending = false;
};

void count_characters(std::string_view bytes, bool sjis, CharacterCount& c);

// The column in characters of byte column `column` (1-based) of `text`, which `before` counted
// characters precede. A column past the end of `text` counts one per byte.
std::uint64_t column_in_characters(std::string_view text, CharacterCount before,
                                   std::uint64_t column, bool sjis);

}  // namespace story2ini::check
