#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace story2ini::check {

// How a story numbers its sections: "chapter1", "第一章", "route_2". A line that is no section
// header but whose name fits the pattern two of the story's own section names share is most
// likely a section the writer meant; a name outside every pattern (a speaker's, a cue's) is not.

// A name with its number taken out, letters and digits typed in full width made ASCII and
// small: "chapter#", "第#章". Empty for a name without a number (ASCII digits, full-width ones
// or kanji numerals).
std::string name_stem(std::string_view name, bool sjis);

// The name with its full-width letters and digits made ASCII, when it holds some and is ASCII
// otherwise ("chapter２" gives "chapter2"); else empty.
std::string ascii_form(std::string_view name, bool sjis);

// How a name writes its number.
enum class NumberForm : std::uint8_t { digits, wide_digits, kanji };

// A section whose number is written otherwise than two or more of its pattern's: "第3章" among
// "第一章" and "第二章". `expected`: the name in their form.
struct OtherForm {
  std::uint64_t line = 0;
  std::string header;  // the header line as written
  std::string expected;
};

class NamePatterns {
 public:
  // A story section's name, as the reader trims it; `line` and `header`: where it is written
  // (0: not kept, as when only the pattern is wanted).
  void add(std::string_view name, bool sjis, std::uint64_t line = 0, std::string_view header = {});
  // Whether `name` fits a pattern that two section names or more share.
  bool fits(std::string_view name, bool sjis) const { return fits_stem(name_stem(name, sjis)); }
  bool fits_stem(const std::string& stem) const;
  // The sections kept that write their number otherwise, once every name is known.
  std::vector<OtherForm> other_forms(bool sjis) const;

 private:
  struct Stem {
    std::uint32_t names = 0;
    std::uint32_t forms[3] = {};
  };
  struct Kept {
    std::uint64_t line;
    std::string name;
    std::string header;
    std::string stem;
    NumberForm form;
  };
  std::unordered_map<std::string, Stem> stems_;
  std::vector<Kept> kept_;  // numbered names written in a form other than ASCII digits, or not
};

}  // namespace story2ini::check
