#pragma once

#include <cstddef>
#include <cstdint>

#include "textfile/line_reader.h"
#include "textfile/text_writer.h"

namespace story2ini {

// One line piece or one record fits in a buffer of this size with its zero byte, so a piece
// holds at most 999 bytes. A longer record is written in turns (format_record).
inline constexpr std::size_t kBufSize = 1000;

enum class Outcome {
  converted,     // the input was read to its end and everything was handed to the writer
  read_failed,   // reading "story.txt" failed; what was read whole before has been handed on
  write_failed,  // writing "story.ini" failed; the file holds a prefix of the conversion
};

// Copies pieces unchanged up to and including the first piece that is exactly the story marker,
// or to the end of the input.
Outcome copy_header(InputStream& in, OutputStream& out, char (&buf)[kBufSize]);

// Behind the marker: blank lines and section headers are copied, every other piece becomes a
// numbered record. Numbers start at `first` (0 for the converter; tests start near the wrap) and
// go back to 0 after each section header.
Outcome number_entries(InputStream& in, OutputStream& out, char (&buf)[kBufSize],
                       char (&buf2)[kBufSize], std::int32_t first = 0);

// The header copy, then the numbering.
Outcome convert(InputStream& in, OutputStream& out, char (&buf)[kBufSize], char (&buf2)[kBufSize]);

}  // namespace story2ini
