#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/io.h"

namespace story2ini {
namespace {

IoResult result_of(ssize_t n) {
  if (n >= 0) return {IoStatus::ok, static_cast<std::size_t>(n)};
  return {errno == EINTR ? IoStatus::interrupted : IoStatus::failed, 0};
}

int descriptor(FileHandle file) { return static_cast<int>(file); }

class PosixIo final : public Io {
 public:
  PosixIo() {
    // A message written into a closed pipe must fail like any other write, not kill the
    // process before it can return its exit status.
    (void)std::signal(SIGPIPE, SIG_IGN);  // cannot fail for a valid signal
    // With a standard descriptor closed, the next open would take its number, and a message
    // meant for standard output could land in "story.ini". /dev/null swallows it instead.
    // The lower ones are open by the time fd is looked at, so open takes fd's number.
    for (int fd = 0; fd <= 2; ++fd) {
      if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) (void)::open("/dev/null", O_RDWR);
    }
  }

  bool open_read(const char* name, FileHandle& file, FileKind& kind) override {
    int fd;
    do fd = ::open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    while (fd == -1 && errno == EINTR);
    if (fd == -1) return false;
    struct stat st;
    // Linux opens a directory for reading without complaint; it is still not a file.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      ::close(fd);
      return false;
    }
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
      kind = FileKind::pipe;
    } else if (S_ISCHR(st.st_mode)) {
      kind = FileKind::character;
    } else {
      kind = FileKind::disk;
    }
    file = fd;
    return true;
  }

  bool open_write(const char* name, FileHandle& file, FileHandle keep) override {
    // Opened first and emptied only once it is known not to be `keep` under another name (a
    // hard or symbolic link): O_TRUNC would empty it before anything could be checked.
    int fd;
    do fd = ::open(name, O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    while (fd == -1 && errno == EINTR);
    if (fd == -1) return false;
    struct stat st;
    if (fstat(fd, &st) != 0) {
      ::close(fd);
      return false;
    }
    if (S_ISREG(st.st_mode)) {
      struct stat kept;
      const bool same = keep != kNoFile && fstat(descriptor(keep), &kept) == 0 &&
                        S_ISREG(kept.st_mode) && kept.st_dev == st.st_dev &&
                        kept.st_ino == st.st_ino;
      int cut = 0;
      if (!same) {
        do cut = ftruncate(fd, 0);
        while (cut == -1 && errno == EINTR);
      }
      if (same || cut != 0) {
        ::close(fd);
        return false;
      }
    }
    file = fd;
    return true;
  }

  IoResult read(FileHandle file, char* data, std::size_t size) override {
    return result_of(::read(descriptor(file), data, size));
  }

  bool step_back(FileHandle file) override { return ::lseek(descriptor(file), -1, SEEK_CUR) != -1; }

  IoResult write(FileHandle file, const char* data, std::size_t size) override {
    return result_of(::write(descriptor(file), data, size));
  }

  bool close(FileHandle file) override {
    // Linux has released the descriptor even when close reports EINTR; retrying could close
    // a descriptor opened meanwhile, and the interruption alone loses no data.
    return ::close(descriptor(file)) == 0 || errno == EINTR;
  }

  FileHandle standard_output() override { return STDOUT_FILENO; }

  bool is_console(FileHandle file) override { return isatty(descriptor(file)) == 1; }
};

}  // namespace

Io& system_io() {
  static PosixIo io;
  return io;
}

}  // namespace story2ini
