#include "check/check_main.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "check/encoding.h"
#include "check/finding_table.h"
#include "check/likeness.h"
#include "check/outline.h"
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
           "                        [--format=gnu|msvc] [--encoding=utf-8] [ファイル]\n"
           "ファイル（省略時はカレントフォルダーの story.txt）を story2ini と同じ方法で読み、\n"
           "story2ini と、story.ini を読むゲームがそれをどう扱うかを行ごとに報告します。\n"
           "ファイルは何も書きません。\n"
           "\n"
           "  --list     エントリ行をすべて「ファイル:行: [セクション] 番号」の形で表示する\n"
           "  --all      W204、W205、W206、W216 を種類ごとに 20 件で省略せず、すべて表示する\n"
           "  --ignore=コード,...  そのコードの指摘を表示も数えもしない\n"
           "  --like=原文  翻訳を原文と比べ、セクション、エントリの数、ずれ始めるところ、\n"
           "             マークアップを調べる（--list では各エントリに原文の行を示す）\n"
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
         "                      [--format=gnu|msvc] [--encoding=utf-8] [FILE]\n"
         "Reads FILE (story.txt in the current folder when none is given) as story2ini reads\n"
         "story.txt, and tells line by line what story2ini and a game that reads story.ini\n"
         "will make of it. Writes no file.\n"
         "\n"
         "  --list     list every entry line as FILE:LINE: [section] NUMBER\n"
         "  --all      show every finding, not 20 each of W204, W205, W206 and W216\n"
         "  --ignore=CODE,...  neither show nor count findings with these codes\n"
         "  --like=ORIGINAL  compare FILE, a translation, with ORIGINAL: sections, entry\n"
         "             counts, where entries drift, markup (--list: each entry's original line)\n"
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

