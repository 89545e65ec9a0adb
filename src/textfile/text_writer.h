#pragma once

#include <array>
#include <cstddef>

#include "platform/io.h"

namespace story2ini {

// What reaches "story.ini" is collected, already translated, in a buffer of this size and
// written when a text no longer fits, and at the close. Sized like the input block, which it
// matches in speed: larger writes win nothing measurable. Tests lower `OutputStream::capacity`.
inline constexpr std::size_t kOutputBufferSize = std::size_t{128} * 1024;

// A file written in text mode: every LF goes out as CR LF, every other byte unchanged.
struct OutputStream {
  Io* io = nullptr;
  FileHandle file = kNoFile;
  bool standard = false;  // standard output: written, never closed
  bool console = false;   // a console gets each message at once, in one write
  bool failed = false;    // a write failed: nothing more reaches the file, so it stays a prefix
  std::size_t capacity = kOutputBufferSize;  // at most kOutputBufferSize, at least 1
  std::size_t fill = 0;                      // translated bytes waiting in `buffer`
  // Never read before it is written, so left uninitialised: pages a run does not use cost no
  // memory.
  std::array<char, kOutputBufferSize> buffer;

  OutputStream() = default;
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;
  ~OutputStream();  // writes what is left, and closes a file that was left open
};

// Creates the file, or cuts an existing one to zero length, for `out`, a stream that has never
// been opened. False when the system refuses, and when the name is the same ordinary file as
// `keep` (the open input): that file is not emptied.
bool open_output(Io& io, const char* name, OutputStream& out, FileHandle keep = kNoFile);

// Makes `out`, a stream that has never been opened, the process's standard output; it is written
// by write_message and flush_output.
void attach_standard_output(Io& io, OutputStream& out);

// Appends `size` bytes (zero bytes included) to the stream. False when a write to the file
// failed during the call, or had failed before: after a failure the stream takes nothing more.
bool write_text(OutputStream& out, const char* text, std::size_t size);

// The same as write_text for a line: `size` bytes of which only the last may be an LF, the shape
// of every line piece and record. The reader has already found where the line ends, so its bytes
// are copied without being searched for LFs again.
bool write_line(OutputStream& out, const char* text, std::size_t size);

// The write window: room in the buffer for `size` bytes, already translated, to be formatted
// in place, or nullptr when a text of that translated size would not be stored in one go (or a
// write has failed). The bytes count once commit_window takes them. write_line stores through
// it, so a caller that formats into the window stores the same bytes in the same writes.
char* write_window(OutputStream& out, std::size_t size);

// Takes `size` bytes written into the window, every LF already as CR LF.
inline void commit_window(OutputStream& out, std::size_t size) { out.fill += size; }

// The same as write_line for a line given as its text and, when `lf`, an LF not stored with it.
bool write_line_parts(OutputStream& out, const char* text, std::size_t text_size, bool lf);

// Writes the text and a line end to standard output: to a console at once, in one write;
// otherwise into its buffer, which flush_output writes at program end. False when a write failed.
bool write_message(OutputStream& out, const char* text, std::size_t size);

// Writes what the buffer holds, unless a write has already failed. False when a write fails.
bool flush_output(OutputStream& out);

// Flushes and closes the file. False when a write failed (now or earlier) or the close failed;
// the file is closed either way.
bool close_output(OutputStream& out);

}  // namespace story2ini
