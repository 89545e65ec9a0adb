#include "check/findings/code_list.h"

#include "check/findings/finding_table.h"
#include "check/bytes/encoding.h"
#include "check/findings/retired_codes.h"

namespace story2ini::check {
namespace {

// The length of a separator or a blank at the start of `s` (ASCII or full-width), or 0;
// `separator` tells which.
std::size_t gap_at(std::string_view s, bool& separator) {
  constexpr std::string_view kSeparators[] = {",", "\xEF\xBC\x8C", "\xE3\x80\x81", "\x81\x43",
                                              "\x81\x41"};
  constexpr std::string_view kBlanks[] = {" ", "\t", "\xE3\x80\x80", "\x81\x40"};
  for (const std::string_view g : kSeparators) {
    if (s.substr(0, g.size()) == g) {
      separator = true;
      return g.size();
    }
  }
  for (const std::string_view g : kBlanks) {
    if (s.substr(0, g.size()) == g) {
      separator = false;
      return g.size();
    }
  }
  return 0;
}

// `typed` as ASCII capitals, full-width forms made plain; empty if anything else is in it.
std::string plain_code(std::string_view typed) {
  std::string code;
  while (!typed.empty()) {
    char c = typed[0];
    std::size_t n = wide_alnum_at(typed, c);
    if (n == 0) n = 1;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    code += c;
    typed.remove_prefix(n);
  }
  return code;
}

}  // namespace

std::optional<Kind> kind_of_code(std::string_view typed) {
  const std::string code = plain_code(typed);
  for (const KindRow& row : finding_table()) {
    if (code == row.code) return row.kind;
  }
  for (const RetiredCode& r : kRetiredCodes) {
    if (code == r.code) return r.kind;
  }
  return std::nullopt;
}

CodeList read_code_list(std::string_view list, std::array<bool, kKindCount>& ignored) {
  CodeList result;
  std::string_view rest = list;
  bool separator_last = false;
  bool any = false;
  while (!rest.empty()) {
    bool separator = false;
    if (const std::size_t g = gap_at(rest, separator)) {
      separator_last = separator_last || separator;
      rest.remove_prefix(g);
      continue;
    }
    std::size_t n = 0;
    for (bool sep = false; n < rest.size() && gap_at(rest.substr(n), sep) == 0;) ++n;
    const std::string_view typed = rest.substr(0, n);
    const std::optional<Kind> kind = kind_of_code(typed);
    // A file that cannot be opened or read is no finding a writer can accept.
    if (!kind || *kind == Kind::cannot_open || *kind == Kind::read_failed) {
      result.ok = false;
      result.wrong.assign(typed);
      return result;
    }
    ignored[static_cast<std::size_t>(*kind)] = true;
    any = true;
    separator_last = false;
    rest.remove_prefix(n);
  }
  if (!any) {
    result.ok = false;  // nothing but separators: no code at all
    return result;
  }
  result.open_ended = separator_last;
  return result;
}

}  // namespace story2ini::check
