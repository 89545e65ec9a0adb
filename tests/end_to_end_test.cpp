// Runs the built program as a user would: in a fresh folder per case, with its standard output
// in a file, a pipe or a pseudo-terminal, and checks every byte it leaves behind.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/expected_messages.h"
#include "support/golden_cases.h"

namespace story2ini {
namespace {

namespace fs = std::filesystem;
using testing::golden_cases;

using testing::kIniCannotOpen;
using testing::kIniCannotWrite;
using testing::kTxtCannotOpen;
using testing::kTxtCannotRead;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void put(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

// Whether this system's C library converts code page 932 (an emulated system's may lack its
// conversion modules): the checker's POSIX host then shows a story's non-ASCII bytes as \xNN.
bool c_library_converts_cp932() {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;  // NOLINT(performance-no-int-to-ptr)
  iconv_close(cd);
  return true;
}

// The program runs on another system through an emulator on this one (STORY2INI_FOREIGN set,
// with STORY2INI_RUNNER the emulator and STORY2INI_PROGRAM the program): the few cases that
// the emulator cannot carry are skipped.
bool foreign() { return std::getenv("STORY2INI_FOREIGN") != nullptr; }

enum class Stdout { file, terminal, pipe_closed, closed, full_disk };

struct Result {
  int status = -1;  // exit status, or 128 + signal
  std::string standard_output;
  std::string standard_error;
};

// What the last run of a test printed, shown beside every expectation that fails after it: a
// rare failure can be read afterwards, whatever the expectation looked at.
class ShowLastRun final : public ::testing::EmptyTestEventListener {
 public:
  static Result& last() {
    static Result r;
    return r;
  }
  void OnTestStart(const ::testing::TestInfo&) override { last() = Result{}; }
  void OnTestPartResult(const ::testing::TestPartResult& part) override {
    if (!part.failed() || last().status == -1) return;
    std::printf(
        "  the last run: status %d\n  its standard output: \"%s\"\n"
        "  its standard error: \"%s\"\n",
        last().status, escaped(last().standard_output).c_str(),
        escaped(last().standard_error).c_str());
  }

 private:
  static std::string escaped(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      if (b == '\n' || (b >= 0x20 && b < 0x7F)) {
        out += c;
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
      }
    }
    return out;
  }
};

class ShowLastRunEverywhere final : public ::testing::Environment {
 public:
  void SetUp() override { ::testing::UnitTest::GetInstance()->listeners().Append(new ShowLastRun); }
};
[[maybe_unused]] const auto* const kShowLastRun =
    ::testing::AddGlobalTestEnvironment(new ShowLastRunEverywhere);

constexpr uid_t kNobody = 65534;

// A folder of its own for one run: `dir` is the program's working directory.
class Case {
 public:
  Case() {
    char tmpl[] = "/tmp/story2ini-e2e-XXXXXX";
    root_ = mkdtemp(tmpl);
    dir = root_ / "work";
    fs::create_directory(dir);
  }
  ~Case() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path dir;
  bool unprivileged = false;  // run as nobody when the tests run as root
  std::vector<std::string> args;
  std::vector<std::string> env;       // NAME=value, added to the program's environment
  std::string program = "story2ini";  // or "story2ini-check", built beside it

  fs::path txt() const { return dir / "story.txt"; }
  fs::path ini() const { return dir / "story.ini"; }

