// Preloaded into the program under test: makes its reads or writes of files (not of the
// standard descriptors) fail, fall short or get interrupted, as chosen by the environment.
//   STORY2INI_FAIL_READ_AT=K   reads stop at file byte K, then fail with EIO
//   STORY2INI_FAIL_WRITE_AT=K  writes stop at file byte K, then fail with ENOSPC
//   STORY2INI_CHOPPY=1         every read and write moves at most 3 bytes, and every
//                              second call is interrupted first (EINTR)
//   STORY2INI_VANISH_AT=K      once K file bytes are read, "story.txt" is removed
//   STORY2INI_REPLACE_AT=K     once K file bytes are read, "story.new" is renamed over "story.txt"
//   STORY2INI_INTERRUPT_OPENS=1   the first open of "story.txt" and of "story.ini" is interrupted
//   STORY2INI_FAIL_CLOSE=1        every close of a file releases it and then reports EIO
//   STORY2INI_TRUNCATE=interrupt  the first cut of a file to zero length is interrupted (EINTR)
//   STORY2INI_TRUNCATE=refuse     every cut of a file to zero length is refused (EPERM)
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

using ReadFn = ssize_t (*)(int, void*, size_t);
using WriteFn = ssize_t (*)(int, const void*, size_t);

size_t setting(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::strtoull(v, nullptr, 10) : static_cast<size_t>(-1);
}

bool choppy() {
  const char* v = std::getenv("STORY2INI_CHOPPY");
  return v && *v == '1';
}

bool interrupt_now() {
  static unsigned long calls = 0;
  return choppy() && ++calls % 2 == 0;
}

size_t bytes_read = 0;
size_t bytes_written = 0;

// Changes the directory under the running program once enough has been read.
void meddle() {
  static bool done = false;
  if (done) return;
  if (bytes_read >= setting("STORY2INI_VANISH_AT")) {
    done = true;
    unlink("story.txt");
  } else if (bytes_read >= setting("STORY2INI_REPLACE_AT")) {
    done = true;
    rename("story.new", "story.txt");
  }
}

}  // namespace

extern "C" ssize_t read(int fd, void* data, size_t size) {
  static const ReadFn real = reinterpret_cast<ReadFn>(dlsym(RTLD_NEXT, "read"));
  if (fd <= 2) return real(fd, data, size);
  if (interrupt_now()) {
    errno = EINTR;
    return -1;
  }
  const size_t limit = setting("STORY2INI_FAIL_READ_AT");
  if (bytes_read >= limit) {
    errno = EIO;
    return -1;
  }
  if (limit - bytes_read < size) size = limit - bytes_read;
  if (choppy() && size > 3) size = 3;
  const ssize_t n = real(fd, data, size);
  if (n > 0) bytes_read += static_cast<size_t>(n);
  meddle();
  return n;
}

extern "C" off_t lseek(int fd, off_t offset, int whence) {
  static const auto real = reinterpret_cast<off_t (*)(int, off_t, int)>(dlsym(RTLD_NEXT, "lseek"));
  const off_t r = real(fd, offset, whence);
  // A byte given back is read again; count file bytes, not calls.
  if (r != -1 && fd > 2 && whence == SEEK_CUR && offset == -1) --bytes_read;
  return r;
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  static const WriteFn real = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
  if (fd <= 2) return real(fd, data, size);
  if (interrupt_now()) {
    errno = EINTR;
    return -1;
  }
  const size_t limit = setting("STORY2INI_FAIL_WRITE_AT");
  if (bytes_written >= limit) {
    errno = ENOSPC;
    return -1;
  }
  if (limit - bytes_written < size) size = limit - bytes_written;
  if (choppy() && size > 3) size = 3;
  const ssize_t n = real(fd, data, size);
  if (n > 0) bytes_written += static_cast<size_t>(n);
  return n;
}

// Declared with 64-bit offsets, so this defines the symbol the program calls (ftruncate64).
extern "C" int ftruncate(int fd, off_t length) {
  static const auto real = reinterpret_cast<int (*)(int, off_t)>(dlsym(RTLD_NEXT, "ftruncate64"));
  static bool interrupted = false;
  const char* how = std::getenv("STORY2INI_TRUNCATE");
  if (how && std::strcmp(how, "refuse") == 0) {
    errno = EPERM;
    return -1;
  }
  if (how && std::strcmp(how, "interrupt") == 0 && !interrupted) {
    interrupted = true;
    errno = EINTR;
    return -1;
  }
  return real(fd, length);
}

// Declared with 64-bit offsets, so this defines the symbol the program calls (open64).
extern "C" int open(const char* path, int flags, ...) {
  static const auto real =
      reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open64"));
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list rest;
    va_start(rest, flags);
    mode = va_arg(rest, mode_t);
    va_end(rest);
  }
  static bool txt_interrupted = false;
  static bool ini_interrupted = false;
  const char* v = std::getenv("STORY2INI_INTERRUPT_OPENS");
  if (v && *v == '1') {
    bool* done = std::strcmp(path, "story.txt") == 0   ? &txt_interrupted
                 : std::strcmp(path, "story.ini") == 0 ? &ini_interrupted
                                                       : nullptr;
    if (done && !*done) {
      *done = true;
      errno = EINTR;
      return -1;
    }
  }
  return real(path, flags, mode);
}

extern "C" int close(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "close"));
  const int r = real(fd);
  const char* v = std::getenv("STORY2INI_FAIL_CLOSE");
  if (r == 0 && fd > 2 && v && *v == '1') {
    errno = EIO;
    return -1;
  }
  return r;
}
