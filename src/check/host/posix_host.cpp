#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "check/escaped_text.h"
#include "check/host/system_host.h"
#include "platform/io.h"

namespace story2ini::check {
namespace {

// Code page 932 to UTF-8 through the C library; a byte it cannot take is shown as \xNN. Where
// the C library has no such conversion, every byte beyond ASCII is shown so.
std::string from_cp932(std::string_view bytes) {
  std::string out;
  iconv_t cd = iconv_open("UTF-8", "CP932");
  // iconv_open reports failure as (iconv_t)-1.
  if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    for (const char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x80) {
        out += c;
      } else {
        append_escaped(out, b);
      }
    }
    return out;
  }
  std::string input(bytes);
  char* in = input.data();
  std::size_t in_left = input.size();
  char chunk[256];
  while (in_left > 0) {
    char* to = chunk;
    std::size_t to_left = sizeof chunk;
    const std::size_t r = iconv(cd, &in, &in_left, &to, &to_left);
    out.append(chunk, static_cast<std::size_t>(to - chunk));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      append_escaped(out, static_cast<unsigned char>(*in));
      ++in;
      --in_left;
    }
  }
  iconv_close(cd);
  return out;
}

class PosixCheckHost final : public CheckHost {
 public:
  void write(std::string_view utf8) override {
    Io& io = system_io();
    if (!write_all(io, io.standard_output(), utf8.data(), utf8.size())) failed_ = true;
  }

  bool report_failed() const override { return failed_; }

  void write_error(std::string_view utf8) override {
    while (!utf8.empty()) {
      const ssize_t n = ::write(STDERR_FILENO, utf8.data(), utf8.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // nowhere left to tell
      utf8.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  std::string story_text(std::string_view bytes, bool utf8) override {
    return utf8 ? utf8_or_escaped(bytes) : from_cp932(bytes);
  }

  std::string argument_text(std::string_view bytes) override { return utf8_or_escaped(bytes); }

  OpenProblem why_not_opened(const char* name) override {
    struct stat st;
    if (::stat(name, &st) != 0) {
      return errno == ENOENT || errno == ENOTDIR ? OpenProblem::missing : OpenProblem::other;
    }
    if (S_ISDIR(st.st_mode)) return OpenProblem::directory;
    if (::access(name, R_OK) != 0 && errno == EACCES) return OpenProblem::denied;
    return OpenProblem::other;
  }

  bool same_file(const char* a, const char* b) override {
    struct stat x;
    struct stat y;
    return ::stat(a, &x) == 0 && ::stat(b, &y) == 0 && S_ISREG(x.st_mode) && S_ISREG(y.st_mode) &&
           x.st_dev == y.st_dev && x.st_ino == y.st_ino;
  }

  bool create_new_file(const std::string& name, std::intptr_t& file) override {
    int fd;
    do fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    while (fd == -1 && errno == EINTR);
    if (fd == -1) return false;
    file = fd;
    return true;
  }

  bool move_file(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0;
  }

  void remove_file(const std::string& name) override { ::unlink(name.c_str()); }

  void at_once(const std::function<void()>& beside, const std::function<void()>& here) override {
    std::thread thread;
    try {
      thread = std::thread(beside);
    } catch (const std::system_error&) {  // no thread to be had: one after the other
      beside();
    }
    here();
    if (thread.joinable()) thread.join();
  }

 private:
  bool failed_ = false;
};

}  // namespace

CheckHost& system_check_host() {
  static PosixCheckHost host;
  return host;
}

Language system_language() {
  // The first of these that is set decides, as it does for every program's messages.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view v = value;
    return v.substr(0, 2) == "ja" ? Language::japanese : Language::english;
  }
  return Language::english;
}

ReportForm system_report_form() { return ReportForm::gnu; }

bool console_closes_with_program() { return false; }

void wait_for_enter(CheckHost& /*host*/, Language /*language*/) {}

}  // namespace story2ini::check
