/*
 * Turns any bytes into valid UTF-8: whole characters pass through unchanged, and a byte that
 * starts none becomes \x and two hex digits.
 */
#include <cstddef>
#include <string>
#include <string_view>

#include "check/encoding.h"
#include "platform/check_platform.h"

namespace story2ini::check {

std::string utf8_or_escaped(std::string_view bytes) {
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    // The longest valid character that starts here, if any.
    std::size_t length = 0;
    Utf8State state;
    for (std::size_t n = 1; n <= 4 && i + n <= bytes.size(); ++n) {
      // Each length is scanned afresh from byte i, so `state` must stay untouched.
      Utf8State probe = state;
      scan_utf8(reinterpret_cast<const unsigned char*>(bytes.data()) + i, n, probe);
      if (!probe.valid) break;
      if (probe.due == 0) {
        length = n;
        break;
      }
    }
    // A character cut off by the end lands here too: a final E3 81 gives \xE3, then \x81.
    if (length == 0) {
      static const char digits[] = "0123456789ABCDEF";
      const auto b = static_cast<unsigned char>(bytes[i]);
      out += "\\x";
      out += digits[b >> 4];
      out += digits[b & 15];
      ++i;
    } else {
      out.append(bytes.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace story2ini::check
