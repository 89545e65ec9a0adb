#include "textfile/line_reader.h"

#include <algorithm>
#include <cstring>

#include "inlining.h"

namespace story2ini {
namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kCtrlZ = 0x1A;

enum class Fill { bytes, end, failed };

// A block ends at most one byte past kBlockSize (an LF read ahead), and the line search may look
// kRunSlack bytes past the block's end: the block's memory must hold both.
static_assert(std::tuple_size_v<decltype(InputStream::block)> >= kBlockSize + 1 + kRunSlack);

// Applies the text-mode rules that depend on where a block ends, so that the block's first `n`
// bytes meet the stream's invariant, and returns how many bytes it keeps.
std::size_t settle_block(InputStream& in, std::size_t n) {
  char* b = in.block.data();
  if (const void* z = std::memchr(b, kCtrlZ, n)) {
    n = static_cast<std::size_t>(static_cast<const char*>(z) - b);
    // A console hands its Ctrl-Z over as data and drops the rest of what it gave; a file
    // ends there for good.
    if (in.kind == FileKind::character) return n + 1;
    in.ended = true;
    return n;
  }
  if (b[n - 1] != kCR) return n;
  // Whether the final CR is half of a CR LF pair depends on the file's next byte.
  char next = 0;
  const IoResult r = read_retrying(*in.io, in.file, &next, 1);
  if (r.status != IoStatus::ok) {
    // The lines before the CR were read whole and are delivered; the CR's line was not: the
    // CR waits for a later read, and the failure is reported when the block is used up.
    in.held = kCR;
    in.failure_due = true;
    return n - 1;
  }
  if (r.count == 0) return n;  // the file's last byte
  if (next == kLF) {
    b[n] = kLF;  // the pair is now whole inside the block
    return n + 1;
  }
  // Any other byte is read again as the first byte of the next block: a disk file moves back
  // over it, a pipe (or a file that will not move back) keeps it.
  if (in.kind != FileKind::disk || !in.io->step_back(in.file)) in.held = next;
  return n;
}

STORY2INI_OUT_OF_LINE Fill fill_block(InputStream& in) {
  const std::size_t size =
      in.kind == FileKind::character ? std::min(in.block_size, kConsoleReadSize) : in.block_size;
  for (;;) {
    if (in.ended) return Fill::end;
    if (in.failure_due) {
      in.failure_due = false;
      return Fill::failed;
    }
    char* b = in.block.data();
    std::size_t n = 0;
    if (in.held) b[n++] = *in.held;
    const IoResult r = read_retrying(*in.io, in.file, b + n, size - n);
    if (r.status != IoStatus::ok) return Fill::failed;
    n += r.count;
    if (n == 0) return Fill::end;
    in.held.reset();
    in.block_offset += in.end;
    in.pos = 0;
    in.end = settle_block(in, n);
    if (in.end > 0) return Fill::bytes;
  }
}

}  // namespace

InputStream::~InputStream() {
  if (file != kNoFile) close_input(*this);
}

bool open_input(Io& io, const char* name, InputStream& in) {
  FileHandle file = kNoFile;
  FileKind kind = FileKind::disk;
  if (!io.open_read(name, file, kind)) return false;
  in.io = &io;
  in.file = file;
  in.kind = kind;
  return true;
}

namespace {

// The piece when it lies whole in the block and ends in an LF: the CR of a CR LF pair dropped,
// and the stream moved past it. False, with the stream untouched, for every other piece (one
// cut at capacity - 1 bytes, one that runs past the block, the input's last one without an LF).
inline bool piece_in_block(InputStream& in, std::size_t capacity, PieceView& piece) {
  const std::size_t limit = capacity - 1;
  const std::size_t avail = in.end - in.pos;
  // A CR LF pair stands for one byte: an LF one byte past the limit counts when a CR stands
  // before it.
  const std::size_t window = std::min(avail, limit + 1);
  const char* from = in.block.data() + in.pos;
  // The C library's search: measured with callgrind, it beats a search that keeps the LFs of
  // 32- or 64-byte stretches of the block as bits (1.58 instructions per input byte against
  // 1.70 and 1.98).
  const void* found = std::memchr(from, kLF, window);
  if (found == nullptr) return false;
  const auto lf = static_cast<std::size_t>(static_cast<const char*>(found) - from);
  if (lf > 0 && from[lf - 1] == kCR) {
    piece = {from, lf - 1, true};
  } else if (lf < limit) {
    piece = {from, lf, true};
  } else {
    return false;  // limit bytes without their LF: a piece of its own, cut
  }
  in.pos += lf + 1;
  return true;
}

// Every piece that piece_in_block leaves: across blocks, reading more as it goes.
STORY2INI_OUT_OF_LINE PieceResult read_piece_across_blocks(char* buf, std::size_t cap,
                                                           InputStream& in) {
  const std::size_t limit = cap - 1;
  std::size_t size = 0;
  for (;;) {
    if (in.pos == in.end) {
      const Fill f = fill_block(in);
      if (f == Fill::failed) return {PieceStatus::failed, 0};
      if (f == Fill::end) break;
    }
    const std::size_t avail = in.end - in.pos;
    const std::size_t room = limit - size;
    // A CR LF pair stands for one byte, so an LF one byte past the room may still fit.
    const std::size_t window = std::min(avail, room + 1);
    char* to = buf + size;
    const std::size_t copied = copy_through_lf(to, cap - size, in.block.data() + in.pos, window);
    if (to[copied - 1] == kLF) {
      const std::size_t lf = copied - 1;
      if (lf > 0 && to[lf - 1] == kCR) {
        to[lf - 1] = kLF;
        size += lf;
        in.pos += copied;
        break;
      }
      if (lf < room) {
        size += copied;
        in.pos += copied;
        break;
      }
    }
    const std::size_t take = std::min(avail, room);
    size += take;
    in.pos += take;
    if (size == limit) break;
  }
  if (size == 0) return {PieceStatus::end, 0};
  buf[size] = '\0';
  return {PieceStatus::piece, size};
}

}  // namespace

PieceResult read_piece(char* buf, int capacity, InputStream& in) {
  if (capacity < 2 || in.file == kNoFile) return {PieceStatus::end, 0};
  const auto cap = static_cast<std::size_t>(capacity);
  PieceView piece;
  if (piece_in_block(in, cap, piece)) {
    std::memcpy(buf, piece.text, piece.text_size);
    buf[piece.text_size] = kLF;
    buf[piece.text_size + 1] = '\0';
    return {PieceStatus::piece, piece.text_size + 1};
  }
  return read_piece_across_blocks(buf, cap, in);
}

PieceStatus next_piece(char* buf, std::size_t capacity, InputStream& in, PieceView& piece) {
  // Safe for any capacity and a stream never opened: an empty window finds no LF.
  if (piece_in_block(in, capacity, piece)) return PieceStatus::piece;
  if (capacity < 2 || in.file == kNoFile) return PieceStatus::end;
  const PieceResult r = read_piece_across_blocks(buf, capacity, in);
  if (r.status == PieceStatus::piece) {
    const bool lf = buf[r.size - 1] == kLF;
    piece = {buf, lf ? r.size - 1 : r.size, lf};
  }
  return r.status;
}

bool close_input(InputStream& in) {
  if (in.file == kNoFile) return true;
  const bool ok = in.io->close(in.file);
  in.file = kNoFile;
  return ok;
}

}  // namespace story2ini
