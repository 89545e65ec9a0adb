// story2ini-check against small stories, one per finding: the exact lines it reports, its exit
// status, and that it writes nothing. Then --list held against the converter's own story.ini on
// generated stories, so that an entry number leads to the right line.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "check/encoding.h"
#include "support/fake_check_host.h"
#include "support/fake_run.h"
#include "support/golden_cases.h"
#include "support/reference_model.h"

namespace story2ini {
namespace {

using testing::FakeIo;
using testing::run_check;

std::string story(const std::string& before, char c, std::size_t n, const std::string& after) {
  return before + std::string(n, c) + after;
}

std::vector<std::string> lines_of(const std::string& report) {
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

struct FindingCase {
  const char* name;
  std::string story_txt;
  int status;
  std::vector<std::string> findings;  // every line of the report but the summary
};

const std::vector<FindingCase>& finding_cases() {
  static const std::vector<FindingCase> cases = {
      {"clean",
       std::string("[config]\r\ntitle=x\r\n[story]\r\nHello\r\n[ch1]\r\nWorld\r\n\r\n", 51),
       0,
       {}},
      {"no marker",
       std::string("[Story]\r\nText\r\n", 15),
       2,
       {R"(story.txt:1: warning: this line looks like the story marker but is not exactly [story] (case, blanks, full-width brackets, a byte-order mark or a missing line end): the story does not start here; write [story] alone on the line)",
        R"(story.txt: error: no line is exactly [story]: the whole file is copied as the header and the game gets no entry; put a line [story] before the story)"}},
      {"utf16 bom",
       std::string("\xFF"
                   "\xFE"
                   "[\x00"
                   "s\x00"
                   "]\x00"
                   "",
                   8),
       2,
       {R"(story.txt: error: the file is UTF-16: story2ini copies its bytes unchanged and the game cannot read them; save it as Shift_JIS (Notepad: ANSI) or in the encoding the game reads)"}},
      {"utf16 no bom",
       std::string("[\x00"
                   "s\x00"
                   "t\x00"
                   "o\x00"
                   "r\x00"
                   "y\x00"
                   "]\x00"
                   "\r\x00"
                   "\n\x00"
                   "a\x00"
                   "b\x00"
                   "c\x00"
                   "\r\x00"
                   "\n\x00"
                   "",
                   28),
       2,
       {R"(story.txt: error: the file is UTF-16: story2ini copies its bytes unchanged and the game cannot read them; save it as Shift_JIS (Notepad: ANSI) or in the encoding the game reads)"}},
      {"continuation section",
       story("[story]\n", 'a', 999, "[x]\n"),
       2,
       {R"(story.txt:2:1000: error: this line is cut every 999 bytes and its piece 2 starts with '[': it becomes a section header, and the entries after it count from 0 again instead of going on from [story]; keep the line under 999 bytes)"}},
      {"long section header",
       story("[story]\n[", 't', 1000, "]\nnext\n"),
       2,
       {R"(story.txt:2: error: section header [ttttttttttttttttttttttttttttttttttttttt… is longer than 999 bytes: its first 999 bytes are written without a line end, so the next line of story.ini is glued onto it and an INI reader loses both the section and that line; shorten it)"}},
      {"unclosed",
       std::string("[story]\n[open\nx\n", 16),
       2,
       {R"(story.txt:2: error: section header [open has no closing ']' that an INI reader sees: its entries fall into the section before it, where entries of the same numbers come first and win; close it with ']')"}},
      {"swallowed",
       std::string("[story]\n[\x82"
                   "]\nx\n",
                   14),
       2,
       {R"(story.txt:2: error: section header [\x82] has no closing ']' that an INI reader sees (its ']' is read as the second half of a two-byte character): its entries fall into the section before it, where entries of the same numbers come first and win; close it with ']')"}},
      {"duplicate",
       std::string("[story]\n[a]\nx\n[A]\ny\n", 20),
       2,
       {R"(story.txt:4: error: section [A] is already used at line 2 (an INI reader ignores case): the reader finds only the first, so no entry of this one can be read; rename one of them)"}},
      {"header dup",
       std::string("[Story]\n[story]\nx\n", 18),
       2,
       {R"(story.txt:1: warning: this line looks like the story marker but is not exactly [story] (case, blanks, full-width brackets, a byte-order mark or a missing line end): the story does not start here; write [story] alone on the line)",
        R"(story.txt:2: error: section [story] is already used at line 1 (an INI reader ignores case): the reader finds only the first, so no entry of this one can be read; rename one of them)"}},
      {"half char",
       story("[story]\n", 'a', 998, "\x82\xA0\n"),
       2,
       {R"(story.txt:2:999: error: entry [story] 0 ends in the first half of a two-byte character: with code page 932 it swallows the closing quote and the text reads back changed; move the cut or complete the character)",
        R"(story.txt:2:1000: warning: byte 0xA0 is not Shift_JIS: an INI reader with code page 932 reads another character in its place; check that the file is saved as Shift_JIS)",
        R"(story.txt:2: warning: line of 1000 bytes is cut every 999 bytes into 2 entries, [story] 0 to 1: every later entry of [story] moves up by 1; split it into lines under 999 bytes)"}},
      {"glued",
       story("", 'a', 999, "[story]\nx\n"),
       1,
       {R"(story.txt:1: warning: [story] here is the tail of a header line longer than 999 bytes: the story starts, but in story.ini the marker is glued onto the bytes before it and an INI reader sees no [story] section; shorten that line)"}},
      {"long line",
       story("[story]\n[c]\nfirst\n", 'm', 2100, "\nlast\n"),
       1,
       {R"(story.txt:4: warning: line of 2100 bytes is cut every 999 bytes into 3 entries, [c] 1 to 3: every later entry of [c] moves up by 2; split it into lines under 999 bytes)"}},
      {"long line blank",
       story("[story]\n", 'm', 1998, "\n"),
       1,
       {R"(story.txt:2: warning: line of 1998 bytes is cut every 999 bytes into 2 entries, [story] 0 to 1, and a blank line: every later entry of [story] moves up by 1; split it into lines under 999 bytes)"}},
      {"ctrl z",
       std::string("[story]\nab\x1A"
                   "cd\n",
                   14),
       1,
       {R"(story.txt:2:3: warning: a Ctrl-Z (0x1A) ends the input here: the 3 bytes after it are left out of story.ini; remove it)"}},
      {"ctrl z last",
       std::string("[story]\nab\n\x1A"
                   "",
                   12),
       0,
       {}},
      {"zero",
       std::string("[story]\na\x00"
                   "b\n",
                   12),
       1,
       {R"(story.txt:2:2: warning: entry [story] 0 holds a zero byte: an INI reader ends the text there; remove it)"}},
      {"cr",
       std::string("[story]\na\rb\n", 12),
       1,
       {R"(story.txt:2:2: warning: entry [story] 0 holds a CR without a line feed: an INI reader ends the text there; remove it)"}},
      {"invalid sjis",
       std::string("[story]\nx\x80"
                   "y\n",
                   12),
       1,
       {R"(story.txt:2:2: warning: byte 0x80 is not Shift_JIS: an INI reader with code page 932 reads another character in its place; check that the file is saved as Shift_JIS)"}},
      {"utf8",
       std::string("[story]\n\xE3"
                   "\x81"
                   "\x82"
                   "\xE3"
                   "\x81"
                   "\x84"
                   "\xE3"
                   "\x81"
                   "\x86"
                   "\n",
                   18),
       1,
       {R"(story.txt: warning: the file is UTF-8: story2ini copies its bytes unchanged, and a game that reads Shift_JIS shows the text garbled; save it in the encoding the game reads)"}},
      {"utf8 bom",
       std::string("\xEF"
                   "\xBB"
                   "\xBF"
                   "[story]\nx\n",
                   13),
       2,
       {R"(story.txt:1: warning: the file starts with a UTF-8 byte-order mark: an INI reader then reads the whole file as UTF-8; save it without the mark)",
        R"(story.txt:1: warning: this line looks like the story marker but is not exactly [story] (case, blanks, full-width brackets, a byte-order mark or a missing line end): the story does not start here; write [story] alone on the line)",
        R"(story.txt: error: no line is exactly [story]: the whole file is copied as the header and the game gets no entry; put a line [story] before the story)"}},
      {"999", story("[story]\n", 'n', 999, "\nnext\n"), 0, {R"(story.txt:2: note: line of exactly 999 bytes: it is entry [story] 0, and an extra blank line follows it in story.ini)"}},
      {"fullwidth",
       std::string("[story]\n\x81"
                   "mx\x81"
                   "n\n",
                   14),
       0,
       {R"(story.txt:2: note: a full-width bracket does not start a section header: this line is entry [story] 0; use [ for a section)"}},
      {"blanks",
       std::string("[story]\n \x81"
                   "@\n",
                   12),
       0,
       {R"(story.txt:2: note: a line of blanks only is entry [story] 0, not a blank line; empty it if a blank line was meant)"}},
      {"blank before",
       std::string("[story]\n [x]\n", 13),
       0,
       {R"(story.txt:2: note: a blank before [ makes this line entry [story] 0, not a section header; remove the blank for a section)"}},
      {"after",
       std::string("[story]\n[a] b\n[ c ]\n", 20),
       0,
       {R"(story.txt:2: note: text after ']' or blanks inside the brackets: an INI reader may name this section otherwise than the line shows; keep only [name] on the line)",
        R"(story.txt:3: note: text after ']' or blanks inside the brackets: an INI reader may name this section otherwise than the line shows; keep only [name] on the line)"}},
      {"empty",
       std::string("[story]\n[]\n", 11),
       0,
       {R"(story.txt:2: note: empty section name: an INI reader cannot ask for it by name; give it a name)"}},
      {"lookalike with Shift_JIS brackets",
       std::string("\x81"
                   "mstory\x81"
                   "n\n[story]\nx\n",
                   20),
       1,
       {R"(story.txt:1: warning: this line looks like the story marker but is not exactly [story] (case, blanks, full-width brackets, a byte-order mark or a missing line end): the story does not start here; write [story] alone on the line)"}},
      {"lookalike with UTF-8 brackets",
       std::string("\xEF"
                   "\xBC"
                   "\xBB"
                   "story\xEF"
                   "\xBC"
                   "\xBD"
                   "\n[story]\nx\n",
                   22),
       1,
       {R"(story.txt: warning: the file is UTF-8: story2ini copies its bytes unchanged, and a game that reads Shift_JIS shows the text garbled; save it in the encoding the game reads)",
        R"(story.txt:1: warning: this line looks like the story marker but is not exactly [story] (case, blanks, full-width brackets, a byte-order mark or a missing line end): the story does not start here; write [story] alone on the line)"}},
      {"invalid byte in the first header line",
       std::string("ab\x80"
                   "\n[story]\nx\n",
                   14),
       1,
       {R"(story.txt:1:3: warning: byte 0x80 is not Shift_JIS: an INI reader with code page 932 reads another character in its place; check that the file is saved as Shift_JIS)"}},
      {"blank before a header in the header part",
       std::string(" [a]\n[story]\n[A]\nx\n", 19),
       2,
       {R"(story.txt:3: error: section [A] is already used at line 1 (an INI reader ignores case): the reader finds only the first, so no entry of this one can be read; rename one of them)"}},
      {"zero byte in a UTF-8 file",
       std::string("[story]\n\xE3"
                   "\x81"
                   "\x82"
                   "\x00"
                   "b\n",
                   14),
       1,
       {R"(story.txt: warning: the file is UTF-8: story2ini copies its bytes unchanged, and a game that reads Shift_JIS shows the text garbled; save it in the encoding the game reads)",
        R"(story.txt:2:4: warning: entry [story] 0 holds a zero byte: an INI reader ends the text there; remove it)"}},
      {"zero byte after a run of ASCII",
       story("[story]\n", 'a', 20, std::string("\0b\n", 3)),
       1,
       {R"(story.txt:2:21: warning: entry [story] 0 holds a zero byte: an INI reader ends the text there; remove it)"}},
      {"two long lines",
       story("[story]\n", 'm', 1998, "\n" + std::string(1500, 'n') + "\n"),
       1,
       {R"(story.txt:2: warning: line of 1998 bytes is cut every 999 bytes into 2 entries, [story] 0 to 1, and a blank line: every later entry of [story] moves up by 1; split it into lines under 999 bytes)",
        R"(story.txt:3: warning: line of 1500 bytes is cut every 999 bytes into 2 entries, [story] 2 to 3: every later entry of [story] moves up by 1; split it into lines under 999 bytes)"}},
      {"one byte after a Ctrl-Z",
       std::string("[story]\nab\x1A"
                   "\n",
                   12),
       1,
       {R"(story.txt:2:3: warning: a Ctrl-Z (0x1A) ends the input here: the 1 byte after it is left out of story.ini; remove it)"}},
      {"character split across pieces of a header line",
       story("", 'a', 998, "\x82\xA0" + std::string(998, 'b') + "\x82\xA0\n[story]\nx\n"),
       0,
       {}},
      {"byte-order mark of UTF-16 alone",
       std::string("\xFF"
                   "\xFE"
                   "",
                   2),
       2,
       {R"(story.txt: error: the file is UTF-16: story2ini copies its bytes unchanged and the game cannot read them; save it as Shift_JIS (Notepad: ANSI) or in the encoding the game reads)"}},
      {"third byte 0xBF",
       std::string("ab\xBF"
                   "\n[story]\nx\n",
                   14),
       0,
       {}},
      // The reader takes both "[story]" lines for the same section.
      {"lookalike of 64 bytes, its line end included",
       story("[story]", ' ', 56, "\n[story]\nx\n"),
       2,
       {R"(story.txt:1: warning: this line looks like the story marker but is not exactly [story] (case, blanks, full-width brackets, a byte-order mark or a missing line end): the story does not start here; write [story] alone on the line)",
        R"(story.txt:2: error: section [story] is already used at line 1 (an INI reader ignores case): the reader finds only the first, so no entry of this one can be read; rename one of them)"}},
      {"a longer line is no lookalike",
       story("[story]", ' ', 57, "\n[story]\nx\n"),
       2,
       {R"(story.txt:2: error: section [story] is already used at line 1 (an INI reader ignores case): the reader finds only the first, so no entry of this one can be read; rename one of them)"}},
      {"UTF-8 full-width brackets with more after them",
       std::string("\xEF"
                   "\xBC"
                   "\xBB"
                   "story\xEF"
                   "\xBC"
                   "\xBD"
                   "x\n[story]\nx\n",
                   23),
       1,
       {R"(story.txt: warning: the file is UTF-8: story2ini copies its bytes unchanged, and a game that reads Shift_JIS shows the text garbled; save it in the encoding the game reads)"}},
      {"sections in a UTF-8 file",
       std::string("[story]\n[ch1]\n\xE3"
                   "\x81"
                   "\x82"
                   "\n",
                   18),
       1,
       {R"(story.txt: warning: the file is UTF-8: story2ini copies its bytes unchanged, and a game that reads Shift_JIS shows the text garbled; save it in the encoding the game reads)"}},
      {"byte-order mark before a header's section",
       std::string("\xEF"
                   "\xBB"
                   "\xBF"
                   "[a]\n[story]\n[A]\nx\n",
                   21),
       2,
       {R"(story.txt:1: warning: the file starts with a UTF-8 byte-order mark: an INI reader then reads the whole file as UTF-8; save it without the mark)",
        R"(story.txt:3: error: section [A] is already used at line 1 (an INI reader ignores case): the reader finds only the first, so no entry of this one can be read; rename one of them)"}},
      {"a blank at the start of the brackets only",
       std::string("[story]\n[ a]\n", 13),
       0,
       {R"(story.txt:2: note: text after ']' or blanks inside the brackets: an INI reader may name this section otherwise than the line shows; keep only [name] on the line)"}},
      {"an entry that starts with a blank", std::string("[story]\n indented\n", 18), 0, {}},
      {"lone CR in a UTF-8 file",
       std::string("[story]\n\xE3"
                   "\x81"
                   "\x82"
                   "\rb\n",
                   14),
       1,
       {R"(story.txt: warning: the file is UTF-8: story2ini copies its bytes unchanged, and a game that reads Shift_JIS shows the text garbled; save it in the encoding the game reads)",
        R"(story.txt:2:4: warning: entry [story] 0 holds a CR without a line feed: an INI reader ends the text there; remove it)"}},
      {"zeros in half the odd places and one more byte",
       std::string("a\x00"
                   "b\x00"
                   "cdefg",
                   9),
       2,
       {R"(story.txt: error: no line is exactly [story]: the whole file is copied as the header and the game gets no entry; put a line [story] before the story)"}},
      {"UTF-16 big-endian without a mark",
       std::string("\x00"
                   "[\x00"
                   "s\x00"
                   "t\x00"
                   "o\x00"
                   "r\x00"
                   "y\x00"
                   "]\x00"
                   "\r\x00"
                   "\n\x00"
                   "a\x00"
                   "b\x00"
                   "c\x00"
                   "\r\x00"
                   "\n",
                   28),
       2,
       {R"(story.txt: error: the file is UTF-16: story2ini copies its bytes unchanged and the game cannot read them; save it as Shift_JIS (Notepad: ANSI) or in the encoding the game reads)"}},
      {"a control byte in a section name",
       std::string("[story]\n[a\x01"
                   "]\nx\n[A\x01"
                   "]\n",
                   20),
       2,
       {R"(story.txt:4: error: section [A\x01] is already used at line 2 (an INI reader ignores case): the reader finds only the first, so no entry of this one can be read; rename one of them)"}},
      {"a file that is only a UTF-8 mark",
       std::string("\xEF"
                   "\xBB"
                   "\xBF"
                   "",
                   3),
       2,
       {R"(story.txt:1: warning: the file starts with a UTF-8 byte-order mark: an INI reader then reads the whole file as UTF-8; save it without the mark)", R"(story.txt: error: no line is exactly [story]: the whole file is copied as the header and the game gets no entry; put a line [story] before the story)"}},
      {"a first byte 0xFF without FE",
       std::string("\xFF"
                   "x\n[story]\nx\n",
                   13),
       1,
       {R"(story.txt:1:1: warning: byte 0xFF is not Shift_JIS: an INI reader with code page 932 reads another character in its place; check that the file is saved as Shift_JIS)"}},
      {"zeros in half the even and half the odd places",
       std::string("\x00"
                   "a\x00"
                   "bc\x00"
                   "d\x00"
                   "",
                   8),
       2,
       {R"(story.txt: error: no line is exactly [story]: the whole file is copied as the header and the game gets no entry; put a line [story] before the story)"}},
      {"a lead byte before a blank",
       std::string("[story]\n\x81"
                   " x\n",
                   12),
       1,
       {R"(story.txt:2:1: warning: byte 0x81 is not Shift_JIS: an INI reader with code page 932 reads another character in its place; check that the file is saved as Shift_JIS)"}},
      {"a duplicate within the header part",
       std::string("[a]\n[A]\n[story]\nx\n", 18),
       2,
       {R"(story.txt:2: error: section [A] is already used at line 1 (an INI reader ignores case): the reader finds only the first, so no entry of this one can be read; rename one of them)"}},
      {"two invalid bytes on one line",
       std::string("[story]\n\x80"
                   "\x80"
                   "\n",
                   11),
       1,
       {R"(story.txt:2:1: warning: byte 0x80 is not Shift_JIS: an INI reader with code page 932 reads another character in its place; check that the file is saved as Shift_JIS)"}},
      {"a long line that starts a section after two entries",
       story("[story]\n", 'a', 1998, "[x]\n"),
       2,
       {R"(story.txt:2:1999: error: this line is cut every 999 bytes and its piece 3 starts with '[': it becomes a section header, and the entries after it count from 0 again instead of going on from [story]; keep the line under 999 bytes)"}},
      {"a long line after a cut that started a section",
       story("[story]\n", 'a', 999, "[x]\n" + std::string(1500, 'm') + "\n"),
       2,
       {R"(story.txt:2:1000: error: this line is cut every 999 bytes and its piece 2 starts with '[': it becomes a section header, and the entries after it count from 0 again instead of going on from [story]; keep the line under 999 bytes)",
        R"(story.txt:3: warning: line of 1500 bytes is cut every 999 bytes into 2 entries, [x] 0 to 1: every later entry of [x] moves up by 1; split it into lines under 999 bytes)"}},
      {"a last line of 999 bytes without a line end", story("[story]\n", 'n', 999, ""), 0, {}},
      {"a second byte 0xFF",
       std::string("a\xFF\n[story]\nx\n", 12),
       1,
       {R"(story.txt:1:2: warning: byte 0xFF is not Shift_JIS: an INI reader with code page 932 reads another character in its place; check that the file is saved as Shift_JIS)"}},
      {"invalid bytes in two pieces of one line",
       story("[story]\n\x80", 'a', 998, "\x80\n"),
       1,
       {R"(story.txt:2:1: warning: byte 0x80 is not Shift_JIS: an INI reader with code page 932 reads another character in its place; check that the file is saved as Shift_JIS)",
        R"(story.txt:2: warning: line of 1000 bytes is cut every 999 bytes into 2 entries, [story] 0 to 1: every later entry of [story] moves up by 1; split it into lines under 999 bytes)"}},
  };
  return cases;
}

TEST(Check, ReportsExactlyTheFindingsOfEachStory) {
  for (const FindingCase& c : finding_cases()) {
    SCOPED_TRACE(c.name);
    FakeIo io;
    io.files["story.txt"] = c.story_txt;
    const auto before = io.files;
    const testing::CheckRun r = run_check(io);
    std::vector<std::string> lines = lines_of(r.report);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("story.txt: ", 0), 0u) << "the summary comes last";
    lines.pop_back();
    EXPECT_EQ(lines, c.findings);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(io.files, before) << "the checker writes no file";
    EXPECT_TRUE(io.all_closed());
  }
}

TEST(Check, SummaryCountsSectionsEntriesAndFindings) {
  FakeIo io;
  io.files["story.txt"] = "[h]\n[story]\na\n[c1]\nb\n\nc\n[c2]\n[Story]\n \n";
  EXPECT_EQ(lines_of(run_check(io).report).back(),
            "story.txt: 4 sections, 4 entries; 1 error, 0 warnings, 1 note");
}

TEST(Check, SpeaksJapaneseToAJapaneseUser) {
  FakeIo io;
  io.files["story.txt"] = "[story]\n[a]\nx\n[A]\n";
  const testing::CheckRun r = run_check(io, {}, check::Language::japanese);
  EXPECT_EQ(r.report,
            "story.txt:4: エラー: セクション [A] は 2 行目ですでに使われています（INI リーダーは"
            "大文字と小文字を区別しません）。INI リーダーは最初のものしか見つけられず、こちらの"
            "エントリはどれも読めません。どちらかの名前を変えてください。\n"
            "story.txt: セクション 3、エントリ 1。エラー 1、警告 0、備考 0\n");
  EXPECT_EQ(r.status, check::kErrors);
}

// One odd byte on every line (a file in another encoding) is shown twenty times, then counted;
// findings that cannot repeat so are all shown.
TEST(Check, RepeatedFindingsAreCountedNotListedForEver) {
  struct Row {
    const char* line;
    const char* twentieth;
    const char* left_out;
  };
  const Row rows[] = {
      {"\x80\n", "story.txt:21:1: warning: byte 0x80 ",
       "story.txt: note: 3 more lines with bytes that are not Shift_JIS are not shown"},
      {"a\rb\n", "story.txt:21:2: warning: entry [story] 19 holds a CR",
       "story.txt: note: 3 more entries with a lone CR are not shown"},
      {"a\0b\n", "story.txt:21:2: warning: entry [story] 19 holds a zero byte",
       "story.txt: note: 3 more entries with a zero byte are not shown"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.twentieth);
    FakeIo io;
    std::string s = "[story]\n";
    for (int i = 0; i < 23; ++i)
      s += std::string(row.line, row.line[1] == '\0' ? 4 : std::strlen(row.line));
    io.files["story.txt"] = s;
    const std::vector<std::string> lines = lines_of(run_check(io).report);
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[19].rfind(row.twentieth, 0), 0u) << lines[19];
    EXPECT_EQ(lines[20], row.left_out);
  }
  FakeIo io;
  std::string s = "[story]\n";
  for (int i = 0; i < 23; ++i) s += " \n";
  io.files["story.txt"] = s;
  EXPECT_EQ(lines_of(run_check(io).report).size(), 24u) << "every line of blanks is a note";
}

TEST(Check, FileNamedOnTheCommandLineIsReadAndNamedInTheReport) {
  FakeIo io;
  io.files["story.txt"] = "no marker here\n";
  io.files["other.txt"] = "[story]\n[x\n";
  const testing::CheckRun r = run_check(io, {"other.txt"});
  EXPECT_EQ(r.report.rfind("other.txt:2: error: section header [x has no closing", 0), 0u);
  const testing::CheckRun dashed = run_check(io, {"--", "other.txt"});
  EXPECT_EQ(dashed.report, r.report);
}

TEST(Check, CommandLine) {
  struct Row {
    std::vector<std::string> args;
    int status;
    std::string starts;
  };
  const Row rows[] = {
      {{"--help"}, 0, "Usage: story2ini-check [--list] [FILE]\n"},
      {{"--version"}, 0, "story2ini-check "},
      {{"-x"}, 2, "story2ini-check: unknown option: -x\n"},
      {{"a.txt", "b.txt"}, 2, "story2ini-check: give one file at most.\n"},
      {{"missing.txt"}, 2, "missing.txt: error: cannot open it: no such file\n"},
      {{}, 2, "story.txt: error: cannot open it: no such file\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.empty() ? "(none)" : row.args[0]);
    FakeIo io;
    const testing::CheckRun r = run_check(io, row.args);
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.report.substr(0, row.starts.size()), row.starts);
    EXPECT_TRUE(io.files.empty());
  }
}

TEST(Check, ReadFailureIsAnErrorAfterWhatWasRead) {
  FakeIo io;
  io.files["story.txt"] = "[story]\n[x]\n[X]\nmore\n";
  io.fail_read_at = 12;
  const testing::CheckRun r = run_check(io);
  const std::vector<std::string> lines = lines_of(r.report);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "story.txt: error: reading failed part-way; what is above covers the lines before "
            "the failure");
  EXPECT_EQ(r.status, check::kErrors);
}

