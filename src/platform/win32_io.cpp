#include <windows.h>

#include <cstring>
#include <string>

#include "platform/io.h"

namespace story2ini {
namespace {

// A HANDLE crosses the platform seam as an integer, like a POSIX descriptor.
HANDLE handle_of(FileHandle file) {
  return reinterpret_cast<HANDLE>(file);  // NOLINT(performance-no-int-to-ptr)
}
FileHandle file_of(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

// Other programs may read and write the files meanwhile, but not delete them.
constexpr DWORD kSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

// A file's name as the program has it, UTF-8 (story2ini's own names are ASCII), for the wide
// functions: so a name with characters the ANSI code page lacks (♡, 〜) opens all the same. A name
// that is no UTF-8 is taken in the ANSI code page.
std::wstring wide_name(const char* name) {
  const int size = static_cast<int>(std::strlen(name));
  UINT code_page = CP_UTF8;
  int n = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, name, size, nullptr, 0);
  if (n <= 0 && size > 0) {
    code_page = CP_ACP;
    n = MultiByteToWideChar(code_page, 0, name, size, nullptr, 0);
  }
  std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(code_page, 0, name, size, w.data(), n);
  return w;
}

// Transfers are asked for in pieces a DWORD can count.
DWORD chunk(std::size_t size) {
  return size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
}

// Two handles of ordinary disk files that are the same file: the same volume and file index.
bool same_disk_file(HANDLE a, HANDLE b) {
  if (GetFileType(a) != FILE_TYPE_DISK || GetFileType(b) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION x;
  BY_HANDLE_FILE_INFORMATION y;
  if (!GetFileInformationByHandle(a, &x) || !GetFileInformationByHandle(b, &y)) return false;
  const DWORD directory = FILE_ATTRIBUTE_DIRECTORY;
  return !(x.dwFileAttributes & directory) && !(y.dwFileAttributes & directory) &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

class Win32Io final : public Io {
 public:
  bool open_read(const char* name, FileHandle& file, FileKind& kind) override {
    // A directory cannot be opened this way at all: it needs backup semantics.
    HANDLE h = CreateFileW(wide_name(name).c_str(), GENERIC_READ, kSharing, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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

  bool open_write(const char* name, FileHandle& file, FileHandle keep) override {
    // An existing file is looked at before it is emptied: if it is `keep` under another name
    // (a hard or symbolic link), it is left alone. The look holds the file without delete
    // sharing, so the name cannot be moved to another file before it is emptied.
    const std::wstring wide = wide_name(name);
    HANDLE look = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kSharing, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (look != INVALID_HANDLE_VALUE) {
      const bool same = keep != kNoFile && same_disk_file(look, handle_of(keep));
      if (same) {
        CloseHandle(look);
        return false;
      }
    }
    // Creates the file or cuts it to zero length; a read-only file or a directory refuses.
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, kSharing, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (look != INVALID_HANDLE_VALUE) CloseHandle(look);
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
    // A process started without a standard output has no handle to write to.
    if (file == kNoFile) return {IoStatus::failed, 0};
    DWORD taken = 0;
    if (!WriteFile(handle_of(file), data, chunk(size), &taken, nullptr))
      return {IoStatus::failed, 0};
    return {IoStatus::ok, taken};
  }

  bool close(FileHandle file) override { return CloseHandle(handle_of(file)) != 0; }

  FileHandle standard_output() override {
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    // Started without a standard output: messages have nowhere to go and are dropped.
    return h == nullptr || h == INVALID_HANDLE_VALUE ? kNoFile : file_of(h);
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
