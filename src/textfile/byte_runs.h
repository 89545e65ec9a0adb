#pragma once

#include <algorithm>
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

// A bit for each LF among the 16 bytes of `v`.
inline std::uint32_t lf_bits(__m128i v) {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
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

// Steps of 32 bytes while their stores stay within `room`; a step may look past `n`, and an LF
// found there does not count. The rest, near the end of the room, goes the plain way.
inline std::size_t copy_through_lf_vector(char* to, std::size_t room, const char* from,
                                          std::size_t n) {
  using namespace vector_detail;
  const __m128i lf = _mm_set1_epi8('\n');
  const std::size_t steps_end = room >= 32 ? std::min(n, room - 31) : 0;
  std::size_t i = 0;
  for (; i < steps_end; i += 32) {
    const __m128i a = load(from + i);
    const __m128i b = load(from + i + 16);
    store(to + i, a);
    store(to + i + 16, b);
    const __m128i la = _mm_cmpeq_epi8(a, lf);
    const __m128i lb = _mm_cmpeq_epi8(b, lf);
    if (_mm_movemask_epi8(_mm_or_si128(la, lb)) != 0) {
      const auto low = static_cast<std::uint32_t>(_mm_movemask_epi8(la));
      const auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(lb));
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(low | high << 16));
      return at < n ? at + 1 : n;
    }
  }
  if (i >= n) return n;
  return i + copy_through_lf_plain(to + i, room - i, from + i, n - i);
}

// Nearly every text is a line: no LF but maybe its last byte. Such a text is stored with a few
// whole vectors (the last one overlapping the one before), and the LF then gets its CR. A text
// with an LF anywhere else goes the plain way from the first place that is not settled.
inline std::size_t translate_line_ends_vector(const char* from, std::size_t size, char* to) {
  using namespace vector_detail;
  const char* const end = from + size;
  // `bits` has bit k set for an LF at end - width + k: the line's usual shape is at most the
  // top bit, for an LF as the last byte.
  auto finish = [&](char* w, std::size_t left, std::uint32_t bits, unsigned width) {
    const std::uint32_t last = std::uint32_t{1} << (width - 1);
    if ((bits & ~last) != 0) {
      return static_cast<std::size_t>(w - to) + translate_line_ends_plain(end - left, left, w);
    }
    if (bits == 0) return static_cast<std::size_t>(w - to) + left;
    w[left - 1] = '\r';
    w[left] = '\n';
    return static_cast<std::size_t>(w - to) + left + 1;
  };
  if (size < 8) {
    char* w = to;
    for (const char* p = from; p < end; ++p) {
      if (*p == '\n') *w++ = '\r';
      *w++ = *p;
    }
    return static_cast<std::size_t>(w - to);
  }
  if (size < 16) {
    // Two words; only the lowest LF of each is known exactly, which is all that is needed.
    const std::uint64_t a = load8(from);
    const std::uint64_t b = load8(end - 8);
    const std::uint64_t la = lf_top_bits(a);
    if (la != 0 && static_cast<std::size_t>(std::countr_zero(la)) / 8 + 1 < size) {
      return translate_line_ends_plain(from, size, to);
    }
    store8(to, a);
    store8(to + size - 8, b);
    const std::uint64_t lb = lf_top_bits(b);
    const std::uint32_t bits =
        lb == 0 ? 0u : std::uint32_t{1} << (static_cast<unsigned>(std::countr_zero(lb)) / 8);
    return finish(to, size, bits, 8);
  }
  if (size < 32) {
    // Two vectors, the second overlapping the first.
    const __m128i a = load(from);
    const __m128i b = load(end - 16);
    const std::uint32_t last_in_a = size == 16 ? std::uint32_t{1} << 15 : 0u;
    if ((lf_bits(a) & ~last_in_a) != 0) return translate_line_ends_plain(from, size, to);
    store(to, a);
    store(to + size - 16, b);
    return finish(to, size, lf_bits(b), 16);
  }
  // Whole 32-byte steps, each LF met turned into CR LF at once, until at most 32 bytes are left.
  const char* p = from;
  const char* settled = from;  // behind this, the output is the input shifted by (w - p)
  char* w = to;
  const char* const tail = end - 32;
  while (p < tail) {
    const __m128i a = load(p);
    const __m128i b = load(p + 16);
    store(w, a);
    store(w + 16, b);
    const std::uint32_t lfs = lf_bits(a, b);
    if (lfs == 0) {
      p += 32;
      w += 32;
      continue;
    }
    const auto at = static_cast<std::size_t>(std::countr_zero(lfs));
    w[at] = '\r';
    w[at + 1] = '\n';
    w += at + 2;
    p += at + 1;
    settled = p;
  }
  const auto left = static_cast<std::size_t>(end - p);
  if (tail < settled) {
    return static_cast<std::size_t>(w - to) + translate_line_ends_plain(p, left, w);
  }
  // The last 32 bytes of the text, stored where they belong: over output already written with
  // the same bytes, since no LF lies among them before `p`.
  const __m128i a = load(tail);
  const __m128i b = load(tail + 16);
  char* const back = w - (32 - left);
  store(back, a);
  store(back + 16, b);
  return finish(w, left, lf_bits(a, b) >> (32 - left), static_cast<unsigned>(left));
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
