#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "messages.h"
#include "textfile/record_format.h"

namespace story2ini {

// How the converter sees one line piece, and how it numbers the entries. story2ini and
// story2ini-check both go through these, so that what the checker reports is what the converter
// does.

// The marker's line without its line feed: also the name of the story's first section.
inline constexpr std::string_view kStorySection = kStoryMarker.substr(0, kStoryMarker.size() - 1);

// The header part ends with the first piece that is exactly the marker, line feed included:
// given as its bytes before its LF, and whether an LF ends it.
inline bool is_story_marker(const char* text, std::size_t text_size, bool lf) {
  return lf && std::string_view(text, text_size) == kStorySection;
}

enum class PieceKind {
  blank,    // a lone LF: copied
  section,  // first byte "[": copied, and the numbering starts again
  entry,    // anything else: a numbered record
};

// A piece given as its bytes before its LF and whether an LF ends it (a piece has at least one
// byte, so an empty text has its LF). Each piece is classified by itself, even the continuation
// of a long line.
inline PieceKind classify_text(const char* text, std::size_t text_size) {
  if (text_size == 0) return PieceKind::blank;
  return text[0] == '[' ? PieceKind::section : PieceKind::entry;
}

enum class Phase { header, story };

// Where story2ini stands: in the header part, copied up to the marker, or behind it, where
// `number` is what the next entry gets.
struct NumberingCursor {
  Phase phase = Phase::header;
  std::int32_t number = 0;

  // A piece of the header part: true, and the story begins, when it is the marker.
  bool header_piece(const char* text, std::size_t text_size, bool lf) {
    if (!is_story_marker(text, text_size, lf)) return false;
    phase = Phase::story;
    number = 0;
    return true;
  }

  // A piece behind the marker: a section header starts the numbering again, an entry takes the
  // number it returns. A blank line changes nothing (what it returns then means nothing).
  std::int32_t advance(PieceKind kind) {
    if (kind == PieceKind::section) number = 0;
    const std::int32_t taken = number;
    if (kind == PieceKind::entry) number = next_entry_number(number);
    return taken;
  }
};

}  // namespace story2ini
