#include "textfile/text_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/fake_io.h"

namespace story2ini {
namespace {

using namespace std::string_literals;
using testing::FakeIo;

// Writes each text through a fresh "story.ini" stream and returns the file.
std::string written(FakeIo& io, const std::vector<std::string>& texts,
                    std::size_t capacity = kOutputBufferSize) {
  OutputStream out;
  EXPECT_TRUE(open_output(io, "story.ini", out));
  out.capacity = capacity;
  for (const std::string& t : texts) EXPECT_TRUE(write_text(out, t.data(), t.size()));
  EXPECT_TRUE(close_output(out));
  return io.files["story.ini"];
}

TEST(TextWriter, TurnsEachLineFeedIntoCrLfAndNothingElse) {
  struct Case {
    const char* name;
    std::string text;
    std::string file;
  };
  const Case cases[] = {
      {"line", "abc\n", "abc\r\n"},
      {"CR before LF stays and LF gets its own", "a\r\n", "a\r\r\n"},
      {"lone CR", "a\rb", "a\rb"},
      {"blank line", "\n", "\r\n"},
      {"no line feed", "abc", "abc"},
      {"empty text", "", ""},
      {"Ctrl-Z, zero bytes and high bytes", "\x1A\0\x80\xFF\x82\xA0\n"s,
       "\x1A\0\x80\xFF\x82\xA0\r\n"s},
      {"only line feeds", "\n\n\n", "\r\n\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeIo io;
    EXPECT_EQ(written(io, {c.text}), c.file);
  }
}

TEST(TextWriter, EmptyTextWritesNothingAndOpenThenCloseLeavesAnEmptyFile) {
  FakeIo io;
  io.files["story.ini"] = "old content, longer than the new";
  EXPECT_EQ(written(io, {"", ""}), "");
  EXPECT_TRUE(io.file_writes.empty());
}

TEST(TextWriter, WritesAFullBufferOnlyWhenTheNextByteArrives) {
  FakeIo io;
  OutputStream out;
  ASSERT_TRUE(open_output(io, "story.ini", out));
  const std::string full(kOutputBufferSize, 'x');
  ASSERT_TRUE(write_text(out, full.data(), full.size()));
  EXPECT_TRUE(io.file_writes.empty());
  ASSERT_TRUE(write_text(out, "\n", 1));
  EXPECT_EQ(io.file_writes, std::vector<std::size_t>{kOutputBufferSize});
  ASSERT_TRUE(close_output(out));
  EXPECT_EQ(io.file_writes, (std::vector<std::size_t>{kOutputBufferSize, 2}));
  EXPECT_EQ(io.files["story.ini"], full + "\r\n");
}

// The two ways into the buffer: any text, and a line whose only LF is its last byte.
using WriteFunction = bool (*)(OutputStream&, const char*, std::size_t);
struct Writer {
  const char* name;
  WriteFunction write;
};
const Writer kWriters[] = {{"write_text", write_text}, {"write_line", write_line}};

// A record that meets the end of the real buffer: what fits goes out in the full buffer, even
// when the end falls between the CR and the LF of its line end, and the rest begins the next.
TEST(TextWriter, RecordCrossingTheRealBufferEndIsSplitExactly) {
  const std::string record = "12 = \"" + std::string(40, 'r') + "\"\n";  // 47 bytes, 48 on disk
  for (const Writer& writer : kWriters) {
    for (std::size_t left : {std::size_t{0}, std::size_t{1}, std::size_t{20}, std::size_t{46},
                             std::size_t{47}, std::size_t{48}, std::size_t{49}, std::size_t{100}}) {
      SCOPED_TRACE(std::string(writer.name) +
                   ", free bytes before the record: " + std::to_string(left));
      FakeIo io;
      OutputStream out;
      ASSERT_TRUE(open_output(io, "story.ini", out));
      const std::string filler(kOutputBufferSize - left, 'f');
      ASSERT_TRUE(write_text(out, filler.data(), filler.size()));
      ASSERT_TRUE(writer.write(out, record.data(), record.size()));
      ASSERT_TRUE(writer.write(out, "\n", 1));
      ASSERT_TRUE(close_output(out));
      const std::string disk = filler + "12 = \"" + std::string(40, 'r') + "\"\r\n\r\n";
      EXPECT_EQ(io.files["story.ini"], disk);
      ASSERT_FALSE(io.file_writes.empty());
      // No write is larger than the buffer, and all but the last are full ones.
      for (std::size_t i = 0; i + 1 < io.file_writes.size(); ++i)
        EXPECT_EQ(io.file_writes[i], kOutputBufferSize);
      EXPECT_LE(io.file_writes.back(), kOutputBufferSize);
    }
  }
}

// However the texts are cut and however small the buffer, the file is the translated whole.
TEST(TextWriter, SplitsAndBufferSizesNeverChangeTheFile) {
  std::mt19937 rng(7);
  std::string all;
  for (int i = 0; i < 20000; ++i) all += "ab\n\r\0\x82"s[rng() % 6];
  std::string expected;
  for (char c : all) expected += c == '\n' ? "\r\n"s : std::string(1, c);
  for (std::size_t capacity : {std::size_t{1}, std::size_t{2}, std::size_t{7}, kOutputBufferSize}) {
    std::vector<std::string> texts;
    for (std::size_t at = 0; at < all.size();) {
      const std::size_t n = std::min<std::size_t>(rng() % 5000, all.size() - at);
      texts.push_back(all.substr(at, n));
      at += n;
    }
    SCOPED_TRACE("capacity " + std::to_string(capacity));
    FakeIo io;
    EXPECT_EQ(written(io, texts, capacity), expected);
    // The buffer never holds more than its capacity, so no write is larger.
    for (std::size_t w : io.file_writes) ASSERT_LE(w, capacity);
  }
}

// A line (no LF but maybe the last byte) goes in without a search for LFs, and must give the
// very bytes write_text gives, at every buffer size and wherever the buffer's end falls.
TEST(TextWriter, WriteLineGivesWhatWriteTextGivesForLines) {
  std::mt19937 rng(11);
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i) {
    std::string line(rng() % 40, 'l');
    for (char& c : line) c = "ab\r\0\x82\x1A"[rng() % 6];
    if (rng() % 4 != 0) line += '\n';
    lines.push_back(line);
  }
  lines.push_back(std::string(999, 'w'));
  lines.push_back(std::string(1015, 'x') + "\n");
  for (std::size_t capacity :
       {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}, kOutputBufferSize}) {
    SCOPED_TRACE("capacity " + std::to_string(capacity));
    FakeIo by_text;
    const std::string expected = written(by_text, lines, capacity);
    FakeIo by_line;
    OutputStream out;
    ASSERT_TRUE(open_output(by_line, "story.ini", out));
    out.capacity = capacity;
    for (const std::string& l : lines) ASSERT_TRUE(write_line(out, l.data(), l.size()));
    ASSERT_TRUE(close_output(out));
    EXPECT_EQ(by_line.files["story.ini"], expected);
  }
}

// The write window offers exactly the room write_line would fill in one go, and what is
// committed there reaches the file as written.
TEST(TextWriter, WriteWindowIsTheRoomLeftAndNoMore) {
  for (const std::size_t capacity : {std::size_t{8}, kOutputBufferSize}) {
    SCOPED_TRACE(capacity);
    FakeIo io;
    OutputStream out;
    ASSERT_TRUE(open_output(io, "story.ini", out));
    out.capacity = capacity;
    ASSERT_TRUE(write_line(out, "ab\n", 3));
    const std::size_t room = capacity - 4;
    EXPECT_EQ(write_window(out, room + 1), nullptr);
    char* to = write_window(out, room);
    ASSERT_EQ(to, out.buffer.data() + 4);
    std::memset(to, 'x', room);
    commit_window(out, room);
    EXPECT_EQ(write_window(out, 1), nullptr);
    EXPECT_NE(write_window(out, 0), nullptr);
    EXPECT_TRUE(io.file_writes.empty());  // full, but nothing has asked for more room yet
    ASSERT_TRUE(close_output(out));
    EXPECT_EQ(io.files["story.ini"], "ab\r\n" + std::string(room, 'x'));
  }
  // No window on a stream whose write failed.
  FakeIo io;
  OutputStream out;
  ASSERT_TRUE(open_output(io, "story.ini", out));
  out.failed = true;
  EXPECT_EQ(write_window(out, 1), nullptr);
}

// A line given as its text and a line end not stored with it goes out as write_line gives it,
// wherever the buffer's end falls.
TEST(TextWriter, LinePartsGiveWhatWriteLineGives) {
  for (std::size_t capacity = 1; capacity <= 9; ++capacity) {
    SCOPED_TRACE(capacity);
    FakeIo by_line;
    FakeIo by_parts;
    OutputStream a;
    OutputStream b;
    ASSERT_TRUE(open_output(by_line, "story.ini", a));
    ASSERT_TRUE(open_output(by_parts, "story.ini", b));
    a.capacity = capacity;
    b.capacity = capacity;
    for (const std::string& text : {"abc"s, ""s, "de"s, "fghij"s}) {
      for (const bool lf : {true, false}) {
        const std::string line = text + (lf ? "\n" : "");
        if (line.empty()) continue;
        ASSERT_TRUE(write_line(a, line.data(), line.size()));
        ASSERT_TRUE(write_line_parts(b, text.data(), text.size(), lf));
      }
    }
    ASSERT_TRUE(close_output(a));
    ASSERT_TRUE(close_output(b));
    EXPECT_EQ(by_parts.files["story.ini"], by_line.files["story.ini"]);
    EXPECT_EQ(by_parts.file_writes, by_line.file_writes);
  }
}

TEST(TextWriter, ShortAndInterruptedWritesAreContinued) {
  const std::string text = std::string(9000, 'y') + "\nend\n";
  FakeIo io;
  io.max_write = 3;
  io.interrupt_every = 2;
  EXPECT_EQ(written(io, {text}), std::string(9000, 'y') + "\r\nend\r\n");
}

TEST(TextWriter, AFailedWriteStopsTheStreamAndLeavesAPrefix) {
  FakeIo io;
  io.fail_write_at = 5000;
  OutputStream out;
  ASSERT_TRUE(open_output(io, "story.ini", out));
  const std::string line = std::string(99, 'z') + "\n";
  bool ok = true;
  int calls = 0;
  while (ok && calls < 10000) {  // enough to fill several buffers
    ok = write_text(out, line.data(), line.size());
    ++calls;
  }
  EXPECT_FALSE(ok);
  // Nothing more is taken after the failure, and the close reports it too.
  EXPECT_FALSE(write_text(out, "a", 1));
  EXPECT_FALSE(close_output(out));
  EXPECT_TRUE(io.all_closed());
  const std::string& file = io.files["story.ini"];
  EXPECT_EQ(file.size(), 5000u);
  std::string full;
  for (int i = 0; i < calls; ++i) full += std::string(99, 'z') + "\r\n";
  EXPECT_EQ(file, full.substr(0, file.size()));
}

// The call during which the buffer is written reports that write's failure, whichever way the
// text came in; every later call and the close report it too.
TEST(TextWriter, TheCallWhoseWriteFailsReportsIt) {
  struct Case {
    const char* name;
    std::string first;   // fits in the buffer of 8 bytes
    std::string second;  // makes it full and written
  };
  const Case cases[] = {
      {"buffer fills up", "abc\n", "defghij\n"},            // 5 bytes, then 8 more
      {"an LF meets the last free byte", "abcdefg", "\n"},  // its CR ends the buffer
  };
  for (const Writer& writer : kWriters) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(writer.name) + ", " + c.name);
      FakeIo io;
      io.fail_write_at = 0;
      OutputStream out;
      ASSERT_TRUE(open_output(io, "story.ini", out));
      out.capacity = 8;
      EXPECT_TRUE(writer.write(out, c.first.data(), c.first.size()));
      EXPECT_FALSE(writer.write(out, c.second.data(), c.second.size()));
      EXPECT_FALSE(writer.write(out, "k", 1));
      EXPECT_FALSE(close_output(out));
      EXPECT_TRUE(io.all_closed());
      EXPECT_EQ(io.files["story.ini"], "");
    }
  }
}

