#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#if !defined(STORY2INI_NO_VECTOR) && (defined(__SSE2__) || defined(_M_X64))
#define STORY2INI_SSE2 1
#include <emmintrin.h>
#endif

namespace story2ini {

// The loop that touches every byte read: the search for each line's end, written over whole
// runs, 32 bytes at a time where the processor has SSE2 (every x86-64 has), else through the C
// library's memchr and memcpy. It is inline because it runs once per line and a call would cost
// as much as the work.

// How far past its run the vector code may look. The input block keeps this much room behind
// its last byte.
inline constexpr std::size_t kRunSlack = 32;

// The vector code takes this many bytes a step (two SSE2 vectors). A step that starts at the
// run's last byte reads kVectorStep - 1 bytes past the run, which the slack must cover.
inline constexpr std::size_t kVectorStep = 32;
static_assert(kRunSlack >= kVectorStep - 1);

// Copies `from` to `to` up to and including the first LF among the first `n` bytes (n >= 1), and
// returns how many bytes that is (`n` when there is no LF). It may read up to kRunSlack bytes past
// `from + n` without using them, and store anywhere in [to, to + room), room >= n.
std::size_t copy_through_lf_plain(char* to, std::size_t room, const char* from, std::size_t n);

// Stores the `size` bytes of `from` at `to` with each LF turned into CR LF, and returns how many
// bytes that is: `size` plus the number of LFs. `to` must have room for 2 * size bytes. Only the
// rare texts that are not whole lines come this way (messages, a text split by the end of the
// output buffer), so it is a plain loop over memchr and memcpy.
std::size_t translate_line_ends(const char* from, std::size_t size, char* to);

#if STORY2INI_SSE2

namespace vector_detail {

inline __m128i load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store(char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

}  // namespace vector_detail

// Steps of kVectorStep bytes while their stores stay within `room`; a step may look past `n`,
// and an LF found there does not count. The rest, near the end of the room, goes the plain way.
inline std::size_t copy_through_lf_vector(char* to, std::size_t room, const char* from,
                                          std::size_t n) {
  using namespace vector_detail;
  constexpr std::size_t kHalf = kVectorStep / 2;
  static_assert(kHalf == sizeof(__m128i));
  const __m128i lf = _mm_set1_epi8('\n');
  const std::size_t steps_end = room >= kVectorStep ? std::min(n, room - (kVectorStep - 1)) : 0;
  std::size_t i = 0;
  for (; i < steps_end; i += kVectorStep) {
    const __m128i a = load(from + i);
    const __m128i b = load(from + i + kHalf);
    store(to + i, a);
    store(to + i + kHalf, b);
    const __m128i la = _mm_cmpeq_epi8(a, lf);
    const __m128i lb = _mm_cmpeq_epi8(b, lf);
    if (_mm_movemask_epi8(_mm_or_si128(la, lb)) != 0) {
      const auto low = static_cast<std::uint32_t>(_mm_movemask_epi8(la));
      const auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(lb));
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(low | high << kHalf));
      return at < n ? at + 1 : n;
    }
  }
  if (i >= n) return n;
  return i + copy_through_lf_plain(to + i, room - i, from + i, n - i);
}

inline std::size_t copy_through_lf(char* to, std::size_t room, const char* from, std::size_t n) {
  return copy_through_lf_vector(to, room, from, n);
}

#else

inline std::size_t copy_through_lf(char* to, std::size_t room, const char* from, std::size_t n) {
  return copy_through_lf_plain(to, room, from, n);
}

#endif

}  // namespace story2ini
