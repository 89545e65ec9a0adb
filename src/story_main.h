#pragma once

#include "platform/io.h"
#include "textfile/text_writer.h"

namespace story2ini {

// Converts "story.txt" in the current directory into "story.ini" and returns the exit status:
// 0 after a whole conversion, 1 when a file cannot be opened, read or written (with a message
// on `standard_output`). Arguments change nothing.
int story_main(int argc, char** argv, Io& io, OutputStream& standard_output);

}  // namespace story2ini
