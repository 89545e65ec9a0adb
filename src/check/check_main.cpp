#include "check/check_main.h"

#include <cstring>
#include <string>
#include <string_view>

#include "check/escaped_text.h"
#include "check/report_texts.h"
#include "check/story_check.h"
#include "messages.h"

#ifndef STORY2INI_VERSION
#define STORY2INI_VERSION "unknown"
#endif

namespace story2ini::check {
namespace {

// A section is shown as its header line, cut to this many characters: enough to tell sections
// apart, short enough to keep a finding on one line.
constexpr std::size_t kShownSectionChars = 40;

// The report is collected and handed to the system in pieces of about this size.
constexpr std::size_t kReportChunk = std::size_t{64} * 1024;

// Control bytes would move the cursor or end the line: they are shown as \xNN.
std::string shown(std::string_view utf8) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if ((b & 0xC0) != 0x80 && ++chars > kShownSectionChars) {
      out += "…";
      break;
    }
    if (b < 0x20 || b == 0x7F) {
      append_escaped(out, b);
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

class Report final : public Listener {
 public:
  Report(CheckHost& host, Language language, std::string name, bool list)
      : host_(host), language_(language), name_(std::move(name)), list_(list) {}
  ~Report() override { flush(); }
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  void story_encoding(bool utf8) override { utf8_ = utf8; }

  void finding(const Finding& f) override {
    const Severity severity = severity_of(f.kind);
    ++counts_[static_cast<int>(severity)];
    if (list_) return;
    text_ += name_;
    if (f.line > 0) text_ += ":" + std::to_string(f.line);
    if (f.column > 0) text_ += ":" + std::to_string(f.column);
    text_ += ": ";
    text_ += severity_word(severity, language_);
    text_ += ": ";
    text_ += describe(f, label(f.section), language_);
    text_ += "\n";
    if (text_.size() >= kReportChunk) flush();
  }

  void entry(std::uint64_t line, std::string_view section, std::int32_t number) override {
    if (!list_) return;
    text_ += name_;
    text_ += ":" + std::to_string(line) + ": ";
    text_ += label(section);
    text_ += " " + std::to_string(number) + "\n";
    if (text_.size() >= kReportChunk) flush();
  }

  void line(std::string_view text) {
    text_ += text;
    text_ += "\n";
  }

  void flush() {
    if (text_.empty()) return;
    host_.write(text_);
    text_.clear();
  }

  std::uint64_t count(Severity s) const { return counts_[static_cast<int>(s)]; }

 private:
  // The section as it is shown; the last one is kept, since entries come section by section.
  const std::string& label(std::string_view section) {
    if (section != last_section_ || !have_label_) {
      last_section_.assign(section);
      last_label_ = shown(host_.story_text(section, utf8_));
      have_label_ = true;
    }
    return last_label_;
  }

  CheckHost& host_;
  Language language_;
  std::string name_;
  bool list_;
  bool utf8_ = false;
  std::uint64_t counts_[3] = {};
  std::string text_;
  std::string last_section_;
  std::string last_label_;
  bool have_label_ = false;
};

std::string_view help(Language language) {
  if (language == Language::japanese) {
    return "使い方: story2ini-check [--list] [ファイル]\n"
           "ファイル（省略時はカレントフォルダーの story.txt）を story2ini と同じ方法で読み、\n"
           "story2ini と、story.ini を読むゲームがそれをどう扱うかを行ごとに報告します。\n"
           "ファイルは何も書きません。\n"
           "\n"
           "  --list     エントリ行をすべて「ファイル:行: [セクション] 番号」の形で表示する\n"
           "  --help     この説明を表示して終了する\n"
           "  --version  バージョンを表示して終了する\n"
           "\n"
           "終了コード: 0 指摘なし（備考は除く）、1 警告のみ、2 エラーあり、またはファイルが"
           "読めない\n";
  }
  return "Usage: story2ini-check [--list] [FILE]\n"
         "Reads FILE (story.txt in the current folder when none is given) as story2ini reads\n"
         "story.txt, and tells line by line what story2ini and a game that reads story.ini\n"
         "will make of it. Writes no file.\n"
         "\n"
         "  --list     list every entry line as FILE:LINE: [section] NUMBER\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Exit status: 0 nothing found (notes aside), 1 warnings only, 2 errors, or FILE cannot\n"
         "be read\n";
}

std::string cannot_open(OpenProblem problem, Language language) {
  const bool ja = language == Language::japanese;
  switch (problem) {
    case OpenProblem::missing:
      return ja ? "開けません（ファイルがありません）" : "cannot open it: no such file";
    case OpenProblem::directory:
      return ja ? "開けません（フォルダーです）" : "cannot open it: it is a folder";
    case OpenProblem::denied:
      return ja ? "開けません（読む権限がありません）" : "cannot open it: not allowed to read it";
    case OpenProblem::other:
      break;
  }
  return ja ? "開けません" : "cannot open it";
}

std::string summary(const CheckSummary& s, const Report& r, Language language) {
  const std::string sections = std::to_string(s.sections);
  const std::string entries = std::to_string(s.entries);
  const std::string errors = std::to_string(r.count(Severity::error));
  const std::string warnings = std::to_string(r.count(Severity::warning));
  const std::string notes = std::to_string(r.count(Severity::note));
  if (language == Language::japanese) {
    return "セクション " + sections + "、エントリ " + entries + "。エラー " + errors + "、警告 " +
           warnings + "、備考 " + notes;
  }
  return sections + (s.sections == 1 ? " section, " : " sections, ") + entries +
         (s.entries == 1 ? " entry; " : " entries; ") + errors +
         (r.count(Severity::error) == 1 ? " error, " : " errors, ") + warnings +
         (r.count(Severity::warning) == 1 ? " warning, " : " warnings, ") + notes +
         (r.count(Severity::note) == 1 ? " note" : " notes");
}

}  // namespace

int check_main(int argc, char** argv, Io& io, CheckHost& host, Language language) {
  const char* name = kInputName;
  bool list = false;
  bool named = false;
  bool options_done = false;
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
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      host.write(
          "story2ini-check: " + std::string(ja ? "知らないオプションです: " : "unknown option: ") +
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
  Report report(host, language, shown_name, list);
  const CheckSummary s = check_story(io, name, report);
  if (!s.opened) {
    report.line(shown_name + ": " + std::string(severity_word(Severity::error, language)) + ": " +
                cannot_open(host.why_not_opened(name), language));
    return kErrors;
  }
  if (s.read_failed) {
    report.line(shown_name + ": " + std::string(severity_word(Severity::error, language)) + ": " +
                (ja ? "読み込みが途中で失敗しました。上の結果はそれより前の行のものです"
                    : "reading failed part-way; what is above covers the lines before the "
                      "failure"));
  }
  if (!list) report.line(shown_name + ": " + summary(s, report, language));
  report.flush();
  if (s.read_failed || report.count(Severity::error) > 0) return kErrors;
  return report.count(Severity::warning) > 0 ? kWarnings : kClean;
}

}  // namespace story2ini::check
