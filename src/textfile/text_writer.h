#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#include "platform/io.h"

namespace story2ini {

// Bytes are collected untranslated in a buffer of this size and written when a further byte
// arrives for a full buffer, and at the close. Tests lower `OutputStream::capacity`.
inline constexpr std::size_t kOutputBufferSize = 4096;

// A file written in text mode: every LF goes out as CR LF, every other byte unchanged.
struct OutputStream {
  Io* io = nullptr;
  FileHandle file = kNoFile;
  bool standard = false;  // standard output: written, never closed
  bool console = false;   // a console gets each message at once, in one write
  bool failed = false;    // a write failed: nothing more reaches the file, so it stays a prefix
  std::size_t capacity = kOutputBufferSize;  // at most kOutputBufferSize, at least 1
  std::size_t fill = 0;
  std::array<char, kOutputBufferSize> buffer;
  std::array<char, 2 * kOutputBufferSize> wire;  // the buffer translated: at worst all LFs

  OutputStream() = default;
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;
  ~OutputStream();  // writes what is left, and closes a file that was left open
};

// Creates the file, or cuts an existing one to zero length. False when the system refuses.
bool open_output(Io& io, const char* name, OutputStream& out);

// Makes `out` the process's standard output; it is written by write_message and flush_output.
void attach_standard_output(Io& io, OutputStream& out);

// The part of write_text that makes room by writing the buffer out.
bool write_text_flushing(OutputStream& out, const char* text, std::size_t size);

// Appends `size` bytes (zero bytes included) to the stream. False when a write to the file
// failed during the call, or had failed before: after a failure the stream takes nothing more.
inline bool write_text(OutputStream& out, const char* text, std::size_t size) {
  if (out.failed || size > out.capacity - out.fill) return write_text_flushing(out, text, size);
  std::memcpy(out.buffer.data() + out.fill, text, size);
  out.fill += size;
  return true;
}

// Writes the text and a line end to standard output: to a console at once, in one write;
// otherwise into its buffer, which flush_output writes at program end. False when a write failed.
bool write_message(OutputStream& out, const char* text, std::size_t size);

// Writes what the buffer holds, unless a write has already failed. False when a write fails.
bool flush_output(OutputStream& out);

// Flushes and closes the file. False when a write failed (now or earlier) or the close failed;
// the file is closed either way.
bool close_output(OutputStream& out);

}  // namespace story2ini
