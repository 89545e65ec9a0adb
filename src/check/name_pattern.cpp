/*
 * Reduces section names to stems and counts how many names share each one. character_at() reads
 * one character in either encoding, and name_stem() and ascii_form() walk a name with it, moving
 * on by the size it reports. NamePatterns::add() counts the stems, and fits_stem() then looks a
 * stem up, so the section names have to be added before a question is asked.
 */
#include "check/name_pattern.h"

#include <algorithm>
#include <span>

#include "check/cp932.h"

namespace story2ini::check {
namespace {

// Kanji numerals, in code page 932 and in UTF-8: 〇 一 二 三 四 五 六 七 八 九 十 百 零.
constexpr std::string_view kKanjiDigitsSjis[] = {"\x81\x5A", "\x88\xEA", "\x93\xF1", "\x8E\x4F",
                                                 "\x8E\x6C", "\x8C\xDC", "\x98\x5A", "\x8E\xB5",
                                                 "\x94\xAA", "\x8B\xE3", "\x8F\x5C", "\x95\x53",
                                                 "\x97\xEB"};
// Both tables need the same number of entries: character_at() picks one with a conditional on two
// fixed-size spans, which have a common type only if their lengths agree.
constexpr std::string_view kKanjiDigitsUtf8[] = {
    "\xE3\x80\x87", "\xE4\xB8\x80", "\xE4\xBA\x8C", "\xE4\xB8\x89", "\xE5\x9B\x9B",
    "\xE4\xBA\x94", "\xE5\x85\xAD", "\xE4\xB8\x83", "\xE5\x85\xAB", "\xE4\xB9\x9D",
    "\xE5\x8D\x81", "\xE7\x99\xBE", "\xE9\x9B\xB6"};

// One character of a name, as a pattern sees it.
struct Character {
  std::size_t size = 1;
  enum { other, letter, digit } what = other;
  char ascii = 0;     // a letter or a digit, made ASCII
  bool wide = false;  // typed in full width
};

// Expects i to be inside s. The size returned is at least 1 and stays within s, so a caller's loop
// moves forward and ends.
Character character_at(std::string_view s, std::size_t i, bool sjis) {
  Character c;
  // Does no bounds check of its own; the tests on size and left come before any read past the
  // first byte.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const char a = s[i];
  if ((a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z')) {
    c.what = Character::letter;
    c.ascii = a;
    return c;
  }
  if (a >= '0' && a <= '9') {
    c.what = Character::digit;
    c.ascii = a;
    return c;
  }
  const std::size_t left = s.size() - i;
  if (sjis) {
    c.size = sjis_pair_at(s, i) ? 2 : 1;
    if (c.size == 2 && b(0) == 0x82) {
      const unsigned t = b(1);
      // The three ranges do not overlap, so at most one applies. The pair 0x82 0x50 gives 0x50 -
      // 0x4F = 1, thus '1'.
      if (t >= 0x4F && t <= 0x58) c = {2, Character::digit, static_cast<char>('0' + (t - 0x4F)), true};
      if (t >= 0x60 && t <= 0x79) c = {2, Character::letter, static_cast<char>('A' + (t - 0x60)), true};
      if (t >= 0x81 && t <= 0x9A) c = {2, Character::letter, static_cast<char>('a' + (t - 0x81)), true};
    }
  } else if (left >= 3 && b(0) == 0xEF && (b(1) == 0xBC || b(1) == 0xBD)) {
    c.size = 3;
    const unsigned t = b(2);
    // The bytes EF BC 92 give 0x92 - 0x90 = 2, thus '2'. The small letters follow under the second
    // byte 0xBD.
    if (b(1) == 0xBC && t >= 0x90 && t <= 0x99) c = {3, Character::digit, static_cast<char>('0' + (t - 0x90)), true};
    if (b(1) == 0xBC && t >= 0xA1 && t <= 0xBA) c = {3, Character::letter, static_cast<char>('A' + (t - 0xA1)), true};
    if (b(1) == 0xBD && t >= 0x81 && t <= 0x9A) c = {3, Character::letter, static_cast<char>('a' + (t - 0x81)), true};
  } else {
    const unsigned lead = b(0);
    // The lead byte tells the length, cut to what is left for a name that ends inside a character.
    // A stray continuation byte counts as one.
    c.size = std::min<std::size_t>(lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1, left);
  }
  if (c.what == Character::other) {
    const std::string_view here = s.substr(i, c.size);
    for (const std::string_view k : sjis ? std::span(kKanjiDigitsSjis) : std::span(kKanjiDigitsUtf8)) {
      if (here == k) c.what = Character::digit;  // its value does not matter to a pattern
    }
  }
  return c;
}

// Nearly every name is ASCII: its stem without a look at characters.
bool ascii_only(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
}

// Must give the same stem as the loop in name_stem() would, since both feed one map: "Chapter12"
// becomes "chapter#" here, and "chapter２" does there.
std::string ascii_stem(std::string_view name) {
  std::string stem;
  std::size_t i = 0;
  while (i < name.size() && (name[i] < '0' || name[i] > '9')) ++i;
  if (i == name.size()) return stem;
  stem.reserve(name.size());
  for (std::size_t k = 0; k < i; ++k) {
    const char c = name[k];
    stem += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  stem += '#';
  while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
  for (; i < name.size(); ++i) {
    const char c = name[i];
    stem += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return stem;
}

}  // namespace

std::string name_stem(std::string_view name, bool sjis) {
  if (ascii_only(name)) return ascii_stem(name);
  std::string stem;
  bool numbered = false;
  bool in_number = false;
  for (std::size_t i = 0; i < name.size();) {
    const Character c = character_at(name, i, sjis);
    // Only the first run of digits becomes '#', one sign however long it is. In "第１章-2" the run
    // ends at 章, so the later 2 is kept and the stem is "第#章-2".
    if (c.what == Character::digit && (!numbered || in_number)) {
      if (!in_number) stem += '#';
      numbered = in_number = true;
    } else {
      in_number = false;
      if (c.what == Character::other) {
        stem += name.substr(i, c.size);
      } else {
        stem += static_cast<char>(c.ascii >= 'A' && c.ascii <= 'Z' ? c.ascii - 'A' + 'a' : c.ascii);
      }
    }
    i += c.size;
  }
  return numbered ? stem : std::string();
}

// Unlike name_stem(), this keeps capitals and the number itself.
std::string ascii_form(std::string_view name, bool sjis) {
  if (ascii_only(name)) return {};
  std::string plain;
  bool wide = false;
  for (std::size_t i = 0; i < name.size();) {
    const Character c = character_at(name, i, sjis);
    if (c.wide) {
      wide = true;
      plain += c.ascii;
    } else if (static_cast<unsigned char>(name[i]) < 0x80) {
      plain += name[i];
    } else {
      return {};  // a name in Japanese: full-width letters in it are the writer's choice
    }
    i += c.size;
  }
  return wide ? plain : std::string();
}

void NamePatterns::add(std::string_view name, bool sjis) {
  std::string stem = name_stem(name, sjis);
  // Counts calls, so a name added twice counts twice. Names without a number have an empty stem
  // and are left out.
  if (!stem.empty()) ++stems_[std::move(stem)];
}

bool NamePatterns::fits_stem(const std::string& stem) const {
  if (stem.empty()) return false;
  const auto it = stems_.find(stem);
  // One name alone makes no pattern: after "chapter1" only, "chapter2" does not fit; once
  // "chapter3" is added, it does.
  return it != stems_.end() && it->second >= 2;
}

}  // namespace story2ini::check
