// The line reader on any input, with blocks of several sizes, as a file and as a pipe:
//  - the pieces joined are the input up to its first Ctrl-Z less each CR right before an LF;
//  - no piece is empty or longer than 999 bytes, and an LF is only ever a piece's last byte;
//  - the pieces are the same whatever the block size, the read sizes and the kind of source.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/fake_io.h"
#include "textfile/line_reader.h"

namespace {

using story2ini::testing::FakeIo;

void require(bool ok) {
  if (!ok) std::abort();
}

std::vector<std::string> pieces_of(const std::string& input, std::size_t block,
                                   std::size_t max_read, story2ini::FileKind kind) {
  story2ini::testing::FakeIo io;
  io.files["story.txt"] = input;
  io.kinds["story.txt"] = kind;
  io.max_read = max_read;
  io.interrupt_every = 3;
  story2ini::InputStream in;
  require(story2ini::open_input(io, "story.txt", in));
  in.block_size = block;
  std::vector<std::string> pieces;
  char buf[1000];
  for (;;) {
    const story2ini::PieceResult p = story2ini::read_piece(buf, sizeof buf, in);
    if (p.status == story2ini::PieceStatus::end) break;
    require(p.status == story2ini::PieceStatus::piece);
    require(p.size >= 1 && p.size <= 999 && buf[p.size] == '\0');
    const std::string piece(buf, p.size);
    require(piece.find('\n') == std::string::npos || piece.find('\n') == p.size - 1);
    pieces.push_back(piece);
  }
  // The end of the input stays the end.
  require(story2ini::read_piece(buf, sizeof buf, in).status == story2ini::PieceStatus::end);
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string expected;
  const std::string upto = input.substr(0, input.find('\x1A'));
  for (std::size_t i = 0; i < upto.size(); ++i) {
    if (!(upto[i] == '\r' && i + 1 < upto.size() && upto[i + 1] == '\n')) expected += upto[i];
  }

  const auto reference =
      pieces_of(input, story2ini::kBlockSize, FakeIo::kNever, story2ini::FileKind::disk);
  std::string joined;
  for (const auto& p : reference) joined += p;
  require(joined == expected);

  struct Way {
    std::size_t block;
    std::size_t max_read;
    story2ini::FileKind kind;
  };
  const Way ways[] = {
      {story2ini::kBlockSize, 1 + size % 4000, story2ini::FileKind::pipe},
      {story2ini::kBlockSize, 1 + size % 4000, story2ini::FileKind::disk},
      {2, FakeIo::kNever, story2ini::FileKind::disk},
      {3, FakeIo::kNever, story2ini::FileKind::pipe},
      {7, FakeIo::kNever, story2ini::FileKind::disk},
      {7, FakeIo::kNever, story2ini::FileKind::pipe},
  };
  for (const Way& way : ways)
    require(pieces_of(input, way.block, way.max_read, way.kind) == reference);
  return 0;
}
