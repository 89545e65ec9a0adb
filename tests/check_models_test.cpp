// The checker's models on their own, from tables of strings: how the INI reader sees a line,
// what a writer may have meant by one, columns in characters, and what a translation keeps of an
// entry. A fault here shows as the row that names it, before any story is read.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "check/bytes/columns.h"
#include "check/bytes/cp932.h"
#include "check/bytes/encoding.h"
#include "check/checks/lookalikes.h"
#include "check/checks/name_pattern.h"
#include "check/like/outline.h"
#include "check/reader/reader_view.h"

namespace story2ini::check {
namespace {

template <std::size_t N>
std::string_view lit(const char (&s)[N]) {
  return {s, N - 1};
}

SjisScan scan_of(std::string_view text, SjisState& state) {
  return scan_sjis(reinterpret_cast<const unsigned char*>(text.data()), text.size(), state);
}

// What a scan found, as one value (a code counts only where its offset is set).
auto facts(const SjisScan& s) {
  return std::make_tuple(s.first_invalid, s.first_invalid == kNone ? 0u : s.invalid_code,
                         s.first_second, s.first_second == kNone ? 0u : s.second_code,
                         s.last_closing, s.first_zero, s.first_cr);
}

// The scan every entry of a Shift_JIS story goes through: what it finds, where, and what it
// leaves pending, past the 16-byte blocks of its fast path and across the runs of one line.
TEST(SjisScan, FindsWhatTheReaderPairsAndWhereItIs) {
  struct Row {
    const char* name;
    std::string text;
    bool pending_before = false;  // a lead byte 0x82 is left from the run before
    std::size_t invalid = kNone;
    unsigned invalid_code = 0;
    std::size_t second = kNone;
    unsigned second_code = 0;
    std::size_t closing = kNone;
    std::size_t zero = kNone;
    std::size_t cr = kNone;
    bool pending_after = false;
  };
  const std::string a15(15, 'a');
  const Row rows[] = {
      {"ASCII", "plain text, no more", false},
      {"the last ']' of its own", "a]b]c", false, kNone, 0, kNone, 0, 3},
      {"a ']' taken by a lead byte", "a]\x81]", false, kNone, 0, kNone, 0, 1},
      {"a CR taken by a lead byte is no line end", "\x82\r\x82\xA0\rx", false, 0, 0x820D, kNone, 0,
       kNone, kNone, 4},
      {"a zero byte stops a lead byte", std::string(lit("ab\x82\0c")), false, 2, 0x82, kNone, 0,
       kNone, 3},
      {"an unassigned pair", "\x82\xA0\x85\x40\x85\x41", false, 2, 0x8540},
      {"a byte that is no character", "a\x80\xFD", false, 1, 0x80},
      {"a second code", "\x81\xE0\x87\x90\xED\x40", false, kNone, 0, 2, 0x8790},
      {"a lead byte at the end waits", "ab\x82\xA0\x82", false, kNone, 0, kNone, 0, kNone, kNone,
       kNone, true},
      {"a lead byte from the run before takes the first byte", "\xA0]", true, kNone, 0, kNone, 0,
       1},
      {"a lead byte from the run before and a zero byte", std::string(lit("\0]")), true, 0, 0x82,
       kNone, 0, 1, 0},
      {"a lead byte from the run before and an unassigned pair", "\x0Dx", true, 0, 0x820D},
      {"past a fast block: a pair on its edge", a15 + "\x82\xA0" + a15 + "]" + a15, false, kNone, 0,
       kNone, 0, 32},
      {"past a fast block: Japanese and ASCII mixed, then a CR",
       "\x82\xA0"
       "a\x82\xA0"
       "bc\x82\xA0\x83\x41" +
           a15 + "\x82\xA0\r",
       false, kNone, 0, kNone, 0, kNone, kNone, 28},
      {"a last lone byte after pairs", "\x82\xA0\x82\xA0]", false, kNone, 0, kNone, 0, 4},
      {"half-width katakana are characters of their own", "\xB1\xB2]", false, kNone, 0, kNone, 0,
       2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SjisState state;
    state.lead_pending = r.pending_before;
    state.lead = 0x82;
    SjisScan want;
    want.first_invalid = r.invalid;
    want.invalid_code = r.invalid_code;
    want.first_second = r.second;
    want.second_code = r.second_code;
    want.last_closing = r.closing;
    want.first_zero = r.zero;
    want.first_cr = r.cr;
    EXPECT_EQ(facts(scan_of(r.text, state)), facts(want));
    EXPECT_EQ(state.lead_pending, r.pending_after);
  }
}

// The same byte by byte, the plainest way: the scan's fast paths must find what this finds.
SjisScan scan_byte_by_byte(std::string_view text, SjisState& state) {
  SjisScan s;
  const auto note = [](std::size_t& at, unsigned& code, std::size_t i, unsigned value) {
    if (at == kNone) {
      at = i;
      code = value;
    }
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (state.lead_pending || is_sjis_lead(b)) {
      const unsigned char lead = state.lead_pending ? state.lead : b;
      const std::size_t next = state.lead_pending ? i : i + 1;
      const std::size_t at = state.lead_pending ? 0 : i;
      state.lead_pending = false;
      if (next == text.size()) {
        state.lead_pending = true;
        state.lead = lead;
        break;
      }
      const auto trail = static_cast<unsigned char>(text[next]);
      if (trail == 0) {
        note(s.first_invalid, s.invalid_code, at, lead);
        i = next - 1;
        continue;
      }
      const Cp932Pair pair = cp932_pair(lead, trail);
      const unsigned code = static_cast<unsigned>(lead) << 8 | trail;
      if (pair == Cp932Pair::second_code) note(s.first_second, s.second_code, at, code);
      if (pair == Cp932Pair::unassigned) note(s.first_invalid, s.invalid_code, at, code);
      i = next;
      continue;
    }
    if (b == ']') s.last_closing = i;
    if (b == 0 && s.first_zero == kNone) s.first_zero = i;
    if (b == '\r' && s.first_cr == kNone) s.first_cr = i;
    if (!is_sjis_single(b)) note(s.first_invalid, s.invalid_code, i, b);
  }
  return s;
}

TEST(SjisScan, FindsWhatAByteByByteReadingFinds) {
  // Bytes that matter to the scan, and runs long enough for its 16-byte blocks.
  const std::string_view pieces[] = {"a",        "bcdefghijklmnopqrstu",
                                     "]",        lit("\0"),
                                     "\r",       "\x82\xA0",
                                     "\x82",     "\x83\x41",
                                     "\x85\x40", "\x87\x90",
                                     "\xB1",     "\x80",
                                     "\xE0",     "\x9F",
                                     "\x81\x5D"};
  std::mt19937 random(2026);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 24);
    for (int k = 0; k < count; ++k) text += pieces[random() % std::size(pieces)];
    // One line read as two runs, cut anywhere.
    const std::size_t cut = text.empty() ? 0 : random() % (text.size() + 1);
    SjisState fast;
    SjisState plain;
    for (const std::string_view run :
         {std::string_view(text).substr(0, cut), std::string_view(text).substr(cut)}) {
      SCOPED_TRACE(::testing::PrintToString(std::string(run)));
      ASSERT_EQ(facts(scan_of(run, fast)), facts(scan_byte_by_byte(run, plain)));
      ASSERT_EQ(fast.lead_pending, plain.lead_pending);
    }
  }
}

TEST(ReaderView, TrimsWhatTheReaderTakesForWhiteSpace) {
  const std::pair<std::string_view, std::string_view> rows[] = {
      {" \t\v\f\r\na b \r\n", "a b"},
      {"\x81\x40x\x81\x40", "\x81\x40x\x81\x40"},  // a full-width space is kept
      {"   ", ""},
      {"", ""},
      {lit("\0 a"), lit("\0 a")},  // a zero byte is no white space
  };
  for (const auto& [in, out] : rows) EXPECT_EQ(reader_trim(in), out) << in;
}

TEST(ReaderView, ReadsASectionHeaderToItsLastClosingBracket) {
  struct Row {
    std::string_view line;
    bool sjis;
    bool closed;
    std::string_view name;
    std::string_view after;
  };
  const Row rows[] = {
      {"[abc]", true, true, "abc", ""},
      {"[abc]def", true, true, "abc", "def"},
      {"[a]b]c", true, true, "a]b", "c"},
      {"[]", true, true, "", ""},
      {"[", true, false, "", ""},
      {"[open", false, false, "", ""},
      {"[a\x81]", true, false, "", ""},       // the lead byte takes the "]"
      {"[a\x81]", false, true, "a\x81", ""},  // not in UTF-8
      {"[a\x81]]", true, true, "a\x81]", ""},
      {lit("[a\x81\0]"), true, true, lit("a\x81\0"), ""},  // a zero byte is no second half
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.line) + (r.sjis ? " sjis" : " utf8"));
    const ReaderHeader h = read_header(r.line, r.sjis);
    EXPECT_EQ(h.closed, r.closed);
    EXPECT_EQ(h.name, r.name);
    EXPECT_EQ(h.after, r.after);
  }
}

