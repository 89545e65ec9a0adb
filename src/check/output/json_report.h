#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/bytes/check_host.h"
#include "check/findings/findings.h"
#include "check/findings/result.h"

namespace story2ini::check {

// `text` (UTF-8) as a JSON string, quotes included.
std::string json_string(std::string_view text);

// A file's name as a SARIF artifact's URI: a relative reference, or a file: URI for an absolute
// path.
std::string artifact_uri(std::string_view name);

// A finding's place and facts as JSON members (no braces), shared by JSON Lines and SARIF: the
// story's texts made UTF-8 through `host`, the words in `language`.
struct FindingJson {
  std::string words;
  std::string facts;  // an object
};
FindingJson finding_json(CheckHost& host, const Finding& f, bool utf8, Language language);

// --format=json: JSON Lines on standard output, one object per finding and one summary object
// per file (with --list, one object per entry instead). Every finding is there: the cap on
// repeats is for the text forms.
class JsonReport final : public ResultSink {
 public:
  JsonReport(CheckHost& host, Language language, bool list);
  ~JsonReport() override { flush(); }
  JsonReport(const JsonReport&) = delete;
  JsonReport& operator=(const JsonReport&) = delete;

  void begin_file(const std::string& name) override;
  void story_encoding(bool utf8) override { utf8_ = utf8; }
  bool wants_findings() const override { return !list_; }
  void finding(const Finding& f) override;
  bool wants_entries() const override { return list_; }
  void entry(std::uint64_t line, std::string_view section, std::int32_t number,
             std::uint64_t spoiled_at) override;
  void compare_with(const std::vector<PairedLines>* pairs, const std::string& original) override;
  void end_file(const FileResult& r) override;
  void other_file(const std::string& name, const Finding& f) override;
  bool failed() const override { return host_.report_failed(); }

 private:
  void object(const std::string& name, const Finding& f);
  void flush();

  CheckHost& host_;
  Language language_;
  bool list_;
  bool utf8_ = false;
  std::string name_;
  std::string text_;
  const std::vector<PairedLines>* pairs_ = nullptr;
  std::string original_;
  std::size_t entries_ = 0;
};

// --format=sarif: one SARIF 2.1.0 log of every file, the table of findings as the tool's rules.
// Results go out as they come; the log is closed, with its artifacts, when the run ends.
class SarifReport final : public ResultSink {
 public:
  SarifReport(CheckHost& host, Language language);
  ~SarifReport() override { flush(); }
  SarifReport(const SarifReport&) = delete;
  SarifReport& operator=(const SarifReport&) = delete;

  void begin_file(const std::string& name) override;
  void story_encoding(bool utf8) override { utf8_ = utf8; }
  void finding(const Finding& f) override;
  void end_file(const FileResult& r) override;
  void other_file(const std::string& name, const Finding& f) override;
  void end_run(const std::vector<FileResult>& files) override;
  bool failed() const override { return host_.report_failed(); }

 private:
  struct Artifact {
    std::string name;
    bool utf8 = false;
    bool known = false;  // its encoding was surveyed
  };
  std::size_t artifact(const std::string& name);
  void result(std::size_t file, const Finding& f);
  void flush();

  CheckHost& host_;
  Language language_;
  bool utf8_ = false;
  std::size_t file_ = 0;
  std::vector<Artifact> artifacts_;
  std::string text_;
  bool first_result_ = true;
};

}  // namespace story2ini::check
