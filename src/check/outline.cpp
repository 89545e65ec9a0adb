#include "check/outline.h"

#include <array>
#include <string_view>

#include "check/encoding.h"
#include "check/reader_view.h"
#include "conversion.h"
#include "story_rules.h"
#include "textfile/line_reader.h"

namespace story2ini::check {
namespace {

// A character as the marks see it: ASCII as itself (full-width forms of ASCII read as the ASCII
// ones, as writers type them with the IME on), a full-width space as a blank, and any other
// character as kOther.
constexpr char kOther = '\x01';

struct Character {
  char symbol = kOther;
  std::size_t size = 1;
  bool opens_quote = false;  // 「, 『, “ or "
};

// Every pair of code page 932 as the marks see it, looked up rather than worked out: the full-width
// forms of ASCII the code page has as their ASCII characters, the rest as kOther.
const std::array<char, 65536>& sjis_symbols() {
  static const std::array<char, 65536> table = [] {
    std::array<char, 65536> t;
    t.fill(kOther);
    static constexpr struct {
      unsigned code;
      char ascii;
    } kWide[] = {{0x8140, ' '}, {0x8193, '%'}, {0x816F, '{'},  {0x8170, '}'},
                 {0x8183, '<'}, {0x8184, '>'}, {0x815F, '\\'}, {0x8146, ':'},
                 {0x8181, '='}, {0x815E, '/'}, {0x8151, '_'},  {0x817C, '-'}};
    for (const auto& w : kWide) t[w.code] = w.ascii;
    for (unsigned k = 0; k < 10; ++k) t[0x824F + k] = static_cast<char>('0' + k);
    for (unsigned k = 0; k < 26; ++k) {
      t[0x8260 + k] = static_cast<char>('A' + k);
      t[0x8281 + k] = static_cast<char>('a' + k);
    }
    return t;
  }();
  return table;
}

Character next_character(std::string_view t, std::size_t i, bool utf8) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[i + k]); };
  const std::size_t left = t.size() - i;
  Character c;
  if (b(0) < 0x80) {
    c.symbol = static_cast<char>(b(0));
    c.opens_quote = b(0) == '"';
    return c;
  }
  if (utf8) {
    std::size_t n = b(0) >= 0xF0 ? 4 : b(0) >= 0xE0 ? 3 : b(0) >= 0xC0 ? 2 : 1;
    c.size = n <= left ? n : 1;
    if (c.size == 3) {
      const unsigned code = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
      if (code >= 0xFF01 && code <= 0xFF5E) c.symbol = static_cast<char>(code - 0xFF01 + 0x21);
      if (code == 0x3000) c.symbol = ' ';
      c.opens_quote = code == 0x300C || code == 0x300E || code == 0x201C;
    }
    return c;
  }
  if (!is_sjis_lead(b(0)) || left < 2) return c;
  c.size = 2;
  const unsigned code = static_cast<unsigned>(b(0)) << 8 | b(1);
  c.symbol = sjis_symbols()[code];
  c.opens_quote = code == 0x8175 || code == 0x8177 || code == 0x8167;
  return c;
}

constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_name_char(char c) { return is_letter(c) || is_digit(c) || c == '_'; }

// A run's share of a sum that does not depend on the runs' order: FNV-1a, never 0.
std::uint64_t run_hash(std::string_view run) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : run) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h | 1u;
}

// The length of a markup run at the start of `s`, or 0: %name%, {…}, <…>, a backslash and a
// letter.
std::size_t markup_at(std::string_view s) {
  if (s.size() < 2) return 0;
  if (s[0] == '\\') return is_letter(s[1]) ? 2 : 0;
  if (s[0] == '%') {
    std::size_t i = 1;
    while (i < s.size() && is_name_char(s[i])) ++i;
    return i > 1 && i < s.size() && s[i] == '%' ? i + 1 : 0;
  }
  const char close = s[0] == '{' ? '}' : s[0] == '<' ? '>' : '\0';
  if (close == '\0') return 0;
  constexpr std::size_t kLongest = 40;
  for (std::size_t i = 1; i < s.size() && i <= kLongest; ++i) {
    if (s[i] == close) return i > 1 ? i + 1 : 0;
    if (s[i] == s[0] || s[i] == kOther) return 0;
  }
  return 0;
}

}  // namespace

