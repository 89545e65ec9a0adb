#pragma once

#include <functional>
#include <optional>
#include <string>

#include "check/bytes/check_host.h"
#include "check/bytes/encoding.h"
#include "check/output/page.h"
#include "platform/io.h"

namespace story2ini::check {

// --html in a run of the checker: told before the story is read when the page cannot be made
// at all, and made once the report is done, which it changes in nothing.
struct PageRun {
  const char* file = nullptr;  // FILE; null: no page
  bool utf8 = false;           // the story is read as UTF-8, as the check found
  PageFacts facts;
};

// Before the story is read: FILE is the story or the original, or the story comes through a
// pipe, which cannot be read again: the message (naming the story as `shown`), and the exit
// status.
std::optional<int> check_page_request(Io& io, CheckHost& host, Language language,
                                      const char* story, const std::string& shown,
                                      const char* original, PageRun& run);

// The report's own words for the findings it left out, for the page.
void left_out_words(const FileResult& result, Language language, PageFacts& facts);

// The page, its rows written by `rows` (false: the story could not be read again); `status`
// unless the page cannot be written, which is told, and then kErrors.
int make_page(Io& io, CheckHost& host, PageRun& run, const std::string& shown_file,
              const std::function<bool(PageFile&)>& rows, int status);

}  // namespace story2ini::check
