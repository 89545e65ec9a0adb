// The per-byte work of what the conversion runs (the reader, the writer's window, the record
// formatting, and the numbering as a whole), and of the checker's scan of each entry, in bytes per
// second, on a generated story held in memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "check/bytes/encoding.h"
#include "conversion.h"
#include "platform/io.h"
#include "textfile/line_reader.h"
#include "textfile/record_format.h"
#include "textfile/text_writer.h"

namespace story2ini {
namespace {

// Lines of 10 to 200 bytes with CR LF ends, a third Shift_JIS, like a real story.
std::string sample_story(std::size_t bytes) {
  std::string s;
  unsigned seed = 1;
  while (s.size() < bytes) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t length = 10 + (seed >> 16) % 191;
    for (std::size_t i = 0; i < length; ++i) {
      s += (seed >> 8) % 3 == 0 && i + 1 < length ? (i++, "\x82\xA0") : "a";
    }
    s += "\r\n";
  }
  return s;
}

// Reads a string, and takes every write without keeping it: the work measured is the program's.
class MemoryIo final : public Io {
 public:
  explicit MemoryIo(const std::string& bytes) : bytes_(bytes) {}
  bool open_read(const char*, FileHandle& file, FileKind& kind) override {
    file = 0;
    kind = FileKind::disk;
    pos_ = 0;
    return true;
  }
  bool open_write(const char*, FileHandle& file, FileHandle) override {
    file = 1;
    return true;
  }
  IoResult read(FileHandle, char* data, std::size_t size) override {
    const std::size_t n = std::min(size, bytes_.size() - pos_);
    bytes_.copy(data, n, pos_);
    pos_ += n;
    return {IoStatus::ok, n};
  }
  bool step_back(FileHandle) override {
    --pos_;
    return true;
  }
  IoResult write(FileHandle, const char* data, std::size_t size) override {
    benchmark::DoNotOptimize(data);
    written += size;
    return {IoStatus::ok, size};
  }
  bool close(FileHandle) override { return true; }
  FileHandle standard_output() override { return 2; }
  bool is_console(FileHandle) override { return false; }

  std::size_t written = 0;

 private:
  const std::string& bytes_;
  std::size_t pos_ = 0;
};

const std::string& story() {
  static const std::string s = sample_story(4 << 20);
  return s;
}

// Pieces seen where they lie in the input block, as the conversion takes them.
void BM_next_piece(benchmark::State& state) {
  char buf[kBufSize];
  for (auto _ : state) {
    MemoryIo io(story());
    InputStream in;
    open_input(io, "story.txt", in);
    std::size_t total = 0;
    PieceView piece;
    while (next_piece(buf, kBufSize, in, piece) == PieceStatus::piece) total += piece.text_size;
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(story().size()));
}
BENCHMARK(BM_next_piece);

// Lines given as their text and a line end, as the conversion copies blank lines and section
// headers: stored through the write window, the buffer written out as it fills.
void BM_write_line_parts(benchmark::State& state) {
  const std::string& s = story();
  for (auto _ : state) {
    MemoryIo io(s);
    OutputStream out;
    open_output(io, "story.ini", out);
    for (std::size_t at = 0; at < s.size();) {
      const std::size_t lf = s.find('\n', at);
      write_line_parts(out, s.data() + at, lf - 1 - at, true);  // its CR left out
      at = lf + 1;
    }
    close_output(out);
    benchmark::DoNotOptimize(io.written);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.size()));
}
BENCHMARK(BM_write_line_parts);

// The numbering as story2ini runs it: every line an entry, its record formatted in the output
// buffer.
void BM_number_entries(benchmark::State& state) {
  char buf[kBufSize];
  char buf2[kBufSize];
  for (auto _ : state) {
    MemoryIo io(story());
    InputStream in;
    OutputStream out;
    open_input(io, "story.txt", in);
    open_output(io, "story.ini", out);
    benchmark::DoNotOptimize(number_entries(in, out, buf, buf2));
    close_output(out);
    benchmark::DoNotOptimize(io.written);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(story().size()));
}
BENCHMARK(BM_number_entries);

void BM_format_record(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  char buf2[1000];
  std::int32_t number = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(format_record(buf2, sizeof buf2, number, text.data(), text.size()));
    number = next_entry_number(number) % 300;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_format_record)->Arg(10)->Arg(100)->Arg(990);

// The checker's look at every byte of a Shift_JIS story: each line scanned as the reader pairs its
// bytes.
void BM_scan_sjis(benchmark::State& state) {
  const std::string story = sample_story(std::size_t{1} << 20);
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < story.size();) {
    const std::size_t end = story.find("\r\n", at);
    lines.emplace_back(story.data() + at, end - at);
    at = end + 2;
  }
  for (auto _ : state) {
    for (const std::string_view line : lines) {
      check::SjisState pending;
      benchmark::DoNotOptimize(check::scan_sjis(reinterpret_cast<const unsigned char*>(line.data()),
                                                line.size(), pending));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(story.size()));
}
BENCHMARK(BM_scan_sjis);

}  // namespace
}  // namespace story2ini
