#pragma once

#include <string>

namespace story2ini::testing {

// The messages as they must reach standard output, spelled here independently of the program.
inline const std::string kTxtCannotOpen =
    "story.txt\x82\xAA\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1\r\n";
inline const std::string kIniCannotOpen =
    "story.ini\x82\xAA\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1\r\n";
inline const std::string kIniCannotWrite =
    "story.ini\x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\r\n";
inline const std::string kTxtCannotRead =
    "story.txt\x82\xAA\x93\xC7\x82\xDF\x82\xDC\x82\xB9\x82\xF1\r\n";

}  // namespace story2ini::testing
