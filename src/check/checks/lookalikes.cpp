#include "check/checks/lookalikes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "check/bytes/encoding.h"
#include "story_rules.h"

namespace story2ini::check {
namespace {

// Whether `s` starts with `prefix`. The tests of every entry line are written with it, so that
// they stay a few inline byte compares whatever the compiler makes of other comparisons of texts
// (a comparison it called out of line cost the check 3 % of its instructions).
inline bool begins_with(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::memcmp(s.data(), prefix.data(), prefix.size()) == 0;
}

// Full-width characters that look like ASCII ones, in Shift_JIS and in UTF-8.
constexpr std::string_view kWideOpenSjis = "\x81\x6D";
constexpr std::string_view kWideCloseSjis = "\x81\x6E";
constexpr std::string_view kWideSpaceSjis = "\x81\x40";
constexpr std::string_view kWideOpenUtf8 = "\xEF\xBC\xBB";
constexpr std::string_view kWideCloseUtf8 = "\xEF\xBC\xBD";
constexpr std::string_view kWideSpaceUtf8 = "\xE3\x80\x80";

// Japanese brackets that a writer may put round a section's name: 【】 and 〔〕.
constexpr std::string_view kJapaneseBrackets[][2] = {
    {"\x81\x79", "\x81\x7A"},
    {"\x81\x6B", "\x81\x6C"},
    {"\xE3\x80\x90", "\xE3\x80\x91"},
    {"\xE3\x80\x94", "\xE3\x80\x95"},
};

// "【…】" or "〔…〕" alone on the line (blanks after it aside): the line without what follows it,
// and its inside; else empty.
struct JapaneseHeader {
  std::string_view line;
  std::string_view inside;
};

JapaneseHeader japanese_header(std::string_view t) {
  while (!t.empty() && (is_blank(t.back()) || t.back() == '\r')) t.remove_suffix(1);
  for (const auto& pair : kJapaneseBrackets) {
    const std::string_view open = pair[0];
    const std::string_view close = pair[1];
    if (t.size() <= open.size() + close.size() || t.substr(0, open.size()) != open ||
        t.substr(t.size() - close.size()) != close) {
      continue;
    }
    return {t, t.substr(open.size(), t.size() - open.size() - close.size())};
  }
  return {};
}

// True when `t` ends in a "]" of its own, not (with code page 932) the second half of a
// two-byte character.
bool ends_in_bracket(std::string_view t, bool sjis) {
  if (t.empty() || t.back() != ']') return false;
  if (!sjis) return true;
  std::size_t i = 0;
  std::size_t last = std::string_view::npos;
  while (i < t.size()) {
    last = i;
    i += sjis_pair_at(t, i) ? 2u : 1u;
  }
  return last == t.size() - 1;
}

// "［name］" alone on the line (blanks after it aside), or "［name]": the same mistake. Gives the
// name inside, or nothing.
std::optional<std::string_view> fullwidth_header(std::string_view t, bool sjis) {
  while (!t.empty() && (is_blank(t.back()) || t.back() == '\r')) t.remove_suffix(1);
  const std::size_t open = t.substr(0, 2) == kWideOpenSjis ? 2 : 3;
  if (t.size() > 3 && ends_in_bracket(t, sjis)) return t.substr(open, t.size() - open - 1);
  const std::string_view close = open == 2 ? kWideCloseSjis : kWideCloseUtf8;
  if (t.size() > open + close.size() && t.substr(t.size() - close.size()) == close) {
    return t.substr(open, t.size() - open - close.size());
  }
  return std::nullopt;
}

// A character the writer does not see or did not mean at the start of `s`: "?" (what an
// invisible character becomes when saved as Shift_JIS), a byte that is no character, a control
// byte, or (UTF-8) an invisible one. Its length, and the byte or code point in `code`; else 0.
std::size_t stray_at(std::string_view s, bool sjis, unsigned& code) {
  if (s.empty()) return 0;
  const auto b = static_cast<unsigned char>(s[0]);
  if (b == '?' || (b < 0x20 && b != '\t' && b != '\r' && b != '\0' && b != 0x1A)) {
    code = b;
    return 1;
  }
  if (sjis) {
    if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
      code = b;
      return 1;
    }
    return 0;
  }
  struct Invisible {
    std::string_view bytes;
    unsigned code_point;
  };
  static constexpr Invisible kInvisible[] = {{"\xC2\xA0", 0xA0},
                                             {"\xE2\x80\x8B", 0x200B},
                                             {"\xE2\x80\x8C", 0x200C},
                                             {"\xE2\x80\x8D", 0x200D},
                                             {"\xE2\x81\xA0", 0x2060},
                                             {"\xEF\xBB\xBF", 0xFEFF}};
  for (const Invisible& i : kInvisible) {
    if (begins_with(s, i.bytes)) {
      code = i.code_point;
      return i.bytes.size();
    }
  }
  return 0;
}

// "[name]" alone on the line (blanks after it aside), closed as the reader closes it: the header
// without the blanks; else empty.
std::string_view closed_header(std::string_view t, bool sjis) {
  while (!t.empty() && is_blank(t.back())) t.remove_suffix(1);
  if (t.size() < 2 || t[0] != '[' || !ends_in_bracket(t, sjis)) return {};
  return t;
}

// "0 = text", "12=\"text\"": a line pasted from a story.ini, with its number.
bool already_numbered(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  if (i == 0) return false;
  while (i < t.size() && is_blank(t[i])) ++i;
  return i < t.size() && t[i] == '=';
}

}  // namespace


