/*
 * Keeps the entries that read back otherwise until their line ends, then hands on only those that
 * no finding on the line, on the section's header or about the whole file covers.
 */
#include "check/reader/coverage.h"

#include <utility>

#include "check/findings/finding_table.h"

namespace story2ini::check {


void EntryCoverage::section_at(std::uint64_t line) {
  section_line_ = line;
  // A finding already told on this line (a piece before it started the section) names it too.
  section_found_ = line_ == line && line_found_;
  section_flagged_ = line_ == line && line_flagged_;
}

void EntryCoverage::finding(const Finding& f, std::uint64_t now) {
  const bool flags = severity_of(f.kind) != Severity::note;
  if (about_whole_file(f.kind)) whole_file_ = true;
  if (f.line == now) {
    if (line_ != now) {
      line_ = now;
      line_found_ = line_flagged_ = false;
    }
    line_found_ = true;
    line_flagged_ = line_flagged_ || flags;
  }
  // Tested apart from `now`: a finding told later can still name the header line, and one told on
  // that line sets both pairs of flags.
  if (f.line == section_line_) {
    section_found_ = true;
    section_flagged_ = section_flagged_ || flags;
  }
}

void EntryCoverage::otherwise(std::int32_t number, std::string_view section, ReadBack r) {
  otherwise_.push_back({number, std::string(section), std::move(r)});
}

const std::vector<EntryCoverage::Otherwise>& EntryCoverage::left_to_last_resort(
    bool line_found, bool covered_anyway) {
  left_.clear();
  // After a swap `otherwise_` is already empty; without one, the clear below drops the covered
  // entries.
  if (!(line_found || section_found_ || whole_file_ || covered_anyway)) std::swap(left_, otherwise_);
  otherwise_.clear();
  return left_;
}

}  // namespace story2ini::check
