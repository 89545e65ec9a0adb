#pragma once

#include <cstddef>

namespace story2ini {

// The converter's fixed names and texts, spelled as bytes so that they stay the same whatever
// encoding this source file is read in. The messages are Shift_JIS (code page 932).

// A byte string and its length, zero bytes allowed.
struct Bytes {
  const char* data;
  std::size_t size;
};

template <std::size_t N>
constexpr Bytes bytes_of(const char (&text)[N]) {
  return {text, N - 1};
}

inline constexpr char kInputName[] = "story.txt";
inline constexpr char kOutputName[] = "story.ini";
inline constexpr char kStoryMarker[] = "[story]\n";

// "story.txtが開けません": story.txt cannot be opened.
inline constexpr char kCannotOpenInput[] =
    "\x73\x74\x6F\x72\x79\x2E\x74\x78\x74\x82\xAA\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1";
// "story.iniが開けません": story.ini cannot be opened.
inline constexpr char kCannotOpenOutput[] =
    "\x73\x74\x6F\x72\x79\x2E\x69\x6E\x69\x82\xAA\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1";
// "story.iniに書き込めません": story.ini cannot be written.
inline constexpr char kCannotWriteOutput[] =
    "\x73\x74\x6F\x72\x79\x2E\x69\x6E\x69\x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9"
    "\x82\xF1";
// "story.txtが読めません": story.txt cannot be read.
inline constexpr char kCannotReadInput[] =
    "\x73\x74\x6F\x72\x79\x2E\x74\x78\x74\x82\xAA\x93\xC7\x82\xDF\x82\xDC\x82\xB9\x82\xF1";

}  // namespace story2ini
