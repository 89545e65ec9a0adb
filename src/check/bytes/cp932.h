#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace story2ini::check {

// Code page 932 (Shift_JIS as Windows reads it): a lead byte and the byte after it are one
// character.
constexpr bool is_sjis_lead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool is_sjis_trail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
// A byte that is a character by itself: ASCII and the half-width katakana.
constexpr bool is_sjis_single(unsigned char b) { return b < 0x80 || (b >= 0xA1 && b <= 0xDF); }

// With code page 932 a reader takes a lead byte and the byte after it as one character, unless
// that byte is a zero byte (or there is none): then the lead byte stands alone. Every model of
// the reader pairs bytes by this one rule.
constexpr bool sjis_pair_at(std::string_view text, std::size_t i) {
  return is_sjis_lead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
         text[i + 1] != '\0';
}

// Which two-byte codes code page 932 assigns, and which of them it writes back as another code.
// An INI reader on Windows turns the file's bytes into characters and hands them back in code
// page 932: a code that is no character comes back as 81 45 (・), and a character the code page
// has twice comes back in the code it prefers. Byte ranges cannot tell either; the tables can,
// the same on every system.

enum class Cp932Pair {
  character,    // read back as it is
  second_code,  // a character the code page has twice: read back as the other code
  unassigned,   // no character (a second byte out of range too): read back as 81 45
};

// One bit per pair, lead bytes 81-9F and E0-FC in order, second bytes 40-FC (7F included, never
// set), the lowest bit first. Here so that a scan over every pair of a story can inline the look.
inline constexpr unsigned kCp932Trails = 0xFC - 0x40 + 1;

// The bit of a lead byte and a second byte in range in those tables.
constexpr unsigned cp932_bit_index(unsigned char lead, unsigned char trail) {
  const unsigned row = lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + (0x9F - 0x81 + 1);
  return row * kCp932Trails + (trail - 0x40u);
}

using Cp932Bits = std::array<std::uint8_t, (60 * kCp932Trails + 7) / 8>;
extern const Cp932Bits kCp932AssignedBits;
extern const Cp932Bits kCp932SecondCodeBits;

// Every pair that reads back as itself, one bit per lead << 8 | second byte: the scan of an entry
// builds its table of plain characters from it, and so finds nearly every pair with one look.
extern const std::array<std::uint8_t, 8192> kCp932PlainPairs;

inline bool cp932_plain_pair(unsigned char lead, unsigned char trail) {
  const unsigned code = static_cast<unsigned>(lead) << 8 | trail;
  return (static_cast<unsigned>(kCp932PlainPairs[code >> 3]) >> (code & 7u) & 1u) != 0;
}

// `lead` must be a lead byte; `trail` is the byte after it, whatever it is.
inline Cp932Pair cp932_pair(unsigned char lead, unsigned char trail) {
  if (trail < 0x40 || trail > 0xFC) return Cp932Pair::unassigned;
  const unsigned index = cp932_bit_index(lead, trail);
  const unsigned mask = 1u << (index % 8);
  if ((kCp932AssignedBits[index / 8] & mask) == 0) return Cp932Pair::unassigned;
  return (kCp932SecondCodeBits[index / 8] & mask) != 0 ? Cp932Pair::second_code
                                                       : Cp932Pair::character;
}

// The code an assigned pair is written back as: `code` itself, or the one code page 932 prefers
// for the same character.
std::uint16_t cp932_preferred(std::uint16_t code);

// What the reader gives back for a lead byte and the byte after it, as one code: the preferred
// code, or 81 45 when the pair is no character.
std::uint16_t cp932_read_back(unsigned char lead, unsigned char trail);

}  // namespace story2ini::check