// A write that takes nothing and reports no error would be asked again for ever: it is a
// failure.
TEST(TextWriter, AWriteThatTakesNothingIsAFailure) {
  FakeIo io;
  io.max_write = 0;
  OutputStream out;
  ASSERT_TRUE(open_output(io, "story.ini", out));
  const std::string text(kOutputBufferSize + 1, 't');
  EXPECT_FALSE(write_text(out, text.data(), text.size()));
  EXPECT_FALSE(close_output(out));
  EXPECT_EQ(io.files["story.ini"], "");
}

// An empty text writes nothing and looks at no byte, not even the one before it: the text is
// the very start of its memory, so the sanitizers see any look behind it.
TEST(TextWriter, EmptyTextLooksAtNothing) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    FakeIo io;
    OutputStream out;
    ASSERT_TRUE(open_output(io, "story.ini", out));
    const std::unique_ptr<char[]> text(new char[1]{'\n'});
    EXPECT_TRUE(writer.write(out, text.get(), 0));
    EXPECT_TRUE(close_output(out));
    EXPECT_EQ(io.files["story.ini"], "");
  }
}

// A stream the program never closed is still written out when it goes, and closed once.
TEST(TextWriter, AStreamThatGoesUnclosedIsWrittenOutAndClosed) {
  FakeIo io;
  {
    OutputStream out;
    ASSERT_TRUE(open_output(io, "story.ini", out));
    ASSERT_TRUE(write_text(out, "abc\n", 4));
    OutputStream standard_output;
    attach_standard_output(io, standard_output);
    ASSERT_TRUE(write_message(standard_output, "msg", 3));
  }
  EXPECT_EQ(io.files["story.ini"], "abc\r\n");
  EXPECT_EQ(io.standard_output_bytes, "msg\r\n");
  EXPECT_TRUE(io.all_closed());
}

