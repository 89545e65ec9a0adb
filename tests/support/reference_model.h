#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace story2ini::testing {

// What the program must do, worked out on whole strings one rule at a time, with none of the
// program's blocks, buffers or windows. Tests hold the program against it on generated stories.

// Text mode on the bytes read: the input ends at the first Ctrl-Z; a CR right before an LF is
// dropped.
inline std::string reference_text(const std::string& bytes) {
  std::string text;
  const std::string input = bytes.substr(0, bytes.find('\x1A'));
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n') continue;
    text += input[i];
  }
  return text;
}

// Pieces: up to and including an LF, at most 999 bytes.
inline std::vector<std::string> reference_pieces(const std::string& text) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    end = std::min(end, at + 999);
    pieces.push_back(text.substr(at, end - at));
    at = end;
  }
  return pieces;
}

// The header copy, the numbering and the CR LF line ends on disk.
inline std::string reference_output(const std::vector<std::string>& pieces,
                                    std::int32_t first = 0) {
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

inline std::string reference_conversion(const std::string& story, std::int32_t first = 0) {
  return reference_output(reference_pieces(reference_text(story)), first);
}

// What "story.ini" holds when every read at or after byte `k` of "story.txt" fails: the
// conversion of the pieces read whole before. A last piece is not whole when no LF or the
// 999-byte limit ended it, or when it ends in a CR whose next byte was never read. Without
// a failure (a Ctrl-Z comes first) it is the whole conversion.
inline std::string reference_after_read_failure(const std::string& story, std::size_t k) {
  const std::string read = story.substr(0, k);
  if (read.find('\x1A') != std::string::npos) return reference_conversion(story);
  std::vector<std::string> pieces = reference_pieces(reference_text(read));
  if (!pieces.empty()) {
    const std::string& last = pieces.back();
    if ((last.back() != '\n' && last.size() < 999) || last.back() == '\r') pieces.pop_back();
  }
  return reference_output(pieces);
}

// A story full of what trips converters up: CR and LF in every order, brackets, markers, Ctrl-Z,
// zero bytes, Shift_JIS, lines near and past 999 bytes.
inline std::string generated_story(std::mt19937& rng) {
  static const char* const kParts[] = {"[story]\n", "[story]\r\n", "[s]\r\n",  "\r\n",
                                       "\n",        "\r",          "[",        "a",
                                       "bc ",       "\"%d\\",      "\x82\xA0", "\x95\x5B"};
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
