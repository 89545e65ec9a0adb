#pragma once

#include <string>
#include <string_view>

#include "check/bytes/check_host.h"

namespace story2ini::check {

// The system's own host for story2ini-check: the report on standard output (a Windows console
// gets it as wide characters, so that it shows whatever the code page), UTF-8 elsewhere.
CheckHost& system_check_host();

// Japanese for a Japanese user: a "ja" locale on POSIX, the user's UI language on Windows.
Language system_language();

// The Windows compilers' form on Windows, where the writers' editors read it; the GNU form
// elsewhere.
ReportForm system_report_form();

// True when the program's console is its own (started by a double-click on Windows): the report
// would vanish with the window, so the program waits for Enter first. Never true on POSIX.
bool console_closes_with_program();

void wait_for_enter(CheckHost& host, Language language);

// Windows: an argument of the wide command line as UTF-8. The ANSI code page cannot hold every
// name a writer gives a file ("アリス♡ルート.txt", a Mac's "第1章〜出会い〜.txt").
std::string utf8_argument(const wchar_t* argument);

}  // namespace story2ini::check