std::size_t wide_space_at(std::string_view s) {
  if (begins_with(s, kWideSpaceSjis)) return 2;
  if (begins_with(s, kWideSpaceUtf8)) return 3;
  return 0;
}

bool blanks_only(std::string_view s) {
  while (!s.empty()) {
    if (is_blank(s[0])) {
      s.remove_prefix(1);
    } else if (const std::size_t w = wide_space_at(s)) {
      s.remove_prefix(w);
    } else {
      return false;
    }
  }
  return true;
}

unsigned marker_difference(std::string_view line, bool lf) {
  if (line.size() + (lf ? 1 : 0) > 64) return 0;
  unsigned differs = 0;
  if (line.substr(0, 3) == kUtf8Bom) {
    differs |= kByteOrderMark;
    line.remove_prefix(3);
  }
  if (!lf) differs |= kNoLineEnd;
  std::string plain;
  bool blank = false;  // a blank since the last character
  while (!line.empty()) {
    const char c = line[0];
    std::size_t w = 0;
    if (c == '\r') {
      // Not a blank the writer sees: a line that ends in CR CR LF, say.
      differs |= kCarriageReturn;
      line.remove_prefix(1);
      continue;
    }
    if (is_blank(c)) {
      w = 1;
    } else {
      w = wide_space_at(line);
    }
    if (w > 0) {
      blank = true;
      line.remove_prefix(w);
      continue;
    }
    if (blank) differs |= plain.empty() ? kBlankBefore : kBlankInside;
    blank = false;
    if (line.substr(0, 2) == kWideOpenSjis || line.substr(0, 2) == kWideCloseSjis) {
      plain += line[1] == kWideOpenSjis[1] ? '[' : ']';
      differs |= kWideBrackets;
      line.remove_prefix(2);
    } else if (line.substr(0, 3) == kWideOpenUtf8 || line.substr(0, 3) == kWideCloseUtf8) {
      plain += line[2] == kWideOpenUtf8[2] ? '[' : ']';
      differs |= kWideBrackets;
      line.remove_prefix(3);
    } else {
      char letter = c;
      std::size_t size = wide_alnum_at(line, letter);
      if (size > 0) {
        differs |= kWideLetters;
      } else {
        size = 1;
      }
      if (letter >= 'A' && letter <= 'Z') differs |= kOtherCase;
      plain += (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
      line.remove_prefix(size);
    }
  }
  if (blank) differs |= kBlankAfter;
  return plain == kStorySection ? differs : 0;
}

constexpr std::string_view kComments[] = {";", "//"};
// The same typed with an IME in full width (；, ／／), in code page 932 and in UTF-8.
constexpr std::string_view kWideCommentsSjis[] = {"\x81\x47", "\x81\x5E\x81\x5E"};
constexpr std::string_view kWideCommentsUtf8[] = {"\xEF\xBC\x9B", "\xEF\xBC\x8F\xEF\xBC\x8F"};

// The length of the character at `i`: a pair of code page 932, or a UTF-8 sequence as its lead
// byte says (a stray byte alone).
std::size_t character_length(std::string_view s, std::size_t i, bool sjis) {
  if (sjis) return sjis_pair_at(s, i) ? 2 : 1;
  const auto b = static_cast<unsigned char>(s[i]);
  const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  return std::min(n, s.size() - i);
}

NameLook name_look(std::string_view name, bool sjis) {
  // Nearly every name is ASCII, and has neither.
  if (std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; })) {
    return NameLook::plain;
  }
  const std::string_view wide_colon = sjis ? "\x81\x46" : "\xEF\xBC\x9A";
  bool starts_blank = false;
  bool blank_pending = false;  // a full-width space since the last other character
  bool seen_other = false;
  bool space_inside = false;
  bool colon = false;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t w = character_length(name, i, sjis);
    const std::string_view c = name.substr(i, w);
    if (c == kWideSpaceSjis || c == kWideSpaceUtf8) {
      starts_blank = starts_blank || i == 0;
      blank_pending = seen_other;
    } else {
      space_inside = space_inside || blank_pending;
      blank_pending = false;
      seen_other = true;
      colon = colon || c == wide_colon;
    }
    i += w;
  }
  if (starts_blank || blank_pending) return NameLook::wide_blank_end;
  if (colon) return NameLook::note_colon;
  return space_inside ? NameLook::note_space : NameLook::plain;
}

