#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace story2ini {

// A record is what "%d = \"%s\"\n" gives: the entry number in signed decimal, the separator
// ` = "`, the entry text byte for byte (nothing escaped, zero bytes included), `"` and an LF.
// Its length is digits + sign + text + 6.

inline constexpr std::size_t kMaxNumberChars = 11;  // "-2147483648"

// Writes the number's characters at the end of `digits` and returns how many there are.
std::size_t number_chars(std::int32_t number, char (&digits)[kMaxNumberChars]);

std::size_t record_length(std::int32_t number, std::size_t text_size);

// The rest of format_record: numbers of three or more characters, and records that start at
// `from` > 0 or do not fit.
std::size_t format_record_window(char* dest, std::size_t capacity, std::int32_t number,
                                 const char* text, std::size_t text_size, std::size_t from);

// Stores the record's bytes from offset `from` on into `dest`, as many as fit in `capacity` - 1,
// and a zero byte after them; returns the whole record's length. A record longer than the
// destination is thus written in turns: format, write the stored bytes, repeat from where they
// ended. `capacity` must be at least 1.
inline std::size_t format_record(char* dest, std::size_t capacity, std::int32_t number,
                                 const char* text, std::size_t text_size, std::size_t from = 0) {
  // Most entry numbers have one or two digits: those are written straight in.
  if (number >= 0 && number < 100 && from == 0 && text_size + 9 < capacity) {
    const std::uint32_t n = static_cast<std::uint32_t>(number);
    char* p = dest;
    if (n >= 10) *p++ = static_cast<char>('0' + n / 10);
    *p++ = static_cast<char>('0' + n % 10);
    std::memcpy(p, " = \"", 4);
    p += 4;
    std::memcpy(p, text, text_size);
    p += text_size;
    std::memcpy(p, "\"\n", 3);  // with the zero byte
    return static_cast<std::size_t>(p - dest) + 2;
  }
  return format_record_window(dest, capacity, number, text, text_size, from);
}

// The entry number after `number`: 2147483647 is followed by -2147483648.
constexpr std::int32_t next_entry_number(std::int32_t number) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(number) + 1u);
}

}  // namespace story2ini
