#include "check/walk/walk.h"

#include <algorithm>

#include "check/bytes/encoding.h"
#include "check/reader/reader_view.h"
#include "textfile/record_format.h"

namespace story2ini::check {
namespace {

bool sjis_of(const StoryWalk& w) { return w.reader.sjis(); }

// The step, about to take one of the facts few pieces have (WalkStep::rare).
WalkStep& rare_step(StoryWalk& w) {
  w.step.rare = true;
  return w.step;
}

// A header-part reader line, ended by a lone CR (at story column `cr_column`) or by the line's
// end (0): a header starts a section, a line with "=" is a key.
void header_reader_line(StoryWalk& w, std::string_view sub, bool closes_later,
                        std::uint64_t cr_column) {
  WalkStep& st = w.step;
  const bool sjis = sjis_of(w);
  if (cr_column > 0 && !w.header_cr_told) {
    w.header_cr_told = true;
    st.header_cr_column = cr_column;
  }
  const std::string_view t = reader_trim(sub);
  if (t.empty()) return;
  const ReaderHeader h = t[0] == '[' ? read_header(t, sjis) : ReaderHeader{};
  if (t[0] == '[' && closes_later) {
    // Its "]" lies past what is kept: a section whose name no game asks for.
    w.reader.long_header(t);
    return;
  }
  if (!h.closed) {
    if (t[0] == '[' && !w.header_unclosed_told) {
      w.header_unclosed_told = true;
      st.header_unclosed = true;
    }
    // A key a game can ask for: a line with "=" (an unclosed header's line too).
    if (t.find('=') != kNone) {
      st.events.push_back(
          {ReaderEvent::header_key, reader_trim(t.substr(0, t.find('='))), {}, t});
    } else if (t[0] != '[') {
      st.events.push_back({ReaderEvent::header_other, t, {}, t});
    }
    return;
  }
  const std::string_view label = t.substr(0, h.name.size() + 2);
  ReaderEvent e{ReaderEvent::header_part, h.name, label, t};
  e.first = w.reader.header(h.name, label, st.line, false);
  st.events.push_back(e);
}

// The reader line read so far ends: it is kept with the others this piece ends, until the next.
void end_reader_line(StoryWalk& w, std::uint64_t cr_column) {
  w.done_lines.push_back({w.done_text.size(), w.reader_line.size(), w.closes_later, cr_column});
  w.done_text += w.reader_line;
  w.reader_line.clear();
  w.closes_later = false;
}

// Header-part text as the reader reads it, a piece at a time: a lone CR ends a reader line, which
// is read then (up to kHeaderLineKept bytes of it; a "]" past them is followed); `line_ends`: so
// does the end of the story's line.
void header_text(StoryWalk& w, std::string_view text, bool line_ends) {
  WalkStep& st = rare_step(w);
  const bool sjis = sjis_of(w);
  w.done_lines.clear();
  w.done_text.clear();
  if (st.line == 1 && st.offset == 0 && text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    text.remove_prefix(kUtf8Bom.size());
  }
  const std::uint64_t start = st.offset + (st.text.size() - text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool second_half = w.reader_lead && c != '\0';
    w.reader_lead = !second_half && sjis && is_sjis_lead(static_cast<unsigned char>(c));
    if (c == '\r' && !second_half) {
      end_reader_line(w, start + i + 1);
    } else if (w.reader_line.size() < kHeaderLineKept) {
      w.reader_line += c;
    } else if (c == ']' && !second_half) {
      w.closes_later = true;
    }
  }
  if (line_ends) {
    end_reader_line(w, 0);
    w.reader_lead = w.header_cr_told = w.header_unclosed_told = false;
  }
  for (const StoryWalk::DoneLine& d : w.done_lines) {
    header_reader_line(w, std::string_view(w.done_text).substr(d.at, d.size), d.closes_later,
                       d.cr_column);
  }
  st.header_lines_read = true;
}

void header_piece(StoryWalk& w) {
  WalkStep& st = w.step;
  if (!w.cursor.header_piece(st.text.data(), st.text.size(), st.lf)) {
    header_text(w, st.text, st.lf);
    return;
  }
  st.marker = true;
  st.rare = true;
  w.section.assign(kStorySection);
  st.section = w.section;
  if (st.continuation) {
    // The marker as the tail of a long line: story2ini starts the story, but in story.ini the
    // marker is glued onto the bytes before it, and the reader has no [story] section.
    header_text(w, st.text, true);
    // Unless only blanks come before it: the reader trims them and reads [story] all the same.
    const bool alone = !w.done_lines.empty() &&
                       reader_trim(std::string_view(w.done_text).substr(w.done_lines.back().at)) ==
                           kStorySection;
    st.marker_glued = !alone;
    if (st.marker_glued) w.reader.glued_marker(st.line);
    return;
  }
  ReaderEvent e{ReaderEvent::marker, "story", kStorySection, kStorySection};
  e.first = w.reader.marker(st.line);
  st.events.push_back(e);
}

// The reader lines after the first lone CR of a line of story.ini (`tail`, the CR at column
// `cr_column` of the story's line): each header starts a section, each key that spells an entry
// number takes that number in it.
void after_cr(StoryWalk& w, std::string_view tail, std::uint64_t cr_column) {
  const bool sjis = sjis_of(w);
  rare_step(w);
  // The CR before a reader line at `offset` is at offset - 1: its column is cr_column + offset.
  for_each_reader_line(tail, sjis, [&](std::string_view sub, std::size_t offset) {
    const std::uint64_t column = cr_column + offset;
    const ReaderLine r = read_reader_line(sub, sjis);
    if (r.what == ReaderLine::section) {
      w.reader.unwritten_header(r.name, r.header, w.step.line);
      ReaderEvent e{ReaderEvent::after_cr, r.name, r.header, r.header};
      e.column = column;
      w.step.events.push_back(e);
    } else if (r.what == ReaderLine::key) {
      std::int32_t n = 0;
      if (!entry_number_of(stored_name(r.name), n)) return;
      w.reader.key(n, w.step.line);
      ReaderEvent e{ReaderEvent::key, r.name, {}, {}};
      e.column = column;
      e.number = n;
      e.no_value = !r.has_value;
      w.step.events.push_back(e);
    }
  });
}

// A story section's header as the reader reads it (`text` its whole line, no LF).
void section_line(StoryWalk& w, std::string_view text) {
  WalkStep& st = rare_step(w);
  const bool sjis = sjis_of(w);
  HeaderLine& h = st.header;
  h.whole = true;
  h.text = text;
  h.cr = first_reader_cr(text, sjis);
  h.first = h.cr == kNone ? text : text.substr(0, h.cr);
  const ReaderHeader r = read_header(reader_trim(h.first), sjis);
  w.label_before.assign(w.reader.label());
  st.label_before = w.label_before;
  h.closed = r.closed;
  if (!r.closed) {
    // The reader goes on with the section before: its keys stay.
    w.reader.misplace_from(st.line);
  } else {
    h.name = r.name;
    h.after = r.after;
    const std::string_view label = text.substr(0, r.name.size() + 2);
    ReaderEvent e{ReaderEvent::written, r.name, label, label};
    e.first = w.reader.header(r.name, label, st.line, true);
    st.events.push_back(e);
    // Its entries are in the section the reader names: what follows the "]" names nothing.
    w.section.assign(label);
  }
  if (h.cr != kNone) after_cr(w, text.substr(h.cr + 1), h.cr + 1);
}

// A long header's first 999 bytes went out without a line end, and this piece is glued on: the
// reader reads the two as one line, which may name a section all the same (the game does not ask
// for it, and a later header of that name is hidden behind it).
void glued_header(StoryWalk& w) {
  WalkStep& st = rare_step(w);
  const bool sjis = sjis_of(w);
  std::string& line = w.record;
  line.assign(w.section);
  const std::size_t at = line.size();
  std::size_t text_at = at;  // where the piece's own bytes start in the reader's line
  if (st.kind == PieceKind::entry) {
    line.resize(at + st.text.size() + kMaxRecordChars + 1);
    const std::size_t length = format_record(line.data() + at, line.size() - at, w.cursor.number,
                                             st.text.data(), st.text.size());
    line.resize(at + length - 1);  // its LF stands for CR LF
    text_at = line.size() - 1 - st.text.size();  // before them, "N = \"", and a quote after
  } else {
    line.append(st.text);
  }
  w.reader.misplace_from(st.line);
  const std::size_t cr = first_reader_cr(line, sjis);
  const ReaderLine r = read_reader_line(std::string_view(line).substr(0, cr), sjis);
  if (r.what == ReaderLine::section) {
    w.reader.unwritten_header(r.name, r.header, st.line);
    st.events.push_back({ReaderEvent::glued, r.name, r.header, r.header});
  }
  // The reader's lines after a lone CR in it start sections and take keys as any others. A CR in
  // the header's first 999 bytes is in the story's line at the same place; one in this piece, at
  // its place in the piece.
  if (cr != kNone) {
    const std::uint64_t column = cr < at ? cr + 1 : st.offset + (cr - text_at) + 1;
    after_cr(w, std::string_view(line).substr(cr + 1), column);
  }
}

// A long line's later piece that starts with "[": a section the writer did not write.
void continuation_header(StoryWalk& w) {
  WalkStep& st = rare_step(w);
  const bool sjis = sjis_of(w);
  // Its first reader line, up to a lone CR; the reader lines after one start sections too.
  const std::size_t cr = first_reader_cr(st.text, sjis);
  const std::string_view first = st.text.substr(0, cr);
  const ReaderHeader h = read_header(reader_trim(first), sjis);
  if (h.closed) {
    const std::string_view label = reader_trim(first).substr(0, h.name.size() + 2);
    w.reader.unwritten_header(h.name, label, st.line);
    st.events.push_back({ReaderEvent::continuation, h.name, label, label});
  }
  w.reader.misplace_from(st.line);
  if (cr != kNone) after_cr(w, st.text.substr(cr + 1), st.offset + cr + 1);
}

void entry_piece(StoryWalk& w) {
  WalkStep& st = w.step;
  const bool sjis = sjis_of(w);
  st.number = w.cursor.advance(PieceKind::entry);
  st.spoiled_at = w.reader.spoiled_at(st.number);
  // The second half of a character a cut split starts a line of its own for the reader, which
  // pairs from it (it may be a lead byte itself: the second byte of "ぁ", 82 9F, is). As a byte
  // that is no character it is told with the cut, not by itself.
  const std::size_t skip = st.skipped_trail ? 1 : 0;
  w.skip_trail = false;
  if (sjis && w.scan_entries) {
    SjisState state;
    scan_sjis(reinterpret_cast<const unsigned char*>(st.text.data()), st.text.size(), state,
              st.scan);
    st.lead_pending = state.lead_pending;
    if (skip > 0 && st.scan.first_invalid == 0) st.scan.first_invalid = kNone;
    st.entry_cr = st.scan.first_cr;
  } else {
    st.entry_cr = first_reader_cr(st.text, sjis);
    st.lead_pending = sjis && st.cut && ends_in_lead_byte(st.text);
  }
  if (st.entry_cr != kNone) {
    // The record's closing quote is the last byte of the reader's last line.
    std::string& tail = w.record;
    tail.assign(st.text.substr(st.entry_cr + 1));
    tail += '"';
    after_cr(w, tail, st.offset + st.entry_cr + 1);
  }
  if (sjis && st.cut && st.lead_pending) {
    st.split = true;
    st.rare = true;
    w.skip_trail = true;
  }
}

void story_piece(StoryWalk& w) {
  WalkStep& st = w.step;
  st.kind = classify_text(st.text.data(), st.text.size());
  if (!st.continuation) w.line_kind = st.kind;
  st.line_kind = w.line_kind;
  st.skipped_trail = w.skip_trail && !st.text.empty();
  // A later piece that starts a section or is glued onto a header changes the section, and its
  // findings name the one before (rare: copied then).
  if (st.continuation && st.kind != PieceKind::blank) {
    w.section_before.assign(w.section);
    st.section_before = w.section_before;
    st.rare = true;
  }
  // A header's piece goes out with no line end: the reader reads the next piece on its line.
  const bool glued_on = st.continuation && st.kind != PieceKind::blank && w.open_header;
  if (glued_on && !w.glued) {
    w.glued = true;
    st.glued = true;
    glued_header(w);
  }
  switch (st.kind) {
    case PieceKind::blank:
      // A header of exactly 999 bytes: its line end comes alone and story.ini has it whole.
      if (st.continuation && w.line_kind == PieceKind::section && w.pieces == 1) {
        w.whole_header.assign(w.section);
        section_line(w, w.whole_header);
      }
      break;
    case PieceKind::section:
      w.skip_trail = false;
      w.section.assign(st.text);
      w.cursor.advance(PieceKind::section);
      if (!st.continuation && (st.lf || st.text.size() < kPieceLimit)) {
        section_line(w, st.text);
      } else if (st.continuation && !glued_on) {
        continuation_header(w);
      }
      break;
    case PieceKind::entry:
      entry_piece(w);
      break;
  }
  st.section = w.section;
  w.open_header = st.kind == PieceKind::section && !st.lf;
}

void new_step(StoryWalk& w, std::string_view text, bool lf) {
  // Field by field rather than from a fresh step: every piece passes here, and the events keep
  // their room.
  // An entry's own facts (its number, where it goes, its CR, its scan) are set by every entry
  // piece, and read of no other.
  WalkStep& st = w.step;
  st.kind = PieceKind::blank;
  st.skipped_trail = false;
  if (st.rare) {
    st.rare = false;
    st.section_before = {};
    st.events.clear();
    st.marker = false;
    st.marker_glued = false;
    st.split = false;
    st.glued = false;
    st.header = HeaderLine{};
    st.label_before = {};
    st.header_lines_read = false;
    st.header_cr_column = 0;
    st.header_unclosed = false;
  }
  st.text = text;
  st.lf = lf;
  st.line = w.line;
  st.continuation = w.pieces > 0;
  st.pieces_before = w.pieces;
  st.header_part = w.cursor.phase == Phase::header;
  st.cut = !lf && text.size() == kPieceLimit;
  st.offset = w.length;
  st.line_kind = w.line_kind;
  st.section = w.cursor.phase == Phase::story ? std::string_view(w.section) : std::string_view();
}

// The line ends: the next piece starts a line of its own.
void line_ends(StoryWalk& w) {
  w.pieces = 0;
  w.length = 0;
  w.glued = false;
  w.open_header = false;
  w.skip_trail = false;
  w.line_kind = PieceKind::blank;
}

}  // namespace

bool open_walk(Io& io, const char* name, StoryWalk& w) { return open_input(io, name, w.in); }

WalkStatus next_step(StoryWalk& w) {
  PieceView piece;
  const PieceStatus status = next_piece(w.buf, kBufSize, w.in, piece);
  if (status != PieceStatus::piece) {
    // An unfinished header-part line is read by the reader all the same.
    new_step(w, {}, false);
    if (w.cursor.phase == Phase::header && w.pieces > 0) header_text(w, {}, true);
    return status == PieceStatus::end ? WalkStatus::end : WalkStatus::failed;
  }
  new_step(w, std::string_view(piece.text, piece.text_size), piece.lf);
  if (w.cursor.phase == Phase::header) {
    header_piece(w);
  } else {
    story_piece(w);
  }
  ++w.pieces;
  w.length += w.step.text.size();
  if (w.step.lf) {
    ++w.line;
    line_ends(w);
  }
  return WalkStatus::step;
}

void close_walk(StoryWalk& w) { close_input(w.in); }

std::uint64_t line_start(const StoryWalk& w) {
  const WalkStep& st = w.step;
  std::uint64_t raw = st.text.size();
  // The LF of the piece stands just before the stream's place, and a CR LF pair is never cut by
  // a block's end: the CR the piece dropped, if any, is the byte before it.
  if (st.lf) raw += w.in.pos >= 2 && w.in.block[w.in.pos - 2] == '\r' ? 2u : 1u;
  return w.in.block_offset + w.in.pos - raw - st.offset;
}

}  // namespace story2ini::check
