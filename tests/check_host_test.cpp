// story2ini-check's POSIX side: story bytes made fit to show, and why a story cannot be opened.
#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "check/bytes/cp932.h"
#include "check/bytes/encoding.h"
#include "check/host/system_host.h"

namespace story2ini {
namespace {

namespace fs = std::filesystem;

bool has_cp932() {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;  // NOLINT(performance-no-int-to-ptr)
  iconv_close(cd);
  return true;
}

TEST(CheckHost, ShiftJisIsShownAsUtf8AndOtherBytesEscaped) {
  if (!has_cp932()) GTEST_SKIP() << "this C library converts no code page 932";
  check::CheckHost& host = check::system_check_host();
  EXPECT_EQ(host.story_text("[\x82\xA0\x83\x5B]", false), "[\xE3\x81\x82\xE3\x82\xBC]");
  // A byte no character starts with, alone and amid text, and a lead byte at the very end.
  EXPECT_EQ(host.story_text("\xFF", false), "\\xFF");
  EXPECT_EQ(host.story_text("a\xFF"
                            "b\x81",
                            false),
            "a\\xFFb\\x81");
  EXPECT_EQ(host.story_text("\xE3\x81\x82", true), "\xE3\x81\x82");
}

// The checker's code page 932 table against this C library's own: the same pairs are
// characters, and where the code page has a character twice, the table names one of its codes
// as the one written back and the other as a second code. (Which of the two a reader writes
// back is Windows' choice, held against Windows under wine.)
TEST(CheckHost, Cp932TableAgreesWithTheCLibrary) {
  if (!has_cp932()) GTEST_SKIP() << "this C library converts no code page 932";
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  std::map<std::uint32_t, std::vector<unsigned>> codes;  // character -> its codes
  int characters = 0;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!check::is_sjis_lead(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 0x01; trail <= 0xFF; ++trail) {
      std::array<char, 2> in = {static_cast<char>(lead), static_cast<char>(trail)};
      std::array<char, 8> out{};
      char* from = in.data();
      char* to = out.data();
      std::size_t left = in.size();
      std::size_t room = out.size();
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      const bool character = iconv(cd, &from, &left, &to, &room) != static_cast<std::size_t>(-1) &&
                             left == 0 && room == 4;
      const check::Cp932Pair kind =
          check::cp932_pair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
      EXPECT_EQ(character, kind != check::Cp932Pair::unassigned)
          << std::hex << lead << " " << trail;
      if (!character) continue;
      ++characters;
      std::uint32_t u = 0;
      std::memcpy(&u, out.data(), 4);
      codes[u].push_back(lead << 8 | trail);
    }
  }
  iconv_close(cd);
  EXPECT_EQ(characters, 9604);
  int twice = 0;
  for (const auto& [u, list] : codes) {
    int preferred = 0;
    for (const unsigned code : list) {
      const unsigned back = check::cp932_preferred(static_cast<std::uint16_t>(code));
      preferred += back == code;
      EXPECT_NE(std::find(list.begin(), list.end(), back), list.end()) << std::hex << code;
      EXPECT_EQ(check::cp932_pair(static_cast<unsigned char>(code >> 8),
                                  static_cast<unsigned char>(code & 0xFF)) ==
                    check::Cp932Pair::second_code,
                back != code)
          << std::hex << code;
    }
    EXPECT_EQ(preferred, 1) << std::hex << u;
    twice += static_cast<int>(list.size()) - 1;
  }
  EXPECT_EQ(twice, 398);
}

// The comparison of --like reads beside the walk: both run, the one beside on a thread of its
// own, and neither is left running when the call returns.
TEST(CheckHost, RunsTwoJobsAtOnce) {
  std::thread::id beside_on;
  std::thread::id here_on;
  int finished = 0;
  check::system_check_host().at_once(
      [&] {
        beside_on = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++finished;
      },
      [&] { here_on = std::this_thread::get_id(); });
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(here_on, std::this_thread::get_id());
  EXPECT_NE(beside_on, std::thread::id());
  EXPECT_NE(beside_on, here_on);
}

TEST(CheckHost, TellsWhyAStoryCannotBeOpened) {
  char tmpl[] = "/tmp/story2ini-check-host-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  check::CheckHost& host = check::system_check_host();
  EXPECT_EQ(host.why_not_opened((dir / "missing.txt").c_str()), check::OpenProblem::missing);
  EXPECT_EQ(host.why_not_opened((dir / "no" / "story.txt").c_str()), check::OpenProblem::missing);
  EXPECT_EQ(host.why_not_opened(dir.c_str()), check::OpenProblem::directory);
  const fs::path locked = dir / "locked.txt";
  std::ofstream(locked) << "[story]\n";
  fs::permissions(locked, fs::perms::none);
  // A root user may read it anyway: then nothing but "other" can be said.
  EXPECT_EQ(host.why_not_opened(locked.c_str()),
            geteuid() == 0 ? check::OpenProblem::other : check::OpenProblem::denied);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace story2ini
