#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/bytes/encoding.h"
#include "check/reader/reader_section.h"
#include "conversion.h"
#include "platform/io.h"
#include "story_rules.h"
#include "textfile/line_reader.h"

namespace story2ini::check {

// story2ini's walk over a story, written once: its pieces as the converter reads and numbers
// them, each with the section the reader is in and what the piece's line of story.ini starts for
// the reader. The check, the second reading and the comparison all consume it; none of them
// walks the story by itself.

// A piece's cut: a long line's first 999 bytes went out with no line end.
inline constexpr std::size_t kPieceLimit = kBufSize - 1;

// A section the reader starts on a piece's line of story.ini, or an entry number that a key
// after a lone CR takes (in the order the reader meets them).
struct ReaderEvent {
  enum What {
    header_part,   // a header in the header part
    marker,        // the marker's [story]
    written,       // a story section's header, the first of its reader lines
    after_cr,      // a header after a lone CR
    glued,         // the first reader line of a long header with the next record glued on
    continuation,  // a long line's later piece that starts with "[" and closes
    key,           // a key after a lone CR that spells an entry number
    header_key,    // a key of the header part (a line with "=")
    header_other,  // a header-part line that is neither: a key with no value, which no game
                   // asks for
  } what = written;
  std::string_view name;     // as the reader finds it, untrimmed
  std::string_view label;    // "[name]" as the reader sees it
  std::string_view line;     // the reader's line that names it, as a finding quotes it
  std::uint64_t first = 0;   // header_part, marker, written: the line that named it first, or 0
  std::uint64_t column = 0;  // after_cr, key: the column of the CR before it
  std::int32_t number = 0;   // key: the entry number it spells
  bool no_value = false;     // key: its line has no "=", so the game reads no text for it
};

// A story section's header as the reader reads its first line (up to a lone CR).
struct HeaderLine {
  bool whole = false;      // the header was read (a first piece with its line end, or short)
  std::string_view text;   // its whole line
  std::size_t cr = 0;      // the first lone CR the reader splits at, kNone when none
  std::string_view first;  // the bytes before it
  bool closed = false;     // the reader closes the header on `first`
  std::string_view name;   // then: between "[" and its "]"
  std::string_view after;  // and after its "]"
};

// One piece, with what the walk knows about it.
struct WalkStep {
  std::string_view text;  // its bytes before its LF
  std::uint64_t line = 0;
  std::uint64_t pieces_before = 0;  // of its line
  std::uint64_t offset = 0;         // bytes of its line before it
  // An entry: where the reader puts it, as ReaderSection::spoiled_at, before its own line acts.
  std::uint64_t spoiled_at = 0;
  std::size_t entry_cr = 0;  // an entry: its first lone CR for the reader, or kNone
  // The section header line its entries go in as story2ini-check names it ("[chapter1]"), and
  // "[story]" behind the marker before any header; empty in the header part.
  std::string_view section;
  // The same before this piece, for a later piece of a line that is not blank (empty otherwise).
  std::string_view section_before;
  // The reader's section before this piece's line acted: where an unclosed header's entries go.
  std::string_view label_before;
  std::vector<ReaderEvent> events;  // what the piece's line of story.ini starts for the reader
  // An entry read as code page 932, when the walk scans entries (StoryWalk::scan_entries): its
  // bytes as the reader pairs them (offsets from the piece's first byte), and whether it ends in
  // a lead byte.
  // Without the scan, `lead_pending` is known only for a cut piece.
  SjisScan scan;
  HeaderLine header;  // a story section's header, when it is read (`whole`)
  // Header-part reader lines this piece ended: the story line's first lone CR, when it is among
  // them (its column; 0: none), and whether one of them is the line's first to start with "["
  // and not close.
  std::uint64_t header_cr_column = 0;
  PieceKind kind = PieceKind::blank;       // behind the marker
  PieceKind line_kind = PieceKind::blank;  // of its line's first piece
  std::int32_t number = 0;                 // an entry's
  bool lf = false;
  bool continuation = false;   // a later piece of its line
  bool cut = false;            // 999 bytes with no line end: the line goes on
  bool header_part = false;    // read before the marker (the marker's own piece included)
  bool marker = false;         // it is the marker
  bool marker_glued = false;   // the marker as the tail of a long line, after more than blanks
  bool skipped_trail = false;  // a piece whose first byte is the second half of a character the
                               // cut before split (sjis only)
  bool split = false;          // a cut entry piece that ends in the first half of a character
  bool glued = false;          // a long header's later piece, glued on by the reader
  bool lead_pending = false;
  bool header_lines_read = false;  // reader lines of the header part ended with this piece
  bool header_unclosed = false;
  // One of the facts few pieces have was set (the marker, a header, events, a split or glued
  // piece, a header-part line's end): only then does the next step clear them.
  bool rare = false;
};

enum class WalkStatus { step, end, failed };

struct StoryWalk {
  InputStream in;
  // Each entry of a code page 932 story is scanned as the reader pairs its bytes (the check
  // needs it; the comparison does not, and only looks for a CR).
  bool scan_entries = true;
  ReaderSection reader;
  NumberingCursor cursor;
  std::uint64_t line = 1;
  std::uint64_t pieces = 0;  // of the line being read
  std::uint64_t length = 0;  // its bytes so far
  PieceKind line_kind = PieceKind::blank;
  bool glued = false;       // its long header has had a piece glued on
  bool open_header = false;  // its last piece, a header's, went out with no line end
  bool skip_trail = false;  // its next piece starts with the second half of a split character
  // The header part's reader line read so far (up to kHeaderLineKept bytes), whether a lead byte
  // ends it, whether a "]" came past what is kept; the reader lines this piece ended.
  std::string reader_line;
  bool reader_lead = false;
  bool closes_later = false;
  struct DoneLine {
    std::size_t at = 0;
    std::size_t size = 0;
    bool closes_later = false;
    std::uint64_t cr_column = 0;  // of the lone CR that ended it, or 0
  };
  std::vector<DoneLine> done_lines;
  std::string done_text;
  bool header_cr_told = false;        // the story line's first lone CR has been told
  bool header_unclosed_told = false;  // and an unclosed "[" line of it
  std::string section;      // WalkStep::section
  std::string section_before;
  std::string whole_header;  // a 999-byte header read whole when its line end comes alone
  std::string label_before;
  std::string record;  // a glued record, formatted as story.ini has it
  WalkStep step;
  char buf[kBufSize] = "";
};

// A header-part line is read for section names as an INI reader reads it, a reader line at a
// time: up to this many bytes of each are kept (a name longer than that no game asks for).
inline constexpr std::size_t kHeaderLineKept = std::size_t{64} * 1024;

// Opens `name` as story2ini opens story.txt.
bool open_walk(Io& io, const char* name, StoryWalk& w);
// Its text is read as UTF-8 from now on (else as code page 932), as the survey of its encoding
// says: before the first step.
inline void read_as_utf8(StoryWalk& w, bool utf8) { w.reader.read_as_sjis(!utf8); }
// The next piece into `w.step`, which holds until the next call.
WalkStatus next_step(StoryWalk& w);
void close_walk(StoryWalk& w);

// The file's bytes before the line of the step at hand (a CR LF counted whole), worked out from
// where the stream stands after it: asked only for a finding, it costs the walk nothing.
std::uint64_t line_start(const StoryWalk& w);

// The bytes the walk has read so far (all of the story, once it has ended).
inline std::uint64_t bytes_read(const StoryWalk& w) { return w.in.block_offset + w.in.pos; }

}  // namespace story2ini::check
