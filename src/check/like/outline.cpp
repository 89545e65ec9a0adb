#include "check/like/outline.h"

#include <array>
#include <memory>
#include <string_view>

#include "check/bytes/encoding.h"
#include "check/reader/reader_view.h"

namespace story2ini::check {
namespace {

// A character as the marks see it: ASCII as itself, a full-width space as a blank, a full-width
// digit as a digit of its own (a number written either way is the same number, but no markup run
// the game reads), and any other character as kOther. Full-width markup is no markup: the game
// interprets only the ASCII forms and shows "％ｎａｍｅ％" as text. Only to tell a translator that
// markup was typed with the IME on are full-width forms read as their ASCII ones (`wide`).
constexpr char kOther = '\x01';
constexpr char kWideZero = '\x10';  // to '\x19': the full-width digits

struct Character {
  char symbol = kOther;
  std::size_t size = 1;
  bool opens_quote = false;  // 「, 『, “ or "
};

// Every two bytes of code page 932 as the marks see the character they start, looked up rather
// than worked out: a lead byte's pair, or any other first byte alone (ASCII as itself). `wide`:
// the full-width forms of ASCII as their ASCII characters.
const std::array<char, 65536>& sjis_symbols(bool wide) {
  static const auto make = [](bool as_ascii) {
    std::array<char, 65536> t;
    t.fill(kOther);
    for (unsigned b = 0; b < 0x80; ++b) {
      for (unsigned next = 0; next < 256; ++next) t[b << 8 | next] = static_cast<char>(b);
    }
    t[0x8140] = ' ';
    for (unsigned k = 0; k < 10; ++k) {
      t[0x824F + k] = static_cast<char>(as_ascii ? '0' + k : kWideZero + k);
    }
    if (!as_ascii) return t;
    static constexpr struct {
      unsigned code;
      char ascii;
    } kWide[] = {{0x8193, '%'}, {0x816F, '{'},  {0x8170, '}'}, {0x8183, '<'},
                 {0x8184, '>'}, {0x815F, '\\'}, {0x8146, ':'}, {0x8181, '='},
                 {0x815E, '/'}, {0x8151, '_'},  {0x817C, '-'}};
    for (const auto& w : kWide) t[w.code] = w.ascii;
    for (unsigned k = 0; k < 26; ++k) {
      t[0x8260 + k] = static_cast<char>('A' + k);
      t[0x8281 + k] = static_cast<char>('a' + k);
    }
    return t;
  };
  static const std::array<char, 65536> plain = make(false);
  static const std::array<char, 65536> ascii = make(true);
  return wide ? ascii : plain;
}

Character next_character(std::string_view t, std::size_t i, bool utf8, bool wide) {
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
      if (code >= 0xFF10 && code <= 0xFF19) {
        c.symbol = static_cast<char>(wide ? '0' + (code - 0xFF10) : kWideZero + (code - 0xFF10));
      } else if (wide && code >= 0xFF01 && code <= 0xFF5E) {
        c.symbol = static_cast<char>(code - 0xFF01 + 0x21);
      }
      if (code == 0x3000) c.symbol = ' ';
      c.opens_quote = code == 0x300C || code == 0x300E || code == 0x201C;
    }
    return c;
  }
  if (!sjis_pair_at(t, i)) return c;
  c.size = 2;
  const unsigned code = static_cast<unsigned>(b(0)) << 8 | b(1);
  c.symbol = sjis_symbols(wide)[code];
  c.opens_quote = code == 0x8175 || code == 0x8177 || code == 0x8167;
  return c;
}

constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_wide_digit(char c) { return c >= kWideZero && c < kWideZero + 10; }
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