TEST(ReaderView, FoldsNamesAsTheReaderComparesThem) {
  const std::pair<std::string_view, std::string_view> sjis_rows[] = {
      {"ABCXYZ", "abcxyz"},
      {"Z", "z"},
      {"A", "a"},
      {"@[`{", "@[`{"},  // the neighbours of the letters stay
      {" \tname\v ", "name"},
      {lit("a\0b"), "a"},
      {lit(" a \0 b"), "a "},    // trimmed before the zero byte cuts it: measured
      {"\x87\x90", "\x81\xE0"},  // one character, two codes: the preferred one
      {"\x85\x40", "\x81\x45"},  // no character: read back as 81 45
      {"x\x82", "x\x81\x45"},    // a lead byte at the end
      {"\x82\x60", "\x82\x60"},  // full-width A keeps its case
  };
  for (const auto& [in, out] : sjis_rows) EXPECT_EQ(folded(in, true), out) << in;
  EXPECT_EQ(folded("\x87\x90Q", false), "\x87\x90q");
  // A game asks with a C string, which the reader trims: a name kept with a blank at an end, or
  // kept empty, is never found (measured under wine).
  const std::pair<std::string_view, bool> asked_rows[] = {
      {"a", true},          {" a ", true},        {lit("a\0b"), true},
      {lit(" a\0 "), true}, {lit("a \0"), false}, {lit("\0a"), false},
      {lit(" \0a"), false}, {"", false},          {lit("a\0 b"), true},
  };
  for (const auto& [name, asked] : asked_rows) EXPECT_EQ(asked_for(name), asked) << name;
}

