// Failures, interruptions and short transfers at every position, through the seam: a run must
// either convert exactly or say what failed, with "story.ini" a prefix of the full conversion
// that holds every piece read whole before a failed read.
#include <gtest/gtest.h>

#include <string>

#include "support/expected_messages.h"
#include "support/fake_io.h"
#include "support/fake_run.h"
#include "support/reference_model.h"
#include "textfile/line_reader.h"

namespace story2ini {
namespace {

using namespace std::string_literals;
using testing::FakeIo;
using testing::reference_after_read_failure;
using testing::reference_conversion;
using testing::run_on;

// A story of a little over one block, with every kind of line and line end.
std::string small_story() {
  std::string s = "[head]\r\nk=v\n\x82\xA0\r\r\n[story]\r\n";
  s += "first \"q\" %d\r\n\r\n[s1]\r\nlone\rcr\r\n\0zero\r\n"
       "\x95\x5B"
       "sjis\r\n  \r\n[s2]\n"s;
  s += std::string(1000, 'L') + "\r\n";
  s += "[s3]\r\nlast without line end\r";
  return s;
}

// Several 4096-byte reads, with CR LF pairs on and around their edges.
std::string several_blocks() {
  std::string s = "[story]\r\n";
  for (int i = 0; s.size() < 14000; ++i) {
    if (i % 40 == 0) s += "[section " + std::to_string(i) + "]\r\n";
    s += std::string(static_cast<std::size_t>(20 + i % 97), static_cast<char>('a' + i % 26)) +
         "\r\n";
  }
  return s;
}

struct Source {
  const char* name;
  FileKind kind;
};
const Source kSources[] = {{"file", FileKind::disk}, {"pipe", FileKind::pipe}};

void expect_read_failure_at(const std::string& story, std::size_t k, FileKind kind,
                            std::size_t max_read, bool once) {
  FakeIo io;
  io.files["story.txt"] = story;
  io.kinds["story.txt"] = kind;
  io.fail_read_at = k;
  io.fail_read_once = once;
  io.max_read = max_read;
  const auto r = run_on(io);
  const bool ctrl_z_first = story.substr(0, k).find('\x1A') != std::string::npos;
  EXPECT_EQ(r.status, ctrl_z_first ? 0 : 1);
  EXPECT_EQ(r.standard_output, ctrl_z_first ? "" : testing::kTxtCannotRead);
  EXPECT_EQ(io.files["story.ini"], reference_after_read_failure(story, k));
  EXPECT_TRUE(io.all_closed());
}

// Whether the failure lasts or a later read would succeed, the run stops at it.
void expect_read_failure_at(const std::string& story, std::size_t k, FileKind kind,
                            std::size_t max_read) {
  for (bool once : {false, true}) {
    SCOPED_TRACE(once ? "fails once" : "keeps failing");
    expect_read_failure_at(story, k, kind, max_read, once);
  }
}

TEST(FaultSweep, ReadFailsAtEveryOffsetOfASmallStory) {
  const std::string story = small_story();
  for (const Source& source : kSources) {
    for (std::size_t k = 0; k <= story.size(); ++k) {
      SCOPED_TRACE(std::string(source.name) + ", read fails at " + std::to_string(k));
      expect_read_failure_at(story, k, source.kind, FakeIo::kNever);
      expect_read_failure_at(story, k, source.kind, 7);  // blocks that end anywhere
    }
  }
}

// Reads that stop short end a block just as the block's size does, so a block of 4096 bytes
// here puts several block edges into a story small enough to sweep.
TEST(FaultSweep, ReadFailsAroundTheBlockEdgesOfALongerStory) {
  constexpr std::size_t kRead = 4096;
  const std::string story = several_blocks();
  for (const Source& source : kSources) {
    for (std::size_t k = 0; k <= story.size();
         k += (k % kRead > kRead - 6 || k % kRead < 6) ? 1u : 53u) {
      SCOPED_TRACE(std::string(source.name) + ", read fails at " + std::to_string(k));
      expect_read_failure_at(story, k, source.kind, kRead);
    }
  }
}

TEST(FaultSweep, WriteFailsAtEveryOffset) {
  for (const std::string& story : {small_story(), several_blocks()}) {
    const std::string full = reference_conversion(story);
    const std::size_t step = full.size() > 5000 ? 37 : 1;
    for (std::size_t k = 0; k < full.size(); k += step) {
      for (bool whole : {false, true}) {
        SCOPED_TRACE("write fails at " + std::to_string(k) + (whole ? ", whole write" : ""));
        FakeIo io;
        io.files["story.txt"] = story;
        io.fail_write_at = k;
        io.fail_whole_write = whole;
        const auto r = run_on(io);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.standard_output, testing::kIniCannotWrite);
        const std::string& ini = io.files["story.ini"];
        if (whole) {
          EXPECT_LE(ini.size(), k);
          EXPECT_EQ(ini, full.substr(0, ini.size()));
        } else {
          EXPECT_EQ(ini, full.substr(0, k));
        }
        EXPECT_TRUE(io.all_closed());
      }
    }
  }
}

// Interrupting or shortening any single read or write changes nothing at all.
TEST(FaultSweep, AnyInterruptedOrShortTransferChangesNothing) {
  for (const std::string& story : {small_story(), several_blocks()}) {
    const std::string full = reference_conversion(story);
    for (const Source& source : kSources) {
      FakeIo clean;
      clean.files["story.txt"] = story;
      clean.kinds["story.txt"] = source.kind;
      clean.max_read = 1000;  // more calls, more positions
      ASSERT_EQ(run_on(clean).status, 0);
      ASSERT_GT(clean.calls(), 5);
      for (long call = 1; call <= clean.calls(); ++call) {
        for (bool interrupt : {true, false}) {
          SCOPED_TRACE(std::string(source.name) +
                       (interrupt ? ", interrupted call " : ", short call ") +
                       std::to_string(call));
          FakeIo io;
          io.files["story.txt"] = story;
          io.kinds["story.txt"] = source.kind;
          io.max_read = 1000;
          (interrupt ? io.interrupt_call : io.short_call) = call;
          const auto r = run_on(io);
          EXPECT_EQ(r.status, 0);
          EXPECT_EQ(r.standard_output, "");
          EXPECT_EQ(io.files["story.ini"], full);
        }
      }
    }
  }
}

}  // namespace
}  // namespace story2ini