// Whether `line` starts with a full-width "［" (Shift_JIS or UTF-8).
inline bool opens_wide(std::string_view line) {
  return begins_with(line, kWideOpenSjis) || begins_with(line, kWideOpenUtf8);
}

std::optional<Meant> meant_by(std::string_view line, bool sjis) {
  unsigned code = 0;
  if (const std::size_t n = stray_at(line, sjis, code)) {
    if (const std::string_view h = closed_header(line.substr(n), sjis); !h.empty()) {
      Meant m{Kind::stray_before_bracket, false, line.substr(0, n)};
      m.header = h;
      m.code = code;
      return m;
    }
  }
  if (already_numbered(line)) return Meant{Kind::numbered_line, false, {}};
  if (opens_wide(line)) {
    const std::optional<std::string_view> inside = fullwidth_header(line, sjis);
    Meant m{inside ? Kind::fullwidth_header : Kind::fullwidth_bracket, false, {}};
    m.inside = inside.value_or(std::string_view());
    return m;
  }
  if (blanks_only(line)) {
    // Full-width spaces are typed for a pause; ASCII blanks are more likely left over.
    const bool wide = line.find(kWideSpaceSjis) != std::string_view::npos ||
                      line.find(kWideSpaceUtf8) != std::string_view::npos;
    return Meant{wide ? Kind::wide_spaces_only : Kind::blanks_only, false, {}};
  }
  // Blanks and full-width spaces before a bracket, as Japanese writers indent.
  std::string_view rest = line;
  bool wide = false;
  for (;;) {
    if (!rest.empty() && is_blank(rest[0])) {
      rest.remove_prefix(1);
    } else if (const std::size_t w = wide_space_at(rest)) {
      rest.remove_prefix(w);
      wide = true;
    } else {
      break;
    }
  }
  if (rest.size() < line.size() && !rest.empty() && rest[0] == '[') {
    return Meant{Kind::blank_before_bracket, wide, {}};
  }
  // Full-width brackets behind the blanks: a section header only where the story's names say so.
  if (rest.size() < line.size() && opens_wide(rest)) {
    const std::optional<std::string_view> inside = fullwidth_header(rest, sjis);
    if (!inside) return std::nullopt;
    Meant m{Kind::blank_before_bracket, wide, {}};
    m.inside = *inside;
    m.wide_brackets = true;
    return m;
  }
  if (const JapaneseHeader h = japanese_header(line); !h.line.empty()) {
    return Meant{Kind::japanese_brackets, false, h.line, h.inside};
  }
  for (const std::string_view comment : kComments) {
    if (begins_with(rest, comment)) {
      return Meant{Kind::comment_line, false, comment};
    }
  }
  for (const std::string_view comment : sjis ? kWideCommentsSjis : kWideCommentsUtf8) {
    if (begins_with(rest, comment)) {
      return Meant{Kind::comment_line, false, rest.substr(0, comment.size())};
    }
  }
  // "#" and a blank: a heading or a note; "#word" is taken for a hashtag and left alone.
  if (rest.size() > 1 && rest[0] == '#' && (is_blank(rest[1]) || wide_space_at(rest.substr(1)))) {
    return Meant{Kind::hash_line, false, {}};
  }
  return std::nullopt;
}

}  // namespace story2ini::check
