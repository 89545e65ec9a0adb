// The checker's code page 932 table held against Windows' own conversion: for every lead byte
// and every byte after it, what MultiByteToWideChar and WideCharToMultiByte give back must be
// what the table says an INI reader gives back. Prints the mismatches and exits 1 on any.
//
// Built with mingw-w64 together with src/check/bytes/cp932.cpp and run under wine (or on Windows).
#include <windows.h>

#include <cstdio>

#include "check/bytes/cp932.h"
#include "check/bytes/encoding.h"

int main() {
  using story2ini::check::Cp932Pair;
  int mismatches = 0;
  int characters = 0;
  int second_codes = 0;
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    if (!story2ini::check::is_sjis_lead(static_cast<unsigned char>(lead))) continue;
    // A zero byte is never taken as a second half.
    for (unsigned trail = 1; trail <= 0xFF; ++trail) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      wchar_t wide[4];
      const int n = MultiByteToWideChar(932, 0, pair, 2, wide, 4);
      const bool strict = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, pair, 2, nullptr, 0) > 0;
      char back[8];
      const int m = WideCharToMultiByte(932, 0, wide, n, back, 8, nullptr, nullptr);
      const unsigned got =
          m == 2 ? static_cast<unsigned char>(back[0]) << 8 | static_cast<unsigned char>(back[1])
                 : 0;
      const Cp932Pair kind = story2ini::check::cp932_pair(static_cast<unsigned char>(lead),
                                                          static_cast<unsigned char>(trail));
      const unsigned want = story2ini::check::cp932_read_back(static_cast<unsigned char>(lead),
                                                              static_cast<unsigned char>(trail));
      const bool second = strict && got != (lead << 8 | trail);
      characters += strict;
      second_codes += second;
      if (n != 1 || got != want || strict != (kind != Cp932Pair::unassigned) ||
          second != (kind == Cp932Pair::second_code)) {
        if (++mismatches <= 40) {
          std::printf("%02X %02X: Windows gives back %04X (%s), the table says %04X\n", lead, trail,
                      got, strict ? "a character" : "no character", want);
        }
      }
    }
  }
  std::printf("%d characters, %d of them second codes; %d pairs differ from the table\n",
              characters, second_codes, mismatches);
  return mismatches == 0 ? 0 : 1;
}
