#include "conversion.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "story_main.h"
#include "support/expected_messages.h"
#include "support/fake_io.h"
#include "support/fake_run.h"
#include "support/golden_cases.h"
#include "support/reference_model.h"

namespace story2ini {
namespace {

using testing::FakeIo;
using testing::golden_cases;

using testing::kIniCannotOpen;
using testing::kIniCannotWrite;
using testing::kTxtCannotOpen;
using testing::kTxtCannotRead;
using testing::RunResult;

// Runs the whole program on the fake system; every file it opened must be closed again.
RunResult run(FakeIo& io, int argc = 1, char** argv = nullptr) {
  const RunResult r = testing::run_on(io, argc, argv);
  EXPECT_TRUE(io.all_closed());
  return r;
}

// Converts with chosen block and buffer sizes, which the program itself never changes; `writes`,
// when given, gets the size of each write to story.ini.
std::string convert_with(const std::string& story, std::size_t block, std::size_t capacity,
                         std::vector<std::size_t>* writes = nullptr) {
  FakeIo io;
  io.files["story.txt"] = story;
  InputStream in;
  OutputStream out;
  EXPECT_TRUE(open_input(io, "story.txt", in));
  EXPECT_TRUE(open_output(io, "story.ini", out));
  in.block_size = block;
  out.capacity = capacity;
  char buf[kBufSize] = "";
  char buf2[kBufSize] = "";
  EXPECT_EQ(convert(in, out, buf, buf2), Outcome::converted);
  EXPECT_TRUE(close_output(out));
  if (writes != nullptr) *writes = io.file_writes;
  return io.files["story.ini"];
}

TEST(Conversion, GoldenCases) {
  for (const auto& c : golden_cases()) {
    SCOPED_TRACE(c.name);
    FakeIo io;
    io.files["story.txt"] = c.story_txt;
    const RunResult r = run(io);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.standard_output, "");
    EXPECT_EQ(io.files["story.ini"], c.story_ini);
  }
}

TEST(Conversion, GoldenCasesWithTinyBlocksAndBuffers) {
  for (const auto& c : golden_cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(convert_with(c.story_txt, 3, 1), c.story_ini);
    EXPECT_EQ(convert_with(c.story_txt, 7, 5), c.story_ini);
  }
}

// Lines that lie whole in the input block go straight into the output buffer; the rest go
// through the line buffers. Either way the buffer is written out only when full, so every write
// but the last is exactly the buffer's size: a line stored past the buffer's room, or a write
// made early, shows here even where the bytes come out right.
TEST(Conversion, EveryWriteButTheLastFillsTheBuffer) {
  std::mt19937 rng(20261214);
  std::vector<std::string> stories;
  for (const auto& c : golden_cases()) stories.push_back(c.story_txt);
  for (int i = 0; i < 40; ++i) stories.push_back(testing::generated_story(rng));
  for (const std::string& story : stories) {
    for (const std::size_t capacity :
         std::vector<std::size_t>{1, 2, 3, 7, 16, 17, 18, 19, 20, 31, 64, 999, 1000, 1017, 4096}) {
      SCOPED_TRACE(capacity);
      std::vector<std::size_t> writes;
      const std::string ini = convert_with(story, kBlockSize, capacity, &writes);
      for (std::size_t w = 0; w + 1 < writes.size(); ++w) {
        ASSERT_EQ(writes[w], capacity) << "write " << w;
      }
      if (!writes.empty()) {
        EXPECT_LE(writes.back(), capacity);
      }
      EXPECT_EQ(ini, convert_with(story, kBlockSize, kOutputBufferSize));
    }
  }
}

TEST(Conversion, ShortAndInterruptedTransfersChangeNothing) {
  for (const auto& c : golden_cases()) {
    SCOPED_TRACE(c.name);
    FakeIo io;
    io.files["story.txt"] = c.story_txt;
    io.max_read = 5;
    io.max_write = 3;
    io.interrupt_every = 3;
    EXPECT_EQ(run(io).status, 0);
    EXPECT_EQ(io.files["story.ini"], c.story_ini);
  }
}

TEST(Conversion, ArgumentsChangeNothing) {
  const auto& c = golden_cases().front();
  char a0[] = "story2ini", a1[] = "-o", a2[] = "other.ini", a3[] = "story.ini";
  char* argv[] = {a0, a1, a2, a3, nullptr};
  FakeIo io;
  io.files["story.txt"] = c.story_txt;
  EXPECT_EQ(run(io, 4, argv).status, 0);
  EXPECT_EQ(io.files["story.ini"], c.story_ini);
  EXPECT_EQ(io.files.count("other.ini"), 0u);
}

TEST(Conversion, EntryNumberWrapsWithinASection) {
  FakeIo io;
  io.files["story.txt"] = "a\nb\nc\n\nd\n[s]\ne\n";
  InputStream in;
  OutputStream out;
  ASSERT_TRUE(open_input(io, "story.txt", in));
  ASSERT_TRUE(open_output(io, "story.ini", out));
  char buf[kBufSize] = "";
  char buf2[kBufSize] = "";
  EXPECT_EQ(number_entries(in, out, buf, buf2, INT32_MAX - 1), Outcome::converted);
  ASSERT_TRUE(close_output(out));
  EXPECT_EQ(io.files["story.ini"],
            "2147483646 = \"a\"\r\n2147483647 = \"b\"\r\n-2147483648 = \"c\"\r\n\r\n"
            "-2147483647 = \"d\"\r\n[s]\r\n0 = \"e\"\r\n");
}

// The longest entry number has 11 characters: a record formatted in the output buffer must fit
// in the room left whatever its number, at the buffer's real size, where a byte too many would
// lie past the array.
TEST(Conversion, ARecordTakesTheRoomLeftOnlyWhenItFitsWhole) {
  const std::string record = "-1000000000 = \"abc\"\r\n";
  for (const std::size_t short_by : {std::size_t{0}, std::size_t{1}}) {
    SCOPED_TRACE(short_by);
    FakeIo io;
    io.files["story.txt"] = "abc\n";
    InputStream in;
    OutputStream out;
    ASSERT_TRUE(open_input(io, "story.txt", in));
    ASSERT_TRUE(open_output(io, "story.ini", out));
    const std::string before(kOutputBufferSize - record.size() + short_by, 'p');
    ASSERT_TRUE(write_text(out, before.data(), before.size()));
    char buf[kBufSize] = "";
    char buf2[kBufSize] = "";
    EXPECT_EQ(number_entries(in, out, buf, buf2, -1000000000), Outcome::converted);
    ASSERT_TRUE(close_output(out));
    EXPECT_EQ(io.files["story.ini"], before + record);
    EXPECT_EQ(io.file_writes.front(), kOutputBufferSize);
    EXPECT_EQ(io.file_writes.size(), short_by + 1);
  }
}

TEST(Conversion, MissingInputGivesItsMessageAndLeavesTheOutputAlone) {
  FakeIo io;
  io.files["story.ini"] = "earlier";
  const RunResult r = run(io);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.standard_output, kTxtCannotOpen);
  EXPECT_EQ(io.files["story.ini"], "earlier");

