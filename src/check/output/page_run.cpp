/*
 * Frames the making of the HTML page: what is refused beforehand, what is gathered for it, and how
 * it is written. check_page_request runs before the story is read and gives an exit status only
 * when the run must stop; an empty result means go on. make_page runs once the findings are
 * collected, hands the open page to the caller's row writer, and turns a failure into one message
 * and kErrors. The messages come from page_problem, in the language of the run.
 */
#include "check/output/page_run.h"

#include <algorithm>
#include <array>

#include "check/findings/result.h"
#include "check/findings/finding_table.h"

namespace story2ini::check {
namespace {

// The text has no line end; callers add it. The last two cases leave the switch and share the
// message after it, and make_page returns before asking for words when the problem is none.
std::string page_problem(PageProblem problem, bool ja, const std::string& file) {
  switch (problem) {
    case PageProblem::is_story:
      return ja ? "story2ini-check: --html のファイルが台本そのものです。ページには別の名前を"
                  "付けてください: " + file
                : "story2ini-check: --html names the story itself; give the page another "
                  "name: " + file;
    case PageProblem::is_original:
      return ja ? "story2ini-check: --html のファイルが原文そのものです。ページには別の名前を"
                  "付けてください: " + file
                : "story2ini-check: --html names the original itself; give the page another "
                  "name: " + file;
    case PageProblem::cannot_create:
      return ja ? "story2ini-check: ページを書けません（フォルダーがないか、書く権限がありま"
                  "せん）: " + file
                : "story2ini-check: cannot write the page: no such folder, or not allowed to "
                  "write there: " + file;
    case PageProblem::cannot_write:
    case PageProblem::none:
      break;
  }
  return ja ? "story2ini-check: ページを書き出せませんでした（前からあるファイルはそのまま"
              "です）: " + file
            : "story2ini-check: writing the page failed; a file already there is left as it "
              "was: " + file;
}

}  // namespace

std::optional<int> check_page_request(Io& io, CheckHost& host, Language language,
                                      const char* story, const std::string& shown,
                                      const char* original, PageRun& run) {
  const bool ja = language == Language::japanese;
  const std::string file = host.argument_text(run.file);
  // The comparison takes the argument as given; the converted text in `file` serves only the
  // messages.
  if (host.same_file(run.file, story)) {
    host.write(page_problem(PageProblem::is_story, ja, file) + "\n");
    return kErrors;
  }
  if (original != nullptr && host.same_file(run.file, original)) {
    host.write(page_problem(PageProblem::is_original, ja, file) + "\n");
    return kErrors;
  }
  // Only a disk file can be read a second time; the kind is known once it is open.
  FileHandle handle = kNoFile;
  // Starting from disk means that a failed open does not by itself count as a pipe here. The
  // handle is opened only to learn the kind and is closed at once.
  FileKind kind = FileKind::disk;
  if (io.open_read(story, handle, kind)) io.close(handle);
  if (kind != FileKind::disk) {
    host.write("story2ini-check: " +
               std::string(ja ? "--html は台本をもう一度読むので、パイプからは読めません。いった"
                                "んファイルに保存してください: "
                              : "--html reads the story a second time, which a pipe cannot "
                                "give; save it to a file first: ") +
               shown + "\n");
    return kErrors;
  }
  return std::nullopt;
}

void left_out_words(const FileResult& result, Language language, PageFacts& facts) {
  for (int k = 0; k < kKindCount; ++k) {
    const std::uint64_t n = result.left_out[static_cast<std::size_t>(k)];
    if (n == 0) continue;
    facts.left_out.push_back(result.name + ": " + left_out(static_cast<Kind>(k), n, language));
  }
}

// The sort must come before `rows`, since the page writers walk the findings forward by line.
// Being stable, it keeps findings on one line in the order they were reported.
int make_page(Io& io, CheckHost& host, PageRun& run, const std::string& shown_file,
              const std::function<bool(PageFile&)>& rows, int status) {
  const bool ja = run.facts.language == Language::japanese;
  // The findings as the report tells them: in line order, the whole file's first.
  std::stable_sort(run.facts.findings.begin(), run.facts.findings.end(),
                   [](const ShownFinding& a, const ShownFinding& b) { return a.line < b.line; });
  PageFile page;
  PageProblem problem = open_page(io, host, run.file, page);
  if (problem == PageProblem::none) {
    const bool read = rows(page);
    problem = finish_page(page);
    // A problem from finish_page takes precedence; a failed second reading is told as cannot_write
    // only when finishing reported none.
    if (!read && problem == PageProblem::none) problem = PageProblem::cannot_write;
  }
  if (problem == PageProblem::none) return status;
  host.write(page_problem(problem, ja, shown_file) + "\n");
  return kErrors;
}

}  // namespace story2ini::check
