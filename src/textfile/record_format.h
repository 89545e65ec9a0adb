#pragma once

#include <cstddef>
#include <cstdint>

namespace story2ini {

// A record is what "%d = \"%s\"\n" gives: the entry number in signed decimal, the separator
// ` = "`, the entry text byte for byte (nothing escaped, zero bytes included), `"` and an LF.
// Its length is the number's characters (sign included) + the text's length + 6.

// Stores the record's bytes from offset `from` on into `dest`, as many as fit in `capacity` - 1,
// and a zero byte after them; returns the whole record's length. A record longer than the
// destination is thus written in turns: format, write the stored bytes, repeat from where they
// ended. `capacity` must be at least 1.
std::size_t format_record(char* dest, std::size_t capacity, std::int32_t number, const char* text,
                          std::size_t text_size, std::size_t from = 0);

// A record is at most this many bytes longer than its text: the longest number and the rest.
inline constexpr std::size_t kMaxRecordChars = 11 + 6;

// The entry number after `number`: 2147483647 is followed by -2147483648.
constexpr std::int32_t next_entry_number(std::int32_t number) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(number) + 1u);
}

}  // namespace story2ini
