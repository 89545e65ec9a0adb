#pragma once

#include <cstdint>

#include "check/findings.h"
#include "platform/io.h"

namespace story2ini::check {

struct CheckSummary {
  bool opened = false;
  bool read_failed = false;    // a read failed part-way; what came before was checked
  bool marker = false;         // the story marker was found
  std::uint64_t sections = 0;  // behind the marker, the marker's own section included
  std::uint64_t entries = 0;   // records in story.ini
  std::uint64_t lines = 0;     // lines of the story as story2ini reads it
};

// Reads the file `name` as story2ini reads "story.txt", piece by piece with its own reader and
// rules, and tells `listener` what a game will make of the result. Memory does not grow with the
// story, the set of section names aside. A disk file is read twice: once raw, for what its
// encoding says about the whole file, then line by line.
CheckSummary check_story(Io& io, const char* name, Listener& listener);

}  // namespace story2ini::check
