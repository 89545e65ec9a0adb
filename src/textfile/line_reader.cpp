#include "textfile/line_reader.h"

#include <algorithm>
#include <cstring>

#include "textfile/byte_runs.h"

namespace story2ini {
namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kCtrlZ = 0x1A;

enum class Fill { bytes, end, failed };

IoResult read_retrying(InputStream& in, char* data, std::size_t size) {
  IoResult r;
  do r = in.io->read(in.file, data, size);
  while (r.status == IoStatus::interrupted);
  return r;
}

// The block's last byte is a CR, so whether it belongs to a CR LF line end depends on the next
// byte of the file. Settles that here, so that every CR LF pair left lies inside the block and
// read_piece only has to look at the byte before each LF. `n` is the block's length.
void resolve_final_cr(InputStream& in, std::size_t& n) {
  char* b = in.block.data();
  char next = 0;
  const IoResult r = read_retrying(in, &next, 1);
  if (r.status != IoStatus::ok) {
    // The lines before the CR were read whole and are delivered; the CR waits for a later
    // read, and the failure is reported when the block is used up.
    in.held = b[--n];
    in.has_held = true;
    in.failed_ahead = true;
    return;
  }
  if (r.count == 0) return;  // the file's last byte: the CR stays
  if (in.kind == FileKind::disk && n == 1 && next == kLF) {
    b[0] = kLF;  // the block was this CR alone: the LF is taken here
  } else if (in.kind == FileKind::disk && in.io->step_back(in.file)) {
    if (next == kLF) --n;  // the LF comes first in the next block and stands for the pair
  } else if (next == kLF) {
    // A pipe, or a file that would not move back, cannot give the byte back.
    b[n - 1] = kLF;
    in.bare_lf = n - 1;  // stands for the pair already, whatever precedes it
  } else {
    in.held = next;  // read again as the first byte of the next block
    in.has_held = true;
  }
}

Fill fill_block(InputStream& in) {
  if (in.ended) return Fill::end;
  if (in.failed_ahead) {
    in.failed_ahead = false;
    return Fill::failed;
  }
  char* b = in.block.data();
  std::size_t start = 0;
  if (in.has_held) {
    b[0] = in.held;
    start = 1;
  }
  const IoResult r = read_retrying(in, b + start, in.block_size - start);
  if (r.status != IoStatus::ok) return Fill::failed;
  std::size_t n = start + r.count;
  if (n == 0) return Fill::end;
  in.has_held = false;
  in.bare_lf = kBlockSize;

  if (const void* z = std::memchr(b, kCtrlZ, n)) {
    n = static_cast<std::size_t>(static_cast<const char*>(z) - b);
    // A console hands its Ctrl-Z over as data and drops the rest of what it gave; a file
    // ends there for good. A CR before the Ctrl-Z is no line end either way.
    if (in.kind == FileKind::character) {
      ++n;
    } else {
      in.ended = true;
    }
  } else if (b[n - 1] == kCR) {
    resolve_final_cr(in, n);
  }
  in.pos = 0;
  in.end = n;
  if (n == 0) return in.ended ? Fill::end : fill_block(in);
  return Fill::bytes;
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
  in.pos = in.end = 0;
  in.ended = in.has_held = in.failed_ahead = false;
  return true;
}

PieceResult read_piece(char* buf, int capacity, InputStream& in) {
  if (capacity < 2 || in.file == kNoFile) return {PieceStatus::end, 0};
  const std::size_t limit = static_cast<std::size_t>(capacity) - 1;
  std::size_t size = 0;
  for (;;) {
    if (in.pos == in.end) {
      const Fill f = fill_block(in);
      if (f == Fill::failed) return {PieceStatus::failed, 0};
      if (f == Fill::end) break;
    }
    const char* from = in.block.data() + in.pos;
    const std::size_t avail = in.end - in.pos;
    const std::size_t room = limit - size;
    // A CR LF pair stands for one byte, so an LF one byte past the room may still fit; the
    // copy stays within buf, whose last byte is kept for the zero byte.
    const std::size_t window = std::min(avail, room + 1);
    char* to = buf + size;
    const std::size_t copied = copy_through_lf(to, from, window);
    if (to[copied - 1] == kLF) {
      const std::size_t lf = copied - 1;
      if (lf > 0 && to[lf - 1] == kCR && in.pos + lf != in.bare_lf) {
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

bool close_input(InputStream& in) {
  if (in.file == kNoFile) return true;
  const bool ok = in.io->close(in.file);
  in.file = kNoFile;
  in.pos = in.end = 0;
  return ok;
}

}  // namespace story2ini
