#pragma once

#include <cstddef>
#include <string_view>

#include "messages.h"

namespace story2ini {

// How the converter sees one line piece. story2ini and story2ini-check both classify with these,
// so that what the checker reports is what the converter does.

// The header part ends with the first piece that is exactly the marker, line feed included.
inline bool is_story_marker(const char* piece, std::size_t size) {
  return std::string_view(piece, size) == kStoryMarker;
}

enum class PieceKind {
  blank,    // a lone LF: copied
  section,  // first byte "[": copied, and the numbering starts again
  entry,    // anything else: a numbered record
};

// Each piece is classified by itself, even the continuation of a long line. `size` is at least 1.
inline PieceKind classify_piece(const char* piece, std::size_t size) {
  if (piece[0] == '[') return PieceKind::section;
  if (size == 1 && piece[0] == '\n') return PieceKind::blank;
  return PieceKind::entry;
}

}  // namespace story2ini
