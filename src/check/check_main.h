#pragma once

#include "check/bytes/check_host.h"
#include "check/findings/result.h"
#include "platform/io.h"

namespace story2ini::check {


// story2ini-check's whole run: reads the story named by the one argument, or "story.txt",
// writes the report through `host` in `language` and returns the exit status. Writes no file.
int check_main(int argc, char** argv, Io& io, CheckHost& host, Language language, ReportForm form);

}  // namespace story2ini::check