// Closing again changes nothing: the file is not closed a second time, and the result is that
// of the stream's writes.
TEST(TextWriter, ClosingAClosedStreamTellsHowItsWritesWent) {
  {
    FakeIo io;
    OutputStream out;
    ASSERT_TRUE(open_output(io, "story.ini", out));
    ASSERT_TRUE(write_text(out, "a", 1));
    EXPECT_TRUE(close_output(out));
    EXPECT_TRUE(close_output(out));
    EXPECT_EQ(io.files["story.ini"], "a");
    EXPECT_TRUE(io.all_closed());
  }
  {
    FakeIo io;
    io.fail_write_at = 0;
    OutputStream out;
    ASSERT_TRUE(open_output(io, "story.ini", out));
    ASSERT_TRUE(write_text(out, "a", 1));
    EXPECT_FALSE(close_output(out));
    EXPECT_FALSE(close_output(out));
    EXPECT_TRUE(io.all_closed());
  }
}

TEST(TextWriter, FailureAtTheCloseIsReported) {
  {
    FakeIo io;
    io.fail_write_at = 2;
    OutputStream out;
    ASSERT_TRUE(open_output(io, "story.ini", out));
    EXPECT_TRUE(write_text(out, "abc", 3));  // still only in the buffer
    EXPECT_FALSE(close_output(out));
    EXPECT_EQ(io.files["story.ini"], "ab");
  }
  {
    FakeIo io;
    io.fail_close = true;
    OutputStream out;
    ASSERT_TRUE(open_output(io, "story.ini", out));
    EXPECT_FALSE(close_output(out));
    EXPECT_TRUE(io.all_closed());
  }
}

