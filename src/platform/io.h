#pragma once

#include <cstddef>
#include <cstdint>

namespace story2ini {

// Everything the converter asks of the operating system goes through Io, so that the same
// converter builds for every system and tests can put a fake in its place that fails, shortens
// or interrupts any transfer.

using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// How a source behaves when read: only a disk file can move its position back, and only a
// character device (a console) hands over a Ctrl-Z as data.
enum class FileKind { disk, pipe, character };

enum class IoStatus {
  ok,           // `count` bytes moved; a read of 0 bytes is the end of the file
  interrupted,  // nothing moved, try again (a signal arrived)
  failed,       // nothing moved, and trying again will not help
};

struct IoResult {
  IoStatus status;
  std::size_t count;
};

class Io {
 public:
  virtual ~Io() = default;

  // Opens an existing file for reading only. Fails for a missing file, a directory or anything
  // else that cannot be read as a file. Never creates or changes the file.
  virtual bool open_read(const char* name, FileHandle& file, FileKind& kind) = 0;

  // Creates a file for writing only, or cuts an existing one to zero length. A new file is an
  // ordinary writable file. Fails for a directory or a file that may not be written, and, leaving
  // the file as it is, when the name is the same ordinary file as the open file `keep`.
  virtual bool open_write(const char* name, FileHandle& file, FileHandle keep) = 0;

  // Reads up to `size` bytes at the current position.
  virtual IoResult read(FileHandle file, char* data, std::size_t size) = 0;

  // Moves the position of a disk file back by one byte.
  virtual bool step_back(FileHandle file) = 0;

  // Writes up to `size` bytes; `count` tells how many were taken.
  virtual IoResult write(FileHandle file, const char* data, std::size_t size) = 0;

  // Releases the file whatever happens; false when the system reported a failure.
  virtual bool close(FileHandle file) = 0;

  virtual FileHandle standard_output() = 0;

  // True for a console or terminal, false for a file or a pipe.
  virtual bool is_console(FileHandle file) = 0;
};

// Reads up to `size` bytes, repeating a read that a signal interrupted: every read goes
// through here, so that the retry is written once.
IoResult read_retrying(Io& io, FileHandle file, char* data, std::size_t size);

// Writes all `size` bytes: a short write is continued with the rest and an interrupted one
// repeated; a write that takes nothing at all would never finish, so it counts as failed.
// Every write goes through here.
bool write_all(Io& io, FileHandle file, const char* data, std::size_t size);

// The operating system's own Io, ready for use: on POSIX, a closed standard descriptor has been
// replaced by /dev/null and a broken pipe gives an error instead of ending the process.
Io& system_io();

}  // namespace story2ini
