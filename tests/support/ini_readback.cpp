// Reads INI files the way a Windows game does, through the profile API, and prints every section,
// key and value as hexadecimal bytes, so that a test on the other side can compare them with the
// story's bytes whatever the code page:
//
//   file PATH
//   section NAME-HEX
//   key KEY-HEX VALUE-HEX
//
// Usage: ini_readback FILE...   (built with mingw-w64, run under wine)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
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

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<char> names(std::size_t{1} << 24);
  std::vector<char> keys(std::size_t{1} << 24);
  std::vector<char> value(std::size_t{1} << 16);
  for (int i = 1; i < argc; ++i) {
    // A name without a folder would be looked for in the Windows folder.
    char path[MAX_PATH * 4];
    if (GetFullPathNameA(argv[i], sizeof path, path, nullptr) == 0) return 2;
    std::printf("file %s\n", argv[i]);
    const DWORD n =
        GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), path);
    for (const char* name = names.data(); name < names.data() + n && *name;
         name += std::strlen(name) + 1) {
      std::printf("section %s\n", hex(name, std::strlen(name)).c_str());
      const DWORD k = GetPrivateProfileStringA(name, nullptr, "", keys.data(),
                                               static_cast<DWORD>(keys.size()), path);
      for (const char* key = keys.data(); key < keys.data() + k && *key;
           key += std::strlen(key) + 1) {
        const DWORD v = GetPrivateProfileStringA(name, key, "", value.data(),
                                                 static_cast<DWORD>(value.size()), path);
        std::printf("key %s %s\n", hex(key, std::strlen(key)).c_str(),
                    hex(value.data(), v).c_str());
      }
    }
  }
  return 0;
}
