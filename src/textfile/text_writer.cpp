#include "textfile/text_writer.h"

#include <algorithm>
#include <cstring>

#include "textfile/byte_runs.h"

namespace story2ini {
namespace {

// A short write is continued with the rest and an interrupted one repeated; a write that takes
// nothing at all would never finish, so it counts as failed.
bool write_all(OutputStream& out, const char* data, std::size_t size) {
  while (size > 0) {
    IoResult r = out.io->write(out.file, data, size);
    if (r.status == IoStatus::interrupted) continue;
    if (r.status == IoStatus::failed || r.count == 0) return false;
    const std::size_t taken = std::min(r.count, size);
    data += taken;
    size -= taken;
  }
  return true;
}

}  // namespace

OutputStream::~OutputStream() {
  if (standard) {
    flush_output(*this);
  } else if (file != kNoFile) {
    close_output(*this);
  }
}

bool open_output(Io& io, const char* name, OutputStream& out) {
  FileHandle file = kNoFile;
  if (!io.open_write(name, file)) return false;
  out.io = &io;
  out.file = file;
  out.standard = false;
  out.console = false;
  out.failed = false;
  out.fill = 0;
  return true;
}

void attach_standard_output(Io& io, OutputStream& out) {
  out.io = &io;
  out.file = io.standard_output();
  out.standard = true;
  out.console = io.is_console(out.file);
  out.failed = false;
  out.fill = 0;
}

bool flush_output(OutputStream& out) {
  if (out.failed) return false;
  if (out.fill == 0) return true;
  const std::size_t n = translate_line_ends(out.buffer.data(), out.fill, out.wire.data());
  out.fill = 0;
  if (!write_all(out, out.wire.data(), n)) {
    out.failed = true;
    return false;
  }
  return true;
}

bool write_text_flushing(OutputStream& out, const char* text, std::size_t size) {
  if (out.failed) return false;
  while (size > 0) {
    if (out.fill == out.capacity && !flush_output(out)) return false;
    const std::size_t n = std::min(size, out.capacity - out.fill);
    std::memcpy(out.buffer.data() + out.fill, text, n);
    out.fill += n;
    text += n;
    size -= n;
  }
  return true;
}

bool write_message(OutputStream& out, const char* text, std::size_t size) {
  if (!write_text(out, text, size) || !write_text(out, "\n", 1)) return false;
  return !out.console || flush_output(out);
}

bool close_output(OutputStream& out) {
  if (out.file == kNoFile) return !out.failed;
  const bool flushed = flush_output(out);
  const bool closed = out.io->close(out.file);
  out.file = kNoFile;
  out.fill = 0;
  return flushed && closed;
}

}  // namespace story2ini
