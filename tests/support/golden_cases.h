/*
 * Builds a fixed table of conversion examples, pairing input bytes with the exact output expected
 * for them. Most expected texts are written with plain LF and passed through a helper that adds
 * the CRs; a few spell out their CRs by hand. Together the cases pin down the rules: everything up
 * to the marker is copied, later pieces become numbered entries, blank pieces use no number, and a
 * piece that opens with a bracket restarts the count at 0. The long cases are assembled from
 * repeated letters to meet the 999-byte piece limit and the block edge.
 */
#pragma once

#include <string>
#include <vector>

namespace story2ini::testing {

// A "story.txt" and the "story.ini" it must give, byte for byte. Run by the in-memory
// conversion tests and again against the built program.
struct GoldenCase {
  std::string name;
  // May contain zero bytes, so take its length from size() and not from a C string function.
  std::string story_txt;
  std::string story_ini;
};

inline std::string repeat(char c, std::size_t n) { return std::string(n, c); }

// Turns every LF into CR LF, the way the writer puts line ends on disk.
inline std::string crlf(const std::string& s) {
  // A CR already in front of an LF is not recognised: "a\r\n" becomes "a\r\r\n". Pass expected
  // texts with bare LF line ends.
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

inline const std::vector<GoldenCase>& golden_cases() {
  using namespace std::string_literals;
  // The lambda runs once, on the first call; later calls return the same vector, so references to
  // its cases stay valid until the program ends.
  static const std::vector<GoldenCase> cases = [] {
    std::vector<GoldenCase> c;
    c.push_back({"worked example",
                 crlf("[config]\ntitle=Sample\n[story]\nPrologue line.\n[chapter1]\nFirst line.\n\n"
                      "Second \"quoted\" line.\n[chapter2]\nPath dir\\data\n"),
                 crlf("[config]\ntitle=Sample\n[story]\n0 = \"Prologue line.\"\n[chapter1]\n"
                      "0 = \"First line.\"\n\n1 = \"Second \"quoted\" line.\"\n[chapter2]\n"
                      "0 = \"Path dir\\data\"\n")});
    c.push_back({"empty file", "", ""});
    // The last line has no LF and gains none, because header text is copied and not completed.
    c.push_back({"no marker: everything is header", "a\n[x]\nb", crlf("a\n[x]\nb")});
    c.push_back({"marker without its line feed is no marker", "h\n[story]", crlf("h\n[story]")});
    c.push_back({"marker as the last line", "h\n[story]\n", crlf("h\n[story]\n")});
    c.push_back({"marker look-alikes stay header lines",
                 " [story]\n[story] \n[Story]\n[story]x\n\xEF\xBB\xBF[story]\nz\n",
                 crlf(" [story]\n[story] \n[Story]\n[story]x\n\xEF\xBB\xBF[story]\nz\n")});
    c.push_back({"bare LF and CR LF line ends", "[story]\r\na\nb\r\n",
                 crlf("[story]\n0 = \"a\"\n1 = \"b\"\n")});
    c.push_back({"second marker is a section header", "[story]\na\nb\n[story]\nc\n",
                 crlf("[story]\n0 = \"a\"\n1 = \"b\"\n[story]\n0 = \"c\"\n")});
    c.push_back({"blank lines keep the count, blanks are an entry", "[story]\na\n\n\nb\n  \n",
                 crlf("[story]\n0 = \"a\"\n\n\n1 = \"b\"\n2 = \"  \"\n")});
    c.push_back({"section headers need only the bracket", "[story]\na\n[\nb\n[open\nc\n [no\n",
                 crlf("[story]\n0 = \"a\"\n[\n0 = \"b\"\n[open\n0 = \"c\"\n1 = \" [no\"\n")});
    // An entry is always closed with a quote and a line end, even when its input line had no LF. A
    // section header in the same place, as in the next case, is copied without one.
    c.push_back({"last line without line feed", "[story]\na\n[s]\nlast",
                 crlf("[story]\n0 = \"a\"\n[s]\n0 = \"last\"\n")});
    c.push_back({"last section header without line feed", "[story]\na\n[s]",
                 crlf("[story]\n0 = \"a\"\n[s]")});
    c.push_back({"quotes, backslashes and percent signs pass unescaped",
                 "[story]\n\"%d %s %\" \\n\\\n", crlf("[story]\n0 = \"\"%d %s %\" \\n\\\"\n")});
    c.push_back({"CR CR LF keeps one CR, lone CR stays", "[story]\na\r\r\nb\rc\n",
                 "[story]\r\n0 = \"a\r\"\r\n1 = \"b\rc\"\r\n"});
    // The s suffix keeps the length of each literal; a plain literal would end at its first zero
    // byte when turned into a string.
    c.push_back({"zero bytes pass through header and entries", "a\0b\n\0\n[story]\nx\0y\n\0\n"s,
                 "a\0b\r\n\0\r\n[story]\r\n0 = \"x\0y\"\r\n1 = \"\0\"\r\n"s});
    // The literal is split after \x1A because a hex escape takes in every hex digit that follows,
    // and "cd" would be read as part of it.
    c.push_back({"Ctrl-Z ends the input mid-line",
                 "[story]\nab\x1A"
                 "cd\nef\n",
                 crlf("[story]\n0 = \"ab\"\n")});
    c.push_back({"Ctrl-Z as first byte", "\x1A[story]\na\n", ""});
    // Only a CR directly before an LF is dropped. Here Ctrl-Z follows it, so the CR stays inside
    // the entry.
    c.push_back({"Ctrl-Z after a CR", "[story]\na\r\x1A\n", "[story]\r\n0 = \"a\r\"\r\n"});
    c.push_back({"Shift_JIS passes through, lead byte is no bracket",
                 "[story]\n\x82\xA0\x82\xA2\n[\x8F\xCD]\n\x95\x5C\n",
                 crlf("[story]\n0 = \"\x82\xA0\x82\xA2\"\n[\x8F\xCD]\n0 = \"\x95\x5C\"\n")});
    {
      // A header line of 999 bytes then "[story]": the last piece is exactly the marker.
      const std::string h = repeat('h', 999) + "[story]\nx\n";
      c.push_back({"999-byte header piece before the marker", h,
                   crlf(repeat('h', 999) + "[story]\n0 = \"x\"\n")});
    }
    {
      // The line is cut into five pieces of 999 bytes and a rest of 5 letters and the LF; copying
      // them in turn must add nothing at the cuts.
      const std::string h = repeat('h', 5000) + "\n[story]\n";
      c.push_back({"long header line copied whole", h, crlf(h)});
    }
    {
      // One bracket and 998 letters fill a piece exactly, so the LF behind them is a piece of its
      // own, copied like a blank line.
      const std::string s999 = "[" + repeat('s', 998);
      c.push_back({"section header of 999 bytes", "[story]\na\n" + s999 + "\nb\n",
                   crlf("[story]\n0 = \"a\"\n" + s999 + "\n0 = \"b\"\n")});
      // One letter more and the cut leaves "s\n" as the next piece. It becomes entry 0, directly
      // behind the header bytes with no line end between.
      const std::string s1000 = "[" + repeat('s', 999);
      c.push_back({"section header of 1000 bytes: its tail is an entry",
                   "[story]\na\n" + s1000 + "\nb\n",
                   crlf("[story]\n0 = \"a\"\n" + s999 + "0 = \"s\"\n1 = \"b\"\n")});
    }
    {
      const std::string e998 = repeat('e', 998), e999 = repeat('e', 999);
      // With its LF, the 998-byte line is one full piece. The 999-byte line leaves its LF over,
      // which gives the blank line after entry 1, and the 1000-byte line splits into entries 2 and
      // 3.
      c.push_back({"entry lines of 998, 999 and 1000 bytes",
                   "[story]\n" + e998 + "\n" + e999 + "\n" + e999 + "f\n",
                   crlf("[story]\n0 = \"" + e998 + "\"\n1 = \"" + e999 + "\"\n\n2 = \"" + e999 +
                        "\"\n3 = \"f\"\n")});
      c.push_back({"long entry with a bracket at the cut", "[story]\n" + e999 + "[x\ny\n",
                   crlf("[story]\n0 = \"" + e999 + "\"\n[x\n0 = \"y\"\n")});
      // The input is 11988 letters without an LF, cut into entries 0 to 11. From number 10 on, a
      // record takes 6 + 999 + 1 bytes plus CR LF, 1008 in all.
      c.push_back({"records past 999 bytes with wide numbers",
                   "[story]\n" +
                       [] {
                         std::string s;
                         for (int i = 0; i < 12; ++i) s += repeat('w', 999);
                         return s;
                       }(),
                   crlf("[story]\n" + [&] {
                     std::string s;
                     for (int i = 0; i < 12; ++i)
                       s += std::to_string(i) + " = \"" + repeat('w', 999) + "\"\n";
                     return s;
                   }())});
    }
    {
      // Shift_JIS "\x95\x5B" cut after its lead byte: the next piece starts with 0x5B, "[".
      const std::string line = repeat('a', 998) +
                               "\x95\x5B"
                               "b\n";
      c.push_back({"999-byte cut inside a double-byte character", "[story]\n" + line,
                   crlf("[story]\n0 = \"" + repeat('a', 998) +
                        "\x95\"\n\x5B"
                        "b\n")});
    }
    {
      // Lines that put a CR at offset 4095, the last byte of the first block, with and
      // without an LF behind it.
      std::string in = "[story]\n", out = "[story]\n";
      for (int i = 0; i < 41; ++i) {
        in += repeat('e', 98) + "\n";
        out += std::to_string(i) + " = \"" + repeat('e', 98) + "\"\n";
      }
      in += repeat('q', 28);
      // Entry 41 is left without its closing quote, since each case below ends it differently: the
      // CR is dropped before an LF, but kept in the entry before "z" or the end of the file.
      out += "41 = \"" + repeat('q', 28);
      c.push_back({"CR LF across the block edge", in + "\r\nz\n", crlf(out + "\"\n42 = \"z\"\n")});
      c.push_back({"CR at the block edge without LF", in + "\rz\n", crlf(out + "\rz\"\n")});
      c.push_back({"CR at the block edge, end of file", in + "\r", crlf(out + "\r\"\n")});
    }
    return c;
  }();
  return cases;
}

}  // namespace story2ini::testing
