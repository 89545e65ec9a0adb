#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/io.h"
#include "textfile/byte_runs.h"

namespace story2ini {

// Disk files and pipes are read in blocks of this size. Measured on 64 MiB and 256 MiB stories,
// 64 KiB blocks halve the time of 4 KiB ones; 128 KiB is a little faster again, and larger
// blocks win nothing more while each costs its size in resident memory. Tests lower
// `InputStream::block_size` to reach every block edge with a few bytes.
inline constexpr std::size_t kBlockSize = std::size_t{128} * 1024;

// A console is read at most this much at a time: what a Ctrl-Z drops of one read (the rest of
// that read) stays what it always was.
inline constexpr std::size_t kConsoleReadSize = 4096;

// An open text file and what has been read from it but not yet delivered. Text mode means two
// things only: a CR right before an LF is dropped, and a Ctrl-Z ends the input.
//
// Invariant: block[pos, end) holds the file's next bytes, raw, with the Ctrl-Z rule already
// applied (the block stops before a Ctrl-Z, or just after it on a console), and no CR LF pair
// is cut by `end`: a CR as the block's last byte is followed in the file by something other
// than an LF, or by nothing. So a piece drops the CR of a CR LF pair by looking only at the
// byte before its LF.
struct InputStream {
  Io* io = nullptr;
  FileHandle file = kNoFile;
  FileKind kind = FileKind::disk;
  std::size_t block_size = kBlockSize;  // at most kBlockSize, at least 2
  std::size_t pos = 0;
  std::size_t end = 0;
  std::uint64_t block_offset = 0;  // bytes the stream gave before block[0]
  bool ended = false;        // a Ctrl-Z was met: nothing more is ever read
  bool failure_due = false;  // reading ahead failed: reported once the block is used up
  std::optional<char> held;  // read ahead and not given back: the next block's first byte
  // Room for an LF read ahead after a final CR, and for the line search's look past the end.
  std::array<char, kBlockSize + 1 + kRunSlack> block{};

  InputStream() = default;
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;
  ~InputStream();  // closes a file that was left open
};

// Opens an existing file for reading into `in`, a stream that has never been opened. False when
// it cannot be opened as a file (missing, a directory, not readable); nothing is read yet.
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
// the file again (a Ctrl-Z is remembered). A capacity below 2 gives `end`. Bytes of `buf` after
// the zero byte may be overwritten, never past `capacity`.
PieceResult read_piece(char* buf, int capacity, InputStream& in);

// A piece seen where it lies: its bytes before its LF (`text`), and whether an LF ends it.
struct PieceView {
  const char* text = nullptr;
  std::size_t text_size = 0;
  bool lf = false;
};

// The same piece as read_piece with the same capacity gives, without copying it when it lies
// whole in the input block and ends in an LF (nearly every piece): `piece.text` then points
// into the block and is valid until the stream is read again. Any other piece is read into
// `buf` as read_piece reads it, and `piece` points there. Both ways start with the same look at
// the block, which is read_piece's first step too.
PieceStatus next_piece(char* buf, std::size_t capacity, InputStream& in, PieceView& piece);

// Closes the file; false when the system reported a failure. The stream is closed either way.
bool close_input(InputStream& in);

}  // namespace story2ini
