// The whole conversion on any "story.txt":
//  - it matches the whole-string reference, and so counts records per section as it should;
//  - the bytes do not depend on block sizes, buffer sizes, short or interrupted transfers;
//  - a second run gives the same bytes; every LF of the output has its CR;
//  - a write that fails part-way gives status 1, the message, and a prefix of the output.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "conversion.h"
#include "story_main.h"
#include "support/expected_messages.h"
#include "support/fake_io.h"
#include "support/fake_run.h"
#include "support/reference_model.h"

namespace {

using story2ini::testing::FakeIo;

void require(bool ok) {
  if (!ok) std::abort();
}

int run(FakeIo& io) { return story2ini::testing::run_on(io).status; }

std::string convert_with(const std::string& story, std::size_t block, std::size_t capacity,
                         std::size_t max_write) {
  FakeIo io;
  io.files["story.txt"] = story;
  io.max_write = max_write;
  io.max_read = block + 1;
  io.interrupt_every = 4;
  story2ini::InputStream in;
  story2ini::OutputStream out;
  require(story2ini::open_input(io, "story.txt", in));
  require(story2ini::open_output(io, "story.ini", out));
  in.block_size = block;
  out.capacity = capacity;
  char buf[story2ini::kBufSize] = "";
  char buf2[story2ini::kBufSize] = "";
  require(story2ini::convert(in, out, buf, buf2) == story2ini::Outcome::converted);
  require(story2ini::close_output(out));
  return io.files["story.ini"];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string story(reinterpret_cast<const char*>(data), size);

  FakeIo io;
  io.files["story.txt"] = story;
  require(run(io) == 0 && io.standard_output_bytes.empty());
  const std::string ini = io.files["story.ini"];
  require(ini == story2ini::testing::reference_conversion(story));
  for (std::size_t i = 0; i < ini.size(); ++i) {
    if (ini[i] == '\n') require(i > 0 && ini[i - 1] == '\r');
  }

  FakeIo again;
  again.files["story.txt"] = story;
  again.files["story.ini"] = "left from an earlier run";
  require(run(again) == 0 && again.files["story.ini"] == ini);

  require(convert_with(story, 2, 1, 1) == ini);
  require(convert_with(story, 3 + size % 11, 1 + size % 13, 1 + size % 7) == ini);

  if (!ini.empty()) {
    FakeIo failing;
    failing.files["story.txt"] = story;
    failing.fail_write_at = size % ini.size();
    require(run(failing) == 1);
    require(failing.files["story.ini"] == ini.substr(0, failing.fail_write_at));
    require(failing.standard_output_bytes == story2ini::testing::kIniCannotWrite);
  }
  return 0;
}
