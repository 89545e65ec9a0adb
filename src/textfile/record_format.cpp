#include "textfile/record_format.h"

#include <algorithm>
#include <cstring>

namespace story2ini {
namespace {

constexpr char kSeparator[] = {' ', '=', ' ', '"'};
constexpr char kEnding[] = {'"', '\n'};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

std::size_t number_chars(std::int32_t number, char (&digits)[kMaxNumberChars]) {
  // The magnitude of -2147483648 does not fit in int32_t; in unsigned arithmetic it does.
  std::uint32_t magnitude = static_cast<std::uint32_t>(number);
  if (number < 0) magnitude = 0u - magnitude;
  char* p = digits + kMaxNumberChars;
  while (magnitude >= 100) {
    const std::uint32_t pair = magnitude % 100u;
    magnitude /= 100u;
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * pair, 2);
  }
  if (magnitude >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * magnitude, 2);
  } else {
    *--p = static_cast<char>('0' + magnitude);
  }
  if (number < 0) *--p = '-';
  return static_cast<std::size_t>(digits + kMaxNumberChars - p);
}

namespace {

// Copies the part of one field that falls in the window [from, from + room) of the record.
struct Window {
  char* dest;
  std::size_t from;
  std::size_t room;
  std::size_t at = 0;  // record offset of the field being placed
  std::size_t stored = 0;

  // Byte by byte: only records too long for their destination come this way.
  void put(const char* field, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i, ++at) {
      if (at >= from && at < from + room) dest[stored++] = field[i];
    }
  }
};

}  // namespace

std::size_t record_length(std::int32_t number, std::size_t text_size) {
  char digits[kMaxNumberChars];
  return number_chars(number, digits) + sizeof kSeparator + text_size + sizeof kEnding;
}

std::size_t format_record_window(char* dest, std::size_t capacity, std::int32_t number,
                                 const char* text, std::size_t text_size, std::size_t from) {
  char digits[kMaxNumberChars];
  const std::size_t c = number_chars(number, digits);
  const std::size_t length = c + sizeof kSeparator + text_size + sizeof kEnding;
  if (from == 0 && length < capacity) {
    // The usual case: the whole record fits.
    char* p = dest;
    for (std::size_t i = 0; i < c; ++i) p[i] = digits[kMaxNumberChars - c + i];
    p += c;
    std::memcpy(p, kSeparator, sizeof kSeparator);
    p += sizeof kSeparator;
    std::memcpy(p, text, text_size);
    p += text_size;
    std::memcpy(p, kEnding, sizeof kEnding);
    p[sizeof kEnding] = '\0';
    return length;
  }
  Window w{dest, from, capacity - 1};
  w.put(digits + kMaxNumberChars - c, c);
  w.put(kSeparator, sizeof kSeparator);
  w.put(text, text_size);
  w.put(kEnding, sizeof kEnding);
  dest[w.stored] = '\0';
  return length;
}

}  // namespace story2ini
