#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_host.h"
#include "check/findings.h"
#include "check/likeness.h"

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
  bool all = false;   // every finding, repeats included
  // Kinds the writer has accepted (--ignore): neither shown nor counted by severity.
  std::array<bool, kKindCount> ignored{};
  // --list --like: for every entry, in order, the original's lines it pairs with, and the
  // original's name as shown.
  const std::vector<PairedLines>* pairs = nullptr;
  std::string original;
  // --html: every finding the report shows (or would show, with --list) goes here too.
  std::vector<ShownFinding>* page = nullptr;
  std::vector<ShownRead>* page_reads = nullptr;
};

// The report as the walk goes: each finding (or, with --list, each entry) as a line, collected
// and handed to the host in large pieces, with the findings counted by severity.
class Report final : public Listener {
 public:
  Report(CheckHost& host, ReportOptions options, std::string name);
  ~Report() override { flush(); }
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  void story_encoding(bool utf8) override { utf8_ = utf8; }
  void finding(const Finding& f) override;
  void entry(std::uint64_t line, std::string_view section, std::int32_t number,
             std::uint64_t spoiled_at) override;
  bool wants_entries() const override { return options_.list; }
  void read_otherwise(std::uint64_t line, std::int32_t number, bool nothing,
                      std::string_view value, bool value_known) override {
    options_.page_reads->push_back({line, number, nothing, value_known, std::string(value)});
  }
  bool wants_read_otherwise() const override { return options_.page_reads != nullptr; }

  // The findings the cap left out, counted: these lines are no findings of their own.
  void left_out_lines();
  // A line of the report's own (its line end added when it has none).
  void line(std::string_view text);
  void flush();
  // While held, nothing reaches the host (a report that may yet be taken back).
  void hold(bool held) { held_ = held; }

  std::uint64_t count(Severity s) const { return counts_[static_cast<int>(s)]; }
  std::uint64_t ignored() const { return ignored_; }
  // The findings of `kind` that the cap on repeats left out.
  std::uint64_t left_out_count(Kind kind) const { return left_out_[static_cast<int>(kind)]; }

 private:
  // The findings held so far go into the text, in line order.
  void drain();
  // A story's bytes as the report shows them.
  std::string shown_story_text(std::string_view bytes);
  // The section as it is shown; the last one is kept, since entries come section by section.
  const std::string& label(std::string_view section);

  CheckHost& host_;
  ReportOptions options_;
  std::string name_;
  std::uint64_t shown_[kKindCount] = {};
  std::uint64_t left_out_[kKindCount] = {};
  bool utf8_ = false;
  bool held_ = false;
  std::uint64_t counts_[3] = {};
  std::uint64_t ignored_ = 0;
  std::string text_;
  std::string last_section_;
  std::string last_label_;
  bool have_label_ = false;
  std::size_t entries_ = 0;  // entries listed so far
  // Findings are held until the report's own lines come, and then told in line order (the whole
  // file's first), however late the walk or the comparison knew them; a report too large to
  // hold goes out as it comes.
  struct Held {
    std::uint64_t line = 0;
    std::string text;
  };
  std::vector<Held> held_findings_;
  std::size_t held_bytes_ = 0;
  bool streaming_ = false;
};

}  // namespace story2ini::check