TEST(ReaderView, SplitsAtLoneCrsThatNoLeadByteTakes) {
  struct Row {
    std::string_view text;
    bool sjis;
    std::vector<std::pair<std::string, std::size_t>> lines;
  };
  const Row rows[] = {
      {"a\rb\rc", true, {{"a", 0}, {"b", 2}, {"c", 4}}},
      {"abc", true, {{"abc", 0}}},
      {"\r", true, {{"", 0}, {"", 1}}},
      {"\x82\rx", true, {{"\x82\rx", 0}}},
      {"\x82\rx", false, {{"\x82", 0}, {"x", 2}}},
      {lit("\x82\0\rx"), true, {{std::string("\x82\0", 2), 0}, {"x", 3}}},
      {"x\x82", true, {{"x\x82", 0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    std::vector<std::pair<std::string, std::size_t>> lines;
    for_each_reader_line(r.text, r.sjis, [&](std::string_view line, std::size_t offset) {
      lines.emplace_back(line, offset);
    });
    EXPECT_EQ(lines, r.lines);
  }
}

TEST(ReaderView, TellsSectionsFromKeys) {
  struct Row {
    std::string_view line;
    decltype(ReaderLine::what) what;
    std::string_view name;
    std::string_view header;
  };
  const Row rows[] = {
      {"  [s] tail", ReaderLine::section, "s", "[s]"},
      {"[ s ]", ReaderLine::section, " s ", "[ s ]"},
      {" 12 = text", ReaderLine::key, "12", ""},
      {"key", ReaderLine::key, "key", ""},
      {"[open", ReaderLine::key, "[open", ""},
      {" \t ", ReaderLine::nothing, "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const ReaderLine l = read_reader_line(r.line, true);
    EXPECT_EQ(l.what, r.what);
    EXPECT_EQ(l.name, r.name);
    EXPECT_EQ(l.header, r.header);
  }
}

TEST(ReaderView, KnowsAKeyThatSpellsAnEntryNumber) {
  const std::pair<std::string_view, int> numbers[] = {
      {"0", 0}, {"5", 5}, {"-1", -1}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
  for (const auto& [key, n] : numbers) {
    std::int32_t got = 12345;
    EXPECT_TRUE(entry_number_of(key, got)) << key;
    EXPECT_EQ(got, n) << key;
  }
  for (const std::string_view key : {"05", "+5", "-0", "5 ", "2147483648", "", "x", "1e3"}) {
    std::int32_t got = 12345;
    EXPECT_FALSE(entry_number_of(key, got)) << key;
    EXPECT_EQ(got, 12345) << key;
  }
}

TEST(Lookalikes, TellsHowALineDiffersFromTheMarker) {
  struct Row {
    std::string_view line;
    bool lf;
    unsigned differs;
  };
  const Row rows[] = {
      {"[story]", true, 0},  // the marker itself
      {"[Story]", true, kOtherCase},
      {" [story]", true, kBlankBefore},
      {"[story] ", true, kBlankAfter},
      {"[story] \r", true, kBlankAfter | kCarriageReturn},
      {"[story]\r", true, kCarriageReturn},  // a line end of CR CR LF
      {"[st ory]", true, kBlankInside},
      {"\x81\x6Dstory\x81\x6E", true, kWideBrackets},
      {"\xEF\xBC\xBBstory\xEF\xBC\xBD", true, kWideBrackets},
      {"\xEF\xBB\xBF[story]", true, kByteOrderMark},
      {"[story]", false, kNoLineEnd},
      {"\x81\x40[STORY]", false, kBlankBefore | kOtherCase | kNoLineEnd},
      {"\x81\x6D\x82\x93\x82\x94\x82\x8F\x82\x92\x82\x99\x81\x6E", true,
       kWideBrackets | kWideLetters},
      {"[\x82\x72tory]", true, kWideLetters | kOtherCase},
      {"[\xEF\xBD\x93tory]", true, kWideLetters},
      {"[stories]", true, 0},
      {"", true, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(marker_difference(r.line, r.lf), r.differs) << r.line;
  // Past 64 bytes a line is no look-alike, however it ends.
  EXPECT_EQ(marker_difference(std::string(57, ' ') + "[Story]", true), 0u);
  EXPECT_EQ(marker_difference(std::string(56, ' ') + "[Story]", true), kBlankBefore | kOtherCase);
}

TEST(Lookalikes, TellsWhatAnEntryLineWasMeantAs) {
  const std::pair<std::string_view, std::optional<Kind>> rows[] = {
      {"\x81\x6D\x8F\xCD\x81\x6E", Kind::fullwidth_header},
      {"\x81\x6D\x8F\xCD\x81\x6E \r", Kind::fullwidth_header},
      {"\xEF\xBC\xBBx\xEF\xBC\xBD", Kind::fullwidth_header},
      {"\x81\x6D\x8F\xCD\x81\x6E\x82\xA0", Kind::fullwidth_bracket},
      {"\x81\x6D", Kind::fullwidth_bracket},
      {" \x81\x40\t", Kind::wide_spaces_only},
      {"\xE3\x80\x80", Kind::wide_spaces_only},
      {" \t ", Kind::blanks_only},
      {"\x81\x6D"
       "chapter3]",
       Kind::fullwidth_header},                       // mixed brackets: the same mistake
      {"\x81\x6D\x83\x5D", Kind::fullwidth_bracket},  // its last byte no "]" of its own
      {" [x]", Kind::blank_before_bracket},
      {"\t[", Kind::blank_before_bracket},
      {"text", std::nullopt},
      {"[x]", std::nullopt},
      {"\x81\x40[x]",
       Kind::blank_before_bracket},  // a full-width space, as Japanese writers indent
      {" \x81\x6Dx\x81\x6E", Kind::blank_before_bracket},
      {"\xE3\x80\x80\xEF\xBC\xBBx\xEF\xBC\xBD", Kind::blank_before_bracket},
      // Full-width brackets with text after them behind an indent: a note, not a header.
      {"\xE3\x80\x80\xEF\xBC\xBBx", std::nullopt},
      {"\x81\x40\x81\x6D\x92\x8D\x81\x6E\x82\xB1\x82\xCC", std::nullopt},
      // A character before "[" that the writer does not see, and lines already numbered.
      {"?[c2]", Kind::stray_before_bracket},
      {"?[c2] text", std::nullopt},
      {"\xA0[c2]", Kind::stray_before_bracket},
      {"0 = x", Kind::numbered_line},
      {"12=\"x\"", Kind::numbered_line},
      {"12 x = y", std::nullopt},
      {"\x81\x79"
       "chapter1\x81\x7A",
       Kind::japanese_brackets},
      {"\x81\x6B"
       "ch-2\x81\x6C",
       Kind::japanese_brackets},
      {"\xE3\x80\x90"
       "chapter1\xE3\x80\x91",
       Kind::japanese_brackets},
      {"\x81\x79\x96\xBC\x91\x4F\x81\x7A", Kind::japanese_brackets},  // or a speaker's tag
      {"\x81\x79"
       "chapter1\x81\x7Atext",
       std::nullopt},
      {"\x81\x79\x81\x7A", std::nullopt},
      {"; note", Kind::comment_line},
      {"// note", Kind::comment_line},
      {"\t;", Kind::comment_line},
      {"/ x", std::nullopt},
      {"# note", Kind::hash_line},
      {"#\x81\x40note", Kind::hash_line},
      {"#tag", std::nullopt},
      {"#", std::nullopt},
  };
  for (const auto& [line, kind] : rows) {
    const std::optional<Meant> meant = entry_lookalike(line, true);
    EXPECT_EQ(meant ? std::optional<Kind>(meant->kind) : std::nullopt, kind) << line;
  }
  // What the words need besides the kind.
  const auto wide = entry_lookalike("\x81\x40[chapter2]", true);
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(wide->kind, Kind::blank_before_bracket);
  EXPECT_TRUE(wide->wide_space);
  EXPECT_FALSE(entry_lookalike(" [x]", true)->wide_space);
  EXPECT_EQ(entry_lookalike("\x81\x79"
                            "ch_1-a\x81\x7A \r",
                            true)
                ->quoted,
            "\x81\x79"
            "ch_1-a\x81\x7A");
  EXPECT_EQ(entry_lookalike("  // x", true)->quoted, "//");
  EXPECT_EQ(entry_lookalike(";x", true)->quoted, ";");
  // Bracketed names count as sections meant by the story's own names: the walk asks by the
  // inside.
  const auto tag = entry_lookalike("\x81\x79\x96\xBC\x91\x4F\x81\x7A ", true);
  EXPECT_EQ(tag->inside, "\x96\xBC\x91\x4F");
  EXPECT_EQ(entry_lookalike("\x81\x6D""c3\x81\x6E", true)->inside, "c3");
  EXPECT_EQ(entry_lookalike("\x81\x6D""c3]", true)->inside, "c3");
  const auto indented = entry_lookalike("\x81\x40\x81\x6D""c3\x81\x6E", true);
  EXPECT_TRUE(indented->wide_brackets);
  EXPECT_EQ(indented->inside, "c3");
  EXPECT_FALSE(entry_lookalike("\x81\x40[c3]", true)->wide_brackets);
}

// How sections are numbered: the stem two names share makes a pattern, whatever the number's
// form; a name without a number makes none.
TEST(NamePatterns, TakesTheNumberOutOfAName) {
  const std::pair<std::string_view, std::string_view> sjis[] = {
      {"chapter1", "chapter#"},
      {"Chapter12", "chapter#"},
      {"\x82\x83h1", "ch#"},                        // a full-width small c
      {"chapter\x82\x51", "chapter#"},              // a full-width 2
      {"\x91\xE6\x88\xEA\x8F\xCD", "\x91\xE6#\x8F\xCD"},  // 第一章
      {"\x91\xE6\x8F\x5C\x93\xF1\x8F\xCD", "\x91\xE6#\x8F\xCD"},  // 第十二章
      {"\x91\xE6" "3\x8F\xCD", "\x91\xE6#\x8F\xCD"},        // 第3章
      {"route_2", "route_#"},
      {"ch1_2", "ch#_2"},
      {"\x83\x41\x83\x8A\x83\x58", ""},  // アリス
      {"BGM", ""},
  };
  for (const auto& [name, stem] : sjis) EXPECT_EQ(check::name_stem(name, true), stem) << name;
  EXPECT_EQ(check::name_stem("\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0", false),
            "\xE7\xAC\xAC#\xE7\xAB\xA0");  // 第一章 in UTF-8
  check::NamePatterns p;
  p.add("\x91\xE6\x88\xEA\x8F\xCD", true);
  EXPECT_FALSE(p.fits("\x91\xE6\x93\xF1\x8F\xCD", true)) << "one name makes no pattern";
  p.add("\x91\xE6\x8E\x4F\x8F\xCD", true);
  EXPECT_TRUE(p.fits("\x91\xE6\x93\xF1\x8F\xCD", true));
  EXPECT_FALSE(p.fits("SE", true));
  // A name in ASCII but for full-width letters or digits, and its ASCII form.
  EXPECT_EQ(check::ascii_form("chapter\x82\x51", true), "chapter2");
  EXPECT_EQ(check::ascii_form("\x82\x83\x82\x88" "3", true), "ch3");
  EXPECT_EQ(check::ascii_form("\xEF\xBC\xA3h3", false), "Ch3");
  EXPECT_EQ(check::ascii_form("chapter2", true), "");
  EXPECT_EQ(check::ascii_form("\x91\xE6\x82\x51\x8F\xCD", true), "") << "a Japanese name";
}

TEST(Columns, CountsCharactersAsEditorsDo) {
  struct Row {
    std::string_view text;
    bool sjis;
    std::uint64_t column;  // in bytes
    std::uint64_t characters;
  };
  const Row rows[] = {
      {"abc", true, 3, 3},
      {"\x82\xA0\x82\xA0x", true, 5, 3},
      {"\x82\xA0\x82\xA0x", true, 3, 2},
      {lit("\x82\0x"), true, 2, 2},  // a lead byte before a zero byte stands alone
      {"\xE3\x81\x82x", false, 4, 2},
      {"ab", true, 5, 5},  // past the end: one per byte
  };
  for (const Row& r : rows) {
    EXPECT_EQ(column_in_characters(r.text, {}, r.column, r.sjis), r.characters) << r.text;
  }
  // A lead byte that ends one run takes the first byte of the next.
  CharacterCount before;
  count_characters("ab\x82", true, before);
  EXPECT_EQ(before.count, 3u);
  EXPECT_TRUE(before.pending);
  EXPECT_EQ(column_in_characters("\xA0x", before, 2, true), 4u);
}

TEST(Outline, MarksWhatATranslationKeepsOfAnEntry) {
  struct Row {
    std::string_view text;
    bool utf8;
    std::uint32_t characters;
    bool blank;
    bool quoted;
    std::uint32_t markup_runs;
    bool anchored;  // numbers or markup
  };
  const Row rows[] = {
      {"", false, 0, true, false, 0, false},
      {" \t ", false, 3, true, false, 0, false},
      {"\x81\x40 \x81\x40", false, 3, true, false, 0, false},  // full-width spaces are blanks
      {"\xE3\x80\x80", true, 1, true, false, 0, false},
      {"abc", false, 3, false, false, 0, false},
      {"\x82\xA0\x82\xA2x", false, 3, false, false, 0, false},
      {"\xE3\x81\x82x", true, 2, false, false, 0, false},
      {"\x88\x9F\x88\x9F", false, 2, false, false, 0, false},  // a second byte that could lead
      {"\x81\x81\x81", false, 2, false, false, 0, false},
      {"a\x82", false, 2, false, false, 0, false},    // a lead byte at the end stands alone
      {"\xE3\x81", true, 2, false, false, 0, false},  // so does a cut sequence
      {"\x81\x75\x82\xA0\x81\x76", false, 3, false, true, 0, false},   // 「あ」
      {"\x81\x40\x81\x77x\x81\x78", false, 4, false, true, 0, false},  // 『 after a blank
      {" \"hi\"", false, 5, false, true, 0, false},
      {"\xE2\x80\x9Chi\xE2\x80\x9D", true, 4, false, true, 0, false},  // “hi”
      {"x\x81\x75", false, 2, false, false, 0, false},                 // a quotation mark not first
      {"%name%\x82\xB3\x82\xF1", false, 8, false, false, 1, true},
      // The game interprets only the ASCII forms: ％name％ is text.
      {"\x81\x93name\x81\x93", false, 6, false, false, 0, false},
      {"\xEF\xBC\x85name\xEF\xBC\x85", true, 6, false, false, 0, false},
      {"%\x82\x8E\x82\x81\x82\x8D\x82\x85%", false, 6, false, false, 0, false},  // %ｎａｍｅ%
      {"50\x81\x93", false, 3, false, false, 0, true},        // 50％: a number, no markup
      {"\x82\x50\x82\x4F", false, 2, false, false, 0, true},  // full-width digits
      {"{0}<wait=30>\\n", false, 14, false, false, 3, true},
      {"\x81\x6F\x82\x4F\x81\x70", false, 3, false, false, 0, true},  // ｛０｝: a number
      {"{\x82\x4F}", false, 3, false, false, 1, true},                   // {０}
      {"{\x82\xA0}", false, 3, false, false, 0, false},  // a character outside ASCII is no markup
      {"<>%%\\1{", false, 7, false, false, 0, true},
      {"%a b%", false, 5, false, false, 0, false},
  };
  for (const Row& r : rows) {
    const TextMarks m = marks_of(r.text, r.utf8);
    EXPECT_EQ(quick_marks(r.text, r.utf8).characters, r.characters) << r.text;
    EXPECT_EQ(quick_marks(r.text, r.utf8).markup, m.markup) << r.text;
    EXPECT_EQ(quick_marks(r.text, r.utf8).anchors, m.anchors) << r.text;
    EXPECT_EQ(m.characters, r.characters) << r.text;
    EXPECT_EQ(m.blank, r.blank) << r.text;
    EXPECT_EQ(m.quoted, r.quoted) << r.text;
    EXPECT_EQ(m.markup_runs, r.markup_runs) << r.text;
    EXPECT_EQ(m.markup != 0, r.markup_runs != 0) << r.text;
    EXPECT_EQ(m.anchors != 0, r.anchored) << r.text;
  }
  // The same runs read the same whatever their order; other runs read otherwise. Read as if
  // the game took full-width forms for ASCII, they are the ASCII runs.
  const auto markup = [](std::string_view t, bool utf8 = false, bool wide = false) {
    return marks_of(t, utf8, wide).markup;
  };
  EXPECT_EQ(markup("%name%"), markup("\x81\x93name\x81\x93", false, true));
  EXPECT_EQ(markup("%name%"), markup("\xEF\xBC\x85\xEF\xBD\x8E\xEF\xBD\x81\xEF\xBD\x8D\xEF\xBD\x85\xEF\xBC\x85", true, true));
  EXPECT_EQ(markup("{0}"), markup("\x81\x6F\x82\x4F\x81\x70", false, true));
  EXPECT_NE(markup("{0}"), markup("{\x82\x4F}"));
  EXPECT_EQ(markup("{0}x{1}"), markup("{1}\x82\xA0{0}"));
  EXPECT_NE(markup("{0}"), markup("{1}"));
  EXPECT_NE(markup("{0}{0}"), markup("{0}"));
  EXPECT_EQ(marks_of("12 a", false).anchors, marks_of("\x82\x50\x82\x51", false).anchors);
  EXPECT_NE(marks_of("12", false).anchors, marks_of("1 2", false).anchors);
  // A text longer than a block (only a test gives one) is read whole.
  const std::string longer = std::string(70000, 'x') + "{0}";
  EXPECT_EQ(marks_of(longer, false).markup, markup("{0}"));
  EXPECT_EQ(marks_of(longer, false).characters, 70003u);
}

// Every entry is read by the fast way, and only a section an alignment needs the full way: the
// two agree on what both give, on texts made of the bytes that matter most to them.
TEST(Outline, ReadsAnEntryFastAsInFull) {
  const std::string_view alphabet =
      lit("a0Z9%{}<>\\ "
          "_=\x81\x82\x93\x6F\x83\x5F\x4F\x60\x40\x75\xEF\xBC\xBD\x85\xE3\x80\xA0\x5C\xFC\x00");
  std::uint32_t seed = 7;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text(next() % 24, ' ');
    for (char& c : text) c = alphabet[next() % alphabet.size()];
    for (const bool utf8 : {false, true}) {
      const TextMarks full = marks_of(text, utf8);
      const QuickMarks quick = quick_marks(text, utf8);
      ASSERT_EQ(quick.characters, full.characters) << text << " utf8 " << utf8;
      ASSERT_EQ(quick.markup, full.markup) << text << " utf8 " << utf8;
    }
  }
}

}  // namespace
}  // namespace story2ini::check
