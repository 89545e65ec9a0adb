#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check/bytes/cp932.h"
#include "platform/io.h"

namespace story2ini::check {

// What the bytes of a story say about how it was saved. story2ini never decodes a byte; the
// checker looks at them only to tell the writer what a game that decodes them will see.

// Whether `text`, read from its first byte by that rule, ends in a lead byte that waits for the
// next byte.
bool ends_in_lead_byte(std::string_view text);

// The UTF-8 byte-order mark.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// No offset: the same value as std::string_view::npos, so the two can be compared.
inline constexpr std::size_t kNone = std::string_view::npos;

// Reading Shift_JIS across several runs of one line: a lead byte at the end of a run is waiting
// for its second half.
struct SjisState {
  bool lead_pending = false;
  unsigned char lead = 0;
};

struct SjisScan {
  std::size_t first_invalid = kNone;  // offset of the first byte or pair that is no character
  unsigned invalid_code = 0;          // that byte, or that pair as lead << 8 | second byte
  std::size_t first_second = kNone;   // offset of the first character the code page has twice
  unsigned second_code = 0;           // that pair
  std::size_t last_closing = kNone;   // offset of the last "]" that is a character of its own
  std::size_t first_zero = kNone;     // offset of the first zero byte
  std::size_t first_cr = kNone;       // offset of the first CR that ends a line for a reader
};

// Scans `size` bytes as a reader with code page 932 does: a lead byte takes the byte after it,
// whatever it is, unless that is a zero byte; so a "]" or a CR after a lead byte is no "]" and
// no line end. A pair from a lead byte left pending by the run before counts at offset 0. Zero
// bytes and CRs are found on the way, so that an entry is looked at once.
SjisScan scan_sjis(const unsigned char* bytes, std::size_t size, SjisState& state);
// The same into `scan`, which it sets whole: where the scan is kept, it is not copied.
void scan_sjis(const unsigned char* bytes, std::size_t size, SjisState& state, SjisScan& scan);

// UTF-8 checked across runs: how many continuation bytes are still due, and the range the next
// one must fall in (which rules out overlong forms and surrogates).
struct Utf8State {
  int due = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  bool valid = true;
  bool non_ascii = false;
};

void scan_utf8(const unsigned char* bytes, std::size_t size, Utf8State& state);

// What one raw read of the whole file tells, before the story is read line by line.
struct EncodingSurvey {
  bool opened = false;  // the file could be opened
  bool pipe = false;    // and it is a pipe or a terminal, which cannot be read twice
  bool known = false;   // false for a pipe or a terminal, or a file that could not be read
  // The survey stopped before the end (the file is no UTF-8, and no Ctrl-Z came before): what
  // it says holds, but a Ctrl-Z later in the file is not known.
  bool partial = false;
  bool has_ctrl_z = false;
  std::uint64_t lines_after_ctrl_z = 0;  // lines behind it that hold more than blanks
  bool utf16 = false;
  bool utf8_bom = false;
  bool utf8_valid = false;  // valid UTF-8 (the mark aside) before any Ctrl-Z
  bool utf8 = false;        // and with non-ASCII text
};

// Reads the file `name` once through `io`, raw: to its end when `whole`, else only as far as it
// tells something (see `partial`). A file that cannot be opened or read, or that is not a disk
// file, gives a survey that is not known.
EncodingSurvey survey_encoding(Io& io, const char* name, bool whole = false);

// A pipe cannot be read twice: its survey is made of the bytes its first read gave (`known`,
// `pipe` and `partial` set; a character cut at their end is no fault).
EncodingSurvey survey_first_block(std::string_view bytes);

// A full-width letter or digit at the start of `s`, in code page 932 (82 4F-58, 60-79, 81-9A) or
// UTF-8 (EF BC 90-99, A1-BA; EF BD 81-9A): its length, and the ASCII character in `ascii`; else 0.
std::size_t wide_alnum_at(std::string_view s, char& ascii);

}  // namespace story2ini::check
