#include "check/check_main.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "check/code_list.h"
#include "check/encoding.h"
#include "check/finding_table.h"
#include "check/likeness.h"
#include "check/outline.h"
#include "check/page_run.h"
#include "check/report.h"
#include "check/story_check.h"
#include "messages.h"

#ifndef STORY2INI_VERSION
#define STORY2INI_VERSION "unknown"
#endif

namespace story2ini::check {
namespace {

// The codes of the two problems that are no finding about the story: it cannot be opened, or
// reading it failed part-way.
constexpr std::string_view kCannotOpenCode = "E001";
constexpr std::string_view kReadFailedCode = "E002";

std::string_view help(Language language) {
  if (language == Language::japanese) {
    return "使い方: story2ini-check [--list] [--all] [--ignore=コード,...] [--like=原文]\n"
           "                        [--html=ページ] [--format=gnu|msvc] [--encoding=utf-8]\n"
           "                        [ファイル]\n"
           "ファイル（省略時はカレントフォルダーの story.txt）を story2ini と同じ方法で読み、\n"
           "story2ini と、story.ini を読むゲームがそれをどう扱うかを行ごとに報告します。\n"
           "--html を指定しない限り、ファイルは何も書きません（ファイル名を受け取るのは\n"
           "このプログラムだけで、story2ini はいつも story.txt を変換します）。\n"
           "\n"
           "  --list     エントリ行をすべて「ファイル:行: [セクション] 番号」の形で表示する\n"
           "  --all      E122、E123、W206、W209、W216 を種類ごとに 20 件、W223 を 1 件で\n"
           "             省略せず、すべて表示する\n"
           "  --ignore=コード,...  そのコードの指摘を表示も数えもしない\n"
           "  --like=原文  翻訳を原文と比べ、セクション、エントリの数、ずれ始めるところ、\n"
           "             マークアップを調べる（--list では各エントリに原文の行を示す）\n"
           "  --html=ページ  報告に加えて、ゲームに表示されるものを行ごとに見せるページ\n"
           "             （HTML）を書く（--like では翻訳と原文を並べる）\n"
           "  --format=gnu   「ファイル:行:桁:」の形（桁はバイト）。Windows 以外での既定\n"
           "  --format=msvc  「ファイル(行,桁):」の形（桁は文字）。Windows での既定\n"
           "  --encoding=utf-8  Windows でパイプやファイルに出すとき、コンソールのコード\n"
           "             ページではなく UTF-8 で書く（ほかのシステムでは常に UTF-8）\n"
           "  --help     この説明を表示して終了する\n"
           "  --version  バージョンを表示して終了する\n"
           "\n"
           "終了コード: 0 指摘なし（備考は除く）、1 警告のみ、2 エラーあり、またはファイルが"
           "読めない\n";
  }
  return "Usage: story2ini-check [--list] [--all] [--ignore=CODE,...] [--like=ORIGINAL]\n"
         "                      [--html=PAGE] [--format=gnu|msvc] [--encoding=utf-8] [FILE]\n"
         "Reads FILE (story.txt in the current folder when none is given) as story2ini reads\n"
         "story.txt, and tells line by line what story2ini and a game that reads story.ini\n"
         "will make of it. Writes no file unless --html is given. (Only this program takes a\n"
         "file name: story2ini always converts story.txt.)\n"
         "\n"
         "  --list     list every entry line as FILE:LINE: [section] NUMBER\n"
         "  --all      show every finding, not 20 each of E122, E123, W206, W209 and\n"
         "             W216 and only the first W223\n"
         "  --ignore=CODE,...  neither show nor count findings with these codes\n"
         "  --like=ORIGINAL  compare FILE, a translation, with ORIGINAL: sections, entry\n"
         "             counts, where entries drift, markup (--list: each entry's original line)\n"
         "  --html=PAGE  also write PAGE, a page (HTML) of what the game will show, line by\n"
         "             line (with --like: the translation beside its original)\n"
         "  --format=gnu   FILE:LINE:COLUMN: (the column in bytes); the default but on Windows\n"
         "  --format=msvc  FILE(LINE,COLUMN): (the column in characters); the default on Windows\n"
         "  --encoding=utf-8  on Windows, write to a pipe or a file in UTF-8, not in the\n"
         "             console's code page (elsewhere the report is always UTF-8)\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Exit status: 0 nothing found (notes aside), 1 warnings only, 2 errors, or FILE cannot\n"
         "be read\n";
}

// Why the story cannot be opened, and what to do next. `named`: a file was named on the command
// line (else story.txt in the current folder was looked for); `drop`: the system lets a story be
// dropped onto the program.
std::string cannot_open(OpenProblem problem, Language language, bool named, bool drop) {
  const bool ja = language == Language::japanese;
  switch (problem) {
    case OpenProblem::missing:
      if (named) {
        return ja ? "開けません（ファイルがありません）。名前とフォルダーを確かめてください。"
                  : "cannot open it: no such file; check the name and the folder";
      }
      if (drop) {
        return ja ? "開けません（カレントフォルダーにありません）。台本のあるフォルダーで実行する"
                    "か、台本のパスを指定するか、台本を story2ini-check にドラッグ＆ドロップして"
                    "ください。"
                  : "cannot open it: no such file in the current folder; run story2ini-check in "
                    "the story's folder, give the story's path, or drop the story onto "
                    "story2ini-check";
      }
      return ja ? "開けません（カレントフォルダーにありません）。台本のあるフォルダーで実行するか、"
                  "台本のパスを指定してください。"
                : "cannot open it: no such file in the current folder; run story2ini-check in the "
                  "story's folder or give the story's path";
    case OpenProblem::directory:
      return ja ? "開けません（フォルダーです）。台本のファイルを指定してください。"
                : "cannot open it: it is a folder; give the story's file";
    case OpenProblem::denied:
      return ja ? "開けません（読む権限がありません）" : "cannot open it: not allowed to read it";
    case OpenProblem::other:
      break;
  }
  return ja ? "開けません" : "cannot open it";
}


std::string summary(const CheckSummary& s, const Report& r, Language language) {
  const std::uint64_t errors = r.count(Severity::error);
  const std::uint64_t warnings = r.count(Severity::warning);
  const std::uint64_t notes = r.count(Severity::note);
  const std::uint64_t ignored = r.ignored();
  const bool none = errors + warnings + notes == 0;
  if (language == Language::japanese) {
    const std::string counted = "セクション " + std::to_string(s.sections) + " 個、エントリ " +
                                std::to_string(s.entries) + " 個。";
    if (none && ignored > 0) {
      return counted + "問題は見つかりませんでした（無視した指摘 " + std::to_string(ignored) +
             " 件）。";
    }
    if (none) return counted + "問題は見つかりませんでした。";
    return counted + "エラー " + std::to_string(errors) + " 件、警告 " + std::to_string(warnings) +
           " 件、備考 " + std::to_string(notes) + " 件" +
           (ignored > 0 ? "、無視した指摘 " + std::to_string(ignored) + " 件" : "");
  }
  const auto counted = [](std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  const std::string head =
      counted(s.sections, "section", "sections") + ", " + counted(s.entries, "entry", "entries");
  const std::string also = ignored > 0 ? "; " + std::to_string(ignored) + " ignored" : "";
  if (none) return head + "; no problems found" + also;
  return head + "; " + counted(errors, "error", "errors") + ", " +
         counted(warnings, "warning", "warnings") + ", " + counted(notes, "note", "notes") + also;
}

// What the command line asks for.
struct CheckOptions {
  const char* name = kInputName;
  bool named = false;  // a file was named (else story.txt in the current folder is read)
  bool list = false;
  bool all = false;
  std::array<bool, kKindCount> ignored{};
  const char* like = nullptr;  // --like: the original a translation is compared with
  const char* html = nullptr;  // --html: the page to write
  ReportForm form = ReportForm::gnu;
};

// An option the program cannot take: what is wrong, the argument as it was typed, and where the
// help is. Gives the exit status.
int option_error(CheckHost& host, bool ja, std::string_view words, std::string_view argument) {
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
  if (arg == "--ignore" && i + 1 == argc) {
    return option_error(host, ja,
                        ja ? "--ignore には指摘のコードを指定してください（例: --ignore=W216,W211）。"
                           : "--ignore takes the codes of findings (such as --ignore=W216,W211).",
                        {});
  }
  CodeList list = read_code_list(arg == "--ignore" ? argv[++i] : argv[i] + 9, o.ignored);
  while (list.ok && list.open_ended && i + 1 < argc) {
    std::array<bool, kKindCount> more = o.ignored;
    const CodeList next = read_code_list(argv[i + 1], more);
    if (!next.ok) break;  // no codes: a file name, as it seems
    o.ignored = more;
    list = next;
    ++i;
  }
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
    return kClean;
  }
  if (arg == "--version") {
    host.write("story2ini-check " STORY2INI_VERSION "\n");
    return kClean;
  }
  if (arg == "--list" || arg == "--all") {
    (arg == "--list" ? o.list : o.all) = true;
  } else if (arg == "--format=gnu" || arg == "--format=msvc") {
    o.form = arg == "--format=gnu" ? ReportForm::gnu : ReportForm::msvc;
  } else if (arg.substr(0, 7) == "--like=" || arg == "--like") {
    if (arg == "--like" && i + 1 == argc) {
      return option_error(host, ja,
                          ja ? "--like には原文のファイルを指定してください。"
                             : "--like takes the original's file.",
                          {});
    }
    o.like = arg == "--like" ? argv[++i] : argv[i] + 7;
  } else if (arg.substr(0, 7) == "--html=" || arg == "--html") {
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
    if (value != "utf-8" && value != "UTF-8" && value != "utf8" && value != "UTF8") {
      return option_error(
          host, ja,
          ja ? "--encoding に指定できるのは utf-8 だけです: " : "--encoding takes utf-8, not: ",
          value);
    }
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
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      if (std::optional<int> status = take_option(argc, argv, i, host, language, o)) {
        return status;
      }
    } else if (o.named) {
      host.write(language == Language::japanese
                     ? "story2ini-check: ファイルは 1 つだけ指定してください。\n"
                     : "story2ini-check: give one file at most.\n");
      return kErrors;
    } else {
      o.name = argv[i];
      o.named = true;
    }
  }
  return std::nullopt;
}

// A translation and its original, as --like compares them beside the walk.
struct Comparison {
  std::string original_name;  // the comparison's findings quote it: it lives as long as they do
  std::unique_ptr<OutlineReader> original;
  EncodingSurvey original_survey;
  EncodingSurvey translation_survey;  // the walk takes it: the translation is surveyed once
  bool original_failed = false;
  Likeness likeness;
};

// How a story is read for the comparison, beside the other: its encoding, and its names as
// characters where the other story is UTF-8 with a mark and this one is not UTF-8 (the game then
// reads each in its own encoding, and finds a section by its characters).
void set_reading(OutlineReader& r, const EncodingSurvey& own, const EncodingSurvey& other,
                 CheckHost& host) {
  const bool utf8 = own.utf8;
  r.marked = own.utf8 && own.utf8_bom;
  r.as_characters = [&host, utf8](std::string_view bytes) { return host.story_text(bytes, utf8); };
  r.names_as_characters = !own.utf8 && other.utf8 && other.utf8_bom;
}

// Surveys both stories (each read more than once, which a pipe cannot give) and opens the
// original: an exit status when they cannot be compared, told before anything else.
std::optional<int> prepare_comparison(Io& io, CheckHost& host, const CheckOptions& o,
                                      Language language, Comparison& c) {
  const bool ja = language == Language::japanese;
  c.original_name = host.argument_text(o.like);
  EncodingSurvey& original_survey = c.original_survey;
  host.at_once([&] { original_survey = survey_encoding(io, o.like); },
               [&] { c.translation_survey = survey_encoding(io, o.name); });
  // A file that cannot be opened is told later, the original first.
  for (const EncodingSurvey* survey : {&original_survey, &c.translation_survey}) {
    if (!survey->opened) break;
    if (!survey->pipe) continue;
    host.write("story2ini-check: " +
               std::string(ja ? "--like はそれぞれの台本を何度か読むので、パイプからは読めま"
                                "せん。いったんファイルに保存してください: "
                              : "--like reads each story more than once, which a pipe "
                                "cannot give; save it to a file first: ") +
               host.argument_text(survey == &original_survey ? o.like : o.name) + "\n");
    return kErrors;
  }
  c.original = std::make_unique<OutlineReader>();
  set_reading(*c.original, original_survey, c.translation_survey, host);
  if (!open_outline(io, o.like, original_survey.utf8, *c.original)) {
    host.write(finding_line(
        o.form, c.original_name, 0, 0, Severity::error, kCannotOpenCode,
        cannot_open(host.why_not_opened(o.like), language, true, host.takes_dropped_files())));
    return kErrors;
  }
  return std::nullopt;
}

// The comparison of the translation with its original, section by section (each shown to
// `view`, when there is one).
void compare(Io& io, CheckHost& host, const CheckOptions& o, Comparison& c,
             const SectionView* view = nullptr) {
  const auto translation = std::make_unique<OutlineReader>();
  set_reading(*translation, c.translation_survey, c.original_survey, host);
  const auto names_as = [](const OutlineReader& r) {
    return r.names_as_characters ? r.as_characters : AsCharacters();
  };
  std::optional<std::unordered_set<std::string>> names[2];
  const auto original_names = [&]() -> const std::unordered_set<std::string>& {
    if (!names[0]) {
      names[0] = section_names(io, o.like, c.original->utf8, c.original_failed,
                               names_as(*c.original));
    }
    return *names[0];
  };
  // A failure to read the translation is the walk's to tell.
  bool translation_failed = false;
  const bool utf8 = c.translation_survey.utf8;
  const auto translation_names = [&]() -> const std::unordered_set<std::string>& {
    if (!names[1]) {
      names[1] = section_names(io, o.name, utf8, translation_failed, names_as(*translation));
    }
    return *names[1];
  };
  if (open_outline(io, o.name, utf8, *translation)) {
    c.likeness = compare_stories(*c.original, *translation, original_names, translation_names,
                                 c.original_name, o.list && view == nullptr, view);
    close_outline(*translation);
  }
  close_outline(*c.original);
  c.original_failed = c.original_failed || c.original->read_failed;
}

// The comparison once more, for the page: the surveys of the first are known.
bool compare_again(Io& io, CheckHost& host, const CheckOptions& o, const Comparison& first,
                   const SectionView& view) {
  Comparison c;
  c.original_name = first.original_name;
  c.original_survey = first.original_survey;
  c.translation_survey = first.translation_survey;
  c.original = std::make_unique<OutlineReader>();
  set_reading(*c.original, c.original_survey, c.translation_survey, host);
  if (!open_outline(io, o.like, c.original_survey.utf8, *c.original)) return false;
  compare(io, host, o, c, &view);
  return !c.original_failed;
}

// The page, once the report is done: `status` unless it cannot be written.
int write_page(Io& io, CheckHost& host, const CheckOptions& o, const Comparison& c,
               PageRun& page, const std::string& shown_name, int status) {
  PageFacts& facts = page.facts;
  facts.name = shown_name;
  std::uint64_t size = story_size(io, o.name);
  if (o.like != nullptr) {
    facts.original = c.original_name;
    size += story_size(io, o.like);
  }
  facts.whole = size <= kWholePageLimit;
  const auto rows = [&](PageFile& file) {
    if (o.like == nullptr) {
      return write_story_page(io, host, o.name, page.survey.utf8, facts, file);
    }
    return write_pair_page(host, facts, file, c.original_survey.utf8, c.translation_survey.utf8,
                           [&](const SectionView& view) {
                             return compare_again(io, host, o, c, view);
                           });
  };
  return make_page(io, host, page, host.argument_text(o.html), rows, status);
}

// The end of the report: what the comparison found, a failed read, the summary; the exit status.
int finish_report(CheckHost& host, const CheckOptions& o, Language language, const CheckSummary& s,
                  const Comparison& c, Report& report, const std::string& shown_name,
                  PageRun& page) {
  const bool ja = language == Language::japanese;
  if (!s.opened) {
    host.write(finding_line(
        o.form, shown_name, 0, 0, Severity::error, kCannotOpenCode,
        cannot_open(host.why_not_opened(o.name), language, o.named, host.takes_dropped_files())));
    return kErrors;
  }
  for (const Finding& f : c.likeness.findings) report.finding(f);
  if (s.read_failed) {
    report.line(finding_line(o.form, shown_name, 0, 0, Severity::error, kReadFailedCode,
                             ja ? "読み込みが途中で失敗しました。上の結果はそれより前の行のもの"
                                  "です。"
                                : "reading failed part-way; what is above covers the lines "
                                  "before the failure"));
  }
  if (!o.list) {
    report.left_out_lines();
    report.line(shown_name + ": " + summary(s, report, language));
  }
  if (page.file != nullptr) {
    page.facts.summary = shown_name + ": " + summary(s, report, language);
    left_out_words(report, shown_name, language, page.facts);
  }
  report.flush();
  if (host.report_failed()) {
    host.write_error(ja ? "story2ini-check: 結果を書き出せませんでした。\n"
                        : "story2ini-check: writing the report failed\n");
    return kErrors;
  }
  if (s.read_failed || report.count(Severity::error) > 0) return kErrors;
  return report.count(Severity::warning) > 0 ? kWarnings : kClean;
}

}  // namespace

