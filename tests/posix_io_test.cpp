// The system layer itself, on this system.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io.h"
#include "textfile/line_reader.h"

namespace story2ini {
namespace {

// Runs `body` in a child process and gives its exit status (or 128 + the signal).
template <class Body>
int in_child(Body body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// With a standard descriptor closed, the next file opened would take its number: "story.ini"
// could become descriptor 1 or 2 and receive what is meant for standard output or error.
TEST(PosixIo, ClosedStandardDescriptorsAreFilledBeforeAnyFileIsOpened) {
  const int status = in_child([] {
    struct stat null_device;
    if (stat("/dev/null", &null_device) != 0) return 2;
    close(0);
    close(1);
    close(2);
    system_io();
    for (int fd = 0; fd <= 2; ++fd) {
      struct stat st;
      if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || st.st_rdev != null_device.st_rdev)
        return 10 + fd;
    }
    const int next = open("/dev/zero", O_RDONLY);
    return next > 2 ? 0 : 20;
  });
  EXPECT_EQ(status, 0);
}

TEST(PosixIo, OpenStandardDescriptorsAreLeftAlone) {
  const int status = in_child([] {
    int fds[2];
    if (pipe(fds) != 0 || dup2(fds[1], 1) != 1) return 2;
    struct stat before;
    struct stat after;
    if (fstat(1, &before) != 0) return 3;
    system_io();
    if (fstat(1, &after) != 0) return 4;
    return before.st_ino == after.st_ino && S_ISFIFO(after.st_mode) ? 0 : 5;
  });
  EXPECT_EQ(status, 0);
}

// The lowest free descriptor number, which the next open would take.
int next_descriptor() {
  const int fd = dup(0);
  close(fd);
  return fd;
}

// An open that is refused leaves no descriptor behind: a directory to read, and the open input
// under another name to write.
TEST(PosixIo, RefusedOpensKeepNoDescriptor) {
  namespace fs = std::filesystem;
  char folder[] = "/tmp/story2ini-posix-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const fs::path story = fs::path(folder) / "story.txt";
  std::ofstream(story) << "[story]\n";
  fs::create_hard_link(story, fs::path(folder) / "story.ini");
  Io& io = system_io();
  FileHandle input = kNoFile;
  FileKind kind = FileKind::disk;
  ASSERT_TRUE(io.open_read(story.c_str(), input, kind));
  const int free_before = next_descriptor();
  FileHandle file = kNoFile;
  EXPECT_FALSE(io.open_read(folder, file, kind));
  EXPECT_EQ(next_descriptor(), free_before);
  EXPECT_FALSE(io.open_write((fs::path(folder) / "story.ini").c_str(), file, input));
  EXPECT_EQ(next_descriptor(), free_before);
  EXPECT_TRUE(io.close(input));
  fs::remove_all(folder);
}

// A CR as the last byte of a real read of a real file: the byte after it is read ahead, and any
// byte but an LF is given back by moving the file position, so it is read once, not twice.
TEST(PosixIo, ByteAfterACrAtTheEndOfARealReadIsReadOnce) {
  namespace fs = std::filesystem;
  char folder[] = "/tmp/story2ini-posix-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const fs::path path = fs::path(folder) / "story.txt";
  // The CR is the block's last byte; its line began 99 bytes before it.
  const std::string x98(98, 'x');
  const std::string head = std::string(kBlockSize - 100, 'h').append("\n").append(x98);
  struct Case {
    const char* name;
    std::string tail;
    std::string last_piece;
  };
  const Case cases[] = {
      {"LF after the edge", "\r\ny\n", "y\n"},
      {"other byte after the edge", "\ry\n", x98 + "\ry\n"},
      {"end of file after the edge", "\r", x98 + "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream f(path, std::ios::binary | std::ios::trunc);
      f << head << c.tail;
    }
    InputStream in;
    ASSERT_TRUE(open_input(system_io(), path.c_str(), in));
    ASSERT_EQ(in.kind, FileKind::disk);
    std::string joined;
    std::string last;
    char buf[1000];
    for (PieceResult p; (p = read_piece(buf, sizeof buf, in)).status == PieceStatus::piece;) {
      last.assign(buf, p.size);
      joined += last;
    }
    EXPECT_TRUE(close_input(in));
    EXPECT_EQ(last, c.last_piece);
    std::string expected = head + c.tail;
    if (const auto crlf = expected.find("\r\n"); crlf != std::string::npos) expected.erase(crlf, 1);
    EXPECT_EQ(joined, expected);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace story2ini