  Result run(Stdout mode = Stdout::file) const {
    std::vector<std::string> command;
    if (const char* runner = std::getenv("STORY2INI_RUNNER")) {
      std::istringstream words(runner);
      for (std::string w; words >> w;) command.push_back(w);
    }
    // STORY2INI_PROGRAM runs another build of the program, such as the Windows one.
    const char* other = std::getenv("STORY2INI_PROGRAM");
    fs::path path = other ? other : STORY2INI_BINARY;
    if (program != "story2ini") path.replace_filename(program + path.extension().string());
    const bool drop = unprivileged && geteuid() == 0;
    if (drop) {
      // The unprivileged user may not reach the build tree: it runs a copy in this folder.
      fs::permissions(root_, fs::perms::all);
      fs::permissions(dir, fs::perms::all);
      const fs::path copy = root_ / path.filename();
      fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
      fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
      path = copy;
    }
    command.push_back(path.string());
    command.insert(command.end(), args.begin(), args.end());

    const fs::path out_path = root_ / "stdout";
    const fs::path err_path = root_ / "stderr";
    int master = -1, slave = -1, pipe_fds[2] = {-1, -1};
    if (mode == Stdout::terminal) {
      struct termios raw;
      cfmakeraw(&raw);  // the terminal must not add CRs of its own
      if (openpty(&master, &slave, nullptr, &raw, nullptr) != 0) return {};
    } else if (mode == Stdout::pipe_closed) {
      if (pipe(pipe_fds) != 0) return {};
      close(pipe_fds[0]);
    }

    const pid_t pid = fork();
    if (pid == 0) {
      signal(SIGPIPE, SIG_DFL);
      if (drop && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
        _exit(125);
      if (chdir(dir.c_str()) != 0) _exit(126);
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      // A program that waits for ever (on a pipe nobody writes) ends here and fails its case.
      alarm(60);
      int in = open("/dev/null", O_RDONLY);
      dup2(in, 0);
      int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      if (mode == Stdout::file) {
        int fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
      } else if (mode == Stdout::terminal) {
        dup2(slave, 1);
      } else if (mode == Stdout::pipe_closed) {
        dup2(pipe_fds[1], 1);
      } else if (mode == Stdout::full_disk) {
        dup2(open("/dev/full", O_WRONLY), 1);
      } else {
        close(1);
      }
      // The program gets the three standard descriptors and nothing else of this process.
      for (int extra = 3; extra < 1024; ++extra) close(extra);
      std::vector<char*> argv;
      for (const std::string& w : command) argv.push_back(const_cast<char*>(w.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }

    Result r;
    if (mode == Stdout::terminal) {
      close(slave);
      char chunk[256];
      ssize_t n;
      while ((n = read(master, chunk, sizeof chunk)) > 0)
        r.standard_output.append(chunk, static_cast<std::size_t>(n));
      close(master);
    }
    if (mode == Stdout::pipe_closed) close(pipe_fds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (mode == Stdout::file) r.standard_output = slurp(out_path);
    r.standard_error = slurp(err_path);
    ShowLastRun::last() = r;
    return r;
  }

 private:
  fs::path root_;
};

TEST(EndToEnd, GoldenCases) {
  for (const auto& c : golden_cases()) {
    SCOPED_TRACE(c.name);
    Case run;
    put(run.txt(), c.story_txt);
    const Result r = run.run();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.standard_output, "");
    EXPECT_EQ(slurp(run.ini()), c.story_ini);
  }
}

TEST(EndToEnd, ArgumentsChangeNothing) {
  const auto& c = golden_cases().front();
  Case run;
  put(run.txt(), c.story_txt);
  run.args = {"--help", "other.txt", "-o", "x.ini", "", "\x82\xA0"};
  const Result r = run.run();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.standard_output, "");
  EXPECT_EQ(slurp(run.ini()), c.story_ini);
  EXPECT_FALSE(fs::exists(run.dir / "x.ini"));
}

TEST(EndToEnd, ExistingLongerOutputIsCutToTheNewContent) {
  Case run;
  put(run.txt(), "[story]\na\n");
  put(run.ini(), std::string(10000, 'o'));
  EXPECT_EQ(run.run().status, 0);
  EXPECT_EQ(slurp(run.ini()), "[story]\r\n0 = \"a\"\r\n");
}

// A new "story.ini" is an ordinary file that anyone may read and write, less what the umask
// takes away.
TEST(EndToEnd, CreatedOutputIsAnOrdinaryWritableFile) {
  if (foreign()) GTEST_SKIP() << "Windows has no Unix permissions of its own";
  Case run;
  put(run.txt(), "[story]\na\n");
  const mode_t old_mask = umask(0);
  const Result r = run.run();
  umask(old_mask);
  EXPECT_EQ(r.status, 0);
  struct stat st;
  ASSERT_EQ(stat(run.ini().c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0666u);
}

// The failures a system can hand the program, each set up in a folder of its own: the status,
// the message, and what becomes of "story.ini".
TEST(EndToEnd, FailuresAreReportedAndTheOutputKept) {
  enum class Ini { untouched, absent, directory, empty, any };
  struct Row {
    const char* name;
    void (*set_up)(const Case& run);
    const std::string& message;
    Ini ini;
  };
  const Row rows[] = {
      {"missing input, earlier output", [](const Case& run) { put(run.ini(), "earlier"); },
       kTxtCannotOpen, Ini::untouched},
      {"missing input, no output", [](const Case&) {}, kTxtCannotOpen, Ini::absent},
      {"input that is a directory", [](const Case& run) { fs::create_directory(run.txt()); },
       kTxtCannotOpen, Ini::absent},
      {"output that is a directory",
       [](const Case& run) {
         put(run.txt(), "[story]\na\n");
         fs::create_directory(run.ini());
       },
       kIniCannotOpen, Ini::directory},
      {"full disk",
       [](const Case& run) {
         put(run.txt(), "[story]\na\n");
         fs::create_symlink("/dev/full", run.ini());
       },
       kIniCannotWrite, Ini::any},
      // Reading a process's own memory at offset 0 fails with EIO: a real read error, not the
      // end of the file.
      {"read error", [](const Case& run) { fs::create_symlink("/proc/self/mem", run.txt()); },
       kTxtCannotRead, Ini::empty},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Case run;
    row.set_up(run);
    const Result r = run.run();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.standard_output, row.message);
    switch (row.ini) {
      case Ini::untouched:
        EXPECT_EQ(slurp(run.ini()), "earlier");
        break;
      case Ini::absent:
        EXPECT_FALSE(fs::exists(run.ini()));
        break;
      case Ini::directory:
        EXPECT_TRUE(fs::is_directory(run.ini()));
        break;
      case Ini::empty:
        EXPECT_EQ(slurp(run.ini()), "");
        break;
      case Ini::any:
        break;
    }
  }
}

std::string several_blocks() {
  std::string s = "[head]\r\n[story]\r\n";
  for (int i = 0; i < 600; ++i) {
    if (i % 50 == 0) s += "[s" + std::to_string(i) + "]\r\n\r\n";
    s += "entry " + std::to_string(i) + " \x82\xA0\r\n";
  }
  return s;
}

class Injected : public ::testing::Test {
 protected:
  void SetUp() override {
    if (sanitized() || foreign()) {
      GTEST_SKIP() << "preloading needs a plain build on this system";
    }
    Case whole;
    put(whole.txt(), several_blocks());
    ASSERT_EQ(whole.run().status, 0);
    full_ = slurp(whole.ini());
  }

  Result run_with(Case& run, const std::string& setting) {
    put(run.txt(), several_blocks());
    run.env.push_back(std::string("LD_PRELOAD=") + STORY2INI_FAULT_LIBRARY);
    run.env.push_back(setting);
    return run.run();
  }

  std::string full_;
};

TEST_F(Injected, ReadErrorMidFileLeavesWhatWasReadWhole) {
  for (std::size_t k : {4096u, 5000u, 8191u}) {
    SCOPED_TRACE(k);
    Case run;
    const Result r = run_with(run, "STORY2INI_FAIL_READ_AT=" + std::to_string(k));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.standard_output, kTxtCannotRead);
    const std::string ini = slurp(run.ini());
    EXPECT_EQ(ini, full_.substr(0, ini.size()));
    EXPECT_GT(ini.size(), 4000u);  // the first block's lines were converted
  }
}

TEST_F(Injected, WriteErrorMidFileLeavesExactlyWhatFit) {
  for (std::size_t k : {1u, 4096u, 9000u}) {
    SCOPED_TRACE(k);
    Case run;
    const Result r = run_with(run, "STORY2INI_FAIL_WRITE_AT=" + std::to_string(k));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.standard_output, kIniCannotWrite);
    EXPECT_EQ(slurp(run.ini()), full_.substr(0, k));
  }
}

// Short transfers, and signals that interrupt a transfer or the opening of either file, change
// nothing.
TEST_F(Injected, ShortAndInterruptedCallsChangeNothing) {
  for (const char* setting : {"STORY2INI_CHOPPY=1", "STORY2INI_INTERRUPT_OPENS=1"}) {
    SCOPED_TRACE(setting);
    Case run;
    const Result r = run_with(run, setting);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.standard_output, "");
    EXPECT_EQ(slurp(run.ini()), full_);
  }
}

// --like's original failing part-way: nothing is compared, and the checker says so (a comparison
// with the part that was read would report what is not there). Both stories are surveyed whole
// first; the original's reading for the comparison then fails after 100 bytes.
TEST_F(Injected, CheckerSaysWhenTheOriginalFailsPartWay) {
  Case run;
  run.program = "story2ini-check";
  run.env = {"LC_ALL=C", "LANG=C"};
  run.args = {"--list", "--like=original.txt"};
  const std::string story = several_blocks();
  put(run.dir / "original.txt", story);
  const Result r =
      run_with(run, "STORY2INI_FAIL_READ_AT=" + std::to_string(2 * story.size() + 100));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.standard_output,
            "original.txt: error: reading failed part-way; nothing is compared [E002]\n");
}

