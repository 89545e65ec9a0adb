#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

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

class NamePatterns {
 public:
  // A story section's name, as the reader trims it.
  void add(std::string_view name, bool sjis);
  // Whether `name` fits a pattern that two section names or more share.
  bool fits(std::string_view name, bool sjis) const { return fits_stem(name_stem(name, sjis)); }
  bool fits_stem(const std::string& stem) const;

 private:
  std::unordered_map<std::string, std::uint32_t> stems_;
};

}  // namespace story2ini::check
