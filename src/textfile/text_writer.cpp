#include "textfile/text_writer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "inlining.h"
#include "textfile/byte_runs.h"

namespace story2ini {
namespace {

// The text does not fit in what is left of the buffer: it goes in by parts, the buffer written
// out whenever it is full. An LF that meets a single free byte is split: its CR ends one
// buffer and the LF begins the next.
STORY2INI_OUT_OF_LINE bool write_text_in_parts(OutputStream& out, const char* text,
                                               std::size_t size) {
  while (size > 0) {
    if (out.fill == out.capacity && !flush_output(out)) return false;
    const std::size_t room = out.capacity - out.fill;
    if (room == 1 && *text == '\n') {
      out.buffer[out.fill++] = '\r';
      if (!flush_output(out)) return false;
      out.buffer[out.fill++] = '\n';
      ++text;
      --size;
      continue;
    }
    // At most room / 2 bytes, which fit even if every one of them is an LF.
    const std::size_t n = std::min(size, std::max<std::size_t>(room / 2, 1));
    out.fill += translate_line_ends(text, n, out.buffer.data() + out.fill);
    text += n;
    size -= n;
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

bool open_output(Io& io, const char* name, OutputStream& out, FileHandle keep) {
  FileHandle file = kNoFile;
  if (!io.open_write(name, file, keep)) return false;
  out.io = &io;
  out.file = file;
  return true;
}

void attach_standard_output(Io& io, OutputStream& out) {
  out.io = &io;
  out.file = io.standard_output();
  out.standard = true;
  out.console = io.is_console(out.file);
}

bool write_text(OutputStream& out, const char* text, std::size_t size) {
  if (out.failed) return false;
  // Translated, the text takes at most twice its size.
  if (size <= (out.capacity - out.fill) / 2) {
    out.fill += translate_line_ends(text, size, out.buffer.data() + out.fill);
    return true;
  }
  return write_text_in_parts(out, text, size);
}

char* write_window(OutputStream& out, std::size_t size) {
  if (out.failed || size > out.capacity - out.fill) return nullptr;
  return out.buffer.data() + out.fill;
}

bool write_line(OutputStream& out, const char* text, std::size_t size) {
  assert(size < 2 || std::memchr(text, '\n', size - 1) == nullptr);
  if (out.failed) return false;
  const bool lf = size > 0 && text[size - 1] == '\n';
  char* to = write_window(out, size + (lf ? 1 : 0));
  if (to == nullptr) return write_text_in_parts(out, text, size);
  std::memcpy(to, text, size);
  if (lf) {
    to[size - 1] = '\r';
    to[size] = '\n';
  }
  commit_window(out, size + (lf ? 1 : 0));
  return true;
}

bool write_line_parts(OutputStream& out, const char* text, std::size_t text_size, bool lf) {
  if (!lf) return write_line(out, text, text_size);
  if (char* to = write_window(out, text_size + 2)) {
    std::memcpy(to, text, text_size);
    to[text_size] = '\r';
    to[text_size + 1] = '\n';
    commit_window(out, text_size + 2);
    return true;
  }
  return write_line(out, text, text_size) && write_line(out, "\n", 1);
}

bool flush_output(OutputStream& out) {
  if (out.failed) return false;
  if (out.fill == 0) return true;
  const std::size_t n = out.fill;
  out.fill = 0;
  if (!write_all(*out.io, out.file, out.buffer.data(), n)) {
    out.failed = true;
    return false;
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
  return flushed && closed;
}

}  // namespace story2ini