// An open file stays readable when its name goes or points elsewhere: the run converts what it
// opened, whole.
TEST_F(Injected, InputRemovedOrReplacedMidRunIsReadToItsEnd) {
  for (const char* setting : {"STORY2INI_VANISH_AT=5000", "STORY2INI_REPLACE_AT=5000"}) {
    SCOPED_TRACE(setting);
    Case run;
    put(run.dir / "story.new", "[story]\nsomething else\n");
    const Result r = run_with(run, setting);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.standard_output, "");
    EXPECT_EQ(slurp(run.ini()), full_);
  }
}

// A close that reports an error (as a network file system may, for data it could not store) is
// a failed write of "story.ini".
TEST_F(Injected, FailedCloseIsReported) {
  Case run;
  const Result r = run_with(run, "STORY2INI_FAIL_CLOSE=1");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.standard_output, kIniCannotWrite);
  EXPECT_EQ(slurp(run.ini()), full_);
}

// Cutting an existing "story.ini" to zero length: an interruption is tried again, a refusal is
// a file that cannot be opened, and the old content stays.
TEST_F(Injected, InterruptedOrRefusedCutOfTheOutput) {
  const std::string old(20000, 'o');
  {
    SCOPED_TRACE("interrupted");
    Case run;
    put(run.ini(), old);
    const Result r = run_with(run, "STORY2INI_TRUNCATE=interrupt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.standard_output, "");
    EXPECT_EQ(slurp(run.ini()), full_);
  }
  {
    SCOPED_TRACE("refused");
    Case run;
    put(run.ini(), old);
    const Result r = run_with(run, "STORY2INI_TRUNCATE=refuse");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.standard_output, kIniCannotOpen);
    EXPECT_EQ(slurp(run.ini()), old);
  }
}

