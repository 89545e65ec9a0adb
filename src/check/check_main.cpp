/*
 * Turns the command line into one CheckOptions, checks each named file with it and folds the
 * outcomes into one exit status. The order is fixed: options are read, then their combinations
 * tested, then the page request, and only then does the loop over the files start. The parsing
 * helpers share one convention: an empty optional means go on, while a value is the exit status to
 * return at once. A single sink takes the results of all the files and is closed after the last
 * one.
 */
#include "check/check_main.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "check/check_files.h"
#include "check/findings/code_list.h"
#include "check/findings/finding_table.h"
#include "check/output/json_report.h"
#include "check/output/page_run.h"
#include "check/output/report.h"
#include "messages.h"

#ifndef STORY2INI_VERSION
// Has to be a string literal, not a variable: --version joins it to its neighbours by literal
// concatenation.
#define STORY2INI_VERSION "unknown"
#endif

namespace story2ini::check {
namespace {

// Both texts are literals, so the view stays good after the return. They are written by hand and
// nothing ties them to take_option: a new option has to be added there and in both languages here.
std::string_view help(Language language) {
  if (language == Language::japanese) {
    return "使い方: story2ini-check [--list] [--all] [--ignore=コード,...] [--like=原文]\n"
           "                        [--html=ページ] [--format=gnu|msvc|json|sarif]\n"
           "                        [--encoding=utf-8] [ファイル...]\n"
           "ファイル（省略時はカレントフォルダーの story.txt、- は標準入力）を story2ini と\n"
           "同じ方法で 1 つずつ読み、story2ini と、story.ini を読むゲームがそれをどう扱うかを\n"
           "行ごとに報告します。\n"
           "--html を指定しない限り、ファイルは何も書きません（ファイル名を受け取るのは\n"
           "このプログラムだけで、story2ini はいつも story.txt を変換します）。\n"
           "\n"
           "  --list     エントリ行をすべて「ファイル:行: [セクション] 番号」の形で表示する\n"
           "  --all      E122、E123、W206、W209、W216 を種類ごとに 20 件、W223 を 1 件で\n"
           "             省略せず、すべて表示する\n"
           "  --ignore=コード,...  そのコードの指摘を表示も数えもしない\n"
           "  --like=原文  翻訳を原文と比べ、セクション、エントリの数、ずれ始めるところ、\n"
           "             マークアップを調べる（--list では各エントリに原文の行を示す）。\n"
           "             原文がフォルダーなら、各ファイルをそこにある同じ名前のファイルと比べる\n"
           "  --html=ページ  報告に加えて、ゲームに表示されるものを行ごとに見せるページ\n"
           "             （HTML）を書く（--like では翻訳と原文を並べる）\n"
           "  --format=gnu   「ファイル:行:桁:」の形（桁はバイト）。Windows 以外での既定\n"
           "  --format=msvc  「ファイル(行,桁):」の形（桁は文字）。Windows での既定\n"
           "  --format=json  指摘 1 件ごと、ファイルのまとめごとに JSON を 1 行（JSON Lines）\n"
           "  --format=sarif  SARIF 2.1.0 のログを 1 つ（指摘はすべて、省略なし）\n"
           "  --encoding=utf-8  Windows でパイプやファイルに出すとき、コンソールのコード\n"
           "             ページではなく UTF-8 で書く（ほかのシステムでは常に UTF-8）\n"
           "  --help     この説明を表示して終了する\n"
           "  --version  バージョンを表示して終了する\n"
           "\n"
           "終了コード: 0 指摘なし（備考は除く）、1 警告のみ、2 エラーあり、またはファイルが"
           "読めない\n";
  }
  return "Usage: story2ini-check [--list] [--all] [--ignore=CODE,...] [--like=ORIGINAL]\n"
         "                      [--html=PAGE] [--format=gnu|msvc|json|sarif]\n"
         "                      [--encoding=utf-8] [FILE...]\n"
         "Reads each FILE (story.txt in the current folder when none is given; - is standard\n"
         "input) as story2ini reads story.txt, and tells line by line what story2ini and a\n"
         "game that reads story.ini will make of it. Writes no file unless --html is given.\n"
         "(Only this program takes a file name: story2ini always converts story.txt.)\n"
         "\n"
         "  --list     list every entry line as FILE:LINE: [section] NUMBER\n"
         "  --all      show every finding, not 20 each of E122, E123, W206, W209 and\n"
         "             W216 and only the first W223\n"
         "  --ignore=CODE,...  neither show nor count findings with these codes\n"
         "  --like=ORIGINAL  compare FILE, a translation, with ORIGINAL: sections, entry\n"
         "             counts, where entries drift, markup (--list: each entry's original line);\n"
         "             ORIGINAL a folder: each FILE with the file of its name there\n"
         "  --html=PAGE  also write PAGE, a page (HTML) of what the game will show, line by\n"
         "             line (with --like: the translation beside its original)\n"
         "  --format=gnu   FILE:LINE:COLUMN: (the column in bytes); the default but on Windows\n"
         "  --format=msvc  FILE(LINE,COLUMN): (the column in characters); the default on Windows\n"
         "  --format=json  JSON Lines: an object per finding and a summary object per file\n"
         "  --format=sarif  one SARIF 2.1.0 log (every finding: no cap on repeats)\n"
         "  --encoding=utf-8  on Windows, write to a pipe or a file in UTF-8, not in the\n"
         "             console's code page (elsewhere the report is always UTF-8)\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Exit status: 0 nothing found (notes aside), 1 warnings only, 2 errors, or FILE cannot\n"
         "be read\n";
}

// An option the program cannot take: what is wrong, the argument as it was typed, and where the
// help is. Gives the exit status.
int option_error(CheckHost& host, bool ja, std::string_view words, std::string_view argument) {
  // The argument is joined on directly, so words that introduce one end in their own colon and
  // blank; callers with nothing to quote pass {}.
  host.write("story2ini-check: " + std::string(words) + host.argument_text(argument) + "\n" +
             (ja ? "使い方は story2ini-check --help で表示されます。\n"
                 : "story2ini-check --help shows how to use it.\n"));
  return kErrors;
}

// --ignore's codes: after "=" or as the next argument, and on into the argument after a list
// that ends in a comma (cmd splits "--ignore=W216, W211" at the blank). The two problems that
// are no finding about the story, E001 and E002, cannot be ignored.
std::optional<int> take_ignored(int argc, char** argv, int& i, CheckHost& host, bool ja,
                                CheckOptions& o) {
  const std::string_view arg = argv[i];
  // A bare --ignore at the very end has no value; this test is also what keeps the ++i below
  // inside argv.
  if (arg == "--ignore" && i + 1 == argc) {
    return option_error(host, ja,
                        ja ? "--ignore には指摘のコードを指定してください（例: --ignore=W216,W211）。"
                           : "--ignore takes the codes of findings (such as --ignore=W216,W211).",
                        {});
  }
  // 9 is the length of "--ignore=", so reading starts at the first code.
  CodeList list = read_code_list(arg == "--ignore" ? argv[++i] : argv[i] + 9, o.ignored);
  // With "--ignore=W216," and "W211" as two arguments, the first list is left open by its comma,
  // the loop reads W211 as the next one, and i ends on that argument, so the caller's own ++i
  // steps past it.
  while (list.ok && list.open_ended && i + 1 < argc) {
    // The next argument is tried on a copy. If it holds no codes, its marks go with the copy, i
    // stays where it is, and read_command_line takes the argument in its own right.
    std::array<bool, kKindCount> more = o.ignored;
    const CodeList next = read_code_list(argv[i + 1], more);
    if (!next.ok) break;  // no codes: a file name, as it seems
    o.ignored = more;
    list = next;
    ++i;
  }
  // After the break above, list is still the last one that was read well, so a trailing comma
  // before a file name is accepted.
  if (list.ok) return std::nullopt;
  if (list.wrong.empty()) {
    return option_error(host, ja,
                        ja ? "--ignore には指摘のコードを指定してください（例: --ignore=W216,W211）。"
                           : "--ignore takes the codes of findings (such as --ignore=W216,W211).",
                        {});
  }
  return option_error(host, ja,
                      ja ? "--ignore で無視できる指摘のコードではありません: "
                         : "--ignore takes the codes of findings, not: ",
                      list.wrong);
}

// One option (`arg`, `argv[i]`) into `o`; `i` moves past a value given as the next argument. An
// exit status when it ends the run: the help, the version, a mistake.
std::optional<int> take_option(int argc, char** argv, int& i, CheckHost& host, Language language,
                               CheckOptions& o) {
  const std::string_view arg = argv[i];
  const bool ja = language == Language::japanese;
  if (arg == "--help") {
    host.write(help(language));
    // A value ends the run even when it means success: nothing behind --help is read, but a
    // mistake in front of it has already been told instead.
    return kClean;
  }
  if (arg == "--version") {
    host.write("story2ini-check " STORY2INI_VERSION "\n");
    return kClean;
  }
  if (arg == "--list" || arg == "--all") {
    (arg == "--list" ? o.list : o.all) = true;
  } else if (arg == "--format=gnu" || arg == "--format=msvc") {
    // The last --format wins: output goes back to text here even after an earlier --format=json,
    // while json and sarif leave form as it was.
    o.form = arg == "--format=gnu" ? ReportForm::gnu : ReportForm::msvc;
    o.output = OutputForm::text;
  } else if (arg == "--format=json" || arg == "--format=sarif") {
    o.output = arg == "--format=json" ? OutputForm::json : OutputForm::sarif;
  } else if (arg.substr(0, 9) == "--format=" || arg == "--format") {
    // Also catches a bare --format, since its value is taken only behind "=". "--format=xml"
    // quotes "xml"; "--format" has 8 characters, so the offset becomes its own size and the quote
    // is empty, where an offset of 9 would make substr throw.
    return option_error(host, ja,
                        ja ? "--format に指定できるのは gnu、msvc、json、sarif です: "
                           : "--format takes gnu, msvc, json or sarif, not: ",
                        arg.substr(arg.size() > 9 ? 9 : arg.size()));
  } else if (arg.substr(0, 7) == "--like=" || arg == "--like") {
    if (arg == "--like" && i + 1 == argc) {
      return option_error(host, ja,
                          ja ? "--like には原文のファイルを指定してください。"
                             : "--like takes the original's file.",
                          {});
    }
    // The path is a pointer into argv, not a copy, so argv has to outlive o. The increment leaves
    // i on the value, and the caller's loop then moves past it.
    o.like = arg == "--like" ? argv[++i] : argv[i] + 7;
  } else if (arg.substr(0, 7) == "--html=" || arg == "--html") {
    // An empty name after "=" is refused here as well as a missing argument.
    if ((arg == "--html" && i + 1 == argc) || arg == "--html=") {
      return option_error(host, ja,
                          ja ? "--html にはページのファイル名を指定してください（例: "
                               "--html=story.html）。"
                             : "--html takes the page's file name (such as --html=story.html).",
                          {});
    }
    o.html = arg == "--html" ? argv[++i] : argv[i] + 7;
  } else if (arg.substr(0, 11) == "--encoding=") {
    const std::string_view value = arg.substr(11);
    // The comparison is exact: these four spellings pass, and a mixed one such as "Utf-8" is
    // refused.
    if (value != "utf-8" && value != "UTF-8" && value != "utf8" && value != "UTF8") {
      return option_error(
          host, ja,
          ja ? "--encoding に指定できるのは utf-8 だけです: " : "--encoding takes utf-8, not: ",
          value);
    }
    // Goes to the host at once instead of into o, so it is asked for before the options behind it
    // are read.
    host.report_in_utf8();
  } else if (arg.substr(0, 9) == "--ignore=" || arg == "--ignore") {
    return take_ignored(argc, argv, i, host, ja, o);
  } else {
    return option_error(host, ja, ja ? "不明なオプションです: " : "unknown option: ", arg);
  }
  return std::nullopt;
}

// The command line into `o`. An exit status when it ends the run.
std::optional<int> read_command_line(int argc, char** argv, CheckHost& host, Language language,
                                     CheckOptions& o) {
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Only the first "--" is a separator. Behind it "--list" or another "--" is a file name. A
    // lone "-" fails the size test and is a name in either place.
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      if (std::optional<int> status = take_option(argc, argv, i, host, language, o)) {
        return status;
      }
    } else {
      // From here on standard input is known by address: shown_name and opened_name compare the
      // pointer with kStandardInput, so pushing argv[i] for "-" would make it an ordinary file
      // name. This holds behind "--" too.
      o.names.push_back(arg == "-" ? kStandardInput : argv[i]);
    }
  }
  return std::nullopt;
}

