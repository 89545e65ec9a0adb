/*
 * Reduces section names to stems in which the first number becomes "#", counts how many names
 * share a stem and in which form each writes its number, and then picks out the lone name whose
 * form differs from the usual one. Non-ASCII names are decoded one character at a time, in code
 * page 932 or UTF-8 as the `sjis` flag says, while ASCII names take a shorter path that must give
 * the same stems. The names and counts gathered by add() feed both the pattern test and
 * other_forms(), which gives its full answer only after the last add().
 */
#include "check/checks/name_pattern.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "check/bytes/cp932.h"

namespace story2ini::check {
namespace {

// Kanji numerals, in code page 932 and in UTF-8: 〇 一 二 三 四 五 六 七 八 九 十 百 零.
constexpr std::string_view kKanjiDigitsSjis[] = {"\x81\x5A", "\x88\xEA", "\x93\xF1", "\x8E\x4F",
                                                 "\x8E\x6C", "\x8C\xDC", "\x98\x5A", "\x8E\xB5",
                                                 "\x94\xAA", "\x8B\xE3", "\x8F\x5C", "\x95\x53",
                                                 "\x97\xEB"};
// Both tables keep one order, because kanji_value() and written() use the same indexes for either:
// 1 to 9 are the digits themselves, 10 is ten and 11 is a hundred.
constexpr std::string_view kKanjiDigitsUtf8[] = {
    "\xE3\x80\x87", "\xE4\xB8\x80", "\xE4\xBA\x8C", "\xE4\xB8\x89", "\xE5\x9B\x9B",
    "\xE4\xBA\x94", "\xE5\x85\xAD", "\xE4\xB8\x83", "\xE5\x85\xAB", "\xE4\xB9\x9D",
    "\xE5\x8D\x81", "\xE7\x99\xBE", "\xE9\x9B\xB6"};

// One character of a name, as a pattern sees it.
struct Character {
  // In bytes; callers step by it, so it must never be 0 or reach past the end of the name.
  std::size_t size = 1;
  enum { other, letter, digit } what = other;
  char ascii = 0;     // a letter or a digit, made ASCII
  bool wide = false;  // typed in full width
};

// Decodes the character that starts at `i`, which must be below s.size() and on a character's
// first byte: from the second byte of a pair, a trail byte could pass for an ASCII letter.
Character character_at(std::string_view s, std::size_t i, bool sjis) {
  Character c;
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
      // Each assignment replaces the whole struct, size included. The bytes 82 50 give '0' + 1, so
      // a wide "1".
      if (t >= 0x4F && t <= 0x58) c = {2, Character::digit, static_cast<char>('0' + (t - 0x4F)), true};
      if (t >= 0x60 && t <= 0x79) c = {2, Character::letter, static_cast<char>('A' + (t - 0x60)), true};
      if (t >= 0x81 && t <= 0x9A) c = {2, Character::letter, static_cast<char>('a' + (t - 0x81)), true};
    }
  } else if (left >= 3 && b(0) == 0xEF && (b(1) == 0xBC || b(1) == 0xBD)) {
    c.size = 3;
    const unsigned t = b(2);
    if (b(1) == 0xBC && t >= 0x90 && t <= 0x99) c = {3, Character::digit, static_cast<char>('0' + (t - 0x90)), true};
    if (b(1) == 0xBC && t >= 0xA1 && t <= 0xBA) c = {3, Character::letter, static_cast<char>('A' + (t - 0xA1)), true};
    if (b(1) == 0xBD && t >= 0x81 && t <= 0x9A) c = {3, Character::letter, static_cast<char>('a' + (t - 0x81)), true};
  } else {
    const unsigned lead = b(0);
    // Cut to the bytes left, so a sequence broken off at the end of the name cannot carry a caller
    // past it. A stray continuation byte counts as one character.
    c.size = std::min<std::size_t>(lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1, left);
  }
  // A kanji numeral becomes a digit with `ascii` still 0, which is how number_run() tells it from
  // the other digits.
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

// The stem of a name that is ASCII throughout: "Route2Part3" gives "route#part3". Only the first
// run of digits becomes "#", as in name_stem(), so that "Chapter2" and a full-width spelling of it
// land on the same stem.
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
    // Digits join the number only while the first run lasts; `numbered` without `in_number` means
    // that run is over, and a later ASCII or full-width digit is kept as an ASCII digit.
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
  // Without a number the text gathered so far is dropped, since an empty stem means that the name
  // has no pattern.
  return numbered ? stem : std::string();
}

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
      // Letters keep their case here, unlike in a stem, because the result is a spelling of the
      // name and not a key.
      plain += name[i];
    } else {
      return {};  // a name in Japanese: full-width letters in it are the writer's choice
    }
    i += c.size;
  }
  return wide ? plain : std::string();
}

namespace {

// A name's number: where it is, its form and its value (0 when it cannot be read).
struct NumberRun {
  std::size_t at = 0;
  std::size_t size = 0;
  NumberForm form = NumberForm::digits;
  unsigned value = 0;
};

// The value of a kanji numeral character, 10 for 十 and 100 for 百, or -1.
int kanji_value(std::string_view c, bool sjis) {
  const auto& digits = sjis ? kKanjiDigitsSjis : kKanjiDigitsUtf8;
  // Parallel to the numeral tables; the last entry is the second sign for zero.
  constexpr int kValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, 0};
  for (std::size_t k = 0; k < std::size(digits); ++k) {
    if (c == digits[k]) return kValues[k];
  }
  return -1;
}

