#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "check/bytes/escaped_text.h"
#include "check/host/system_host.h"
#include "check/output/page.h"
#include "platform/io.h"
#include "textfile/byte_runs.h"

namespace story2ini::check {
namespace {

// Code page 932 to UTF-8, as the C library converts it: each byte, and each pair a byte may
// start, asked of the C library once (a pair's lead byte when it is first met) and kept, since
// a story asks for millions of characters and opening a conversion costs more than converting.
// A byte it cannot take is shown as \xNN; where the C library has no such conversion, every
// byte beyond ASCII is shown so.
class Cp932Text {
 public:
  Cp932Text() : cd_(iconv_open("UTF-8", "CP932")) {
    for (int x = 0x80; x < 0x100; ++x) {
      const char byte = static_cast<char>(x);
      singles_[static_cast<std::size_t>(x)] = ask(&byte, 1);
    }
  }
  ~Cp932Text() {
    if (usable()) iconv_close(cd_);
  }
  Cp932Text(const Cp932Text&) = delete;
  Cp932Text& operator=(const Cp932Text&) = delete;

  // `bytes` as a page shows them: each character converted as convert() does and made fit for
  // the page as append_html does, in one pass. False where the C library has no conversion.
  bool append_html_of(std::string& out, std::string_view bytes) {
    if (!usable()) return false;
    const char* from = bytes.data();
    const char* const end = from + bytes.size();
    // Written in place while each byte becomes at most four; what the page marks goes its way.
    std::size_t done = out.size();
    out.resize(done + bytes.size() * 4);
    char* to = out.data() + done;
    const auto the_page_way = [&](std::string_view utf8) {
      out.resize(static_cast<std::size_t>(to - out.data()));
      append_html(out, utf8);
      done = out.size();
      out.resize(done + static_cast<std::size_t>(end - from) * 4);
      to = out.data() + done;
    };
    while (from != end) {
      const auto b = static_cast<unsigned char>(*from);
      if (kPlain[b]) {
        // A run of ASCII the page shows as itself: a long one sixteen bytes a step.
#if STORY2INI_SSE2
        const char* const run = from;
#endif
        do {
          *to++ = *from++;
#if STORY2INI_SSE2
          if (from - run == 4) {
            for (std::size_t n = 16; n == 16 && end - from >= 16; from += n, to += n) {
              n = plain_ascii_run(from);
              std::memcpy(to, from, 16);
            }
          }
#endif
        } while (from != end && kPlain[static_cast<unsigned char>(*from)]);
        continue;
      }
      if (b < 0x80) {
        ++from;
        const char c = static_cast<char>(b);
        the_page_way(std::string_view(&c, 1));
        continue;
      }
      std::size_t taken = 0;
      const Char& c = character_at(from, end, taken);
      if (c.size == 0) {
        to = put_escaped(to, b);
        ++from;
        continue;
      }
      from += taken;
      if (c.marked) {
        the_page_way(std::string_view(c.utf8, c.size));
        continue;
      }
      std::memcpy(to, c.utf8, 4);
      to += c.size;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return true;
  }

  std::string convert(std::string_view bytes) {
    // Written in place: a byte becomes at most four (\xNN), so the room is known beforehand.
    std::string out(bytes.size() * 4, '\0');
    const char* from = bytes.data();
    const char* const end = from + bytes.size();
    char* to = out.data();
    while (from != end) {
      const auto b = static_cast<unsigned char>(*from);
      if (b < 0x80) {
        // ASCII goes as it is, eight bytes at a time while there are eight.
        std::uint64_t eight = 0;
        if (end - from >= 8 && (std::memcpy(&eight, from, 8), (eight & kHighBits) == 0)) {
          std::memcpy(to, from, 8);
          from += 8;
          to += 8;
          continue;
        }
        *to++ = static_cast<char>(b);
        ++from;
        continue;
      }
      std::size_t taken = 0;
      const Char& c = character_at(from, end, taken);
      if (c.size == 0) {
        to = put_escaped(to, b);
        ++from;
        continue;
      }
      std::memcpy(to, c.utf8, 4);
      to += c.size;
      from += taken;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
  }

 private:
  struct Char {
    char utf8[4] = {};
    unsigned char size = 0;  // 0: no character
    bool marked = false;     // a page shows it otherwise than as itself (html_special_at)
  };

  bool usable() const {
    // iconv_open reports failure as (iconv_t)-1.
    return cd_ != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  }

  // What the C library makes of `bytes` as one character, if it takes all of them as one.
  Char ask(const char* bytes, std::size_t size) {
    Char c;
    if (!usable()) return c;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char input[2] = {bytes[0], size > 1 ? bytes[1] : '\0'};
    char* in = input;
    std::size_t in_left = size;
    char* to = c.utf8;
    std::size_t to_left = sizeof c.utf8;
    const std::size_t r = iconv(cd_, &in, &in_left, &to, &to_left);
    if (r == static_cast<std::size_t>(-1) || in_left != 0) return Char{};
    c.size = static_cast<unsigned char>(to - c.utf8);
    c.marked = html_special_at(std::string_view(c.utf8, c.size), 0) > 0;
    return c;
  }

  // The character that starts at `from`, a byte of its own or a pair, and in `taken` how many
  // bytes it takes; one of size 0 where the byte starts none.
  const Char& character_at(const char* from, const char* end, std::size_t& taken) {
    const auto b = static_cast<unsigned char>(*from);
    taken = 1;
    if (singles_[b].size != 0 || end - from < 2) return singles_[b];
    const Char* row = rows_[b];
    if (row == nullptr) row = pairs_of(b);
    taken = 2;
    return row[static_cast<unsigned char>(from[1])];
  }

  // A byte that is no character, as \xNN at `to`; gives where it ends.
  static char* put_escaped(char* to, unsigned char b) {
    std::string escaped;
    append_escaped(escaped, b);
    return std::copy(escaped.begin(), escaped.end(), to);
  }

  // Every pair `lead` starts, asked once.
  const Char* pairs_of(unsigned char lead) {
    std::unique_ptr<std::array<Char, 256>>& row = pairs_[lead];
    row = std::make_unique<std::array<Char, 256>>();
    for (int x = 0; x < 0x100; ++x) {
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(x)};
      (*row)[static_cast<std::size_t>(x)] = ask(bytes, 2);
    }
    rows_[lead] = row->data();
    return rows_[lead];
  }

  static constexpr std::uint64_t kHighBits = 0x8080808080808080u;
#if STORY2INI_SSE2
  // How many of the sixteen bytes at `p` are ASCII that a page shows as itself, from the first.
  static std::size_t plain_ascii_run(const char* p) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed, a byte with its high bit set is below a space too.
    __m128i m = _mm_cmplt_epi8(x, _mm_set1_epi8(0x20));
    for (const char c : {'&', '<', '>', '"', '\'', '\x7F'}) {
      m = _mm_or_si128(m, _mm_cmpeq_epi8(x, _mm_set1_epi8(c)));
    }
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(m));
    return bits == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(bits));
  }
#endif

  // The bytes a page shows as themselves: ASCII but control bytes and the page's own characters
  // (append_html's).
  static constexpr auto kPlain = [] {
    std::array<bool, 256> t{};
    for (std::size_t x = 0x20; x < 0x80; ++x) t[x] = true;
    // & < > " ' and DEL.
    for (const std::size_t x : {0x26u, 0x3Cu, 0x3Eu, 0x22u, 0x27u, 0x7Fu}) t[x] = false;
    return t;
  }();

  iconv_t cd_;
  std::array<Char, 256> singles_{};
  std::array<std::unique_ptr<std::array<Char, 256>>, 256> pairs_{};
  std::array<const Char*, 256> rows_{};  // pairs_'s rows where asked, else null
};

// Each thread its own: --like reads two stories at once.
Cp932Text& cp932_text() {
  thread_local Cp932Text text;
  return text;
}

std::string from_cp932(std::string_view bytes) { return cp932_text().convert(bytes); }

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

  bool append_story_html(std::string& out, std::string_view bytes, bool utf8) override {
    return !utf8 && cp932_text().append_html_of(out, bytes);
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
