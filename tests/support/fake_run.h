#pragma once

#include <string>

#include "story_main.h"
#include "support/fake_io.h"
#include "textfile/text_writer.h"

namespace story2ini::testing {

struct RunResult {
  int status;
  std::string standard_output;
};

// Runs the whole program on the fake system, program end included.
inline RunResult run_on(FakeIo& io, int argc = 1, char** argv = nullptr) {
  OutputStream standard_output;
  attach_standard_output(io, standard_output);
  const int status = story_main(argc, argv, io, standard_output);
  flush_output(standard_output);
  return {status, io.standard_output_bytes};
}

}  // namespace story2ini::testing
