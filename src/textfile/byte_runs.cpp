/*
 * Both functions let memchr find an LF and memcpy move the whole run before it; neither writes a
 * terminating zero.
 */
#include "textfile/byte_runs.h"

#include <cstring>

#include "inlining.h"

namespace story2ini {

STORY2INI_OUT_OF_LINE std::size_t copy_through_lf_plain(char* to, std::size_t /*room*/,
                                                        const char* from, std::size_t n) {
  const void* lf = std::memchr(from, '\n', n);
  // The LF itself counts: "ab\nc" with n = 4 has it at offset 2, so 3 bytes are copied.
  const std::size_t count =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) + 1 : n;
  std::memcpy(to, from, count);
  return count;
}

std::size_t translate_line_ends(const char* from, std::size_t size, char* to) {
  const char* const end = from + size;
  char* w = to;
  while (from < end) {
    const void* found = std::memchr(from, '\n', static_cast<std::size_t>(end - from));
    const char* stop = found ? static_cast<const char*>(found) : end;
    const auto run = static_cast<std::size_t>(stop - from);
    std::memcpy(w, from, run);
    w += run;
    // The last run had no LF, so no CR LF may follow it.
    if (!found) break;
    *w++ = '\r';
    *w++ = '\n';
    from = stop + 1;
  }
  return static_cast<std::size_t>(w - to);
}

}  // namespace story2ini
