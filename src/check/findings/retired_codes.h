#pragma once

#include <string_view>

#include "check/findings/findings.h"

namespace story2ini::check {

// Codes once given to a kind whose severity has since changed: a new severity takes a new code,
// and the old one is never given again. --ignore takes an old code as the kind's new one, so
// that a writer's settings go on working; both manual pages list each as "formerly".
struct RetiredCode {
  std::string_view code;
  Kind kind;
};

inline constexpr RetiredCode kRetiredCodes[] = {
    {"W204", Kind::zero_byte},          {"W205", Kind::lone_cr},
    {"W207", Kind::utf8_no_mark},       {"W212", Kind::text_after_bracket},
    {"W213", Kind::header_unclosed},
};

}  // namespace story2ini::check
