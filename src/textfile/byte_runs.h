#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if !defined(STORY2INI_NO_VECTOR) && (defined(__SSE2__) || defined(_M_X64))
#define STORY2INI_SSE2 1
#include <emmintrin.h>
#endif

namespace story2ini {

// The two loops that touch every byte, written over whole runs: 32 bytes at a time where the
// processor has SSE2 (every x86-64 has), else through the C library's memchr and memcpy. They
// are inline because they run once per line and a call would cost as much as the work.

// How far past its run the vector code may look or store. The input block and the output
// buffer keep this much room behind their last byte.
inline constexpr std::size_t kRunSlack = 32;

// Copies `from` to `to` up to and including the first LF among the first `n` bytes (n >= 1), and
// returns how many bytes that is (`n` when there is no LF). It may read up to kRunSlack bytes past
// `from + n` without using them, and store anywhere in [to, to + room), room >= n.
std::size_t copy_through_lf_plain(char* to, std::size_t room, const char* from, std::size_t n);

// Stores the `size` bytes of `from` at `to` with each LF turned into CR LF, and returns how many
// bytes that is: `size` plus the number of LFs. Reads nothing past `from + size`; may store
// anywhere in [to, to + 2 * size + kRunSlack).
std::size_t translate_line_ends_plain(const char* from, std::size_t size, char* to);

#if STORY2INI_SSE2

namespace vector_detail {

inline __m128i load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store(char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// A bit for each LF among the 32 bytes of `a` and `b`.
inline std::uint32_t lf_bits(__m128i a, __m128i b) {
  const __m128i lf = _mm_set1_epi8('\n');
  const auto low = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, lf)));
  const auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, lf)));
  return low | high << 16;
}

// The lowest byte of `x` that is an LF has the top bit set in the result; bytes above it may
// too, so only the lowest set bit is meaningful.
inline std::uint64_t lf_top_bits(std::uint64_t x) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  const std::uint64_t y = x ^ (kOnes * '\n');
  return (y - kOnes) & ~y & (kOnes * 0x80u);
}

inline std::uint64_t load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

inline void store8(char* p, std::uint64_t v) { std::memcpy(p, &v, 8); }

}  // namespace vector_detail

inline std::size_t copy_through_lf_vector(char* to, std::size_t room, const char* from,
                                          std::size_t n) {
  using namespace vector_detail;
  std::size_t i = 0;
  while (i + 32 <= room) {
    const __m128i a = load(from + i);
    const __m128i b = load(from + i + 16);
    store(to + i, a);
    store(to + i + 16, b);
    std::uint32_t lfs = lf_bits(a, b);
    const std::size_t left = n - i;
    if (left <= 32) {
      // The bytes past `n` were read but are not part of the run.
      if (left < 32) lfs &= (std::uint32_t{1} << left) - 1;
      return lfs ? i + static_cast<std::size_t>(std::countr_zero(lfs)) + 1 : n;
    }
    if (lfs) return i + static_cast<std::size_t>(std::countr_zero(lfs)) + 1;
    i += 32;
  }
  return i + copy_through_lf_plain(to + i, room - i, from + i, n - i);
}

// Stores each chunk whole, then, at its first LF, writes CR LF over the chunk's rest and goes on
// after the LF. The last few bytes go eight at a time, the final ones as one word taken from the
// end of the run, so nothing is read outside it.
inline std::size_t translate_line_ends_vector(const char* from, std::size_t size, char* to) {
  using namespace vector_detail;
  const char* const end = from + size;
  char* w = to;
  while (end - from >= 32) {
    const __m128i a = load(from);
    const __m128i b = load(from + 16);
    store(w, a);
    store(w + 16, b);
    const std::uint32_t lfs = lf_bits(a, b);
    if (lfs == 0) {
      from += 32;
      w += 32;
      continue;
    }
    const auto at = static_cast<std::size_t>(std::countr_zero(lfs));
    w[at] = '\r';
    w[at + 1] = '\n';
    w += at + 2;
    from += at + 1;
  }
  while (end - from >= 8) {
    const std::uint64_t v = load8(from);
    store8(w, v);
    const std::uint64_t lfs = lf_top_bits(v);
    if (lfs == 0) {
      from += 8;
      w += 8;
      continue;
    }
    const auto at = static_cast<std::size_t>(std::countr_zero(lfs)) / 8;
    w[at] = '\r';
    w[at + 1] = '\n';
    w += at + 2;
    from += at + 1;
  }
  auto left = static_cast<std::size_t>(end - from);
  if (left == 0) return static_cast<std::size_t>(w - to);
  if (size < 8) {
    for (; from < end; ++from) {
      if (*from == '\n') *w++ = '\r';
      *w++ = *from;
    }
    return static_cast<std::size_t>(w - to);
  }
  // The last `left` bytes (fewer than 8) in the low bytes of a word; the bytes above are zero.
  std::uint64_t v = load8(end - 8) >> (8 * (8 - left));
  for (;;) {
    store8(w, v);
    const std::uint64_t lfs = lf_top_bits(v);
    if (lfs == 0) {
      w += left;
      break;
    }
    const auto at = static_cast<std::size_t>(std::countr_zero(lfs)) / 8;
    w[at] = '\r';
    w[at + 1] = '\n';
    w += at + 2;
    left -= at + 1;
    if (left == 0) break;
    v >>= 8 * (at + 1);
  }
  return static_cast<std::size_t>(w - to);
}

inline std::size_t copy_through_lf(char* to, std::size_t room, const char* from, std::size_t n) {
  return copy_through_lf_vector(to, room, from, n);
}

inline std::size_t translate_line_ends(const char* from, std::size_t size, char* to) {
  return translate_line_ends_vector(from, size, to);
}

#else

inline std::size_t copy_through_lf(char* to, std::size_t room, const char* from, std::size_t n) {
  return copy_through_lf_plain(to, room, from, n);
}

inline std::size_t translate_line_ends(const char* from, std::size_t size, char* to) {
  return translate_line_ends_plain(from, size, to);
}

#endif

}  // namespace story2ini
