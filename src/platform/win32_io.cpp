#include <windows.h>

#include "platform/io.h"

namespace story2ini {
namespace {

HANDLE handle_of(FileHandle file) { return reinterpret_cast<HANDLE>(file); }
FileHandle file_of(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

// Other programs may read and write the files meanwhile, but not delete them.
constexpr DWORD kSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Transfers are asked for in pieces a DWORD can count.
DWORD chunk(std::size_t size) {
  return size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
}

class Win32Io final : public Io {
 public:
  bool open_read(const char* name, FileHandle& file, FileKind& kind) override {
    // A directory cannot be opened this way at all: it needs backup semantics.
    HANDLE h = CreateFileA(name, GENERIC_READ, kSharing, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    switch (GetFileType(h)) {
      case FILE_TYPE_PIPE:
        kind = FileKind::pipe;
        break;
      case FILE_TYPE_CHAR:
        kind = FileKind::character;
        break;
      default:
        kind = FileKind::disk;
        break;
    }
    file = file_of(h);
    return true;
  }

  bool open_write(const char* name, FileHandle& file) override {
    // Creates the file or cuts it to zero length; a read-only file or a directory refuses.
    HANDLE h = CreateFileA(name, GENERIC_WRITE, kSharing, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    file = file_of(h);
    return true;
  }

  IoResult read(FileHandle file, char* data, std::size_t size) override {
    DWORD got = 0;
    if (ReadFile(handle_of(file), data, chunk(size), &got, nullptr)) return {IoStatus::ok, got};
    // A pipe whose writer has gone is at its end.
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {IoStatus::ok, 0};
    return {IoStatus::failed, 0};
  }

  bool step_back(FileHandle file) override {
    LARGE_INTEGER back;
    back.QuadPart = -1;
    return SetFilePointerEx(handle_of(file), back, nullptr, FILE_CURRENT) != 0;
  }

  IoResult write(FileHandle file, const char* data, std::size_t size) override {
    DWORD taken = 0;
    if (!WriteFile(handle_of(file), data, chunk(size), &taken, nullptr))
      return {IoStatus::failed, 0};
    return {IoStatus::ok, taken};
  }

  bool close(FileHandle file) override { return CloseHandle(handle_of(file)) != 0; }

  FileHandle standard_output() override {
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    // Started without a standard output: messages have nowhere to go and are dropped.
    return h == nullptr ? kNoFile : file_of(h);
  }

  // A console takes the message's bytes as they are, shown in its own output code page.
  bool is_console(FileHandle file) override {
    return file != kNoFile && GetFileType(handle_of(file)) == FILE_TYPE_CHAR;
  }
};

}  // namespace

Io& system_io() {
  static Win32Io io;
  return io;
}

}  // namespace story2ini
