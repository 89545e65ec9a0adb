#pragma once

#include "check/check_host.h"
#include "platform/io.h"

namespace story2ini::check {

// Exit statuses: nothing found (notes aside), warnings only, errors or an unreadable story.
inline constexpr int kClean = 0;
inline constexpr int kWarnings = 1;
inline constexpr int kErrors = 2;

// story2ini-check's whole run: reads the story named by the one argument, or "story.txt",
// writes the report through `host` in `language` and returns the exit status. Writes no file.
int check_main(int argc, char** argv, Io& io, CheckHost& host, Language language, ReportForm form);

}  // namespace story2ini::check