// The hash of the number at the start of `s`, as run_hash gives it for its ASCII digits (a number
// is the same in either width), and its length.
std::uint64_t number_at(std::string_view s, std::size_t& length) {
  std::uint64_t h = 14695981039346656037ull;
  for (length = 0; length < s.size(); ++length) {
    const char d = s[length];
    if (!is_digit(d) && !is_wide_digit(d)) break;
    h ^= static_cast<unsigned char>(is_wide_digit(d) ? '0' + (d - kWideZero) : d);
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

namespace {

// The two bytes at which a markup run or a number can start, or may: '%', '{' and '<' before
// anything, a backslash before a letter, a digit in either width. More than these is no harm:
// the text is then read in full.
const std::array<bool, 65536>& runs_may_start() {
  static const std::array<bool, 65536> table = [] {
    std::array<bool, 65536> t{};
    for (unsigned next = 0; next < 256; ++next) {
      t['%' << 8 | next] = t['{' << 8 | next] = t['<' << 8 | next] = true;
      t['\\' << 8 | next] = is_letter(static_cast<char>(next));
      for (unsigned d = '0'; d <= '9'; ++d) t[d << 8 | next] = true;
    }
    for (unsigned k = 0; k < 10; ++k) t[0x824Fu + k] = true;
    return t;
  }();
  return table;
}

// The symbols of a code page 932 text (one per character) into `out` (room for one per byte),
// and whether a markup run may start in it (looked up on every two bytes: a trail byte taken for
// a first one is no harm, the runs are then looked for in full). No branch on the kind of byte
// (Japanese and ASCII alternate too often to be guessed), and nothing carried from byte to byte
// but whether a pair has taken it: every byte stores a symbol, only a character's first moves on.
struct Symbols {
  std::size_t size = 0;
  bool runs = false;  // a markup run or a number may be in it
};
Symbols translate_sjis(std::string_view text, char* out, bool wide) {
  static constexpr std::array<unsigned char, 256> kLead = [] {
    std::array<unsigned char, 256> t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = is_sjis_lead(static_cast<unsigned char>(b)) ? 1 : 0;
    return t;
  }();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  const std::array<char, 65536>& table = sjis_symbols(wide);
  const std::array<bool, 65536>& may_start = runs_may_start();
  Symbols s;
  unsigned taken = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const unsigned b = p[i];
    const unsigned two = b << 8 | p[i + 1];
    const unsigned starts = taken ^ 1u;
    out[s.size] = table[two];
    s.size += starts;
    s.runs |= may_start[two];
    // The reader's pairing: a lead byte takes the next one unless that is a zero byte.
    taken = kLead[b] & starts & static_cast<unsigned>(p[i + 1] != 0);
  }
  if (n > 0) {
    s.runs |= may_start[static_cast<unsigned>(p[n - 1]) << 8];
    if (taken == 0) out[s.size++] = p[n - 1] < 0x80 ? static_cast<char>(p[n - 1]) : kOther;
  }
  return s;
}

std::size_t translate(std::string_view text, bool utf8, bool wide, char* out) {
  if (!utf8) return translate_sjis(text, out, wide).size;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t k = 0;
  for (std::size_t i = 0; i < n;) {
    if (p[i] < 0x80) {
      out[k++] = static_cast<char>(p[i++]);
      continue;
    }
    const Character c = next_character(text, i, true, wide);
    out[k++] = c.symbol;
    i += c.size;
  }
  return k;
}

// The symbols that start markup: its openers.
constexpr bool starts_markup(char c) { return c == '%' || c == '{' || c == '<' || c == '\\'; }

// Markup runs and numbers: what a translation keeps as the original has it.
struct Runs {
  std::uint64_t markup = 0;
  std::uint32_t markup_runs = 0;
  std::uint64_t anchors = 0;
};
// The symbols a run can start with, looked up: an entry is mostly text between them.
constexpr std::array<bool, 256> kRunStarts = [] {
  std::array<bool, 256> t{};
  for (unsigned c = '0'; c <= '9'; ++c) t[c] = true;
  for (unsigned k = 0; k < 10; ++k) t[static_cast<unsigned char>(kWideZero) + k] = true;
  t['%'] = t['{'] = t['<'] = t['\\'] = true;
  return t;
}();

Runs runs_in(std::string_view symbols) {
  Runs r;
  const std::size_t n = symbols.size();
  for (std::size_t i = 0; i < n;) {
    if (!kRunStarts[static_cast<unsigned char>(symbols[i])]) {
      ++i;
      continue;
    }
    const char c = symbols[i];
    std::size_t step = 1;
    if (is_digit(c) || is_wide_digit(c)) {
      r.anchors += number_at(symbols.substr(i), step);
    } else if (starts_markup(c)) {
      if (const std::size_t run = markup_at(symbols.substr(i))) {
        const std::uint64_t h = run_hash(symbols.substr(i, run));
        r.markup += h;
        ++r.markup_runs;
        r.anchors += h;
        step = run;
      }
    }
    i += step;
  }
  return r;
}

// What a text opens with: blanks (all of it, for a blank entry), then maybe a quotation mark.
struct Opening {
  bool blank = true;
  bool quoted = false;
};
Opening opening_of(std::string_view text, bool utf8) {
  Opening o;
  for (std::size_t i = 0; i < text.size();) {
    const Character c = next_character(text, i, utf8, false);
    if (c.symbol != ' ' && c.symbol != '\t') {
      o.blank = false;
      o.quoted = c.opens_quote;
      break;
    }
    i += c.size;
  }
  return o;
}

}  // namespace

TextMarks marks_of(std::string_view text, bool utf8, bool wide) {
  TextMarks m;
  const Opening opening = opening_of(text, utf8);
  m.blank = opening.blank;
  m.quoted = opening.quoted;
  // ASCII is its own symbols; other text is translated into a buffer (a piece is short: a longer
  // text, which only a test gives, is taken in a string).
  std::string_view symbols = text;
  char buffer[kBufSize];
  std::string longer;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  bool ascii = true;
  for (std::size_t i = 0; i < text.size() && ascii; ++i) ascii = bytes[i] < 0x80;
  if (!ascii) {
    char* out = buffer;
    if (text.size() > sizeof buffer) {
      longer.resize(text.size());
      out = longer.data();
    }
    symbols = std::string_view(out, translate(text, utf8, wide, out));
  }
  m.characters = static_cast<std::uint32_t>(symbols.size());
  const Runs r = runs_in(symbols);
  m.markup = r.markup;
  m.markup_runs = r.markup_runs;
  m.anchors = r.anchors;
  return m;
}

QuickMarks quick_marks(std::string_view text, bool utf8) {
  const std::size_t n = text.size();
  if (n == 0) return {};
  // ASCII (most of a translation into a Western language) reads the same in either encoding,
  // and is its own symbols: looked at for a run's start only.
  unsigned high = 0;
  std::size_t first_run = n;  // where the first run may start
  for (std::size_t i = n; i-- > 0;) {
    const auto b = static_cast<unsigned char>(text[i]);
    high |= b;
    if (kRunStarts[b]) first_run = i;
  }
  if (high < 0x80) {
    QuickMarks q{static_cast<std::uint32_t>(n), 0, 0};
    if (first_run < n) {
      const Runs r = runs_in(text.substr(first_run));
      q.markup = r.markup;
      q.anchors = r.anchors;
    }
    return q;
  }
  if (utf8) {
    const TextMarks m = marks_of(text, true, false);
    return {m.characters, m.markup, m.anchors};
  }
  char buffer[kBufSize];
  std::string longer;  // a piece is short: a longer text, which only a test gives, is taken here
  char* out = buffer;
  if (n > sizeof buffer) {
    longer.resize(n);
    out = longer.data();
  }
  const Symbols read = translate_sjis(text, out, false);
  const std::string_view symbols(out, read.size);
  QuickMarks q;
  q.characters = static_cast<std::uint32_t>(symbols.size());
  if (!read.runs) return q;
  const Runs r = runs_in(symbols);
  q.markup = r.markup;
  q.anchors = r.anchors;
  return q;
}

std::string_view entry_text(const SectionOutline& s, std::size_t k) {
  return std::string_view(s.texts).substr(s.entries[k].begin, s.entries[k].size);
}

void complete_marks(SectionOutline& s, bool utf8) {
  for (std::size_t k = 0; k < s.entries.size(); ++k) {
    const Opening o = opening_of(entry_text(s, k), utf8);
    s.entries[k].blank = o.blank;
    s.entries[k].quoted = o.quoted;
  }
}

namespace {

// A name as the comparison pairs it: folded as the reader compares names, in characters where
// the other story is in another encoding.
std::string name_of(const OutlineReader& r, std::string_view name) {
  std::string f = folded(name, !r.utf8);
  return r.names_as_characters ? r.as_characters(f) : f;
}

// The sections and keys of the header part, as the walk's reader found them on a line.
void header_part(OutlineReader& r, const WalkStep& st) {
  for (const ReaderEvent& e : st.events) {
    if (e.what == ReaderEvent::header_part) {
      r.header_sections.push_back({std::string(e.label), name_of(r, e.name), st.line, {}, {}});
    } else if (e.what == ReaderEvent::header_key) {
      r.header_keys.push_back(
          {r.header_sections.size() - 1, name_of(r, e.name), std::string(e.name), st.line});
    }
  }
}

// The sections a story section's header line starts: the one the reader reads first (a header it
// does not close, or a later piece of a long line, names no section: it pairs with none), then
// one for each header after a lone CR in it.
void section_header(OutlineReader& r, const WalkStep& st) {
  const bool sjis = !r.utf8;
  const std::string_view written = st.header.whole ? st.header.first : st.text;
  SectionOutline& first = r.queued.emplace_back();
  first.header.assign(written);
  first.line = st.line;
  const ReaderHeader h = read_header(reader_trim(written), sjis);
  if (h.closed && !st.continuation) {
    first.name = name_of(r, h.name);
  } else {
    first.name.assign("\x01").append(first.header);
  }
  if (!st.header.whole) return;
  for (const ReaderEvent& e : st.events) {
    if (e.what != ReaderEvent::after_cr) continue;
    SectionOutline& more = r.queued.emplace_back();
    more.header.assign(e.label);
    more.name = name_of(r, e.name);
    more.line = st.line;
  }
}

// The next of the queued sections into `r.next`; false when none is left.
bool hand_on_queued(OutlineReader& r) {
  if (r.queued_at == r.queued.size()) return false;
  std::swap(r.next.header, r.queued[r.queued_at].header);
  std::swap(r.next.name, r.queued[r.queued_at].name);
  r.next.line = r.queued[r.queued_at].line;
  ++r.queued_at;
  r.section_begun = true;
  return true;
}

void keep_entry(OutlineReader& r, const WalkStep& st, bool after_empty_line, SectionOutline& out) {
  const QuickMarks q = quick_marks(st.text, r.utf8);
  EntryOutline e;
  e.line = st.line;
  e.characters = q.characters;
  e.markup = q.markup;
  e.anchors = q.anchors;
  e.after_empty_line = after_empty_line;
  e.begin = out.texts.size();
  e.size = static_cast<std::uint32_t>(st.text.size());
  out.texts.append(st.text);
  out.entries.push_back(e);
}

// Reads pieces up to the next section header (kept in `r.next`) or the end, giving each entry
// behind the marker to `out` (null: the header part, whose lines go to `r`'s header lists).
void read_on(OutlineReader& r, SectionOutline* out) {
  if (hand_on_queued(r)) return;
  r.queued.clear();
  r.queued_at = 0;
  for (;;) {
    const WalkStatus status = next_step(*r.walk);
    const WalkStep& st = r.walk->step;
    if (st.header_part) header_part(r, st);
    if (status == WalkStatus::failed) r.read_failed = true;
    if (status != WalkStatus::step) {
      r.section_begun = false;
      return;
    }
    if (st.marker) {
      r.next = {std::string(kStorySection), "story", st.line, {}, {}};
      r.section_begun = true;
      return;
    }
    if (st.header_part) continue;
    const bool after_empty_line = r.empty_line;
    r.empty_line = st.kind == PieceKind::blank && !st.continuation;
    if (st.kind == PieceKind::section) {
      section_header(r, st);
      hand_on_queued(r);
      return;
    }
    if (st.kind == PieceKind::entry && out != nullptr && !r.names_only) {
      keep_entry(r, st, after_empty_line, *out);
    }
  }
}

}  // namespace

bool open_outline(Io& io, const char* name, bool utf8, OutlineReader& r) {
  r.utf8 = utf8;
  r.walk->scan_entries = false;
  if (!open_walk(io, name, *r.walk)) return false;
  read_as_utf8(*r.walk, utf8);
  r.header_sections.push_back({"", "", 0, {}, {}});
  read_on(r, nullptr);
  return true;
}

bool next_section(OutlineReader& r, SectionOutline& out) {
  if (!r.section_begun) return false;
  // `out`'s room is used again, and so is the header's: a story of thousands of sections then
  // costs no allocation per section.
  std::swap(out.header, r.next.header);
  std::swap(out.name, r.next.name);
  out.line = r.next.line;
  out.entries.clear();
  out.texts.clear();
  read_on(r, &out);
  return true;
}

void close_outline(OutlineReader& r) {
  r.bytes = bytes_read(*r.walk);
  close_walk(*r.walk);
}

std::unordered_set<std::string> section_names(Io& io, const char* name, bool utf8,
                                              bool& read_failed,
                                              const AsCharacters& as_characters) {
  std::unordered_set<std::string> names;
  const auto r = std::make_unique<OutlineReader>();
  r->names_only = true;
  r->as_characters = as_characters;
  r->names_as_characters = static_cast<bool>(as_characters);
  if (!open_outline(io, name, utf8, *r)) {
    read_failed = true;
    return names;
  }
  SectionOutline s;
  while (next_section(*r, s)) names.insert(s.name);
  read_failed = read_failed || r->read_failed;
  close_outline(*r);
  return names;
}

}  // namespace story2ini::check