// A file system that fills up part-way: the run says so and keeps what fit.
TEST(EndToEnd, FullFileSystemIsReported) {
  Case whole;
  put(whole.txt(), several_blocks() + several_blocks());
  ASSERT_EQ(whole.run().status, 0);
  const std::string full = slurp(whole.ini());

  Case run;
  if (std::system(
          ("mount -t tmpfs -o size=96k tmpfs " + run.dir.string() + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  put(run.txt(), several_blocks() + several_blocks());   // about 24 KiB, 25 KiB converted
  put(run.dir / "filler", std::string(60 * 1024, 'f'));  // leaves about 12 KiB
  const Result r = run.run();
  const std::string ini = slurp(run.ini());
  std::system(("umount " + run.dir.string()).c_str());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.standard_output, kIniCannotWrite);
  EXPECT_LT(ini.size(), full.size());
  EXPECT_EQ(ini, full.substr(0, ini.size()));
}

// Feeds a FIFO from a child process, `step` bytes per write. A program that never opens the
// FIFO would leave the child blocked in its open, and the test waiting for the child, for ever:
// the child gives up after a minute instead, and the test fails.
class FifoWriter {
 public:
  FifoWriter(const fs::path& fifo, const std::string& bytes, std::size_t step) {
    pid_ = fork();
    if (pid_ != 0) return;
    alarm(60);  // its default action ends the child, however it is blocked
    const int fd = open(fifo.c_str(), O_WRONLY);
    for (std::size_t at = 0; at < bytes.size(); at += step) {
      const std::size_t n = std::min(step, bytes.size() - at);
      if (write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) _exit(1);
      if (step < bytes.size()) usleep(1000);
    }
    _exit(0);
  }

  // True when the child wrote every byte; waits for it at most as long as it waits itself.
  bool finished() const {
    int status = 0;
    return waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
};

// A writer that goes away before the end of a line: what it wrote is the whole input.
TEST(EndToEnd, FifoWriterStoppingEarlyEndsTheInput) {
  Case run;
  ASSERT_EQ(mkfifo(run.txt().c_str(), 0600), 0);
  const std::string part = "[story]\r\nfirst\r\nsecond, cut";
  const FifoWriter writer(run.txt(), part, part.size());
  const Result r = run.run();
  EXPECT_TRUE(writer.finished()) << "the program did not read story.txt";
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(slurp(run.ini()), "[story]\r\n0 = \"first\"\r\n1 = \"second, cut\"\r\n");
}

TEST(EndToEnd, MessageBytesOnATerminal) {
  // Wine draws its console on the Unix terminal itself, converting the console code page to
  // UTF-8 and adding cursor controls; a Windows console takes the bytes as they are.
  if (foreign()) GTEST_SKIP() << "wine converts what reaches a terminal";
  Case run;
  const Result r = run.run(Stdout::terminal);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.standard_output, kTxtCannotOpen);
}

// A message into a pipe nobody reads fails like any other write; it must not end the process
// by a signal before it returns its status.
TEST(EndToEnd, BrokenStandardOutputKeepsTheStatus) {
  Case run;
  EXPECT_EQ(run.run(Stdout::pipe_closed).status, 1);
}

TEST(EndToEnd, FifoInputIsReadLikeAFile) {
  const auto& c = golden_cases().front();
  Case run;
  ASSERT_EQ(mkfifo(run.txt().c_str(), 0600), 0);
  // Pieces of 7 bytes cut CR LF pairs apart.
  const FifoWriter writer(run.txt(), c.story_txt, 7);
  const Result r = run.run();
  EXPECT_TRUE(writer.finished()) << "the program did not read story.txt";
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(slurp(run.ini()), c.story_ini);
}

// The checker opens a pipe once: a second open would take the story from its writer.
TEST(EndToEnd, CheckReadsAFifoOnce) {
  Case run;
  run.program = "story2ini-check";
  run.env = {"LC_ALL=C", "LANG=C"};
  ASSERT_EQ(mkfifo(run.txt().c_str(), 0600), 0);
  // All at once: a reader that closed the pipe and opened it again would find it empty.
  const std::string story = "[story]\r\n[a]\r\nx\r\n[A]\r\n";
  const FifoWriter writer(run.txt(), story, story.size());
  const Result r = run.run();
  EXPECT_TRUE(writer.finished()) << "the checker did not read story.txt";
  EXPECT_EQ(r.status, 2);
  const std::string first = foreign() ? "story.txt(4): error E106: section [A] has the same name"
                                      : "story.txt:4: error: section [A] has the same name";
  EXPECT_EQ(r.standard_output.substr(0, first.size()), first);
}

// A terminal as "story.txt": a Ctrl-Z typed in mid-line is passed on and the rest of that read
// (the rest of the line) is dropped; reading goes on with the next line, whose bytes continue
// the piece, up to the terminal's end-of-file character.
// A pseudo-terminal that hands over what is typed line by line, without echo, with Ctrl-Z as a
// plain byte rather than a suspend, and Ctrl-D as its end of file.
bool open_terminal(int& master, int& slave) {
  struct termios modes;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return false;
  if (tcgetattr(slave, &modes) != 0) return false;
  modes.c_lflag |= ICANON;
  modes.c_lflag &= static_cast<tcflag_t>(~(ECHO | ISIG | IEXTEN));
  modes.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR));
  return tcsetattr(slave, TCSANOW, &modes) == 0;
}

