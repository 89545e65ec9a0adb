#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "check/findings/findings.h"

namespace story2ini::check {

// The codes a writer types for --ignore, as they come from a Windows console or a shell: case
// aside, letters and digits typed in full width (UTF-8 or code page 932), blanks around a code,
// "," "，" or "、" between codes. A code once retired names the kind that took its place.

// The kind a code names, or nothing.
std::optional<Kind> kind_of_code(std::string_view typed);

// What a list of codes gave.
struct CodeList {
  bool ok = true;
  std::string wrong;         // not ok: the code that names no finding, as typed
  bool open_ended = false;   // it ends in a separator: the next argument may go on with it
};

// Marks the kinds of `list` in `ignored`.
CodeList read_code_list(std::string_view list, std::array<bool, kKindCount>& ignored);

}  // namespace story2ini::check
