#pragma once

#include <string>
#include <string_view>

#include "check/check_host.h"
#include "check/findings.h"

namespace story2ini::check {

// The report's words, in English and Japanese. Every text is UTF-8.

// A finding's story texts as they are to be shown, already made fit to show: its section
// ("[chapter1]"), and its `text` and `after` where the kind has them.
struct ShownTexts {
  std::string_view section;
  std::string_view text;
  std::string_view after;
};

// One finding as one sentence: what the game will see, and what to do.
std::string describe(const Finding& f, const ShownTexts& texts, Language language);

// The line that stands for the `count` findings of `kind` the report leaves out.
std::string left_out(Kind kind, std::uint64_t count, Language language);

}  // namespace story2ini::check