TEST(EndToEnd, TerminalInputKeepsCtrlZAndDropsTheRestOfItsLine) {
  if (foreign()) GTEST_SKIP() << "wine reads a Unix terminal through its own console layer";
  int master = -1, slave = -1;
  ASSERT_TRUE(open_terminal(master, slave));
  Case run;
  fs::create_symlink(ttyname(slave), run.txt());
  const char typed[] =
      "[story]\nab\x1A"
      "cd\nef\n\x04";
  ASSERT_EQ(write(master, typed, sizeof typed - 1), static_cast<ssize_t>(sizeof typed - 1));
  const Result r = run.run();
  close(slave);
  close(master);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.standard_output, "");
  EXPECT_EQ(slurp(run.ini()),
            "[story]\r\n0 = \"ab\x1A"
            "ef\"\r\n");
}

// A terminal that hangs up while it is read gives a read error, not an end of input.
TEST(EndToEnd, TerminalThatHangsUpIsAFailedRead) {
  if (foreign()) GTEST_SKIP() << "wine reads a Unix terminal through its own console layer";
  int master = -1, slave = -1;
  ASSERT_TRUE(open_terminal(master, slave));
  Case run;
  fs::create_symlink(ttyname(slave), run.txt());
  const char typed[] = "[story]\nabc\n";
  ASSERT_EQ(write(master, typed, sizeof typed - 1), static_cast<ssize_t>(sizeof typed - 1));
  // A helper holds the terminal until the program has opened it and is waiting for more, then
  // lets it go: the last close of its master side hangs the terminal up.
  const pid_t helper = fork();
  if (helper == 0) {
    for (int i = 0; i < 500 && !fs::exists(run.ini()); ++i) usleep(10000);
    usleep(200000);
    _exit(0);
  }
  close(slave);
  close(master);
  const Result r = run.run();
  int status = 0;
  waitpid(helper, &status, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.standard_output, kTxtCannotRead);
  const std::string whole = "[story]\r\n0 = \"abc\"\r\n";
  const std::string ini = slurp(run.ini());
  EXPECT_EQ(ini, whole.substr(0, ini.size()));
}

// "story.ini" that is "story.txt" under another name would be emptied before a byte of the
// script was read: the run refuses it and leaves both as they were.
TEST(EndToEnd, OutputThatIsTheInputUnderAnotherNameIsRefused) {
  const std::string story = "[story]\r\nline\r\n";
  struct Link {
    const char* name;
    void (*make)(const Case&);
  };
  const Link links[] = {
      {"hard link", [](const Case& c) { fs::create_hard_link(c.txt(), c.ini()); }},
      {"symbolic link", [](const Case& c) { fs::create_symlink("story.txt", c.ini()); }},
      {"symbolic link through a subfolder",
       [](const Case& c) {
         fs::create_directory(c.dir / "sub");
         fs::create_symlink("../story.txt", c.dir / "sub" / "script");
         fs::create_symlink("sub/script", c.ini());
       }},
  };
  for (const Link& link : links) {
    SCOPED_TRACE(link.name);
    Case run;
    put(run.txt(), story);
    link.make(run);
    const Result r = run.run();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.standard_output, kIniCannotOpen);
    EXPECT_EQ(slurp(run.txt()), story);
    EXPECT_EQ(slurp(run.ini()), story);
  }
}

