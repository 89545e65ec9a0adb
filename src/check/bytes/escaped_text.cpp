/*
 * Copies valid UTF-8 characters as they stand and turns each other byte into four characters of
 * text, by trying ever longer prefixes with scan_utf8.
 */
#include "check/bytes/escaped_text.h"

#include <cstddef>

#include "check/bytes/encoding.h"

namespace story2ini::check {

void append_escaped(std::string& out, unsigned char byte) {
  static const char digits[] = "0123456789ABCDEF";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 15];
}

std::string utf8_or_escaped(std::string_view bytes) {
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    // The longest valid character that starts here, if any.
    std::size_t length = 0;
    Utf8State state;
    for (std::size_t n = 1; n <= 4 && i + n <= bytes.size(); ++n) {
      Utf8State probe = state;
      scan_utf8(reinterpret_cast<const unsigned char*>(bytes.data()) + i, n, probe);
      if (!probe.valid) break;
      if (probe.due == 0) {
        length = n;
        break;
      }
    }
    if (length == 0) {
      // Only one byte is given up, so a character right behind it is still found: E3 41 gives \xE3
      // and then A.
      append_escaped(out, static_cast<unsigned char>(bytes[i]));
      ++i;
    } else {
      out.append(bytes.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace story2ini::check
