/*
 * Recognises lines that resemble the story marker or an entry header. marker_difference() reduces
 * a line to plain small ASCII, noting each departure as a bit, and reports the bits only if the
 * reduced text is the marker. entry_lookalike() sorts a line into at most one kind, so the order
 * of its tests matters. Both try the Shift_JIS and the UTF-8 forms without being told the
 * encoding, and neither keeps state between lines.
 */
#include "check/lookalikes.h"

#include <string>

namespace story2ini::check {
namespace {

constexpr std::string_view kStorySection = "[story]";

// Full-width characters that look like ASCII ones, in Shift_JIS and in UTF-8.
constexpr std::string_view kWideOpenSjis = "\x81\x6D";
constexpr std::string_view kWideCloseSjis = "\x81\x6E";
constexpr std::string_view kWideSpaceSjis = "\x81\x40";
constexpr std::string_view kWideOpenUtf8 = "\xEF\xBC\xBB";
constexpr std::string_view kWideCloseUtf8 = "\xEF\xBC\xBD";
constexpr std::string_view kWideSpaceUtf8 = "\xE3\x80\x80";

// The length of a full-width space at the start of `s`, or 0.
std::size_t wide_space_at(std::string_view s) {
  // substr() cuts a short view to what is left, so these tests also hold at the end of a line.
  if (s.substr(0, 2) == kWideSpaceSjis) return 2;
  if (s.substr(0, 3) == kWideSpaceUtf8) return 3;
  return 0;
}

// "［name］" alone on the line (blanks after it aside).
bool fullwidth_header(std::string_view t) {
  while (!t.empty() && (is_blank(t.back()) || t.back() == '\r')) t.remove_suffix(1);
  if (t.substr(0, 2) == kWideOpenSjis)
    return t.size() > 2 && t.substr(t.size() - 2) == kWideCloseSjis;
  return t.size() > 3 && t.substr(0, 3) == kWideOpenUtf8 &&
         t.substr(t.size() - 3) == kWideCloseUtf8;
}

}  // namespace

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

// The result 0 stands both for a line that does not reduce to the marker and for the exact marker
// with its line feed. " [Story]" with a line feed gives kBlankBefore | kOtherCase.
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
    if (is_blank(c) || c == '\r') {
      w = 1;
    } else {
      w = wide_space_at(line);
    }
    if (w > 0) {
      blank = true;
      line.remove_prefix(w);
      continue;
    }
    // Blanks are judged once a character follows them: with nothing kept yet they came before,
    // otherwise inside. Both blanks in "[ story ]" are inside; those still pending at the end, a
    // CR among them, become kBlankAfter.
    if (blank) differs |= plain.empty() ? kBlankBefore : kBlankInside;
    blank = false;
    if (line.substr(0, 2) == kWideOpenSjis || line.substr(0, 2) == kWideCloseSjis) {
      // The opening and closing forms differ only in their last byte, so that byte decides.
      plain += line[1] == kWideOpenSjis[1] ? '[' : ']';
      differs |= kWideBrackets;
      line.remove_prefix(2);
    } else if (line.substr(0, 3) == kWideOpenUtf8 || line.substr(0, 3) == kWideCloseUtf8) {
      plain += line[2] == kWideOpenUtf8[2] ? '[' : ']';
      differs |= kWideBrackets;
      line.remove_prefix(3);
    } else {
      if (c >= 'A' && c <= 'Z') differs |= kOtherCase;
      plain += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      line.remove_prefix(1);
    }
  }
  if (blank) differs |= kBlankAfter;
  return plain == kStorySection ? differs : 0;
}

std::optional<Kind> entry_lookalike(std::string_view line) {
  if (line.substr(0, 2) == kWideOpenSjis || line.substr(0, 3) == kWideOpenUtf8) {
    return fullwidth_header(line) ? Kind::fullwidth_header : Kind::fullwidth_bracket;
  }
  // An empty line ends here too, as blanks_only() finds nothing to refuse in it.
  if (blanks_only(line)) return Kind::blanks_only;
  std::string_view rest = line;
  while (!rest.empty() && is_blank(rest[0])) rest.remove_prefix(1);
  // The size test demands that a blank was removed, so "[name]" at the very start is no lookalike.
  if (rest.size() < line.size() && !rest.empty() && rest[0] == '[') {
    return Kind::blank_before_bracket;
  }
  return std::nullopt;
}

}  // namespace story2ini::check