// Links to some other file are written as before: the file they name is emptied and written.
TEST(EndToEnd, OutputThatLinksToAnotherFileIsWritten) {
  const std::string expected = "[story]\r\n0 = \"line\"\r\n";
  {
    SCOPED_TRACE("symbolic link to another file");
    Case run;
    put(run.txt(), "[story]\nline\n");
    put(run.dir / "other.ini", "old content, longer than the new one");
    fs::create_symlink("other.ini", run.ini());
    const Result r = run.run();
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::is_symlink(run.ini()));
    EXPECT_EQ(slurp(run.dir / "other.ini"), expected);
  }
  {
    SCOPED_TRACE("hard link shared with another name");
    Case run;
    put(run.txt(), "[story]\nline\n");
    put(run.ini(), "old content, longer than the new one");
    fs::create_hard_link(run.ini(), run.dir / "second name");
    const Result r = run.run();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(slurp(run.ini()), expected);
    EXPECT_EQ(slurp(run.dir / "second name"), expected);
  }
}

// story2ini-check as a writer runs it: the report on standard output, in the user's language,
// its exit status, and no file written. The Windows program reports in the Windows compilers'
// form, the form its writers' editors jump from.
TEST(EndToEnd, CheckReportsAndWritesNothing) {
  struct Row {
    const char* name;
    std::string story;
    std::vector<std::string> args;
    std::vector<std::string> env;
    int status;
    std::string report;          // in the GNU form
    std::string windows_report;  // in the Windows form, where it differs
  };
  const Row rows[] = {
      {"clean",
       "[story]\r\nline\r\n",
       {},
       {},
       0,
       "story.txt: 1 section, 1 entry; no problems found\n",
       ""},
      {"a warning",
       "[story]\r\n\x81\x40\r\n",
       {},
       {},
       1,
       "story.txt:2: warning: a line of full-width spaces is entry [story] 0, not a blank line: "
       "the game shows an empty message there, and every later entry of [story] moves up by 1; "
       "empty the line if a blank line was meant [W216]\n"
       "story.txt: 1 section, 1 entry; 0 errors, 1 warning, 0 notes\n",
       "story.txt(2): warning W216: a line of full-width spaces is entry [story] 0, not a blank "
       "line: the game shows an empty message there, and every later entry of [story] moves up by "
       "1; empty the line if a blank line was meant\n"
       "story.txt: 1 section, 1 entry; 0 errors, 1 warning, 0 notes\n"},
      {"an error",
       "[story]\r\na\x1A"
       "b\r\n",
       {},
       {},
       2,
       "story.txt:2:2: error: a Ctrl-Z (invisible in most editors) ends the story here: the text "
       "after it (1 line) never reaches story.ini; remove the Ctrl-Z [E112]\n"
       "story.txt: 1 section, 1 entry; 1 error, 0 warnings, 0 notes\n",
       "story.txt(2,2): error E112: a Ctrl-Z (invisible in most editors) ends the story here: the "
       "text after it (1 line) never reaches story.ini; remove the Ctrl-Z\n"
       "story.txt: 1 section, 1 entry; 1 error, 0 warnings, 0 notes\n"},
      {"a character that Shift_JIS has twice, shown as itself",
       "[story]\r\n\x87\x90\r\n",
       {},
       {},
       0,
       "story.txt:2:1: note: bytes 0x87 0x90 (\xE2\x89\x92) are a character that Shift_JIS has "
       "twice: the game gets it back as 0x81 0xE0, the same character in its other code; nothing "
       "needs doing unless the game compares the bytes [N306]\n"
       "story.txt: 1 section, 1 entry; 0 errors, 0 warnings, 1 note\n",
       "story.txt(2,1): info N306: bytes 0x87 0x90 (\xE2\x89\x92) are a character that Shift_JIS "
       "has twice: the game gets it back as 0x81 0xE0, the same character in its other code; "
       "nothing needs doing unless the game compares the bytes\n"
       "story.txt: 1 section, 1 entry; 0 errors, 0 warnings, 1 note\n"},
      {"either form anywhere",
       "[story]\r\n[]\r\n",
       {"--format=msvc"},
       {},
       0,
       "story.txt(2): info N305: empty section name: the game cannot ask for this section by "
       "name; give it a name\n"
       "story.txt: 2 sections, 0 entries; 0 errors, 0 warnings, 1 note\n",
       ""},
      {"Japanese",
       "[story]\r\n[a]\r\n[A]\r\n",
       {},
       {"LC_ALL=", "LC_MESSAGES=", "LANG=ja_JP.UTF-8"},
       2,
       "story.txt:3: error: セクション [A] は 2 行目のセクションと同じ名前です（ゲームは大文字と"
       "小文字も、名前の前後の空白も区別しません）。ゲームは最初のものしか見つけられず、こちらの"
       "エントリはどれも読めません。どちらかの名前を変えてください。 [E106]\n"
       "story.txt: セクション 3 個、エントリ 0 個。エラー 1 件、警告 0 件、備考 0 件\n",
       ""},
      {"list",
       "[story]\r\na\r\n[c]\r\nb\r\n",
       {"--list"},
       {},
       0,
       "story.txt:2: [story] 0\nstory.txt:4: [c] 0\n",
       "story.txt(2): [story] 0\nstory.txt(4): [c] 0\n"},
      {"missing",
       "",
       {"nothing.txt"},
       {},
       2,
       "nothing.txt: error: cannot open it: no such file; check the name and the folder [E001]\n",
       "nothing.txt: error E001: cannot open it: no such file; check the name and the folder\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Wine takes the user's language from the host's locale, which a build machine need not
    // have; the Japanese words are checked on the host build and in the unit tests.
    if (foreign() && !row.env.empty()) {
      std::cout << "[ SKIPPED  ] the Japanese row under wine: it needs a host ja_JP locale\n";
      continue;
    }
    Case run;
    run.program = "story2ini-check";
    put(run.txt(), row.story);
    run.args = row.args;
    run.env = row.env;
    if (row.env.empty()) run.env = {"LC_ALL=C", "LANG=C"};
    const Result r = run.run();
    EXPECT_EQ(r.status, row.status);
    std::string expected =
        foreign() && !row.windows_report.empty() ? row.windows_report : row.report;
    if (const std::size_t at = expected.find("(\xE2\x89\x92)"); at != std::string::npos) {
      // Redirected, the Windows report is in the system's code page, which with this locale
      // lacks the character: "?". The POSIX host without code page 932 shows the story's bytes.
      if (foreign()) {
        expected.replace(at, 5, "(?)");
      } else if (!c_library_converts_cp932()) {
        expected.replace(at, 5, "(\\x87\\x90)");
      }
    }
    EXPECT_EQ(r.standard_output, expected);
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(run.dir)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"story.txt"});
  }
}

