// Writes a large, realistic story to standard output: a small header, the marker, then sections
// of 20-200 entry lines of 10-200 bytes with CR LF line ends, about one blank line in ten, more
// than a third of the bytes Shift_JIS text, and some backslashes, quotes and percent signs. The
// same size and seed always give the same bytes.
//
//   make_story <bytes> [seed]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Kana and common kanji, as valid Shift_JIS double-byte characters.
const unsigned char kDoubleByte[][2] = {
    {0x82, 0xA0}, {0x82, 0xA2}, {0x82, 0xA4}, {0x82, 0xA6}, {0x82, 0xA8}, {0x82, 0xA9},
    {0x82, 0xAB}, {0x82, 0xAD}, {0x82, 0xB1}, {0x82, 0xB5}, {0x82, 0xC8}, {0x82, 0xCD},
    {0x82, 0xF0}, {0x83, 0x41}, {0x83, 0x4A}, {0x83, 0x5E}, {0x83, 0x7D}, {0x88, 0xEA},
    {0x8E, 0x9E}, {0x90, 0x6C}, {0x93, 0xFA}, {0x96, 0x7B}, {0x8C, 0xBE}, {0x97, 0x5C},
    {0x95, 0x5C}, {0x8F, 0xCD}, {0x81, 0x42}, {0x81, 0x41}};
const char kAscii[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ 0123456789 ,.!?";
const char kSpecial[] = "\\\"%";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: make_story <bytes> [seed]\n", stderr);
    return 2;
  }
  const unsigned long long target = std::strtoull(argv[1], nullptr, 10);
  std::mt19937_64 rng(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
  auto pick = [&](unsigned long long n) { return rng() % n; };

  std::string out = "[config]\r\ntitle=Benchmark story\r\nauthor=make_story\r\n[story]\r\n";
  unsigned long long written = 0;
  std::string line;
  for (int section = 0; written + out.size() < target; ++section) {
    out += "[chapter" + std::to_string(section) + "]\r\n";
    const unsigned long long lines = 20 + pick(181);
    for (unsigned long long i = 0; i < lines && written + out.size() < target; ++i) {
      if (pick(10) == 0) {
        out += "\r\n";
        continue;
      }
      const std::size_t length = 10 + pick(191);
      line.clear();
      const bool japanese = pick(2) == 0;
      while (line.size() < length) {
        const auto r = pick(100);
        if (japanese && r < 80 && line.size() + 2 <= length) {
          const auto* c = kDoubleByte[pick(sizeof kDoubleByte / sizeof kDoubleByte[0])];
          line += static_cast<char>(c[0]);
          line += static_cast<char>(c[1]);
        } else if (r == 99) {
          line += kSpecial[pick(sizeof kSpecial - 1)];
        } else {
          line += kAscii[pick(sizeof kAscii - 1)];
        }
      }
      if (line[0] == '[') line[0] = '(';
      out += line;
      out += "\r\n";
    }
    if (out.size() > (1u << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      written += out.size();
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
