#pragma once

#include <string_view>

namespace story2ini {

// The converter's fixed names and texts, spelled as bytes so that they stay the same whatever
// encoding this source file is read in. The messages are Shift_JIS (code page 932).

using namespace std::string_view_literals;

// Zero-terminated, because the system opens files by such names.
inline constexpr char kInputName[] = "story.txt";
inline constexpr char kOutputName[] = "story.ini";

inline constexpr std::string_view kStoryMarker = "[story]\n"sv;

// "story.txtが開けません": story.txt cannot be opened.
inline constexpr std::string_view kCannotOpenInput =
    "\x73\x74\x6F\x72\x79\x2E\x74\x78\x74\x82\xAA\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1"sv;
// "story.iniが開けません": story.ini cannot be opened.
inline constexpr std::string_view kCannotOpenOutput =
    "\x73\x74\x6F\x72\x79\x2E\x69\x6E\x69\x82\xAA\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1"sv;
// "story.iniに書き込めません": story.ini cannot be written.
inline constexpr std::string_view kCannotWriteOutput =
    "\x73\x74\x6F\x72\x79\x2E\x69\x6E\x69\x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9"
    "\x82\xF1"sv;
// "story.txtが読めません": story.txt cannot be read.
inline constexpr std::string_view kCannotReadInput =
    "\x73\x74\x6F\x72\x79\x2E\x74\x78\x74\x82\xAA\x93\xC7\x82\xDF\x82\xDC\x82\xB9\x82\xF1"sv;

}  // namespace story2ini