// The codes of a report's findings, in either form, in order.
std::vector<std::string> codes_of(const std::string& report) {
  std::vector<std::string> codes;
  std::istringstream lines(report);
  for (std::string l; std::getline(lines, l);) {
    if (l.size() > 7 && l.back() == ']' && l[l.size() - 6] == '[') {
      codes.push_back(l.substr(l.size() - 5, 4));  // "... [W208]"
    } else if (const std::size_t at = l.find("): "); at != std::string::npos) {
      std::istringstream words(l.substr(at + 3));  // "story.txt(1): warning W208: ..."
      std::string severity, code;
      words >> severity >> code;
      if (code.size() == 5 && code.back() == ':') codes.push_back(code.substr(0, 4));
    }
  }
  return codes;
}

// --like with an original in Shift_JIS and a translation in UTF-8: with a byte-order mark the
// game reads each in its own encoding, so the names pair as characters; without one the game
// reads the translation as Shift_JIS, and E118 says that the encoding is why (not a translated
// name). The host's own conversion of code page 932 is what pairs them.
TEST(EndToEnd, CheckComparesNamesAsCharactersAcrossEncodings) {
  if (!foreign() && !c_library_converts_cp932()) {
    GTEST_SKIP() << "the C library here cannot convert code page 932";
  }
  const std::string original = "title=x\r\n[story]\r\n[\x8F\x98\x8F\xCD]\r\n\x82\xA0\x82\xCC\x93\xFA\x82\xCC\x82\xB1\x82\xC6\x81\x42\r\n[\x91\xE6\x88\xEA\x8F\xCD]\r\n\x89J\x82\xBE\x82\xC1\x82\xBD\x81\x42\r\n";
  const std::string translation = "title=x\r\n[story]\r\n[\xE5\xBA\x8F\xE7\xAB\xA0]\r\nThat day.\r\n[\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0]\r\nIt rained.\r\n";
  for (const bool marked : {true, false}) {
    SCOPED_TRACE(marked ? "with a mark" : "without a mark");
    Case run;
    run.program = "story2ini-check";
    run.env = {"LC_ALL=C", "LANG=C"};
    run.args = {"--like=original.txt"};
    put(run.dir / "original.txt", original);
    put(run.txt(), (marked ? "\xEF\xBB\xBF" : "") + translation);
    const Result r = run.run();
    if (marked) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(codes_of(r.standard_output), std::vector<std::string>{"W208"})
          << r.standard_output;
    } else {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(codes_of(r.standard_output), (std::vector<std::string>{"E115", "E118", "E118"}))
          << r.standard_output;
      EXPECT_NE(r.standard_output.find("without a byte-order mark, which the game reads as "
                                       "Shift_JIS (E115)"),
                std::string::npos)
          << r.standard_output;
    }
  }
}

