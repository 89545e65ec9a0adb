#include "conversion.h"

#include <algorithm>
#include <cstring>

#include "inlining.h"
#include "story_rules.h"
#include "textfile/record_format.h"

namespace story2ini {
namespace {

// A record that does not fit in buf2 goes out in several turns through it.
bool write_record(OutputStream& out, char (&buf2)[kBufSize], std::int32_t number, const char* text,
                  std::size_t text_size) {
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
  for (;;) {
    const PieceResult p = read_piece(buf, kBufSize, in);
    if (p.status == PieceStatus::failed) return Outcome::read_failed;
    if (p.status == PieceStatus::end) return Outcome::converted;
    if (!write_line(out, buf, p.size)) return Outcome::write_failed;
    // The marker is written before it is recognised: it belongs to the header in the output.
    if (is_story_marker(buf, p.size)) return Outcome::converted;
  }
}

STORY2INI_FLATTEN Outcome number_entries(InputStream& in, OutputStream& out, char (&buf)[kBufSize],
                                         char (&buf2)[kBufSize], std::int32_t first) {
  std::int32_t number = first;
  for (;;) {
    // A piece that lies whole in the input block goes from there straight into the output
    // buffer, record and all: one copy of its bytes instead of three. The general way below,
    // through buf and buf2, takes the rest and gives the same bytes in the same writes.
    PieceView view{};
    if (take_piece_in_block(in, kBufSize, view)) {
      const PieceKind kind =
          view.text_size == 0 ? PieceKind::blank : classify_piece(view.text, view.text_size + 1);
      if (kind == PieceKind::entry) {
        if (put_record_in_room(out, number, view.text, view.text_size, kBufSize)) {
          number = next_entry_number(number);
          continue;
        }
      } else if (put_line_in_room(out, view.text, view.text_size)) {
        if (kind == PieceKind::section) number = 0;
        continue;
      }
      // It does not fit as it stands: the general way, from a copy of the piece.
      std::memcpy(buf, view.text, view.text_size);
      buf[view.text_size] = '\n';
      buf[view.text_size + 1] = '\0';
    }
    const PieceResult p = view.text != nullptr ? PieceResult{PieceStatus::piece, view.text_size + 1}
                                               : read_piece(buf, kBufSize, in);
    if (p.status == PieceStatus::failed) return Outcome::read_failed;
    if (p.status == PieceStatus::end) return Outcome::converted;
    const PieceKind kind = classify_piece(buf, p.size);
    if (kind != PieceKind::entry) {
      if (!write_line(out, buf, p.size)) return Outcome::write_failed;
      if (kind == PieceKind::section) number = 0;
      continue;
    }
    std::size_t text_size = p.size;
    if (buf[text_size - 1] == '\n') buf[--text_size] = '\0';
    if (!write_record(out, buf2, number, buf, text_size)) return Outcome::write_failed;
    number = next_entry_number(number);
  }
}

Outcome convert(InputStream& in, OutputStream& out, char (&buf)[kBufSize], char (&buf2)[kBufSize]) {
  const Outcome header = copy_header(in, out, buf);
  if (header != Outcome::converted) return header;
  return number_entries(in, out, buf, buf2);
}

}  // namespace story2ini
