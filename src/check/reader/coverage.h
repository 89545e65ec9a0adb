#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/findings/findings.h"
#include "check/reader/reader_model.h"

namespace story2ini::check {

// Which entries the findings cover, against what the model of the reader decides: an entry is
// covered by a finding on its line, on its section's header line or about the whole file, or by
// a --list mark. An entry the model reads back otherwise that nothing covers falls to the finding
// of last resort; one it reads back exactly that an error, a warning or a mark calls spoiled is a
// false alarm. Both are counted.
class EntryCoverage {
 public:
  // An entry the model reads back otherwise, waiting for its line's end.
  struct Otherwise {
    std::int32_t number = 0;
    std::string section;
    ReadBack read_back;
  };

  // A story section's header on `line` (the marker's included).
  void section_at(std::uint64_t line);
  // A finding was told while the walk is on line `now`.
  void finding(const Finding& f, std::uint64_t now);
  // What the model decided for an entry of the line being read; `marked`: --list marks it.
  void exact(bool marked) { ++(marked ? false_alarms_ : exact_in_line_); }
  void otherwise(std::int32_t number, std::string_view section, ReadBack r);
  // Line `now` ends: its entries that nothing covers (`covered_anyway`: a finding about the
  // whole file is still to be told), valid until the next call; none for nearly every line.
  const std::vector<Otherwise>& line_ends(std::uint64_t now, bool covered_anyway) {
    const bool named = line_ == now;
    if ((named && line_flagged_) || section_flagged_) false_alarms_ += exact_in_line_;
    exact_in_line_ = 0;
    if (otherwise_.empty()) return otherwise_;
    return left_to_last_resort(named && line_found_, covered_anyway);
  }

  bool whole_file() const { return whole_file_; }
  std::uint64_t false_alarms() const { return false_alarms_; }

 private:
  const std::vector<Otherwise>& left_to_last_resort(bool line_found, bool covered_anyway);

  std::uint64_t section_line_ = 0;
  bool section_found_ = false;
  bool section_flagged_ = false;
  bool whole_file_ = false;
  std::uint64_t line_ = 0;  // the line of the last finding, which the flags below are about
  bool line_found_ = false;
  bool line_flagged_ = false;
  std::uint64_t exact_in_line_ = 0;
  std::uint64_t false_alarms_ = 0;
  std::vector<Otherwise> otherwise_;
  std::vector<Otherwise> left_;
};


}  // namespace story2ini::check
