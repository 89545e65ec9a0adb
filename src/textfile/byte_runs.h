#pragma once

#include <cstddef>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#define STORY2INI_SSE2 1
#include <emmintrin.h>
#endif

namespace story2ini {

// The two loops that touch every byte, written over whole runs: 32 bytes at a time where the
// processor has SSE2 (every x86-64 has), else through the C library's memchr and memcpy. They
// are inline because they run once per line and a call would cost as much as the work.

// Copies `from` to `to` up to and including the first LF among the first `n` bytes, and returns
// how many bytes that is (`n` when there is no LF). Bytes of `to` up to `n` past those copied may
// be overwritten too; nothing at or beyond `to + n` is touched, and nothing at or beyond
// `from + n` is read.
std::size_t copy_through_lf_plain(char* to, const char* from, std::size_t n);

// Copies `size` bytes to `to` with each LF turned into CR LF, and returns the bytes stored:
// `size` plus the number of LFs. `to` must have room for twice `size`.
std::size_t translate_line_ends_plain(const char* from, std::size_t size, char* to);

#if STORY2INI_SSE2

namespace vector_detail {

// Loads 32 bytes, stores them at `to`, and gives a bit for each LF among them.
inline unsigned copy_32_and_find_lf(char* to, const char* from) {
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), a);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), b);
  const unsigned low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, lf)));
  const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, lf)));
  return low | high << 16;
}

inline unsigned first_bit(unsigned mask) {
#if defined(__GNUC__)
  return static_cast<unsigned>(__builtin_ctz(mask));
#else
  unsigned i = 0;
  while (!(mask & 1u)) {
    mask >>= 1;
    ++i;
  }
  return i;
#endif
}

}  // namespace vector_detail

inline std::size_t copy_through_lf_vector(char* to, const char* from, std::size_t n) {
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const unsigned mask = vector_detail::copy_32_and_find_lf(to + i, from + i);
    if (mask != 0) return i + vector_detail::first_bit(mask) + 1;
  }
  return i + copy_through_lf_plain(to + i, from + i, n - i);
}

// Stores each chunk whole, then, at its first LF, writes CR LF over the chunk's rest and goes on
// after the LF. The output never runs ahead of twice the input.
inline std::size_t translate_line_ends_vector(const char* from, std::size_t size, char* to) {
  const char* const end = from + size;
  char* w = to;
  while (end - from >= 32) {
    const unsigned mask = vector_detail::copy_32_and_find_lf(w, from);
    if (mask == 0) {
      from += 32;
      w += 32;
      continue;
    }
    const unsigned at = vector_detail::first_bit(mask);
    w[at] = '\r';
    w[at + 1] = '\n';
    w += at + 2;
    from += at + 1;
  }
  return static_cast<std::size_t>(w - to) +
         translate_line_ends_plain(from, static_cast<std::size_t>(end - from), w);
}

inline std::size_t copy_through_lf(char* to, const char* from, std::size_t n) {
  return copy_through_lf_vector(to, from, n);
}

inline std::size_t translate_line_ends(const char* from, std::size_t size, char* to) {
  return translate_line_ends_vector(from, size, to);
}

#else

inline std::size_t copy_through_lf(char* to, const char* from, std::size_t n) {
  return copy_through_lf_plain(to, from, n);
}

inline std::size_t translate_line_ends(const char* from, std::size_t size, char* to) {
  return translate_line_ends_plain(from, size, to);
}

#endif

}  // namespace story2ini
