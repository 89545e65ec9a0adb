/*
 * Reads single lines by splitting them into views of the caller's text, which must outlive the
 * results; only folded builds a string of its own. read_reader_line trims a line before
 * read_header sees it, since read_header counts on a "[" at offset 0.
 */
#include "check/reader/reader_view.h"

#include <charconv>

#include "check/bytes/cp932.h"

namespace story2ini::check {

std::string_view reader_trim(std::string_view s) {
  while (!s.empty() && is_reader_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_reader_space(s.back())) s.remove_suffix(1);
  return s;
}

ReaderHeader read_header(std::string_view line, bool sjis) {
  ReaderHeader h;
  std::size_t closing = kNone;
  if (sjis) {
    SjisState state;
    // The scan starts behind the "[", so the line must not be empty, and offsets come back one too
    // small: for "[a]" it gives 1, raised to 2 below.
    closing =
        scan_sjis(reinterpret_cast<const unsigned char*>(line.data()) + 1, line.size() - 1, state)
            .last_closing;
    if (closing != kNone) ++closing;
  } else {
    closing = line.rfind(']');
    // A "]" at offset 0 has no "[" before it, and closing - 1 would wrap around.
    if (closing == 0) closing = kNone;
  }
  if (closing == kNone) return h;
  h.closed = true;
  h.name = line.substr(1, closing - 1);
  h.after = line.substr(closing + 1);
  return h;
}

std::string_view stored_name(std::string_view name) {
  name = reader_trim(name);
  // Trimming comes before the cut, so a blank in front of the zero byte stays: "a \0b" is kept as
  // "a ", which asked_for then refuses.
  return name.substr(0, name.find('\0'));
}

bool asked_for(std::string_view name) {
  const std::string_view stored = stored_name(name);
  return !stored.empty() && reader_trim(stored).size() == stored.size();
}

std::string folded(std::string_view name, bool sjis) {
  name = stored_name(name);
  std::string f;
  f.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    // A pair is taken whole, so a second byte in the range of A to Z is not lowered as if it were
    // a letter.
    if (sjis && is_sjis_lead(b)) {
      const unsigned code = i + 1 < name.size()
                                ? cp932_read_back(b, static_cast<unsigned char>(name[i + 1]))
                                : 0x8145u;
      f += static_cast<char>(code >> 8);
      f += static_cast<char>(code & 0xFFu);
      ++i;
    } else if (b >= 'A' && b <= 'Z') {
      f += static_cast<char>(b - 'A' + 'a');
    } else {
      f += static_cast<char>(b);
    }
  }
  return f;
}

ReaderLine read_reader_line(std::string_view line, bool sjis) {
  ReaderLine r;
  const std::string_view t = reader_trim(line);
  if (t.empty()) return r;
  if (t[0] == '[') {
    const ReaderHeader h = read_header(t, sjis);
    if (h.closed) {
      r.what = ReaderLine::section;
      r.name = h.name;
      r.header = t.substr(0, h.name.size() + 2);  // what follows its "]" names nothing
      return r;
    }
  }
  // An unclosed "[" line lands here too, as a key.
  r.what = ReaderLine::key;
  r.name = reader_trim(t.substr(0, t.find('=')));
  r.has_value = t.find('=') != std::string_view::npos;
  return r;
}

std::size_t first_reader_cr(std::string_view text, bool sjis) {
  // Nearly every line has no CR at all: one fast search tells, before any pairing of bytes.
  const std::size_t any = text.find('\r');
  // In UTF-8 no multi-byte character contains a CR byte, so the plain search is already right.
  if (!sjis || any == kNone) return any;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (sjis_pair_at(text, i)) {
      ++i;
    } else if (text[i] == '\r') {
      return i;
    }
  }
  return kNone;
}

bool entry_number_of(std::string_view key, std::int32_t& number) {
  std::int32_t n = 0;
  const auto [end, problem] = std::from_chars(key.data(), key.data() + key.size(), n);
  if (problem != std::errc() || end != key.data() + key.size()) return false;
  // from_chars accepts "05" and "-0"; writing the number back as text and comparing turns them
  // down. `number` is left untouched on failure.
  if (std::to_string(n) != key) return false;
  number = n;
  return true;
}

}  // namespace story2ini::check