  FakeIo none;
  EXPECT_EQ(run(none).status, 1);
  EXPECT_EQ(none.files.count("story.ini"), 0u);
}

TEST(Conversion, UnopenableOutputGivesItsMessage) {
  FakeIo io;
  io.files["story.txt"] = "[story]\na\n";
  io.refuse_open["story.ini"] = true;
  const RunResult r = run(io);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.standard_output, kIniCannotOpen);
  EXPECT_EQ(io.reads, 0);
}

// "story.ini" as a second name of "story.txt": emptying it would lose the script.
TEST(Conversion, OutputThatIsTheInputIsNotOpened) {
  FakeIo io;
  io.files["story.txt"] = "[story]\na\n";
  io.links["story.ini"] = "story.txt";
  const RunResult r = run(io);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.standard_output, kIniCannotOpen);
  EXPECT_EQ(io.files["story.txt"], "[story]\na\n");
  EXPECT_EQ(io.reads, 0);
}

TEST(Conversion, MessageOnAConsoleIsOneWrite) {
  FakeIo io;
  io.console = true;
  EXPECT_EQ(run(io).status, 1);
  EXPECT_EQ(io.standard_output_bytes, kTxtCannotOpen);
  EXPECT_EQ(io.standard_output_writes, std::vector<std::size_t>{23});
}

// A write that fails while a long record goes out in turns ends the conversion there: the
// failure reported is the write's, not a read failure that lies further on.
TEST(Conversion, WriteFailureWithinALongRecordEndsTheConversion) {
  FakeIo io;
  io.files["story.txt"] = "[story]\n" + std::string(1200, 'L') + "\n";
  io.fail_write_at = 0;
  io.fail_read_at = 8 + 999;  // the long line's second piece cannot be read
  InputStream in;
  OutputStream out;
  ASSERT_TRUE(open_input(io, "story.txt", in));
  ASSERT_TRUE(open_output(io, "story.ini", out));
  out.capacity = 64;  // the record's first turn fills it
  char buf[kBufSize] = "";
  char buf2[kBufSize] = "";
  EXPECT_EQ(convert(in, out, buf, buf2), Outcome::write_failed);
  EXPECT_FALSE(close_output(out));
}

TEST(Conversion, FailedCloseIsReported) {
  FakeIo io;
  io.files["story.txt"] = "[story]\na\n";
  io.fail_close = true;
  const RunResult r = run(io);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.standard_output, kIniCannotWrite);
}

}  // namespace
}  // namespace story2ini

namespace story2ini {
namespace {

// Thousands of generated stories, each converted with the real sizes and with tiny blocks,
// short reads and short writes, must all give what the reference works out.
TEST(Conversion, MatchesTheReferenceOnGeneratedStories) {
  std::mt19937 rng(20261213);
  for (int i = 0; i < 3000; ++i) {
    const std::string story = testing::generated_story(rng);
    const std::string expected = testing::reference_conversion(story);
    SCOPED_TRACE("story " + std::to_string(i));
    FakeIo io;
    io.files["story.txt"] = story;
    if (i % 2) {
      io.max_read = 1 + rng() % 5000;
      io.max_write = 1 + rng() % 5000;
    }
    if (i % 3 == 0) io.kinds["story.txt"] = FileKind::pipe;
    ASSERT_EQ(run(io).status, 0);
    ASSERT_EQ(io.files["story.ini"], expected);
    if (i % 10 == 0) {
      ASSERT_EQ(convert_with(story, 2 + rng() % 9, 1 + rng() % 9), expected);
    }
  }
}

}  // namespace
}  // namespace story2ini