// Finds the first number in a name and reads it. Kanji are read by place or with multipliers: 一二
// builds 1, then 12; 二十三 holds 2, adds 2 * 10, then holds 3, which is added after the loop for 23.
NumberRun number_run(std::string_view name, bool sjis) {
  NumberRun run;
  bool in = false;
  unsigned section = 0;  // kanji: the digit before a 十 or 百
  for (std::size_t i = 0; i < name.size();) {
    const Character c = character_at(name, i, sjis);
    if (c.what != Character::digit) {
      if (in) break;
      i += c.size;
      continue;
    }
    if (!in) {
      in = true;
      run.at = i;
      // The first character alone decides the form, even if the run goes on in another one.
      run.form = c.ascii != 0 ? (c.wide ? NumberForm::wide_digits : NumberForm::digits)
                              : NumberForm::kanji;
    }
    if (c.ascii != 0) {
      run.value = run.value * 10 + static_cast<unsigned>(c.ascii - '0');
    } else if (const int v = kanji_value(name.substr(i, c.size), sjis); v >= 10) {
      // A multiplier with no digit before it counts once, so 百二十 is 100 + 2 * 10 = 120.
      run.value += (section == 0 ? 1 : section) * static_cast<unsigned>(v);
      section = 0;
    } else if (v >= 0) {
      section = section * 10 + static_cast<unsigned>(v);
    }
    // Measured in bytes from the start of the run, so that other_forms() can replace exactly this
    // stretch of the name.
    run.size = i + c.size - run.at;
    i += c.size;
  }
  if (run.form == NumberForm::kanji) run.value += section;
  // written() has no sign above a hundred, so a larger value is marked as unreadable and
  // other_forms() passes over it.
  if (run.value > 999) run.value = 0;
  return run;
}

// `value` (1 to 999) written in `form`.
std::string written(unsigned value, NumberForm form, bool sjis) {
  std::string ascii = std::to_string(value);
  if (form == NumberForm::digits) return ascii;
  std::string out;
  if (form == NumberForm::wide_digits) {
    for (const char d : ascii) {
      // The digit is an offset from full-width zero: 3 gives 82 52 in code page 932 and EF BC 93
      // in UTF-8.
      out += sjis ? std::string{'\x82', static_cast<char>(0x4F + (d - '0'))}
                  : std::string{'\xEF', '\xBC', static_cast<char>(0x90 + (d - '0'))};
    }
    return out;
  }
  const auto& k = sjis ? kKanjiDigitsSjis : kKanjiDigitsUtf8;
  const unsigned hundreds = value / 100;
  const unsigned tens = value / 10 % 10;
  const unsigned ones = value % 10;
  // A single hundred or ten is written without 一 before it, and zero places are left out: 115
  // becomes 百十五 and 203 becomes 二百三.
  if (hundreds > 0) out += std::string(hundreds > 1 ? k[hundreds] : "") + std::string(k[11]);
  if (tens > 0) out += std::string(tens > 1 ? k[tens] : "") + std::string(k[10]);
  if (ones > 0) out += k[ones];
  return out;
}

}  // namespace

void NamePatterns::add(std::string_view name, bool sjis, std::uint64_t line,
                       std::string_view header) {
  std::string stem = name_stem(name, sjis);
  if (stem.empty()) return;
  Stem& st = stems_[stem];
  ++st.names;
  // Nearly every name writes its number in ASCII digits, and is only counted.
  const NumberForm form = ascii_only(name) ? NumberForm::digits : number_run(name, sjis).form;
  ++st.forms[static_cast<int>(form)];
  // Kept: a name in another form, and the first in digits, each of which may be the odd one.
  if (line > 0 && (form != NumberForm::digits || st.forms[0] == 1)) {
    // The map made its own copy of the stem as its key, so the string can be moved from here.
    kept_.push_back({line, std::string(name), std::string(header), std::move(stem), form});
  }
}

bool NamePatterns::fits_stem(const std::string& stem) const {
  if (stem.empty()) return false;
  const auto it = stems_.find(stem);
  // `names` counts calls to add(), so one name added twice is enough. find() is used so that
  // asking about a stem does not create an entry for it.
  return it != stems_.end() && it->second.names >= 2;
}

std::vector<OtherForm> NamePatterns::other_forms(bool sjis) const {
  std::vector<OtherForm> out;
  for (const Kept& k : kept_) {
    const Stem& st = stems_.at(k.stem);
    // Only a form used by a single name under this stem can be the odd one; the first name in
    // digits, kept in case, drops out here once a second one has come.
    if (st.forms[static_cast<int>(k.form)] != 1) continue;
    int usual = -1;
    for (int f = 0; f < 3; ++f) {
      // The most used form with at least two names wins, and a tie goes to the earlier enumerator.
      // With 第3章, 第一章 and 第二章 the counts are 1, 0 and 2, so kanji is the usual form and the first
      // name is expected as 第三章.
      if (st.forms[f] >= 2 && (usual < 0 || st.forms[f] > st.forms[usual])) usual = f;
    }
    const NumberRun run = number_run(k.name, sjis);
    // Full-width digits in an ASCII name have a finding of their own (ascii_form).
    if (usual < 0 || run.value == 0 || !ascii_form(k.name, sjis).empty()) continue;
    std::string expected = k.name;
    // Only the number's bytes change; the rest is taken from the name as written, not from the
    // stem, which has lost its capitals.
    expected.replace(run.at, run.size, written(run.value, static_cast<NumberForm>(usual), sjis));
    out.push_back({k.line, k.header, std::move(expected)});
  }
  return out;
}

}  // namespace story2ini::check