// --html writes the page as UTF-8 whatever the system's code page, to a folder and a file with
// Japanese names, and leaves the report as it is without it.
TEST(EndToEnd, CheckWritesThePageToAJapanesePath) {
  const std::string story = "[story]\r\n[\x91\xE6\x88\xEA\x8F\xCD]\r\n\x89J\x82\xBE\x81\x42\r\n[x\r\n";
  Case plain;
  plain.program = "story2ini-check";
  plain.env = {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"};
  put(plain.txt(), story);
  const Result without = plain.run();
  Case run;
  run.program = "story2ini-check";
  run.env = plain.env;
  put(run.txt(), story);
  const std::string folder = "\xE7\xA2\xBA\xE8\xAA\x8D";  // 確認
  fs::create_directory(run.dir / folder);
  run.args = {"--html=" + folder + "/\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0.html"};  // 第一章
  const Result r = run.run();
  EXPECT_EQ(r.standard_output, without.standard_output);
  EXPECT_EQ(r.status, without.status);
  EXPECT_EQ(r.status, 2);
  const std::string page = slurp(run.dir / folder / "\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0.html");
  ASSERT_EQ(page.substr(0, 15), "<!DOCTYPE html>");
  if (foreign() || c_library_converts_cp932()) {
    // [第一章] and 雨だ。 as UTF-8.
    EXPECT_NE(page.find("<td class=\"t\">[\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0]</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<td class=\"t\">\xE9\x9B\xA8\xE3\x81\xA0\xE3\x80\x82</td>"),
              std::string::npos);
  }
  EXPECT_NE(page.find("href=\"#E105\">E105</a>"), std::string::npos);
  std::vector<fs::path> left;
  for (const auto& e : fs::directory_iterator(run.dir / folder)) left.push_back(e.path().filename());
  EXPECT_EQ(left.size(), 1u);
}

// story2ini-check's report to a full disk: no clean exit, and the failure said on standard error.
TEST(EndToEnd, CheckReportToAFullDiskIsAnError) {
  Case run;
  put(run.txt(), "[story]\r\n[a]\r\nclean\r\n");
  run.program = "story2ini-check";
  run.env = {"LC_ALL=C", "LANG=C"};
  run.args = {"--list"};
  const Result r = run.run(Stdout::full_disk);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.standard_error, "story2ini-check: writing the report failed\n");
}

// A story dropped onto the program's icon comes as its full path, from whatever folder the
// program starts in: it is read, and named in the report as it was given.
TEST(EndToEnd, CheckReadsAStoryGivenByItsFullPath) {
  Case story;
  put(story.txt(), "[story]\r\na\rb\r\n");
  Case run;
  run.program = "story2ini-check";
  run.env = {"LC_ALL=C", "LANG=C"};
  const std::string path = fs::absolute(story.txt()).string();
  run.args = {path};
  const Result r = run.run();
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(
      r.standard_output.rfind(path + (foreign() ? "(2,2): error E123: " : ":2:2: error: "), 0),
      0u)
      << r.standard_output;
}

// Windows refuses to open a read-only file for writing. Wine keeps the read-only attribute in
// the file's Unix write permission (attrib +r is chmod a-w there), and a root user writes such a
// file anyway where Windows would not; so this case runs the program as an unprivileged user.
TEST(EndToEnd, WindowsReadOnlyOutputIsRefusedAndKept) {
  if (!foreign()) GTEST_SKIP() << "Windows only";
  Case run;
  put(run.txt(), "[story]\na\n");
  put(run.ini(), "keep");
  fs::permissions(run.txt(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(run.ini(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  run.unprivileged = true;
  if (geteuid() == 0) {
    const char* runner = std::getenv("STORY2INI_RUNNER");
    // The unprivileged user must reach the runner: a wine set up in a build tree that lies in a
    // folder of root's alone (a clone in a mktemp folder) is out of its reach.
    std::istringstream words(runner ? runner : "");
    std::string command;
    words >> command;
    for (fs::path dir = fs::path(command).parent_path();
         !command.empty() && dir.has_relative_path(); dir = dir.parent_path()) {
      struct stat st {};
      if (stat(dir.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) == 0) {
        GTEST_SKIP() << "the runner lies in " << dir
                     << ", which the unprivileged user cannot enter";
      }
    }
    // Wine wants a prefix of the user's own.
    // One of each wine's own: a 32-bit wine cannot use a 64-bit prefix, nor the other way.
    const fs::path prefix = "/tmp/story2ini-wine-unprivileged-" +
                            std::to_string(std::hash<std::string>{}(runner ? runner : ""));
    fs::create_directories(prefix);
    ASSERT_EQ(chown(prefix.c_str(), kNobody, kNobody), 0);
    run.env = {"WINEPREFIX=" + prefix.string(), "HOME=" + prefix.string()};
  }
  const Result r = run.run();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.standard_output, kIniCannotOpen);
  EXPECT_EQ(slurp(run.ini()), "keep");
}

}  // namespace
}  // namespace story2ini
