#include "platform/io.h"
#include "story_main.h"
#include "textfile/text_writer.h"

int main(int argc, char** argv) {
  story2ini::Io& io = story2ini::system_io();
  story2ini::OutputStream standard_output;
  story2ini::attach_standard_output(io, standard_output);
  const int status = story2ini::story_main(argc, argv, io, standard_output);
  // A message to a file or pipe waits in the buffer until now. A failure here has no one left
  // to tell and does not change the status.
  story2ini::flush_output(standard_output);
  return status;
}
