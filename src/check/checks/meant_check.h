#pragma once

#include <string_view>

#include "check/checks/check_state.h"
#include "platform/io.h"

namespace story2ini::check::checking {

// What the writer meant by a section's name (the reader's trimmed name of the header at hand).
void section_name_meant(CheckState& s, std::string_view name);
// What the writer meant by an entry line's look, for a line that may_mean_something.
void entry_meant(CheckState& s, std::string_view t, std::int32_t number);
// Once the walk is done: bracketed lines that the story's later sections make a section meant
// (a second reading), and names that write their number otherwise than their pattern.
void sections_meant_later(CheckState& s, Io& io, const char* name);
void other_number_forms(CheckState& s);

}  // namespace story2ini::check::checking
