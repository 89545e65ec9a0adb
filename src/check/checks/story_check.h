#pragma once

#include <cstdint>

#include "check/bytes/encoding.h"
#include "check/findings/findings.h"
#include "platform/io.h"

namespace story2ini::check {

struct CheckSummary {
  bool opened = false;
  bool read_failed = false;    // a read failed part-way; what came before was checked
  bool marker = false;         // the story marker was found
  std::uint64_t sections = 0;  // behind the marker, the marker's own section included
  std::uint64_t entries = 0;   // records in story.ini
  std::uint64_t bytes = 0;     // of the story, as far as the walk read it
  // Entries that the model of the reader reads back otherwise with no finding that says why
  // (each gets the finding of last resort), and entries it reads back exactly that an error, a
  // warning or a mark calls spoiled all the same (false alarms); both 0 when a finding about the
  // whole file covers every entry.
  std::uint64_t unexplained = 0;
  std::uint64_t false_alarms = 0;
};

// Reads the file `name` as story2ini reads "story.txt", piece by piece with its own reader and
// rules, and tells `listener` what a game will make of the result. Memory does not grow with the
// story, the set of section names aside. `surveyed`: what a survey of the file's encoding has
// told already; else a disk file is surveyed first (read raw), which a pipe cannot be.
CheckSummary check_story(Io& io, const char* name, Listener& listener,
                         const EncodingSurvey* surveyed = nullptr);

}  // namespace story2ini::check
