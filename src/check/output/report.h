#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check/bytes/check_host.h"
#include "check/findings/findings.h"
#include "check/findings/finding_table.h"
#include "check/findings/result.h"

namespace story2ini::check {

// Where a line points: "story.txt:12:5:" (GNU; the column in bytes) or "story.txt(12,5):"
// (Windows compilers; the column in characters, as Windows editors count it).
std::string place(ReportForm form, const std::string& name, std::uint64_t line,
                  std::uint64_t column);

// A finding as compilers write one, so that editors jump to its line: the severity in their
// spelling ("note" is "info" in the Windows form), the code and the words.
std::string finding_line(ReportForm form, const std::string& name, std::uint64_t line,
                         std::uint64_t column, Severity severity, std::string_view code,
                         const std::string& words);

// A finding as the page (--html) shows it on its line: the report's words, in its language.
struct ShownFinding {
  std::uint64_t line = 0;
  std::uint64_t column = 0;  // in characters; 0 for the line as a whole
  Kind kind = Kind::no_marker;
  std::string words;
};

// An entry the model of the reader reads back otherwise, as the page (--html) shows it.
struct ShownRead {
  std::uint64_t line = 0;
  std::int32_t number = 0;
  bool nothing = false;  // no key of its number in a section of its name
  bool known = false;    // else `value` is what the game shows
  std::string value;
};

struct ReportOptions {
  Language language = Language::english;
  ReportForm form = ReportForm::gnu;
  bool list = false;  // every entry line instead of the findings
  // --list --like: for every entry, in order, the original's lines it pairs with, and the
  // original's name as shown.
  const std::vector<PairedLines>* pairs = nullptr;
  std::string original;
  // --html: every finding the report shows (or would show, with --list) goes here too.
  std::vector<ShownFinding>* page = nullptr;
  std::vector<ShownRead>* page_reads = nullptr;
  std::vector<std::uint64_t>* page_sections = nullptr;  // the lines that start the page's blocks
};

// A text of the story as findings quote it: UTF-8, cut to a few dozen characters, control bytes
// shown as \xNN.
std::string shown_story_text(CheckHost& host, std::string_view bytes, bool utf8);
// Every text a finding quotes, so made.
ShownTexts shown_texts(CheckHost& host, const StoryTexts<std::string_view>& t, bool utf8);

// The last line of a file's report: its sections and entries, and its findings by severity.
std::string summary_line(const FileResult& r, Language language);

// The report in the form compilers use: each finding (or, with --list, each entry) as a line,
// collected and handed to the host in large pieces; then the findings the cap left out, counted,
// and the summary. It renders the result and decides nothing.
class Report final : public ResultSink {
 public:
  Report(CheckHost& host, ReportOptions options, std::string name);
  ~Report() override { flush(); }
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  void begin_file(const std::string& name) override;
  void story_encoding(bool utf8) override { utf8_ = utf8; }
  bool wants_findings() const override { return !options_.list || options_.page != nullptr; }
  void finding(const Finding& f) override;
  bool wants_entries() const override { return options_.list; }
  void entry(std::uint64_t line, std::string_view section, std::int32_t number,
             std::uint64_t spoiled_at) override;
  void compare_with(const std::vector<PairedLines>* pairs, const std::string& original) override {
    options_.pairs = pairs;
    options_.original = original;
  }
  bool wants_read_otherwise() const override { return options_.page_reads != nullptr; }
  void read_otherwise(std::uint64_t line, std::int32_t number, bool nothing,
                      std::string_view value, bool value_known) override {
    options_.page_reads->push_back({line, number, nothing, value_known, std::string(value)});
  }
  bool wants_section_starts() const override { return options_.page_sections != nullptr; }
  void section_starts(std::uint64_t line) override { options_.page_sections->push_back(line); }
  void end_file(const FileResult& r) override;
  void other_file(const std::string& name, const Finding& f) override;
  void end_run(const std::vector<FileResult>& files) override;
  bool failed() const override { return host_.report_failed(); }

  // A line of the report's own (its line end added when it has none).
  void line(std::string_view words);
  void flush();

 private:
  // The section as it is shown; the last one is kept, since entries come section by section.
  const std::string& label(std::string_view section);
  // A finding's words in the report's language.
  std::string words(const Finding& f);

  CheckHost& host_;
  ReportOptions options_;
  std::string name_;
  bool utf8_ = false;
  // The report's text so far, the lines in `raw_` taken into it first.
  std::string& text();

  std::string text_;
  // --list's lines, made in place (a story has many entries): they go before anything after them.
  std::unique_ptr<char[]> raw_;
  std::size_t raw_used_ = 0;
  std::string last_section_;
  std::string last_label_;
  bool have_label_ = false;
  std::size_t entries_ = 0;  // entries listed so far
};

}  // namespace story2ini::check
