#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace story2ini::testing {

// What "story.ini" must hold for a "story.txt" on disk, worked out on whole strings, one rule
// at a time, with none of the program's blocks, buffers or windows. Tests hold the program
// against it on generated stories.
inline std::string reference_conversion(const std::string& story, std::int32_t first = 0) {
  // Text mode: the input ends at the first Ctrl-Z; a CR right before an LF is dropped.
  std::string text;
  const std::string input = story.substr(0, story.find('\x1A'));
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n') continue;
    text += input[i];
  }
  // Pieces: up to and including an LF, at most 999 bytes.
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    end = std::min(end, at + 999);
    pieces.push_back(text.substr(at, end - at));
    at = end;
  }
  std::string out;
  std::size_t i = 0;
  while (i < pieces.size()) {
    out += pieces[i];
    if (pieces[i++] == "[story]\n") break;
  }
  std::uint32_t number = static_cast<std::uint32_t>(first);
  for (; i < pieces.size(); ++i) {
    const std::string& p = pieces[i];
    if (p == "\n" || p[0] == '[') {
      out += p;
      if (p[0] == '[') number = 0;
      continue;
    }
    const std::string entry = p.back() == '\n' ? p.substr(0, p.size() - 1) : p;
    out += std::to_string(static_cast<std::int32_t>(number)) + " = \"" + entry + "\"\n";
    ++number;
  }
  std::string disk;
  for (char c : out) {
    if (c == '\n') disk += '\r';
    disk += c;
  }
  return disk;
}

// A story full of what trips converters up: CR and LF in every order, brackets, markers, Ctrl-Z,
// zero bytes, Shift_JIS, lines near and past 999 bytes.
inline std::string generated_story(std::mt19937& rng) {
  static const char* const kParts[] = {"[story]\n", "[story]\r\n", "[s]\r\n", "\r\n", "\n", "\r",
                                       "[", "a", "bc ", "\"%d\\", "\x82\xA0", "\x95\x5B"};
  std::string s;
  const std::size_t parts = rng() % 400;
  for (std::size_t i = 0; i < parts; ++i) {
    const auto pick = rng() % 100;
    if (pick < 2) {
      s += std::string(990 + rng() % 20, 'L');  // near the piece limit
    } else if (pick < 3) {
      s += std::string(rng() % 3000, 'M');
    } else if (pick < 4 && rng() % 4 == 0) {
      s += '\x1A';
    } else if (pick < 6) {
      s += '\0';
    } else {
      const std::size_t k = rng() % (sizeof kParts / sizeof kParts[0]);
      s += kParts[k];
    }
  }
  return s;
}

}  // namespace story2ini::testing
