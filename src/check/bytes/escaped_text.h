#pragma once

#include <string>
#include <string_view>

namespace story2ini::check {

// A byte that cannot be shown as it is goes into a report as \xNN (upper-case hex).
void append_escaped(std::string& out, unsigned char byte);

// Bytes taken as UTF-8, with every byte that is not part of a valid character shown as \xNN.
std::string utf8_or_escaped(std::string_view bytes);

}  // namespace story2ini::check