// What the raw survey of the whole file tells is not told when the survey could not read it
// all: a UTF-8 start does not make the whole file UTF-8.
TEST(Check, AFailedSurveyClaimsNothingAboutTheWholeFile) {
  std::string s = "[story]\n";
  while (s.size() < 200000) s += "\xE3\x81\x82\n";
  FakeIo io;
  io.files["story.txt"] = s;
  io.fail_read_at = 150000;
  io.fail_read_once = true;
  const testing::CheckRun r = run_check(io);
  EXPECT_EQ(r.report.find("UTF-8"), std::string::npos) << r.report;
  // Read as Shift_JIS instead, each line ends in half a character.
  EXPECT_NE(r.report.find("first half of a two-byte character"), std::string::npos) << r.report;
}

// Text shown from a UTF-8 story or a command line: valid characters as they are, every other
// byte as \xNN, so that a report line stays one line of valid UTF-8.
TEST(Check, BytesThatAreNoUtf8CharacterAreShownEscaped) {
  EXPECT_EQ(check::utf8_or_escaped("a\x80"
                                   "b"),
            "a\\x80b");
  EXPECT_EQ(check::utf8_or_escaped("\xE3\x81\x82"), "\xE3\x81\x82");
  EXPECT_EQ(check::utf8_or_escaped("\xE3\x81"), "\\xE3\\x81");
  EXPECT_EQ(check::utf8_or_escaped("\xF0\x9F\x98\x80!"), "\xF0\x9F\x98\x80!");
}

