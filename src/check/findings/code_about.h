#pragma once

#include <cstddef>
#include <string_view>

#include "check/bytes/check_host.h"

namespace story2ini::check {

// What each code means, in the words of the manual pages, for the list of codes a page of the
// checker carries (a writer on Windows has no manual pages to open).
struct CodeAbout {
  const char* code;
  const char* english;
  const char* japanese;
};

extern const CodeAbout kCodeAbout[];
extern const std::size_t kCodeAboutCount;

// The explanation of `code` in `language`; null for a code no manual page lists.
inline const char* about_code(std::string_view code, Language language) {
  for (std::size_t i = 0; i < kCodeAboutCount; ++i) {
    if (kCodeAbout[i].code == code) {
      return language == Language::japanese ? kCodeAbout[i].japanese : kCodeAbout[i].english;
    }
  }
  return nullptr;
}

}  // namespace story2ini::check