TextMarks marks_of(std::string_view text, bool utf8) {
  TextMarks m;
  std::string_view symbols = text;
  // ASCII is its own symbols; other text is translated into a buffer (a piece is short: a longer
  // text, which only a test gives, is taken in a string).
  std::size_t first_wide = 0;
  while (first_wide < text.size() && static_cast<unsigned char>(text[first_wide]) < 0x80) {
    ++first_wide;
  }
  char buffer[kBufSize];
  std::string longer;
  bool first = true;
  bool blank = true;
  const auto look = [&](char symbol, bool opens_quote) {
    const bool space = symbol == ' ' || symbol == '\t';
    if (!space && first) {
      m.quoted = opens_quote;
      first = false;
    }
    blank = blank && space;
  };
  if (first_wide == text.size()) {
    m.characters = static_cast<std::uint32_t>(text.size());
    for (const char c : text) {
      look(c, c == '"');
      if (!first && !blank) break;
    }
  } else {
    char* out = buffer;
    if (text.size() > sizeof buffer) {
      longer.resize(text.size());
      out = longer.data();
    }
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
      const Character c = next_character(text, i, utf8);
      i += c.size;
      out[n++] = c.symbol;
      look(c.symbol, c.opens_quote);
    }
    m.characters = static_cast<std::uint32_t>(n);
    symbols = std::string_view(out, n);
  }
  m.blank = blank;
  // Markup runs and numbers: what a translation keeps as the original has it.
  for (std::size_t i = 0; i < symbols.size();) {
    const char c = symbols[i];
    if (c == '%' || c == '{' || c == '<' || c == '\\') {
      if (const std::size_t n = markup_at(symbols.substr(i))) {
        const std::uint64_t h = run_hash(symbols.substr(i, n));
        m.markup += h;
        ++m.markup_runs;
        m.anchors += h;
        i += n;
        continue;
      }
    } else if (is_digit(c)) {
      std::size_t n = 1;
      while (i + n < symbols.size() && is_digit(symbols[i + n])) ++n;
      m.anchors += run_hash(symbols.substr(i, n));
      i += n;
      continue;
    }
    ++i;
  }
  return m;
}

namespace {

// A header-part line (its first piece: a longer line names no key a game would use) as the
// reader reads it: a section header or a key, at each lone CR a line of its own.
void header_line(StoryOutline& o, std::string_view text, std::uint64_t line) {
  const bool sjis = !o.utf8;
  if (line == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  for_each_reader_line(text, sjis, [&](std::string_view sub, std::size_t) {
    const ReaderLine r = read_reader_line(sub, sjis);
    if (r.what == ReaderLine::section) {
      o.header_sections.push_back({std::string(r.header), folded(r.name, sjis), line, {}});
    } else if (r.what == ReaderLine::key && sub.find('=') != std::string_view::npos) {
      o.header_keys.push_back(
          {o.header_sections.size() - 1, folded(r.name, sjis), std::string(r.name), line});
    }
  });
}

}  // namespace

StoryOutline outline_story(Io& io, const char* name, bool utf8) {
  StoryOutline o;
  o.utf8 = utf8;
  InputStream in;
  if (!open_input(io, name, in)) return o;
  o.opened = true;
  char buf[kBufSize] = "";
  NumberingCursor cursor;
  std::uint64_t line = 1;
  bool continuation = false;
  bool empty_line = false;
  o.header_sections.push_back({"", "", 0, {}});
  for (;;) {
    PieceView piece;
    const PieceStatus status = next_piece(buf, kBufSize, in, piece);
    if (status == PieceStatus::failed) o.read_failed = true;
    if (status != PieceStatus::piece) break;
    const std::string_view text(piece.text, piece.text_size);
    if (cursor.phase == Phase::header) {
      if (cursor.header_piece(piece.text, piece.text_size, piece.lf)) {
        o.sections.push_back({"[story]", "story", line, {}});
      } else if (!continuation) {
        header_line(o, text, line);
      }
    } else {
      const PieceKind kind = classify_text(piece.text, piece.text_size);
      cursor.advance(kind);
      if (kind == PieceKind::section) {
        SectionOutline s;
        s.header.assign(text);
        s.line = line;
        const ReaderHeader h = read_header(reader_trim(text), !utf8);
        // A header the reader does not close names no section: it pairs with none.
        s.name = h.closed && !continuation ? folded(h.name, !utf8) : "\x01" + s.header;
        o.sections.push_back(std::move(s));
      } else if (kind == PieceKind::entry) {
        const TextMarks m = marks_of(text, utf8);
        o.sections.back().entries.push_back({line, m.characters, m.blank, m.quoted, m.markup,
                                             m.markup_runs, m.anchors, empty_line});
      }
      empty_line = kind == PieceKind::blank && !continuation;
    }
    continuation = !piece.lf;
    if (piece.lf) ++line;
  }
  close_input(in);
  return o;
}

}  // namespace story2ini::check