int check_main(int argc, char** argv, Io& io, CheckHost& host, Language language, ReportForm form) {
  CheckOptions o;
  o.form = form;
  if (std::optional<int> status = read_command_line(argc, argv, host, language, o)) return *status;
  PageRun page;
  page.file = o.html;
  if (o.html != nullptr) {
    if (std::optional<int> status = check_page_request(io, host, language, o.name, o.like, page)) {
      return *status;
    }
  }
  Comparison c;
  ReportOptions options{language, o.form, o.list, o.all, o.ignored, nullptr, {}};
  if (o.html != nullptr) {
    options.page = &page.facts.findings;
    // Only one story's page shows what the model of the reader says.
    if (o.like == nullptr) options.page_reads = &page.facts.reads;
  }
  if (o.like != nullptr) {
    if (std::optional<int> status = prepare_comparison(io, host, o, language, c)) return *status;
    options.pairs = &c.likeness.pairs;
    options.original = c.original_name;
  }
  const std::string shown_name = host.argument_text(o.name);
  Report report(host, options, shown_name);
  CheckSummary s;
  const auto walk = [&] {
    s = check_story(io, o.name, report, o.like != nullptr ? &c.translation_survey : nullptr);
  };
  if (o.like == nullptr) {
    walk();
  } else if (o.list) {
    // Each entry's line shows its pair: the comparison comes first.
    compare(io, host, o, c);
    if (!c.original_failed) walk();
  } else {
    // The walk and the comparison read at the same time; the report waits until the comparison
    // is known to stand.
    report.hold(true);
    host.at_once([&] { compare(io, host, o, c); }, walk);
    report.hold(false);
  }
  if (c.original_failed) {
    report.hold(true);  // what the walk found goes unsaid: nothing is compared
    host.write(finding_line(o.form, c.original_name, 0, 0, Severity::error, kReadFailedCode,
                            language == Language::japanese
                                ? "読み込みが途中で失敗しました。比べられません。"
                                : "reading failed part-way; nothing is compared"));
    return kErrors;
  }
  const int status = finish_report(host, o, language, s, c, report, shown_name, page);
  if (o.html == nullptr || !s.opened) return status;
  page.facts.language = language;
  return write_page(io, host, o, c, page, shown_name, status);
}

}  // namespace story2ini::check
