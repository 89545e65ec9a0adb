#pragma once

#include <array>
#include <cstddef>

#include "platform/io.h"

namespace story2ini {

// The file is read in blocks of this size. Tests lower `InputStream::block_size` to reach every
// block edge with a few bytes.
inline constexpr std::size_t kBlockSize = 4096;

// An open text file and what has been read from it but not yet delivered. Text mode means two
// things only: a CR right before an LF is dropped, and a Ctrl-Z ends the input.
struct InputStream {
  Io* io = nullptr;
  FileHandle file = kNoFile;
  FileKind kind = FileKind::disk;
  std::size_t block_size = kBlockSize;  // at most kBlockSize, at least 2
  // The undelivered bytes of the block are [pos, end). They are raw but for the Ctrl-Z and a
  // final CR, which are settled when the block is read; a CR LF pair inside the block is
  // turned into an LF as its piece is taken.
  std::size_t pos = 0;
  std::size_t end = 0;
  bool ended = false;     // a Ctrl-Z was met: nothing more is ever read
  bool has_held = false;  // a byte read ahead waits in `held` for the next block
  char held = 0;
  bool failed_ahead = false;         // reading ahead failed: reported once the block is used up
  std::size_t bare_lf = kBlockSize;  // a pipe's LF that replaced the CR before it in the block
  std::array<char, kBlockSize> block;

  InputStream() = default;
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;
  ~InputStream();  // closes a file that was left open
};

// Opens an existing file for reading. False when it cannot be opened as a file (missing, a
// directory, not readable); nothing is read yet.
bool open_input(Io& io, const char* name, InputStream& in);

enum class PieceStatus {
  piece,   // the buffer holds `size` bytes (1 .. capacity-1) and a zero byte after them
  end,     // no more input for now; the buffer is untouched
  failed,  // a read failed; a piece it cut short is dropped
};

struct PieceResult {
  PieceStatus status;
  std::size_t size;
};

// Reads the next line piece into `buf`: bytes up to and including an LF, or capacity-1 bytes
// without one, or what is left before the end of the input. Zero bytes are ordinary bytes, so
// the piece's length is in the result. The end of a file is not remembered: asking again reads
// the file again (a Ctrl-Z is remembered). A capacity below 2 gives `end`.
PieceResult read_piece(char* buf, int capacity, InputStream& in);

// Closes the file; false when the system reported a failure. The stream is closed either way.
bool close_input(InputStream& in);

}  // namespace story2ini
