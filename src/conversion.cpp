#include "conversion.h"

#include <algorithm>

#include "inlining.h"
#include "story_rules.h"
#include "textfile/record_format.h"

namespace story2ini {
namespace {

// A record formatted where it goes: straight into the output buffer when the longest record of
// this text fits in its write window, else through buf2, in several turns when it does not fit
// there either. The bytes and the writes are the same either way.
bool write_record(OutputStream& out, char (&buf2)[kBufSize], std::int32_t number, const char* text,
                  std::size_t text_size) {
  // The longest record of this text, its CR LF as two bytes.
  const std::size_t longest = text_size + kMaxRecordChars + 1;
  if (char* to = write_window(out, longest)) {
    const std::size_t length = format_record(to, longest, number, text, text_size);
    to[length - 1] = '\r';
    to[length] = '\n';
    commit_window(out, length + 1);
    return true;
  }
  const std::size_t length = format_record(buf2, kBufSize, number, text, text_size);
  if (length < kBufSize) return write_line(out, buf2, length);
  std::size_t done = 0;
  while (done < length) {
    if (done > 0) format_record(buf2, kBufSize, number, text, text_size, done);
    const std::size_t stored = std::min(length - done, kBufSize - 1);
    if (!write_line(out, buf2, stored)) return false;
    done += stored;
  }
  return true;
}

}  // namespace

STORY2INI_FLATTEN Outcome copy_header(InputStream& in, OutputStream& out, char (&buf)[kBufSize]) {
  NumberingCursor cursor;
  for (;;) {
    const PieceResult p = read_piece(buf, kBufSize, in);
    if (p.status == PieceStatus::failed) return Outcome::read_failed;
    if (p.status == PieceStatus::end) return Outcome::converted;
    if (!write_line(out, buf, p.size)) return Outcome::write_failed;
    // The marker is written before it is recognised: it belongs to the header in the output.
    const bool lf = buf[p.size - 1] == '\n';
    if (cursor.header_piece(buf, lf ? p.size - 1 : p.size, lf)) return Outcome::converted;
  }
}

STORY2INI_FLATTEN Outcome number_entries(InputStream& in, OutputStream& out, char (&buf)[kBufSize],
                                         char (&buf2)[kBufSize], std::int32_t first) {
  NumberingCursor cursor{Phase::story, first};
  for (;;) {
    // Nearly every piece is seen where it lies in the input block and goes from there straight
    // into the output buffer: one copy of its bytes.
    PieceView piece;
    const PieceStatus status = next_piece(buf, kBufSize, in, piece);
    if (status == PieceStatus::failed) return Outcome::read_failed;
    if (status == PieceStatus::end) return Outcome::converted;
    const PieceKind kind = classify_text(piece.text, piece.text_size);
    if (kind == PieceKind::entry) {
      const std::int32_t number = cursor.advance(PieceKind::entry);
      if (!write_record(out, buf2, number, piece.text, piece.text_size)) {
        return Outcome::write_failed;
      }
    } else {
      cursor.advance(kind);
      if (!write_line_parts(out, piece.text, piece.text_size, piece.lf)) {
        return Outcome::write_failed;
      }
    }
  }
}

Outcome convert(InputStream& in, OutputStream& out, char (&buf)[kBufSize], char (&buf2)[kBufSize]) {
  const Outcome header = copy_header(in, out, buf);
  if (header != Outcome::converted) return header;
  return number_entries(in, out, buf, buf2);
}

}  // namespace story2ini
