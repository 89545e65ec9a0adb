#pragma once

#include <string>
#include <string_view>

#include "check/check_host.h"
#include "check/findings.h"

namespace story2ini::check {

// The report's words, in English and Japanese. Every text is UTF-8.

// "error", "warning", "note" as compilers write them, so that editors find the lines.
std::string_view severity_word(Severity severity, Language language);

// One finding as one sentence: what the game will see, and what to do. `section` is the finding's
// section as it is to be shown ("[chapter1]"), already made fit to show.
std::string describe(const Finding& f, std::string_view section, Language language);

}  // namespace story2ini::check
