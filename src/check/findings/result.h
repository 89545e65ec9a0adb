#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/findings/findings.h"

namespace story2ini::check {

// Exit statuses: nothing found (notes aside), warnings only, errors or an unreadable story.
inline constexpr int kClean = 0;
inline constexpr int kWarnings = 1;
inline constexpr int kErrors = 2;

// --list --like: the original's lines an entry of a translation pairs with (`second` for a
// merge); 0: none.
struct PairedLines {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
};

// What the check of one file came to, once --ignore and the cap on repeats have had their say.
// Every front door (the report, --list, JSON, SARIF, the page) renders it; none decides it.
struct FileResult {
  std::string name;  // the file as findings name it ("-" for standard input)
  bool opened = false;
  Finding not_opened;  // opened false: the E001 finding, its facts filled in
  bool read_failed = false;
  bool utf8 = false;  // the story's text is read as UTF-8 (else as code page 932)
  std::uint64_t sections = 0;
  std::uint64_t entries = 0;
  std::array<std::uint64_t, 3> counts{};  // findings by Severity, the ignored ones not counted
  std::uint64_t ignored = 0;
  // The findings of each kind the cap on repeats left out of the text forms.
  std::array<std::uint64_t, kKindCount> left_out{};

  std::uint64_t count(Severity s) const { return counts[static_cast<std::size_t>(s)]; }
};

// The exit status a file's result gives: 0 nothing found (notes aside), 1 warnings only, 2 errors
// or a file that cannot be read.
int exit_status(const FileResult& r);

// The facts of the E002 finding for `r` (or for the original a translation is compared with).
Finding read_failure(bool original);

// Where a file's result goes as it is made, finding by finding: what renders it.
class ResultSink {
 public:
  virtual ~ResultSink() = default;
  virtual void begin_file(const std::string& name) { (void)name; }
  virtual void story_encoding(bool utf8) { (void)utf8; }
  // Whether it takes findings one by one (a list of entries does not: it only counts them).
  virtual bool wants_findings() const { return true; }
  // A finding the policy keeps, in line order (the whole file's first).
  virtual void finding(const Finding& f) = 0;
  virtual bool wants_entries() const { return false; }
  virtual void entry(std::uint64_t line, std::string_view section, std::int32_t number,
                     std::uint64_t spoiled_at) {
    (void)line, (void)section, (void)number, (void)spoiled_at;
  }
  // --like: for every entry, in order, the original's lines it pairs with (null: no comparison),
  // and the original's name as shown.
  virtual void compare_with(const std::vector<PairedLines>* pairs, const std::string& original) {
    (void)pairs, (void)original;
  }
  virtual bool wants_read_otherwise() const { return false; }
  virtual void read_otherwise(std::uint64_t line, std::int32_t number, bool nothing,
                              std::string_view value, bool value_known) {
    (void)line, (void)number, (void)nothing, (void)value, (void)value_known;
  }
  virtual bool wants_section_starts() const { return false; }
  virtual void section_starts(std::uint64_t line) { (void)line; }
  // The file is done: its findings have all been given.
  virtual void end_file(const FileResult& r) = 0;
  // A finding about another file than the one checked (the original of --like), which ends the
  // run for this file.
  virtual void other_file(const std::string& name, const Finding& f) = 0;
  // Every file is done: `files` of them, the worst exit status `status`.
  virtual void end_run(const std::vector<FileResult>& files) { (void)files; }
  // Whether writing what it renders failed (a full disk, say).
  virtual bool failed() const { return false; }
};

struct PolicyOptions {
  // Kinds the writer has accepted (--ignore): neither given on nor counted by severity.
  std::array<bool, kKindCount> ignored{};
  // Findings that one odd byte can repeat on every line are given on a few times per kind (the
  // text forms, unless --all); the rest are counted.
  bool capped = true;
};

// --ignore, the cap on repeats, the counts and line order, applied once, between the check and
// what renders its result. The findings are held, their texts copied, and given on in line
// order when the file ends; a report too large to hold goes on in the order the check found it.
class Policy final : public Listener {
 public:
  Policy(ResultSink& sink, const PolicyOptions& options, FileResult& result);
  Policy(const Policy&) = delete;
  Policy& operator=(const Policy&) = delete;

  void story_encoding(bool utf8) override;
  void finding(const Finding& f) override;
  void entry(std::uint64_t line, std::string_view section, std::int32_t number,
             std::uint64_t spoiled_at) override {
    sink_.entry(line, section, number, spoiled_at);
  }
  bool wants_entries() const override { return sink_.wants_entries(); }
  void read_otherwise(std::uint64_t line, std::int32_t number, bool nothing,
                      std::string_view value, bool value_known) override {
    sink_.read_otherwise(line, number, nothing, value, value_known);
  }
  bool wants_read_otherwise() const override { return sink_.wants_read_otherwise(); }
  void section_starts(std::uint64_t line) override { sink_.section_starts(line); }
  bool wants_section_starts() const override { return sink_.wants_section_starts(); }

  // While held, nothing goes on to the sink (a result that may yet be taken back).
  void hold(bool held) { held_ = held; }
  // The held findings go on, in line order.
  void release();

 private:
  struct Held {
    Finding finding;    // its texts empty until it is given on
    std::size_t at = 0;  // where its texts start in `texts_`
    std::array<std::size_t, 8> sizes;
  };
  void keep(const Finding& f);

  ResultSink& sink_;
  PolicyOptions options_;
  FileResult& result_;
  std::array<std::uint64_t, kKindCount> shown_{};
  std::vector<Held> held_findings_;
  std::string texts_;
  bool held_ = false;
  bool streaming_ = false;
};

}  // namespace story2ini::check