TEST(TextWriter, OpenFailsWhenTheSystemRefuses) {
  FakeIo io;
  io.files["story.ini"] = "keep";
  io.refuse_open["story.ini"] = true;
  OutputStream out;
  EXPECT_FALSE(open_output(io, "story.ini", out));
  EXPECT_EQ(io.files["story.ini"], "keep");
}

TEST(TextWriter, MessageGoesToAConsoleAtOnceInOneWrite) {
  FakeIo io;
  io.console = true;
  OutputStream standard_output;
  attach_standard_output(io, standard_output);
  EXPECT_TRUE(write_message(standard_output, "msg", 3));
  EXPECT_EQ(io.standard_output_bytes, "msg\r\n");
  EXPECT_EQ(io.standard_output_writes, std::vector<std::size_t>{5});
}

// A message that standard output does not take is reported: at once on a console, at the
// flush otherwise; and a stream that failed takes no further message.
TEST(TextWriter, MessageThatCannotBeWrittenIsReported) {
  for (bool console : {true, false}) {
    SCOPED_TRACE(console ? "console" : "file or pipe");
    FakeIo io;
    io.console = console;
    io.fail_standard_output = true;
    OutputStream standard_output;
    attach_standard_output(io, standard_output);
    EXPECT_EQ(write_message(standard_output, "msg", 3), !console);
    EXPECT_FALSE(flush_output(standard_output));
    EXPECT_FALSE(write_message(standard_output, "again", 5));
    EXPECT_EQ(io.standard_output_bytes, "");
  }
}

TEST(TextWriter, MessageToAFileWaitsForTheFlush) {
  FakeIo io;
  OutputStream standard_output;
  attach_standard_output(io, standard_output);
  EXPECT_TRUE(write_message(standard_output, "msg", 3));
  EXPECT_EQ(io.standard_output_bytes, "");
  EXPECT_TRUE(flush_output(standard_output));
  EXPECT_EQ(io.standard_output_bytes, "msg\r\n");
}

}  // namespace
}  // namespace story2ini
