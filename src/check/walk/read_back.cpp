#include "check/walk/read_back.h"

#include <cstring>

#include "check/reader/reader_view.h"

namespace story2ini::check {

std::string_view written_bytes(const WalkStep& st, char (&scratch)[kWrittenMax]) {
  if (!st.header_part && st.kind == PieceKind::entry) {
    const std::size_t length =
        format_record(scratch, kWrittenMax, st.number, st.text.data(), st.text.size());
    scratch[length - 1] = '\r';
    scratch[length] = '\n';
    return {scratch, length + 1};
  }
  std::memcpy(scratch, st.text.data(), st.text.size());
  std::size_t length = st.text.size();
  if (st.lf) {
    scratch[length++] = '\r';
    scratch[length++] = '\n';
  }
  return {scratch, length};
}

std::string_view asked_section(std::string_view section, bool sjis) {
  if (section.empty()) return section;
  const ReaderHeader h = read_header(section, sjis);
  return h.closed ? h.name : section.substr(1);
}

ReadBack read_step(ReaderModel& model, const WalkStep& st, bool scanned,
                   char (&scratch)[kWrittenMax]) {
  if (st.header_part || st.kind != PieceKind::entry) {
    // A blank line changes nothing for the reader.
    if (st.text.empty() && model.at_line_start()) return {};
    model.feed(written_bytes(st, scratch));
    // A header the reader reads as written: the entries after it need no reading either.
    if ((st.marker || st.kind == PieceKind::section) && st.lf && !st.continuation) {
      model.section_written(asked_section(st.section, model.sjis()));
    }
    return {};
  }
  // Nearly every entry: a key of the next number in the section the game asks for.
  if (plain_entry(st, scanned) && model.entry_in_step(st.number)) return {};
  return model.entry(asked_section(st.section, model.sjis()), st.number, st.text,
                     written_bytes(st, scratch));
}

}  // namespace story2ini::check
