#include "textfile/line_reader.h"

#include <algorithm>
#include <cstring>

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

// The block ends in a CR, so whether it is part of a CR LF line end depends on the next byte
// of the file. Appends what the CR stands for to the `emitted` translated bytes.
Fill resolve_final_cr(InputStream& in, std::size_t& emitted) {
  char* b = in.block.data();
  char next = 0;
  IoResult r = read_retrying(in, &next, 1);
  if (r.status != IoStatus::ok) return Fill::failed;
  if (r.count == 0) {
    b[emitted++] = kCR;
  } else if (in.kind != FileKind::disk) {
    // A pipe cannot give the byte back: keep it for the front of the next block.
    if (next == kLF) {
      b[emitted++] = kLF;
    } else {
      b[emitted++] = kCR;
      in.held = next;
      in.has_held = true;
    }
  } else if (emitted == 0 && next == kLF) {
    b[emitted++] = kLF;
  } else {
    if (!in.io->step_back(in.file)) return Fill::failed;
    if (next != kLF) b[emitted++] = kCR;
  }
  return Fill::bytes;
}

// Translates the `raw` bytes at the start of the block in place: the input stops at a Ctrl-Z,
// and each CR right before an LF is dropped. The translation never grows the bytes.
Fill translate_block(InputStream& in, std::size_t raw) {
  char* b = in.block.data();
  std::size_t n = raw;
  bool keep_ctrl_z = false;
  if (const void* z = std::memchr(b, kCtrlZ, raw)) {
    n = static_cast<std::size_t>(static_cast<const char*>(z) - b);
    // A console hands its Ctrl-Z over as data and drops the rest of what it gave; a file
    // ends there for good.
    if (in.kind == FileKind::character) {
      keep_ctrl_z = true;
    } else {
      in.ended = true;
    }
  }

  std::size_t w = 0;  // translated bytes so far, always at or behind the scan
  std::size_t r = 0;
  while (r < n) {
    const void* found = std::memchr(b + r, kCR, n - r);
    const std::size_t cr = found ? static_cast<std::size_t>(static_cast<const char*>(found) - b) : n;
    if (w != r) std::memmove(b + w, b + r, cr - r);
    w += cr - r;
    if (cr == n) break;
    if (cr + 1 < n) {
      if (b[cr + 1] == kLF) {
        b[w++] = kLF;
        r = cr + 2;
      } else {
        b[w++] = kCR;
        r = cr + 1;
      }
    } else if (n < raw) {
      b[w++] = kCR;  // the Ctrl-Z behind it is no LF
      r = n;
    } else {
      if (resolve_final_cr(in, w) == Fill::failed) return Fill::failed;
      r = n;
    }
  }
  if (keep_ctrl_z) b[w++] = kCtrlZ;

  in.pos = 0;
  in.end = w;
  return w == 0 ? Fill::end : Fill::bytes;
}

Fill fill_block(InputStream& in) {
  if (in.ended) return Fill::end;
  std::size_t start = 0;
  if (in.has_held) {
    in.block[0] = in.held;
    start = 1;
  }
  IoResult r = read_retrying(in, in.block.data() + start, in.block_size - start);
  if (r.status != IoStatus::ok) return Fill::failed;
  const std::size_t raw = start + r.count;
  if (raw == 0) return Fill::end;
  in.has_held = false;
  return translate_block(in, raw);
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
  in.ended = in.has_held = false;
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
    const std::size_t avail = std::min(limit - size, in.end - in.pos);
    const void* lf = std::memchr(from, kLF, avail);
    const std::size_t take =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) + 1 : avail;
    std::memcpy(buf + size, from, take);
    size += take;
    in.pos += take;
    if (lf || size == limit) break;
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