// Options that cannot go together: told before any file is read.
std::optional<int> check_combination(CheckHost& host, Language language, const CheckOptions& o) {
  const bool ja = language == Language::japanese;
  // The default name has been added by now, so a command line without names counts as one file.
  if (o.html != nullptr && o.names.size() > 1) {
    return option_error(host, ja,
                        ja ? "--html のページは 1 つの台本のものです。ファイルは 1 つだけ指定して"
                             "ください。"
                           : "--html makes the page of one story: give one file.",
                        {});
  }
  if (o.html != nullptr && o.output != OutputForm::text) {
    return option_error(host, ja,
                        ja ? "--html は --format=json や --format=sarif と一緒には使えません。"
                           : "--html goes with the report, not with --format=json or sarif.",
                        {});
  }
  if (o.list && o.output == OutputForm::sarif) {
    return option_error(host, ja,
                        ja ? "--list は --format=sarif と一緒には使えません（--format=json を"
                             "使ってください）。"
                           : "--list goes with --format=json, not with sarif.",
                        {});
  }
  return std::nullopt;
}

// What renders the result, as --format asks.
std::unique_ptr<ResultSink> make_sink(CheckHost& host, const CheckOptions& o,
                                      const ReportOptions& options) {
  // Only the text report gets the whole of options, with the page's collectors in it; the other
  // two take the language, and JSON the list flag. That fits check_combination, which refuses
  // --html with either of them.
  switch (o.output) {
    case OutputForm::json:
      return std::make_unique<JsonReport>(host, options.language, o.list);
    case OutputForm::sarif:
      return std::make_unique<SarifReport>(host, options.language);
    case OutputForm::text:
      break;
  }
  return std::make_unique<Report>(host, options, std::string());
}

}  // namespace

