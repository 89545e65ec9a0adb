// story2ini-check's POSIX side: story bytes made fit to show, and why a story cannot be opened.
#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/check_platform.h"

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
