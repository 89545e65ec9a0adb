// The system layer itself, on this system.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/io.h"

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

}  // namespace
}  // namespace story2ini
