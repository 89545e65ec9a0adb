#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "check/findings/findings.h"

namespace story2ini::check {

// What the writer meant by the lines of the header part that the reader keeps as keys no game
// asks for: a line with no "=" (or a full-width "＝"), a key indented with a full-width space.
// Several of them behind a section header that holds no key at all are most likely story text
// typed before the marker: one finding says so, instead of one for each line.

// What the writer may have lost in a header-part reader line (trimmed as the reader trims it):
// `key` is set to the key the writer meant. `has_equals`: the line holds an "=".
LostLine lost_line(std::string_view trimmed, bool has_equals, bool sjis, std::string_view& key);

// The findings wait for the marker: in a file without one, the finding about the whole file
// says all there is to say, and a line of it is no more lost than any other.
class HeaderLines {
 public:
  using Emit = std::function<void(const Finding&)>;
  explicit HeaderLines(Emit emit) : emit_(std::move(emit)) {}

  // A header-part section header: the lines before it are settled.
  void section(std::string_view label);
  // A line with a key a game can ask for.
  void key();
  // A lost line on `line`.
  void lost(std::uint64_t line, LostLine how, std::string_view key);
  // The header part ends: at the marker (`marker`), its findings are told; at the end of a file
  // that has none, they are not.
  void end(bool marker);

 private:
  struct Held {
    Kind kind = Kind::header_line_lost;
    std::uint64_t line = 0;
    LostLine how = LostLine::no_equals;
    std::string text;         // the key meant, or the section of the run
    std::uint64_t count = 0;  // story_before_marker: the lines
  };
  void hold(Held h);
  void settle();

  Emit emit_;
  std::string label_;  // the section the lines are in; empty before the first header
  bool has_key_ = false;
  bool told_misplaced_ = false;  // one such finding tells where the story starts
  std::vector<Held> run_;        // lost lines of a section with no key so far
  std::uint64_t run_count_ = 0;  // more than are kept, in a long run
  std::vector<Held> held_;
};

}  // namespace story2ini::check