// What --ignore takes: codes of findings, case aside, separated by commas. False, with the code
// that is not one in `wrong`, for a code that names no finding (the two problems that are no
// finding about the story, E001 and E002, cannot be ignored).
bool parse_ignored(std::string_view list, std::array<bool, kKindCount>& ignored,
                   std::string& wrong) {
  for (;;) {
    const std::size_t comma = list.find(',');
    const std::string_view code = list.substr(0, comma);
    bool known = false;
    for (const KindRow& row : finding_table()) {
      const std::string_view own = row.code;
      known = own.size() == code.size() &&
              std::equal(own.begin(), own.end(), code.begin(), [](char a, char b) {
                return a == (b >= 'a' && b <= 'z' ? static_cast<char>(b - 'a' + 'A') : b);
              });
      if (known) {
        ignored[static_cast<std::size_t>(row.kind)] = true;
        break;
      }
    }
    if (!known) {
      wrong.assign(code);
      return false;
    }
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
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

}  // namespace

int check_main(int argc, char** argv, Io& io, CheckHost& host, Language language, ReportForm form) {
  const char* name = kInputName;
  bool list = false;
  bool all = false;
  std::array<bool, kKindCount> ignored{};
  bool named = false;
  bool options_done = false;
  const char* like = nullptr;  // --like: the original a translation is compared with
  const bool ja = language == Language::japanese;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--help") {
      host.write(help(language));
      return kClean;
    } else if (!options_done && arg == "--version") {
      host.write("story2ini-check " STORY2INI_VERSION "\n");
      return kClean;
    } else if (!options_done && arg == "--list") {
      list = true;
    } else if (!options_done && arg == "--all") {
      all = true;
    } else if (!options_done && (arg == "--format=gnu" || arg == "--format=msvc")) {
      form = arg == "--format=gnu" ? ReportForm::gnu : ReportForm::msvc;
    } else if (!options_done && (arg.substr(0, 7) == "--like=" || arg == "--like")) {
      if (arg == "--like" && i + 1 == argc) {
        host.write(ja ? "story2ini-check: --like には原文のファイルを指定してください。\n"
                        "使い方は story2ini-check --help で表示されます。\n"
                      : "story2ini-check: --like takes the original's file.\n"
                        "story2ini-check --help shows how to use it.\n");
        return kErrors;
      }
      like = arg == "--like" ? argv[++i] : argv[i] + 7;
    } else if (!options_done && arg.substr(0, 11) == "--encoding=") {
      const std::string_view value = arg.substr(11);
      if (value != "utf-8" && value != "UTF-8" && value != "utf8" && value != "UTF8") {
        host.write("story2ini-check: " +
                   std::string(ja ? "--encoding に指定できるのは utf-8 だけです: "
                                  : "--encoding takes utf-8, not: ") +
                   host.argument_text(value) + "\n" +
                   (ja ? "使い方は story2ini-check --help で表示されます。\n"
                       : "story2ini-check --help shows how to use it.\n"));
        return kErrors;
      }
      host.report_in_utf8();
    } else if (!options_done && arg.substr(0, 9) == "--ignore=") {
      if (std::string wrong; !parse_ignored(arg.substr(9), ignored, wrong)) {
        host.write("story2ini-check: " +
                   std::string(ja ? "--ignore で無視できる指摘のコードではありません: "
                                  : "--ignore takes the codes of findings, not: ") +
                   host.argument_text(wrong) + "\n" +
                   (ja ? "使い方は story2ini-check --help で表示されます。\n"
                       : "story2ini-check --help shows how to use it.\n"));
        return kErrors;
      }
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      host.write(
          "story2ini-check: " + std::string(ja ? "不明なオプションです: " : "unknown option: ") +
          host.argument_text(arg) + "\n" +
          (ja ? "使い方は story2ini-check --help で表示されます。\n"
              : "story2ini-check --help shows how to use it.\n"));
      return kErrors;
    } else if (named) {
      host.write(ja ? "story2ini-check: ファイルは 1 つだけ指定してください。\n"
                    : "story2ini-check: give one file at most.\n");
      return kErrors;
    } else {
      name = argv[i];
      named = true;
    }
  }

  const std::string shown_name = host.argument_text(name);
  ReportOptions options{language, form, list, all, ignored, nullptr, {}};
  Likeness likeness;
  // The comparison's findings quote it: it lives as long as they do.
  std::string original_name;
  std::unique_ptr<OutlineReader> original;
  bool translation_utf8 = false;
  // --like surveys the translation's encoding here, and the walk takes what it told.
  std::optional<EncodingSurvey> translation_survey;
  if (like != nullptr) {
    // Each story's encoding, both at once; then the original is opened first: what cannot be
    // compared is told before anything else.
    original_name = host.argument_text(like);
    // Each story is read more than once (its encoding, then the comparison beside the walk),
    // which a pipe cannot give. A file that cannot be opened is told below, the original first.
    for (const char* file : {like, name}) {
      const auto probe = std::make_unique<InputStream>();
      if (!open_input(io, file, *probe)) break;
      const bool disk = probe->kind == FileKind::disk;
      close_input(*probe);
      if (!disk) {
        host.write("story2ini-check: " +
                   std::string(ja ? "--like はそれぞれの台本を何度か読むので、パイプからは読めま"
                                    "せん。いったんファイルに保存してください: "
                                  : "--like reads each story more than once, which a pipe "
                                    "cannot give; save it to a file first: ") +
                   host.argument_text(file) + "\n");
        return kErrors;
      }
    }
    bool original_utf8 = false;
    host.at_once([&] { original_utf8 = survey_encoding(io, like).utf8; },
                 [&] { translation_survey = survey_encoding(io, name); });
    translation_utf8 = translation_survey->utf8;
    original = std::make_unique<OutlineReader>();
    if (!open_outline(io, like, original_utf8, *original)) {
      host.write(finding_line(
          form, original_name, 0, 0, Severity::error, kCannotOpenCode,
          cannot_open(host.why_not_opened(like), language, true, host.takes_dropped_files())));
      return kErrors;
    }
    options.pairs = &likeness.pairs;
    options.original = original_name;
  }
  bool original_failed = false;
  const auto compare = [&] {
    std::optional<std::unordered_set<std::string>> names[2];
    const auto original_names = [&]() -> const std::unordered_set<std::string>& {
      if (!names[0]) names[0] = section_names(io, like, original->utf8, original_failed);
      return *names[0];
    };
    // A failure to read the translation is the walk's to tell.
    bool translation_failed = false;
    const auto translation_names = [&]() -> const std::unordered_set<std::string>& {
      if (!names[1]) names[1] = section_names(io, name, translation_utf8, translation_failed);
      return *names[1];
    };
    const auto translation = std::make_unique<OutlineReader>();
    if (open_outline(io, name, translation_utf8, *translation)) {
      likeness = compare_stories(*original, *translation, original_names, translation_names,
                                 original_name, list);
      close_outline(*translation);
    }
    close_outline(*original);
    original_failed = original_failed || original->read_failed;
  };
  Report report(host, options, shown_name);
  CheckSummary s;
  const auto walk = [&] {
    s = check_story(io, name, report, translation_survey ? &*translation_survey : nullptr);
  };
  if (like == nullptr) {
    walk();
  } else if (list) {
    // Each entry's line shows its pair: the comparison comes first.
    compare();
    if (!original_failed) walk();
  } else {
    // The walk and the comparison read at the same time; the report waits until the comparison
    // is known to stand.
    report.hold(true);
    host.at_once(compare, walk);
    report.hold(false);
  }
  if (original_failed) {
    report.hold(true);  // what the walk found goes unsaid: nothing is compared
    host.write(finding_line(form, original_name, 0, 0, Severity::error, kReadFailedCode,
                            ja ? "読み込みが途中で失敗しました。比べられません。"
                               : "reading failed part-way; nothing is compared"));
    return kErrors;
  }
  if (!s.opened) {
    host.write(finding_line(
        form, shown_name, 0, 0, Severity::error, kCannotOpenCode,
        cannot_open(host.why_not_opened(name), language, named, host.takes_dropped_files())));
    return kErrors;
  }
  for (const Finding& f : likeness.findings) report.finding(f);
  if (s.read_failed) {
    report.line(finding_line(form, shown_name, 0, 0, Severity::error, kReadFailedCode,
                             ja ? "読み込みが途中で失敗しました。上の結果はそれより前の行のもの"
                                  "です。"
                                : "reading failed part-way; what is above covers the lines "
                                  "before the failure"));
  }
  if (!list) {
    report.left_out_lines();
    report.line(shown_name + ": " + summary(s, report, language));
  }
  report.flush();
  if (s.read_failed || report.count(Severity::error) > 0) return kErrors;
  return report.count(Severity::warning) > 0 ? kWarnings : kClean;
}

}  // namespace story2ini::check
