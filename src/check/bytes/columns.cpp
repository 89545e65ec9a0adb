#include "check/bytes/columns.h"

#include <algorithm>

#include "check/bytes/encoding.h"

namespace story2ini::check {

void count_characters(std::string_view bytes, bool sjis, CharacterCount& c) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (sjis) {
      if (c.pending) {
        c.pending = false;
        if (b != 0) continue;
      }
      ++c.count;
      if (sjis_pair_at(bytes, i)) {
        ++i;
      } else if (i + 1 == bytes.size() && is_sjis_lead(b)) {
        c.pending = true;  // its second half comes with the next run
      }
    } else if ((b & 0xC0) != 0x80) {
      ++c.count;
    }
  }
}

std::uint64_t column_in_characters(std::string_view text, CharacterCount before,
                                   std::uint64_t column, bool sjis) {
  // Unsigned throughout: a column just before `text` (the last byte of the pieces before it)
  // wraps round to the count before it.
  const std::uint64_t in_text = column - 1;
  const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(in_text, text.size()));
  count_characters(text.substr(0, n), sjis, before);
  return before.count + 1 + (in_text > text.size() ? in_text - text.size() : 0);
}

}  // namespace story2ini::check
