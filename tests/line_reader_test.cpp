#include "textfile/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_io.h"

namespace story2ini {
namespace {

using namespace std::string_literals;
using testing::FakeIo;

constexpr int kCapacity = 1000;

struct Reading {
  std::vector<std::string> pieces;
  PieceStatus last = PieceStatus::end;
};

// How pieces are taken: copied by read_piece, or seen where they lie by next_piece, which
// must give the same pieces (its text and its LF put together again here).
enum class Way { copied, seen };

// Reads pieces until the reader gives none, checking the zero byte after each.
Reading read_all(FakeIo& io, std::size_t block_size = kBlockSize, int capacity = kCapacity,
                 Way way = Way::copied) {
  InputStream in;
  EXPECT_TRUE(open_input(io, "story.txt", in));
  in.block_size = block_size;
  Reading r;
  std::vector<char> buf(static_cast<std::size_t>(capacity) + 1, '#');
  while (way == Way::seen) {
    PieceView piece;
    r.last = next_piece(buf.data(), static_cast<std::size_t>(capacity), in, piece);
    if (r.last != PieceStatus::piece) break;
    EXPECT_LT(piece.text_size + (piece.lf ? 1 : 0), static_cast<std::size_t>(capacity));
    EXPECT_TRUE(piece.lf || piece.text_size > 0);
    r.pieces.push_back(std::string(piece.text, piece.text_size) + (piece.lf ? "\n" : ""));
  }
  while (way == Way::copied) {
    const PieceResult p = read_piece(buf.data(), capacity, in);
    r.last = p.status;
    if (p.status != PieceStatus::piece) break;
    EXPECT_GE(p.size, 1u);
    EXPECT_LT(p.size, static_cast<std::size_t>(capacity));
    EXPECT_EQ(buf[p.size], '\0');
    r.pieces.emplace_back(buf.data(), p.size);
  }
  EXPECT_TRUE(close_input(in));
  return r;
}

struct PieceCase {
  const char* name;
  std::string input;
  std::vector<std::string> pieces;
};

const std::string k998(998, 'a'), k999(999, 'b');

const std::vector<PieceCase> kPieceCases = {
    {"empty file", "", {}},
    {"CR LF line ends", "a\r\nb\r\n", {"a\n", "b\n"}},
    {"bare LF line ends", "a\nb\n", {"a\n", "b\n"}},
    {"only CR LF", "\r\n", {"\n"}},
    {"lone CR does not end a piece", "a\rb\n", {"a\rb\n"}},
    {"CR CR LF keeps one CR", "a\r\r\n", {"a\r\n"}},
    {"CR as the last byte", "a\nb\r", {"a\n", "b\r"}},
    {"last line without LF", "a\nb", {"a\n", "b"}},
    {"Ctrl-Z as first byte",
     "\x1A"
     "a\n",
     {}},
    {"Ctrl-Z mid-line",
     "ab\x1A"
     "c\nd\n",
     {"ab"}},
    {"Ctrl-Z after CR",
     "a\r\x1A"
     "b\n",
     {"a\r"}},
    {"Ctrl-Z right after a line", "a\n\x1A\n", {"a\n"}},
    {"zero bytes are ordinary bytes", "a\0b\n\0\n"s, {"a\0b\n"s, "\0\n"s}},
    {"byte-order mark and high bytes pass",
     "\xEF\xBB\xBF[story]\n\x82\xA0\xFF\n",
     {"\xEF\xBB\xBF[story]\n", "\x82\xA0\xFF\n"}},
    {"998-byte line", k998 + "\r\n", {k998 + "\n"}},
    {"999-byte line", k999 + "\r\n", {k999, "\n"}},
    {"1000-byte line", k999 + "c\r\n", {k999, "c\n"}},
    {"2000-byte line without LF", k999 + k999 + "cc", {k999, k999, "cc"}},
};

// The pieces do not depend on how the file is cut into blocks or reads: each case runs at the
// real block size, at tiny ones, with one-byte reads and with interrupted reads.
TEST(LineReader, GivesThePiecesOfEveryCaseWhateverTheBlocksAndReads) {
  struct Trouble {
    const char* name;
    std::size_t block_size;
    std::size_t max_read;
    int interrupt_every;
  };
  const Trouble troubles[] = {
      {"real blocks", kBlockSize, FakeIo::kNever, 0},
      {"2-byte blocks", 2, FakeIo::kNever, 0},
      {"3-byte blocks", 3, FakeIo::kNever, 0},
      {"7-byte blocks", 7, FakeIo::kNever, 0},
      {"one byte per read", kBlockSize, 1, 0},
      {"every second read interrupted", 5, FakeIo::kNever, 2},
  };
  for (const PieceCase& c : kPieceCases) {
    for (const Trouble& t : troubles) {
      SCOPED_TRACE(std::string(c.name) + ", " + t.name);
      FakeIo io;
      io.files["story.txt"] = c.input;
      io.max_read = t.max_read;
      io.interrupt_every = t.interrupt_every;
      for (const Way way : {Way::copied, Way::seen}) {
        const Reading r = read_all(io, t.block_size, kCapacity, way);
        EXPECT_EQ(r.pieces, c.pieces) << (way == Way::seen ? "seen" : "copied");
        EXPECT_EQ(r.last, PieceStatus::end);
      }
    }
  }
}

// A pipe cannot move back: a look-ahead byte behind a CR is held for the next block instead.
TEST(LineReader, PipeGivesTheSamePiecesWithoutMovingBack) {
  for (const PieceCase& c : kPieceCases) {
    for (std::size_t block : {std::size_t{2}, std::size_t{3}, kBlockSize}) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
      FakeIo io;
      io.files["story.txt"] = c.input;
      io.kinds["story.txt"] = FileKind::pipe;
      EXPECT_EQ(read_all(io, block).pieces, c.pieces);
      EXPECT_EQ(io.step_backs, 0);
    }
  }
}

// A CR as the last byte of a real block: the byte after it is read ahead. An LF joins the block,
// so the pair is one line end; any other byte is given back (a disk file moves back over it,
// a pipe holds it) and read again as the next block's first byte.
TEST(LineReader, CrAtTheRealBlockEdgeLooksAheadOneByte) {
  // The CR is the first block's last byte; its line began 99 bytes before it.
  const std::string head = std::string(kBlockSize - 100, 'h') + "\n" + std::string(98, 'x');
  const std::string x98(98, 'x');
  struct Case {
    const char* name;
    std::string tail;
    std::vector<std::string> last_pieces;
    int disk_step_backs;
  };
  const Case cases[] = {
      {"LF after the edge", "\r\ny\n", {x98 + "\n", "y\n"}, 0},
      {"CR after the edge", "\r\r\ny\n", {x98 + "\r\n", "y\n"}, 1},
      {"other byte after the edge", "\ry\n", {x98 + "\ry\n"}, 1},
      {"end of file after the edge", "\r", {x98 + "\r"}, 0},
  };
  for (const Case& c : cases) {
    for (const FileKind kind : {FileKind::disk, FileKind::pipe}) {
      SCOPED_TRACE(std::string(c.name) + (kind == FileKind::disk ? ", file" : ", pipe"));
      FakeIo io;
      io.files["story.txt"] = head + c.tail;
      io.kinds["story.txt"] = kind;
      ASSERT_EQ(head.size() + 1, kBlockSize);
      const std::vector<std::string> pieces = read_all(io).pieces;
      ASSERT_GE(pieces.size(), c.last_pieces.size());
      EXPECT_EQ(std::vector<std::string>(
                    pieces.end() - static_cast<std::ptrdiff_t>(c.last_pieces.size()), pieces.end()),
                c.last_pieces);
      std::string joined;
      for (const std::string& p : pieces) joined += p;
      EXPECT_EQ(joined.size() + (c.tail.find("\r\n") != std::string::npos ? 1 : 0),
                head.size() + c.tail.size());
      EXPECT_EQ(io.step_backs, kind == FileKind::disk ? c.disk_step_backs : 0);
      // A byte held for the next block is part of it: no read asks for more than the block.
      EXPECT_LE(io.largest_read, kBlockSize);
    }
  }
}

TEST(LineReader, LeavesTheBufferUntouchedWhenThereIsNoPiece) {
  FakeIo io;
  io.files["story.txt"] = "";
  InputStream in;
  ASSERT_TRUE(open_input(io, "story.txt", in));
  char buf[kCapacity] = "keep";
  EXPECT_EQ(read_piece(buf, kCapacity, in).status, PieceStatus::end);
  EXPECT_STREQ(buf, "keep");
}

TEST(LineReader, ReadsTheFileAgainAfterItsEnd) {
  FakeIo io;
  io.files["story.txt"] = "a\n";
  InputStream in;
  ASSERT_TRUE(open_input(io, "story.txt", in));
  char buf[kCapacity];
  EXPECT_EQ(read_piece(buf, kCapacity, in).status, PieceStatus::piece);
  EXPECT_EQ(read_piece(buf, kCapacity, in).status, PieceStatus::end);
  EXPECT_EQ(read_piece(buf, kCapacity, in).status, PieceStatus::end);
  io.files["story.txt"] += "b\n";  // another writer appends
  const PieceResult p = read_piece(buf, kCapacity, in);
  ASSERT_EQ(p.status, PieceStatus::piece);
  EXPECT_EQ(std::string(buf, p.size), "b\n");
}

TEST(LineReader, NeverReadsAgainAfterCtrlZ) {
  FakeIo io;
  io.files["story.txt"] =
      "a\x1A"
      "b\n";
  InputStream in;
  ASSERT_TRUE(open_input(io, "story.txt", in));
  char buf[kCapacity];
  EXPECT_EQ(read_piece(buf, kCapacity, in).status, PieceStatus::piece);
  const int reads = io.reads;
  EXPECT_EQ(read_piece(buf, kCapacity, in).status, PieceStatus::end);
  EXPECT_EQ(read_piece(buf, kCapacity, in).status, PieceStatus::end);
  EXPECT_EQ(io.reads, reads);
}

// A console hands a Ctrl-Z over as data and drops the rest of that read; later reads go on.
// A console is asked for at most 4096 bytes a read, however large the block: what a Ctrl-Z
// drops stays the rest of those 4096 bytes.
TEST(LineReader, CharacterDeviceKeepsCtrlZAndDropsTheRestOfItsRead) {
  const std::string a100(100, 'a'), c500(500, 'c');
  struct Case {
    const char* name;
    std::string typed;
    std::size_t max_read;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"reads of 5 bytes",
       "ab\x1A"
       "cd\nef\n",
       5,  // "ab^Zcd", then "\nef\n"
       {"ab\x1A\n", "ef\n"}},
      {"a read of 4096 bytes, more waiting",
       a100 + "\x1A" + std::string(4096 - 101, 'b') + c500 + "\n",
       FakeIo::kNever,
       {a100 + "\x1A" + c500 + "\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeIo io;
    io.files["story.txt"] = c.typed;
    io.kinds["story.txt"] = FileKind::character;
    io.max_read = c.max_read;
    for (const Way way : {Way::copied, Way::seen}) {
      EXPECT_EQ(read_all(io, kBlockSize, kCapacity, way).pieces, c.pieces);
    }
  }
}

TEST(LineReader, SmallCapacitiesCutPiecesAtCapacityLessOne) {
  FakeIo io;
  io.files["story.txt"] = "abc\nd\n";
  // Below 2 there is no room for a byte and its zero byte: no piece, and the buffer untouched.
  for (int capacity : {1, 0, -1}) {
    SCOPED_TRACE(capacity);
    InputStream in;
    ASSERT_TRUE(open_input(io, "story.txt", in));
    char buf[2] = {'#', '#'};
    EXPECT_EQ(read_piece(buf, capacity, in).status, PieceStatus::end);
    EXPECT_EQ(std::string(buf, 2), "##");
  }
  for (const Way way : {Way::copied, Way::seen}) {
    EXPECT_EQ(read_all(io, kBlockSize, 2, way).pieces,
              (std::vector<std::string>{"a", "b", "c", "\n", "d", "\n"}));
    EXPECT_EQ(read_all(io, kBlockSize, 3, way).pieces,
              (std::vector<std::string>{"ab", "c\n", "d\n"}));
  }
}

TEST(LineReader, FailedReadDropsThePieceItCutShort) {
  FakeIo io;
  io.files["story.txt"] = "one\ntwo\n";
  io.fail_read_at = 6;  // inside "two"
  const Reading r = read_all(io, 3);
  EXPECT_EQ(r.pieces, (std::vector<std::string>{"one\n"}));
  EXPECT_EQ(r.last, PieceStatus::failed);
}

// A CR that ends a block needs the byte after it; when that read fails, the lines before the
// CR were read whole and are delivered, the line of the CR was not: even a piece that the CR
// would fill to its limit is dropped. A later read tries again and goes on from the CR.
TEST(LineReader, FailedLookAheadIsAFailedReadAfterTheLinesBeforeIt) {
  const std::string b998(998, 'b');
  struct Case {
    const char* name;
    std::string input;
    std::size_t block;
    std::vector<std::string> after;  // the pieces once the read is tried again
  };
  const Case cases[] = {
      {"short line", "x\nab\r\ncd\n", 5, {"\n", "cd\n"}},
      {"CR as the 999th byte of a piece", "x\n" + b998 + "\r\ncd\n", 2 + 998 + 1, {"\n", "cd\n"}},
      {"CR before another byte", "x\nab\rcd\n", 5, {"\rcd\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeIo io;
    io.files["story.txt"] = c.input;
    io.fail_read_at = c.block;  // the block ends with the CR; the byte after it fails
    io.fail_read_once = true;
    InputStream in;
    ASSERT_TRUE(open_input(io, "story.txt", in));
    in.block_size = c.block;
    char buf[kCapacity];
    PieceResult p = read_piece(buf, kCapacity, in);
    ASSERT_EQ(p.status, PieceStatus::piece);
    EXPECT_EQ(std::string(buf, p.size), "x\n");
    EXPECT_EQ(read_piece(buf, kCapacity, in).status, PieceStatus::failed);
    std::vector<std::string> after;
    while ((p = read_piece(buf, kCapacity, in)).status == PieceStatus::piece)
      after.emplace_back(buf, p.size);
    EXPECT_EQ(p.status, PieceStatus::end);
    EXPECT_EQ(after, c.after);
  }
}

TEST(LineReader, TriesTheFileAgainAfterAFailedRead) {
  FakeIo io;
  io.files["story.txt"] = "a\nb\n";
  io.fail_read_at = 0;
  InputStream in;
  ASSERT_TRUE(open_input(io, "story.txt", in));
  char buf[kCapacity];
  EXPECT_EQ(read_piece(buf, kCapacity, in).status, PieceStatus::failed);
  io.fail_read_at = FakeIo::kNever;
  const PieceResult p = read_piece(buf, kCapacity, in);
  ASSERT_EQ(p.status, PieceStatus::piece);
  EXPECT_EQ(std::string(buf, p.size), "a\n");
}

TEST(LineReader, OpenFailsForAMissingOrRefusedFile) {
  FakeIo io;
  InputStream in;
  EXPECT_FALSE(open_input(io, "story.txt", in));
  io.files["story.txt"] = "x";
  io.refuse_open["story.txt"] = true;
  EXPECT_FALSE(open_input(io, "story.txt", in));
}

// Closing again neither closes the file a second time nor reads anything after.
TEST(LineReader, ClosingAClosedStreamChangesNothing) {
  FakeIo io;
  io.files["story.txt"] = "a\n";
  InputStream in;
  ASSERT_TRUE(open_input(io, "story.txt", in));
  EXPECT_TRUE(close_input(in));
  EXPECT_TRUE(close_input(in));
  char buf[kCapacity] = "keep";
  EXPECT_EQ(read_piece(buf, kCapacity, in).status, PieceStatus::end);
  EXPECT_STREQ(buf, "keep");
  EXPECT_EQ(io.reads, 0);
  EXPECT_TRUE(io.all_closed());
}

TEST(LineReader, ClosesTheFileAndReportsAFailedClose) {
  FakeIo io;
  io.files["story.txt"] = "x";
  io.fail_close = true;
  InputStream in;
  ASSERT_TRUE(open_input(io, "story.txt", in));
  EXPECT_FALSE(close_input(in));
  EXPECT_TRUE(io.all_closed());
}

}  // namespace
}  // namespace story2ini
