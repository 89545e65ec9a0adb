#pragma once

#include <array>
#include <string>
#include <vector>

#include "check/bytes/check_host.h"
#include "check/findings/findings.h"
#include "check/output/page_run.h"
#include "check/findings/result.h"
#include "platform/io.h"

namespace story2ini::check {

// How the result is written: in the form compilers use (the report, or --list), as JSON Lines,
// or as one SARIF log.
enum class OutputForm { text, json, sarif };

// What the command line asks for.
struct CheckOptions {
  std::vector<const char*> names;  // the files to check; none: story.txt in the current folder
  bool list = false;
  bool all = false;
  std::array<bool, kKindCount> ignored{};
  const char* like = nullptr;  // --like: the original a translation is compared with
  bool like_folder = false;    // which is a folder: each file is compared with its namesake
  const char* html = nullptr;  // --html: the page to write
  ReportForm form = ReportForm::gnu;
  OutputForm output = OutputForm::text;
};

// The name that stands for standard input ("-" on the command line): known by its address, so
// that a file of that name stays reachable as "./-".
extern const char kStandardInput[];

// A file of the command line as findings name it ("-" for standard input), and as Io opens it
// (null where the system cannot open standard input by a name).
std::string shown_name(CheckHost& host, const char* name);
const char* opened_name(CheckHost& host, const char* name);

// The original the file `name` is compared with: ORIGINAL itself, or, ORIGINAL a folder, the
// file of the same name there.
std::string original_of(const CheckOptions& o, const char* name);

// The file `name` checked (compared with its original when --like is given), its result given to
// `sink` and kept in `results`. `named`: it was named on the command line. Gives its exit status.
int check_file(Io& io, CheckHost& host, const CheckOptions& o, Language language,
               const char* name, bool named, ResultSink& sink, PageRun* page,
               std::vector<FileResult>& results);

}  // namespace story2ini::check