// Returns the highest status of the files, or kErrors when the report cannot be written. `form` is
// only the default that --format can replace.
int check_main(int argc, char** argv, Io& io, CheckHost& host, Language language, ReportForm form) {
  CheckOptions o;
  o.form = form;
  if (std::optional<int> status = read_command_line(argc, argv, host, language, o)) return *status;
  // Has to be noted before the default name goes in; afterwards the list is never empty and the
  // default would pass for a name the user gave.
  const bool named = !o.names.empty();
  if (!named) o.names.push_back(kInputName);
  if (std::optional<int> status = check_combination(host, language, o)) return *status;
  // Asked once for the whole run. original_of relies on the answer, so this has to come before its
  // call below and before the files are checked.
  o.like_folder = o.like != nullptr && host.why_not_opened(o.like) == OpenProblem::directory;
  PageRun page;
  page.file = o.html;
  // Null where standard input has no name to open. The page request is then skipped, and
  // check_file reports the file as not opened.
  const char* story = opened_name(host, o.names[0]);
  if (o.html != nullptr && story != nullptr) {
    // original_of builds a string from o.like, so it is called only when that is not null. The
    // result is kept in a local because the call below is given a pointer into it.
    const std::string original = o.like != nullptr ? original_of(o, o.names[0]) : std::string();
    if (std::optional<int> status =
            check_page_request(io, host, language, story, shown_name(host, o.names[0]),
                               o.like != nullptr ? original.c_str() : nullptr, page)) {
      return *status;
    }
  }
  // Filled by position: a member added to ReportOptions before the end shifts the values here.
  ReportOptions options{language, o.form, o.list, nullptr, {}, nullptr, nullptr};
  if (o.html != nullptr) {
    // These pointers lead into page, which is declared before the sink and so is destroyed after
    // it.
    options.page = &page.facts.findings;
    // Only one story's page shows what the model of the reader says.
    if (o.like == nullptr) {
      options.page_reads = &page.facts.reads;
      options.page_sections = &page.facts.section_starts;
    }
  }
  std::unique_ptr<ResultSink> sink = make_sink(host, o, options);
  std::vector<FileResult> results;
  int status = kClean;
  for (const char* name : o.names) {
    // std::max relies on the statuses rising with severity, as the help lists them: files that
    // give 0, 2 and 1 make the run 2. A file that fails does not stop the ones after it.
    status = std::max(status, check_file(io, host, o, language, name, named, *sink,
                                         o.html != nullptr ? &page : nullptr, results));
  }
  // Comes before the test for failure, so that trouble in writing the end of the output is noticed
  // too.
  sink->end_run(results);
  if (sink->failed()) {
    host.write_error(language == Language::japanese
                         ? "story2ini-check: 結果を書き出せませんでした。\n"
                         : "story2ini-check: writing the report failed\n");
    // Replaces whatever the files gave: a run that found nothing still fails when its report did
    // not get out.
    return kErrors;
  }
  return status;
}

}  // namespace story2ini::check
