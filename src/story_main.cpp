#include "story_main.h"

#include <string_view>

#include "conversion.h"
#include "messages.h"

namespace story2ini {
namespace {

int fail_with(OutputStream& standard_output, std::string_view message) {
  write_message(standard_output, message.data(), message.size());
  return 1;
}

}  // namespace

int story_main(int /*argc*/, char** /*argv*/, Io& io, OutputStream& standard_output) {
  char buf[kBufSize] = "";
  char buf2[kBufSize] = "";

  // The streams hold their 128 KiB blocks, so this frame takes about 260 KiB of stack: well
  // within what Linux and the Windows build (2 MiB) reserve.
  InputStream in;
  if (!open_input(io, kInputName, in)) return fail_with(standard_output, kCannotOpenInput);
  OutputStream out;
  // "story.ini" may be "story.txt" under another name (a link): then it is not emptied.
  if (!open_output(io, kOutputName, out, in.file)) {
    return fail_with(standard_output, kCannotOpenOutput);
  }

  const Outcome outcome = convert(in, out, buf, buf2);
  // What was converted before a failure stays on disk; only the first failure is reported.
  const bool closed = close_output(out);
  close_input(in);
  if (outcome == Outcome::read_failed) return fail_with(standard_output, kCannotReadInput);
  if (outcome == Outcome::write_failed || !closed) {
    return fail_with(standard_output, kCannotWriteOutput);
  }
  return 0;
}

}  // namespace story2ini