// The survey looks at the bytes each read gave, never at what an earlier read left in its block:
// here a last read of seven ASCII bytes, behind a block whose eighth and ninth bytes are not.
TEST(Check, SurveyReadsNoByteBeyondWhatWasRead) {
  std::string s = "abcdefgh\xE3\x81\x82\n[story]\n";
  while (s.size() < 128 * 1024) s += "\xE3\x81\x82\n";
  s.resize(128 * 1024, '\n');
  s += "abcdefg";
  FakeIo io;
  io.files["story.txt"] = s;
  EXPECT_EQ(run_check(io).report.rfind("story.txt: warning: the file is UTF-8", 0), 0u);
}

// --list names every record of story.ini: its line in story.txt, its section and its number.
// Held against the converter's own output and the whole-string reference, on stories full of
// long lines, cuts, CRs, zero bytes and Ctrl-Z.
TEST(Check, ListNamesEveryRecordOfStoryIniAtItsPlace) {
  std::mt19937 rng(20261214);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    const std::string s = testing::generated_story(rng);
    FakeIo convert;
    convert.files["story.txt"] = s;
    ASSERT_EQ(testing::run_on(convert).status, 0);
    const std::string ini = convert.files["story.ini"];

    FakeIo io;
    io.files["story.txt"] = s;
    const std::vector<std::string> listed = lines_of(run_check(io, {"--list"}).report);

    // The reference: pieces, the line each starts on, and where each lands in story.ini.
    const std::string text = testing::reference_text(s);
    const std::vector<std::string> pieces = testing::reference_pieces(text);
    std::size_t line = 1;
    std::size_t at = 0;  // in story.ini
    std::size_t i = 0;
    for (; i < pieces.size(); ++i) {
      at += testing::crlf(pieces[i]).size();
      line += pieces[i].back() == '\n';
      if (pieces[i] == "[story]\n") {
        ++i;
        break;
      }
    }
    std::string section = "[story]";
    std::uint32_t number = 0;
    std::size_t k = 0;
    for (; i < pieces.size(); ++i) {
      const std::string& p = pieces[i];
      if (p == "\n" || p[0] == '[') {
        if (p[0] == '[') {
          section = p.back() == '\n' ? p.substr(0, p.size() - 1) : p;
          number = 0;
        }
        at += testing::crlf(p).size();
        line += p.back() == '\n';
        continue;
      }
      const std::string entry = p.back() == '\n' ? p.substr(0, p.size() - 1) : p;
      const std::string n = std::to_string(static_cast<std::int32_t>(number));
      const std::string record = testing::crlf(n + " = \"" + entry + "\"\n");
      ASSERT_LT(k, listed.size());
      const std::string& l = listed[k++];
      const std::string place = "story.txt:" + std::to_string(line) + ": ";
      EXPECT_EQ(l.substr(0, place.size()), place);
      EXPECT_EQ(l.substr(l.rfind(' ') + 1), n);
      // The section as shown, where showing it changes nothing.
      bool plain = section.size() <= 40;
      for (char c : section) plain = plain && c >= 0x20 && c < 0x7F;
      if (plain) {
        EXPECT_EQ(l, place + section + " " + n);
      }
      EXPECT_EQ(ini.substr(at, record.size()), record);
      at += record.size();
      line += p.back() == '\n';
      ++number;
    }
    EXPECT_EQ(k, listed.size());
    EXPECT_EQ(at, ini.size());
  }
}

TEST(Check, Utf8IsToldFromShiftJis) {
  struct Row {
    const char* name;
    std::string bytes;
    bool valid;
  };
  const Row rows[] = {
      {"ASCII", "abc", true},
      {"two bytes, lowest", "\xC2\xA3", true},
      {"two bytes, highest", "\xDF\xBF", true},
      {"three bytes", "\xE3\x81\x82", true},
      {"four bytes", "\xF0\x9F\x98\x80", true},
      {"Shift_JIS", "\x82\xA0\x82\xA2", false},
      {"overlong", "\xC0\xAF", false},
      {"overlong three", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
      {"cut short", "\xE3\x81", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    check::Utf8State state;
    check::scan_utf8(reinterpret_cast<const unsigned char*>(row.bytes.data()), row.bytes.size(),
                     state);
    EXPECT_EQ(state.valid && state.due == 0, row.valid);
  }
}

}  // namespace
}  // namespace story2ini
