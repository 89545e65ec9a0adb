#pragma once

#include <cstddef>
#include <string_view>

#include "check/reader/reader_model.h"
#include "check/walk/walk.h"
#include "textfile/record_format.h"

namespace story2ini::check {

// The walk's pieces as the bytes story2ini writes for them, into the one model of the reader.

// The longest thing story2ini writes for one piece: a record of 999 bytes of text, its CR LF.
inline constexpr std::size_t kWrittenMax = kBufSize + kMaxRecordChars + 2;

// What story2ini writes to story.ini for the step: the entry's record, or the piece as it is,
// its LF as CR LF; formatted into `scratch` (story2ini's own format_record).
std::string_view written_bytes(const WalkStep& st, char (&scratch)[kWrittenMax]);

// The section name a game asks for an entry under `section`, the header line as story.txt has
// it: between "[" and the last "]" that is a character of its own, or all after "[" without one.
std::string_view asked_section(std::string_view section, bool sjis);

// An entry piece that can change nothing for the reader: one line of it, characters that read
// back as themselves (a piece that starts with the second half of a split character starts with
// a byte of its own for the reader). `scanned`: the walk scanned its bytes as code page 932
// (WalkStep::scan).
inline bool plain_entry(const WalkStep& st, bool scanned) {
  // kNone has every bit set: one test for the four (a split piece ends in a lead byte).
  return scanned &&
         (st.entry_cr & st.scan.first_zero & st.scan.first_invalid & st.scan.first_second) ==
             kNone &&
         !(st.lead_pending || st.skipped_trail);
}

// The step's bytes into the model; for an entry, what the game reads back (exact for any other
// step). `scanned`: the walk scanned the entry's bytes as code page 932 (WalkStep::scan), so an
// entry that can change nothing for the reader need not be read.
ReadBack read_step(ReaderModel& model, const WalkStep& st, bool scanned,
                   char (&scratch)[kWrittenMax]);

}  // namespace story2ini::check
