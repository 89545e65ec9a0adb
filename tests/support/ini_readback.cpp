// Reads INI files the way a Windows game does, through the profile API: for every query line
//
//   PATH SECTION-HEX KEY-HEX
//
// on standard input it asks GetPrivateProfileStringA for that section and key of that file and
// prints the value as hexadecimal bytes on a line of its own, or "-" when the reader finds no
// such key. Hexadecimal both ways, so that a test on the other side can compare bytes whatever
// the code page.
//
// Usage: ini_readback < QUERIES   (built with mingw-w64, run under wine)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string hex(const char* p, std::size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s.empty() ? "-" : s;
}

std::string unhex(const std::string& h) {
  std::string s;
  if (h == "-") return s;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) {
    s += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  }
  return s;
}

// No value of a story holds these bytes: what the reader gives back when it finds no key.
constexpr char kMissing[] = "\x01\x02missing";

}  // namespace

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<char> value(std::size_t{1} << 16);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::string file, section, key;
    fields >> file >> section >> key;
    // A name without a folder would be looked for in the Windows folder.
    char path[MAX_PATH * 4];
    if (GetFullPathNameA(file.c_str(), sizeof path, path, nullptr) == 0) return 2;
    const std::string s = unhex(section);
    const std::string k = unhex(key);
    const DWORD v = GetPrivateProfileStringA(s.c_str(), k.c_str(), kMissing, value.data(),
                                             static_cast<DWORD>(value.size()), path);
    if (v == sizeof kMissing - 1 && std::memcmp(value.data(), kMissing, v) == 0) {
      std::printf("missing\n");
    } else {
      std::printf("%s\n", hex(value.data(), v).c_str());
    }
  }
  return 0;
}
