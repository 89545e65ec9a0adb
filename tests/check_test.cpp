// story2ini-check against small stories, one per finding: the exact lines it reports, its exit
// status, and that it writes nothing. Then --list held against the converter's own story.ini on
// generated stories, so that an entry number leads to the right line.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "check/bytes/encoding.h"
#include "check/bytes/escaped_text.h"
#include "check/findings/finding_table.h"
#include "check/walk/read_back.h"
#include "check/walk/walk.h"
#include "check/output/report.h"
#include "support/fake_check_host.h"
#include "support/fake_run.h"
#include "support/golden_cases.h"
#include "support/reference_model.h"

namespace story2ini {
namespace {

using testing::FakeIo;
using testing::run_check;

// Puts a run of n equal bytes between two texts, so that a case can set exactly where a line's
// 999-byte cuts fall. story("[story]\n", 'a', 999, "[x]\n") makes a second line of 1002 bytes: its
// first piece takes the 999 letters and "[x]" opens the next piece at byte 1000, hence that case's
// "2:1000 E103". A literal given for before or after ends at its first zero byte, so a text that
// holds one is passed as a std::string with its length.
std::string story(const std::string& before, char c, std::size_t n, const std::string& after) {
  return before + std::string(n, c) + after;
}

// A story written as a literal, zero bytes and all.
template <std::size_t N>
std::string lit(const char (&s)[N]) {
  // N is the size of the array, the closing zero that the compiler adds included, so N - 1 is the
  // text as typed. Building the string from the pointer alone would stop at the first zero byte:
  // lit("a\0b") has N = 4 and gives the three bytes a, 0, b, where std::string("a\0b") gives just
  // "a". It takes array literals only, since a plain pointer has lost the length.
  return std::string(s, N - 1);
}

// Splits a report into lines without their line feeds. Only '\n' separates, so a CR that reached
// the report would stay inside its line and make a comparison fail. An empty report gives an empty
// vector, which is why callers that use back() or a fixed index check the size first wherever an
// empty report could reach them.
std::vector<std::string> lines_of(const std::string& report) {
  std::vector<std::string> lines;
  std::istringstream in(report);
  // getline gives back a last line that has no line feed as well, and adds no empty line after a
  // final one. The number of lines therefore equals the number of messages written, which later
  // tests count on when they expect sizes such as 22 or 24.
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// One row of the table of stories. It is an aggregate filled by position, so the order of its
// members is the order in each row: the name, the bytes of the story, the exit status, the
// findings. The findings are compared as a whole list, so a row states what must not be reported
// as much as what must be.
struct FindingCase {
  // Shown by SCOPED_TRACE when a row fails, which is how a failure inside the loop is led back to
  // its story. Nothing tests that names differ, so a new row needs one that tells it from its
  // neighbours.
  const char* name;
  // The bytes just as the checker will read them: CR, zero bytes, Ctrl-Z and invalid bytes
  // included. Rows that need a zero byte go through lit() or give the length by hand. In the
  // latter form the number has to be counted anew after an edit: "[story]\na\rb\n" is 8 + 4 = 12
  // bytes, and a smaller number would silently drop the end of the story.
  std::string story_txt;
  // Follows from the gravest finding in the row: 0 with none or with notes alone, 1 when the worst
  // is a warning, 2 as soon as there is one error. The row "after" has E113 and N304 and so
  // expects 2, while "999" has just N301 and expects 0.
  int status;
  // Every finding of the report, in its order, as its place and code: "2:5 W206" (line 2,
  // byte 5), "3 E105" (the line as a whole), "1 E101" (the file as a whole). The words of each
  // code are held in the table of messages below.
  std::vector<std::string> findings;
};

// The findings of a report in the GNU form, as "LINE[:COLUMN] CODE"; any other line but the
// summary comes back whole, so that a comparison shows it.
std::vector<std::string> places_and_codes(const std::string& report) {
  // Group 1 is the line, group 2 the column and group 3 the code. The column's group lies inside
  // the line's, so a column without a line cannot match. The code is taken from the brackets at
  // the very end of the line, which keeps a bracketed section name inside the message, such as
  // [x], from being mistaken for it. Being static, the expression is compiled once and not anew
  // for each of the many reports.
  static const std::regex finding(
      R"(^story\.txt:(?:(\d+)(?::(\d+))?:)? (?:error|warning|note): .* \[([EWN]\d{3})\]$)");
  std::vector<std::string> out;
  // Kept as a vector of its own because the last element is taken off before the loop. The
  // findings stay in the order in which the report gives them, and the tables expect that order:
  // "2:2 W206" before "2 E105" is not the same as the other way round.
  std::vector<std::string> lines = lines_of(report);
  // The last line goes whatever it says, so a test that cares that it is the summary has to look
  // at it itself, as the test of the table does. The check for an empty vector is needed because
  // pop_back on one is undefined. A report of one line, such as that of a clean story, comes out
  // as an empty list.
  if (!lines.empty()) lines.pop_back();  // the summary
  for (const std::string& l : lines) {
    std::smatch m;
    // regex_match asks for the whole line, not for a part of it, so a message with anything after
    // its code, or with a file name other than story.txt, does not count as a finding. Such a line
    // lands in the result as text and breaks the comparison, where skipping it would hide it.
    if (!std::regex_match(l, m, finding)) {
      out.push_back(l);
      continue;
    }
    // A finding with no line number, such as "story.txt: error: ... [E001]", gets "-" for its
    // place and comes out as "- E001". Without this it would start with a blank and be hard to
    // tell apart in a failure message.
    std::string place = m[1].matched ? m[1].str() : "-";
    // The column is added only where the report gave one, so "2 E105" and "2:2 E105" are different
    // results. The tables use this to hold the checker to naming a byte for some findings and the
    // whole line for others.
    if (m[2].matched) place += ":" + m[2].str();
    out.push_back(place + " " + m[3].str());
  }
  return out;
}

// Gives the table to two tests: the one that compares reports, and the one that uses its stories
// as input for the reader's model. A new row is thus put through both. The reference stays valid
// to the end of the program, since the vector behind it is static.
const std::vector<FindingCase>& finding_cases() {
  // Built on the first call. Many literals are broken in the middle after a \x escape, and the
  // breaks have to stay: such an escape takes every hexadecimal digit that follows, so "\x1A" "cd"
  // is a Ctrl-Z and two letters, but "\x1Acd" would be one escape with four digits. The compiler
  // joins the parts only after it has read the escapes.
  static const std::vector<FindingCase> cases = {
      {"clean",
       std::string("[config]\r\ntitle=x\r\n[story]\r\nHello\r\n[ch1]\r\nWorld\r\n\r\n", 51),
       0,
       {}},
      {"no marker", std::string("[Story]\r\nText\r\n", 15), 2, {"1 E101", "1 W201"}},
      {"utf16 bom",
       std::string("\xFF"
                   "\xFE"
                   "[\x00"
                   "s\x00"
                   "]\x00"
                   "",
                   8),
       2,
       {"1 E102"}},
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
       {"1 E102"}},
      {"continuation section", story("[story]\n", 'a', 999, "[x]\n"), 2, {"2:1000 E103"}},
      {"long section header", story("[story]\n[", 't', 1000, "]\nnext\n"), 2, {"2 E104"}},
      {"unclosed", std::string("[story]\n[open\nx\n", 16), 2, {"2 E105"}},
      {"swallowed",
       std::string("[story]\n[\x82"
                   "]\nx\n",
                   14),
       2,
       {"2:2 W206", "2 E105"}},
      {"duplicate", std::string("[story]\n[a]\nx\n[A]\ny\n", 20), 2, {"4 E106"}},
      {"header dup", std::string("[Story]\n[story]\nx\n", 18), 2, {"1 W201", "2 E106"}},
      {"half char", story("[story]\n", 'a', 998, "\x82\xA0\n"), 2, {"2 E111"}},
      {"glued", story("", 'a', 999, "[story]\nx\n"), 1, {"1 W202"}},
      {"long line", story("[story]\n[c]\nfirst\n", 'm', 2100, "\nlast\n"), 1, {"4 W203"}},
      {"long line blank", story("[story]\n", 'm', 1998, "\n"), 1, {"2 W203"}},
      {"ctrl z",
       std::string("[story]\nab\x1A"
                   "cd\n",
                   14),
       2,
       {"2:3 E112"}},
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
       2,
       {"2:2 E122"}},
      {"cr", std::string("[story]\na\rb\n", 12), 2, {"2:2 E123"}},
      // A CR in the piece glued onto a long header is named at its own place in the line.
      {"cr in a glued piece",
       "[story]\n[" + std::string(998, 'a') + "xyzw\r[b]\n",
       2,
       {"2 E104", "2:1004 E108"}},
      {"invalid sjis",
       std::string("[story]\nx\x80"
                   "y\n",
                   12),
       1,
       {"2:2 W206"}},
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
       2,
       {"1 E115"}},
      {"utf8 bom",
       std::string("\xEF"
                   "\xBB"
                   "\xBF"
                   "[story]\nx\n",
                   13),
       2,
       {"1 E116"}},
      // "【名前】" alone on a line is a speaker's tag, unless a section of the story, before or
      // after it, has that name (blanks and case as the reader compares names).
      {"a speaker's tag", lit("[story]\n\x81\x79\x96\xBC\x91\x4F\x81\x7A\nx\n"), 0, {}},
      // Bracketed names are sections meant only where the story's own names make a pattern:
      // [第一章] 【第二章】 [第三章], told from the second reading in its line's place.
      {"a chapter in Japanese brackets between two chapters",
       lit("[story]\n[\x91\xE6\x88\xEA\x8F\xCD]\na\n\x81\x79\x91\xE6\x93\xF1\x8F\xCD\x81\x7A\nb\n"
           "[ \x91\xE6\x8E\x4F\x8F\xCD ]\nc\n"),
       1, {"4 W215", "6 N304"}},
      {"a chapter in Japanese brackets after two chapters",
       lit("[story]\n[\x91\xE6\x88\xEA\x8F\xCD]\nx\n[\x91\xE6" "2\x8F\xCD]\ny\n"
           "\x81\x6B\x91\xE6\x8E\x4F\x8F\xCD\x81\x6C\n"),
       1, {"6 W215"}},
      {"the name of a section in Japanese brackets is a tag",
       lit("[story]\n[\x91\xE6\x88\xEA\x8F\xCD]\nx\n[\x91\xE6\x93\xF1\x8F\xCD]\n"
           "\x81\x6B\x91\xE6\x88\xEA\x8F\xCD\x81\x6C\n"),
       0, {}},
      // A zero byte in a name: the reader trims the name before the zero byte cuts it, and a game
      // asks with the name cut first, then trimmed by the reader (measured).
      {"a zero byte after a blank in a name", lit("[story]\n[a \0]\nx\n[a]\ny\n"), 2,
       {"2:4 E117"}},
      {"a zero byte first in a name", lit("[story]\n[\0a]\nx\n"), 2, {"2:2 E117"}},
      {"a zero byte that leaves a name", lit("[story]\n[a\0 b]\nx\n[A]\ny\n"), 2,
       {"4 E106"}},
      // A lone CR, a number and a zero byte: the reader's key "1" answers for entry 1.
      {"a key cut by a zero byte", lit("[story]\na\r1\0=x\nb\n"), 2, {"2:2 E109"}},
      // A header of 1000 bytes glued onto what follows names a section all the same.
      {"a glued header that hides a later one",
       "[story]\n[" + std::string(997, 'h') + "]  \nx\n[" + std::string(997, 'h') + "]\ny\n", 2,
       {"2 E104", "4 E106"}},
      // A cut that splits "ぁ" (82 9F): 9F starts the next record and is a lead byte itself, so
      // the reader pairs it with the byte after it: 9F 81 is a character (the entry ends in no
      // first half), 9F CR eats the CR, and after 9F 81 a CR is the reader's.
      {"a split character whose second byte pairs with the next",
       "[story]\n[a]\n" + std::string(998, 'a') + "\x82\x9F\x81\nz\n", 2, {"3 E111"}},
      {"a split character whose second byte eats a CR",
       "[story]\n[a]\n" + std::string(998, 'a') + "\x82\x9F\r3 = k\nz\nw\nv\nu\n", 2, {"3 E111"}},
      {"a split character, then a CR the reader sees",
       "[story]\n[a]\n" + std::string(998, 'a') + "\x82\x9F\x81\r3 = k\nz\nw\nv\n", 2,
       {"3:1002 E109", "3 E111"}},
      // Comment markers typed in full width are entries as ";" and "//" are.
      {"full-width comment markers", lit("[story]\n\x81\x47\x81\x40" "BGM\n\x81\x40\x81\x5E\x81\x5Ex\n"), 1,
       {"2 W214", "3 W214"}},
      {"full-width comment markers in UTF-8", "[story]\n\xEF\xBC\x9B x\n\xEF\xBC\x8F\xEF\xBC\x8Fy\n", 2,
       {"1 E115", "2 W214", "3 W214"}},
      // A later piece with a lone CR: the reader's lines are "[y" and "[d]".
      {"a later piece [y CR [d]", "[story]\n[a]\n" + std::string(999, 'a') + "[y\r[d]\nz\nw\n", 2,
       {"3:1000 E103"}},
      // A later piece of 999 bytes that closes, glued onto the next piece.
      {"a later 999-byte header glued onto the next piece",
       "[story]\n[a]\n" + std::string(999, 'a') + "[" + std::string(997, 'h') + "]q\nz\n", 2,
       {"3:1000 E103", "3 E104"}},
      // "[b]" glued into a long header is no section of the reader's: a later [b] is the first.
      {"a [b] glued into a long header hides nothing",
       "[story]\n[" + std::string(998, 'h') + "[b]\nx\n[b]\ny\n", 2, {"2 E104"}},
      // Blanks before a marker that ends a long header-part line: the reader trims them.
      {"999 blanks before [story]", story("", ' ', 999, "[story]\nx\n[a]\ny\n"), 0, {}},
      {"1998 tabs before [story]", story("", '\t', 1998, "[story]\nx\n"), 0, {}},
      // A lone CR in a long header's first 999 bytes: the reader reads every line of what is
      // glued, and [b] there hides the later [b].
      {"a glued header whose second reader line names a section",
       "[story]\n[a\r[b]" + std::string(1000, 'h') + "\nz\nw\n[b]\nv\n", 2,
       {"2 E104", "5 E106"}},
      // Header-part lines longer than the checker keeps of them: a lone CR far in still starts
      // a reader line, and a "]" far in still closes the name.
      {"[story] after a lone CR 70 KiB into a header-part line",
       "k=" + std::string(70000, 'h') + "\r[story]\n[story]\na\n", 2,
       {"1:70003 W209", "2 E106"}},
      {"a section after a lone CR 70 KiB into a header-part line",
       "x" + std::string(70000, 'h') + "\r[c]\n0=z\n[story]\n[c]\na\n", 2,
       {"1:70002 W209", "4 E106"}},
      {"a header-part name closed 70 KiB in", "[" + std::string(70000, 'h') + "]\nk=v\n[story]\na\n",
       0, {}},
      // One finding for what the mark does, whatever the bytes behind it.
      {"[story] behind the mark, Shift_JIS after it", lit("\xEF\xBB\xBF[story]\n\x82\xA0\n"), 2,
       {"1 E116"}},
      {"a UTF-8 story with its mark", lit("\xEF\xBB\xBFk=v\n[story]\n\xE3\x81\x82\n"), 1,
       {"1 W208"}},
      {"[story] behind the mark and again later", lit("\xEF\xBB\xBF[story]\n[story]\nx\n"), 2,
       {"1 W208", "1 W201", "2 E106"}},
      {"999", story("[story]\n", 'n', 999, "\nnext\n"), 0, {"2 N301"}},
      {"fullwidth",
       std::string("[story]\n\x81"
                   "mx\x81"
                   "n\n",
                   14),
       0,
       {"2 N302"}},
      {"full-width brackets round a name the story's names suggest",
       lit("[story]\n[c1]\na\n[c2]\nb\n\x81\x6D""c3\x81\x6E\n"), 1, {"6 W210"}},
      {"blanks",
       std::string("[story]\n \x81"
                   "@\n",
                   12),
       1,
       {"2 W216"}},
      {"ASCII blanks", lit("[story]\n \t\n"), 0, {"2 N303"}},
      {"mixed brackets", lit("[story]\n\x81\x6D""chapter3]\nx\n"), 0, {"2 N302"}},
      {"mixed brackets among chapters",
       lit("[story]\n[chapter1]\n[chapter2]\n\x81\x6D""chapter3]\nx\n"), 1, {"4 W210"}},
      // In UTF-8 the "]" after 名 (E5 90 8D) is one of its own, as in Shift_JIS after 章.
      // The header after a lone CR is a name the reader has seen: the written one is hidden.
      {"a lone CR's header names a section", lit("[story]\na\r[b]\n[b]\nc\n"), 2,
       {"2:2 E108", "3 E106"}},
      {"an empty name in UTF-8", lit("[story]\n[]\n\xE3\x81\x82\n"), 2, {"1 E115", "2 N305"}},
      {"the marker with a full-width letter in UTF-8", lit("[stor\xEF\xBC\xB9]\n\xE3\x81\x82\n"),
       2, {"1 E115", "1 E101", "1 W201"}},
      {"mixed brackets in UTF-8", lit("[story]\n\xEF\xBC\xBB\xE5\x90\x8D]\nx\n"), 2,
       {"1 E115", "2 N302"}},
      {"blank before", std::string("[story]\n [x]\n", 13), 1, {"2 W211"}},
      {"after", std::string("[story]\n[a] b\n[ c ]\n", 20), 2, {"2 E113", "3 N304"}},
      {"empty", std::string("[story]\n[]\n", 11), 0, {"2 N305"}},
      // The reader trims a name of blanks to the empty one: the game finds none of its entries.
      {"a name of a blank", "[story]\n[ ]\nx\n", 0, {"2 N305"}},
      {"a name of a tab", "[story]\n[\t]\nx\n", 0, {"2 N305"}},
      {"a name of a vertical tab", "[story]\n[\v]\nx\n", 0, {"2 N305"}},
      {"a name of a form feed", "[story]\n[\f ]\nx\n", 0, {"2 N305"}},
      {"lookalike with Shift_JIS brackets",
       std::string("\x81"
                   "mstory\x81"
                   "n\n[story]\nx\n",
                   20),
       1,
       {"1 W201"}},
      {"lookalike with UTF-8 brackets",
       std::string("\xEF"
                   "\xBC"
                   "\xBB"
                   "story\xEF"
                   "\xBC"
                   "\xBD"
                   "\n[story]\nx\n",
                   22),
       2,
       {"1 E115", "1 W201"}},
      {"invalid byte in the first header line",
       std::string("ab\x80"
                   "\n[story]\nx\n",
                   14),
       1,
       {"1:3 W206", "1 W220"}},
      {"blank before a header in the header part",
       std::string(" [a]\n[story]\n[A]\nx\n", 19),
       2,
       {"3 E106"}},
      {"zero byte in a UTF-8 file",
       std::string("[story]\n\xE3"
                   "\x81"
                   "\x82"
                   "\x00"
                   "b\n",
                   14),
       2,
       {"1 E115", "2:4 E122"}},
      {"zero byte after a run of ASCII",
       story("[story]\n", 'a', 20, std::string("\0b\n", 3)),
       2,
       {"2:21 E122"}},
      {"two long lines",
       story("[story]\n", 'm', 1998, "\n" + std::string(1500, 'n') + "\n"),
       1,
       {"2 W203", "3 W203"}},
      {"one byte after a Ctrl-Z",
       std::string("[story]\nab\x1A"
                   "\n",
                   12),
       0,
       {}},
      {"character split across pieces of a header line",
       story("", 'a', 998, "\x82\xA0" + std::string(998, 'b') + "\x82\xA0\n[story]\nx\n"),
       1,
       {"1 W220"}},
      {"byte-order mark of UTF-16 alone",
       std::string("\xFF"
                   "\xFE"
                   "",
                   2),
       2,
       {"1 E102"}},
      {"third byte 0xBF",
       std::string("ab\xBF"
                   "\n[story]\nx\n",
                   14),
       1,
       {"1 W220"}},
      // The reader takes both "[story]" lines for the same section.
      {"lookalike of 64 bytes, its line end included",
       story("[story]", ' ', 56, "\n[story]\nx\n"),
       2,
       {"1 W201", "2 E106"}},
      {"a longer line is no lookalike", story("[story]", ' ', 57, "\n[story]\nx\n"), 2, {"2 E106"}},
      {"UTF-8 full-width brackets with more after them",
       std::string("\xEF"
                   "\xBC"
                   "\xBB"
                   "story\xEF"
                   "\xBC"
                   "\xBD"
                   "x\n[story]\nx\n",
                   23),
       2,
       {"1 E115", "1 W220"}},
      {"sections in a UTF-8 file",
       std::string("[story]\n[ch1]\n\xE3"
                   "\x81"
                   "\x82"
                   "\n",
                   18),
       2,
       {"1 E115"}},
      {"byte-order mark before a header's section",
       std::string("\xEF"
                   "\xBB"
                   "\xBF"
                   "[a]\n[story]\n[A]\nx\n",
                   21),
       2,
       {"1 W208", "3 E106"}},
      {"a blank at the start of the brackets only",
       std::string("[story]\n[ a]\n", 13),
       0,
       {"2 N304"}},
      {"an entry that starts with a blank", std::string("[story]\n indented\n", 18), 0, {}},
      {"lone CR in a UTF-8 file",
       std::string("[story]\n\xE3"
                   "\x81"
                   "\x82"
                   "\rb\n",
                   14),
       2,
       {"1 E115", "2:4 E123"}},
      {"zeros in half the odd places and one more byte",
       std::string("a\x00"
                   "b\x00"
                   "cdefg",
                   9),
       2,
       {"1 E101"}},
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
       {"1 E102"}},
      // Mostly zero bytes and a line [story]: the reader reads the bytes as code page 932, and
      // the zero bytes are told where they are.
      {"mostly zero bytes behind [story]", "[story]\nx" + std::string(40, '\0') + "\n", 2,
       {"2:2 E122"}},
      {"a control byte in a section name",
       std::string("[story]\n[a\x01"
                   "]\nx\n[A\x01"
                   "]\n",
                   20),
       2,
       {"4 E106"}},
      {"a file that is only a UTF-8 mark",
       std::string("\xEF"
                   "\xBB"
                   "\xBF"
                   "",
                   3),
       2,
       {"1 W208", "1 E101"}},
      {"a first byte 0xFF without FE",
       std::string("\xFF"
                   "x\n[story]\nx\n",
                   13),
       1,
       {"1:1 W206", "1 W220"}},
      {"zeros in half the even and half the odd places",
       std::string("\x00"
                   "a\x00"
                   "bc\x00"
                   "d\x00"
                   "",
                   8),
       2,
       {"1 E101"}},
      {"a lead byte before a blank",
       std::string("[story]\n\x81"
                   " x\n",
                   12),
       1,
       {"2:1 W206"}},
      {"a duplicate within the header part",
       std::string("[a]\n[A]\n[story]\nx\n", 18),
       2,
       {"2 E106"}},
      {"two invalid bytes on one line",
       std::string("[story]\n\x80"
                   "\x80"
                   "\n",
                   11),
       1,
       {"2:1 W206"}},
      {"a long line that starts a section after two entries",
       story("[story]\n", 'a', 1998, "[x]\n"),
       2,
       {"2:1999 E103"}},
      {"a long line after a cut that started a section",
       story("[story]\n", 'a', 999, "[x]\n" + std::string(1500, 'm') + "\n"),
       2,
       {"2:1000 E103", "3 W203"}},
      {"a last line of 999 bytes without a line end", story("[story]\n", 'n', 999, ""), 0, {}},
      {"a second byte 0xFF", std::string("a\xFF\n[story]\nx\n", 12), 1,
       {"1:2 W206", "1 W220"}},
      {"invalid bytes in two pieces of one line",
       story("[story]\n\x80", 'a', 998, "\x80\n"),
       1,
       {"2:1 W206", "2 W203"}},
      // What an INI reader's own rules make of a story: each of these once read back
      // otherwise than written with no finding.
      {"blanks inside brackets make a duplicate",
       lit("[story]\n[ a ]\nx\n[a]\ny\n"),
       2,
       {"2 N304", "4 E106"}},
      {"a tab, a vertical tab and a form feed are blanks to the reader",
       lit("[story]\n[\ta\x0b]\nx\n[\x0c"
           "A]\ny\n"),
       2,
       {"2 N304", "4 N304", "4 E106"}},
      {"a full-width space is no blank to the reader",
       lit("[story]\n[\x81@a]\nx\n[a]\ny\n"),
       1,
       {"2 W225"}},
      {"blanks inside brackets in the header part", lit("[ a ]\n[story]\n[A]\nx\n"), 2, {"3 E106"}},
      {"the two codes of one character name one section",
       lit("[story]\n[\x87\x90]\nx\n[\x81\xE0]\ny\n"),
       2,
       {"2:2 N306", "4 E106"}},
      {"full-width letters keep their case for the reader",
       lit("[story]\n[\x82\x60]\nx\n[\x82\x81]\ny\n"),
       1,
       {"2 W226", "4 W226"}},
      // A number written otherwise than the pattern's: 第3章 among 第一章 and 第二章.
      {"a chapter's number in digits among kanji ones",
       lit("[story]\n[\x91\xE6\x88\xEA\x8F\xCD]\na\n[\x91\xE6\x93\xF1\x8F\xCD]\nb\n"
           "[\x91\xE6" "3\x8F\xCD]\nc\n"),
       1, {"6 W227"}},
      {"a chapter's number in kanji among digits",
       lit("[story]\n[\x91\xE6" "1\x8F\xCD]\n[\x91\xE6" "2\x8F\xCD]\n[\x91\xE6\x8F\x5C\x93\xF1\x8F\xCD]\n"),
       1, {"4 W227"}},
      {"numbers in one form each", lit("[story]\n[c1]\n[c2]\n[\x91\xE6\x88\xEA\x8F\xCD]\n"), 0,
       {}},
      {"full-width letters or digits in an ASCII name",
       lit("[story]\n[chapter\x82\x51]\nx\n[\x82\x83\x82\x88" "3]\ny\n"), 1,
       {"2 W226", "4 W226"}},
      {"a name is cut at a zero byte", lit("[story]\n[a\0b]\nx\n[a]\ny\n"), 2, {"4 E106"}},
      {"a pair that is no character", lit("[story]\na\x85@b\n"), 1, {"2:2 W206"}},
      {"a character the code page has twice, in each of its blocks",
       lit("[story]\n\x87\x90\n\xED@\n\xFAT\n\xFA@\n"),
       0,
       {"2:1 N306", "3:1 N306", "4:1 N306"}},
      {"the preferred code of a character is no finding",
       lit("[story]\n\x81\xE0\xFA\x5C\x87\x54\n"),
       0,
       {}},
      {"a lead byte takes a CR as its second half",
       lit("[story]\na\x81\r[x]\nb\n"),
       1,
       {"2:2 W206"}},
      {"a byte-order mark on a Shift_JIS file",
       lit("\xEF\xBB\xBFk=v\n[story]\n\x82\xA0\n"),
       2,
       {"1 E110"}},
      {"a header of exactly 999 bytes with no closing bracket",
       story("[story]\n[", 'o', 998, "\nx\n"),
       2,
       {"2 E105"}},
      {"a header of exactly 999 bytes that is used before",
       story("[story]\n[", 'h', 997, "]\nx\n[" + std::string(997, 'H') + "]\ny\n"),
       2,
       {"4 E106"}},
      {"a header-part section of 1000 bytes and more",
       story("[", 'h', 1500, "]\n[story]\n[" + std::string(1500, 'H') + "]\ny\n"),
       2,
       {"3 E104"}},
      {"a lone CR makes the key of a later entry",
       lit("[story]\n[c]\nfirst\r1 = injected\nb\n"),
       2,
       {"3:6 E109"}},
      {"a lone CR makes the key of an earlier entry",
       lit("[story]\nzero\nfirst\r0 = x\n"),
       2,
       {"3:6 E123"}},
      {"a lone CR opens a section", lit("[story]\n[c]\nfirst\r[x] \nb\n[d]\nc\n"), 2, {"3:6 E108"}},
      {"a lone CR in a section header before its bracket",
       lit("[story]\n[c\rd]\nx\n"),
       2,
       {"2:3 E105"}},
      {"a lone CR in a section header makes a key", lit("[story]\n[c]\r0=x\na\n"), 2, {"2:4 E109"}},
      {"a lone CR in the header part opens the story's section early",
       lit("k=v\r[story]\n[story]\na\n"),
       2,
       {"1:4 W209", "2 E106"}},
      // Guards for what one-line faults in the reader's view showed unguarded.
      {"a lead byte takes a CR before a zero byte in the header part",
       lit("k=\x81\r\0x\n[story]\nx\n"),
       1,
       {"1:3 W206"}},
      {"a key that spells a number otherwise takes no entry",
       lit("[story]\n[c]\nfirst\r05 = x\nb\nc\nd\ne\nf\n"),
       2,
       {"3:6 E123"}},
      {"the second CR of an entry opens a section",
       lit("[story]\n[c]\nfirst\rmid\r[x]\nb\n"),
       2,
       {"3:10 E108"}},
      {"a CR first on a header-part line", lit("\rk=v\n[story]\nx\n"), 1, {"1:1 W209"}},
      {"a CR in a section header before text", lit("[story]\n[c]\rnote\nx\n"), 1, {"2:4 W209"}},
      {"UTF-8 full-width brackets alone on a line",
       lit("[story]\n\xEF\xBC\xBB\xE7\xAB\xA0\xEF\xBC\xBD\nx\n"),
       2,
       {"1 E115", "2 N302"}},
      {"a header-part line without its bracket after the first",
       lit("k=v\n[config\n[story]\nx\n"),
       2,
       {"2 E114"}},
      // Guards for what an independent sampled mutation run showed unguarded.
      {"an invalid byte in a line's second piece",
       story("[story]\n", 'a', 999, "\x85\x40\n"),
       1,
       {"2:1000 W206", "2 W203"}},
      {"a section header long enough for three pieces",
       story("[story]\n[", 't', 2500, "]\nnext\n"),
       2,
       {"2 E104"}},
      {"a last line that opens a section without a line end", lit("[story]\nx\n[a"), 2, {"3 E105"}},
      {"a long header line whose tail looks like the marker",
       story("", 'a', 999, "[Story]\n[story]\nx\n"),
       1,
       {"1 W220"}},
      // What Japanese writers mean and the game shows as text.
      {"a full-width space before a section header",
       lit("[story]\n[c1]\na\n\x81\x40[chapter2]\nb\n"), 1, {"4 W211"}},
      {"a blank before a full-width bracket", lit("[story]\n \x81\x6Dx\x81\x6E\n"), 0, {}},
      {"an indented chapter in full-width brackets",
       lit("[story]\n[c1]\na\n[c2]\nb\n\x81\x40\x81\x6D""c3\x81\x6E\n"), 1, {"6 W211"}},
      {"an indented note in full-width brackets",
       lit("[story]\n\x81\x40\x81\x6D\x92\x8D\x81\x6E\x82\xB1\x82\xCC\x95\xA8\x8C\xEA\n"), 0, {}},
      {"Japanese brackets round a section's name",
       lit("[story]\n\x81\x79""chapter1\x81\x7A\n[chapter2]\na\n[chapter3]\nb\n"
           "\x81\x6B""ch4\x81\x6C\n"),
       1, {"2 W215"}},
      // Speaker and cue tags, shown on purpose.
      {"tags in Japanese brackets",
       lit("[story]\n[c1]\n\x81\x79SE\x81\x7A\n\x81\x79" "BGM\x81\x7A\n\x81\x79" "CG\x81\x7A\n"
           "\x81\x79Tips\x81\x7A\n\x81\x79" "Alice\x81\x7A\n[c2]\nx\n"),
       0, {}},
      {"a speaker's tag that names a route's section",
       lit("[story]\n[\x83\x41\x83\x8A\x83\x58]\n\x81\x79\x83\x41\x83\x8A\x83\x58\x81\x7A\nx\n"),
       0, {}},
      {"a heading in full-width brackets", lit("[story]\n\x81\x6D\x89\xF1\x91\x7A\x81\x6E\nx\n"),
       0, {"2 N302"}},
      {"Japanese brackets round a speaker's name",
       lit("[story]\n\x81\x79\x96\xBC\x91\x4F\x81\x7A\n"), 0, {}},
      {"comment lines", lit("[story]\n; \x83\x81\x83\x82\n// x\n# x\n#tag\n"), 1,
       {"2 W214", "3 W214", "4 N307"}},
      {"the marker typed in full width",
       lit("\x81\x6D\x82\x93\x82\x94\x82\x8F\x82\x92\x82\x99\x81\x6E\nx\n"), 2,
       {"1 E101", "1 W201"}},
      // Header-part lines the reader keeps as keys no game asks for.
      {"the marker typed after chapter 1",
       lit("[config]\r\ntitle=T\r\n[chapter1]\r\n\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\r\n"
           "second\r\n[story]\r\nx\r\n"),
       1, {"4 W221"}},
      {"story text before the marker, told once",
       lit("[a]\nx\ny\n[b]\nz\nw\n[story]\nq\n"), 1, {"2 W221"}},
      {"one line with no '=' behind a header", lit("[chapter1]\nline\n[story]\nx\n"), 1,
       {"2 W220"}},
      {"a line with no '=' among settings", lit("[config]\ntitle=T\nnovalue\n[story]\nx\n"), 1,
       {"3 W220"}},
      {"lines with no '=' before a key are settings' slips",
       lit("[c]\nx\ny\nk=v\n[story]\nq\n"), 1, {"2 W220", "3 W220"}},
      {"a line with no '=' above the first section", lit("title\n[story]\nx\n"), 1, {"1 W220"}},
      {"a full-width equals sign", lit("[config]\ntitle\x81\x81\x89\xC4\n[story]\nx\n"), 1,
       {"2 W220"}},
      {"a full-width equals sign in UTF-8",
       lit("[config]\ntitle\xEF\xBC\x9D\xE5\xA4\x8F\n[story]\nx\n"), 2,
       {"1 E115", "2 W220"}},
      {"a key indented with a full-width space",
       lit("[config]\n\x81\x40title=\x89\xC4\n[story]\nx\n"), 1, {"2 W220"}},
      {"a key that ends in a full-width space", lit("[config]\ntitle\x81\x40=x\n[story]\nx\n"),
       1, {"2 W220"}},
      // 82 81 is a character; the 40 after it is "@", no full-width space.
      {"a key ending in a character and '@'", lit("[config]\n\x82\x81\x40=v\n[story]\nx\n"), 0,
       {}},
      {"comments and blanks in the header part",
       lit("[config]\n; note\n# note\n// note\n\n\x81\x40\ntitle=x\n[story]\nx\n"), 0, {}},
      {"a file with no marker says only that", lit("[chapter1]\nline\nline2\n"), 2, {"1 E101"}},
      // A character before "[" that the writer does not see or did not type.
      {"'?' before a section header",
       lit("[story]\r\n[chapter1]\r\na\r\n?[chapter2]\r\nb\r\n"), 1, {"4 W222"}},
      {"a no-break space before a section header",
       lit("[story]\n[chapter1]\na\n\xA0[chapter2]\nb\n"), 1, {"4 W222", "4:1 W206"}},
      {"a zero-width space before a section header in UTF-8",
       lit("[story]\n[chapter1]\n\xE3\x81\x82\n\xE2\x80\x8B[chapter2]\nb\n"), 2,
       {"1 E115", "4 W222"}},
      {"a control byte before a section header", lit("[story]\n\x01[c]\n"), 1, {"2 W222"}},
      {"'?' that starts a line of text", lit("[story]\n?[x] or not\n?\n??\n"), 0, {}},
      // Lines pasted from an old story.ini.
      {"a line already numbered", lit("[story]\n[c]\n1 = \"b\"\n"), 1, {"3 W223"}},
      {"a line that starts with a number", lit("[story]\n1985\n3 cats = 2\n"), 0, {}},
      // Section names that are not what the writer meant.
      {"a stage direction in brackets amid a chapter",
       lit("[story]\n[chapter1]\na\n[BGM\x81\x46\x89\xC4]\nb\n"), 1, {"4 W224"}},
      {"a name with a full-width space inside, amid a chapter",
       lit("[story]\n[c]\na\n[x\x81\x40y]\nb\n"), 1, {"4 W224"}},
      {"a name with a full-width colon that starts a chapter",
       lit("[story]\n[c\x81\x46""1]\na\n"), 0, {}},
      {"a full-width space at the ends of a name",
       lit("[story]\n[\x81\x40""chapter2\x81\x40]\nb\n"), 1, {"2 W225"}},
      {"a name of full-width spaces only", lit("[story]\n[\x81\x40]\nb\n"), 1, {"2 W225"}},
      {"a kanji whose second byte is 0x81 before '@'", lit("[story]\n[\x88\x9F\x82\x81@]\nb\n"),
       0, {}},
  };
  return cases;
}

// Runs the checker on each story as the one file of a fake system and holds four things at once:
// the last line is the summary, the findings are just the row's and in its order, the exit status
// fits, and the files are as they were. Most checks are EXPECT, so one failing row still lets the
// others run.
TEST(Check, ReportsExactlyTheFindingsOfEachStory) {
  for (const FindingCase& c : finding_cases()) {
    // Adds the row's name to any failure reported until the end of this pass of the loop. The
    // assertions below are on the same source lines for all rows, so the line number alone would
    // not say which story failed.
    SCOPED_TRACE(c.name);
    // A new fake system for each row, so that neither a file nor a handle left by one story can
    // reach the next.
    FakeIo io;
    io.files["story.txt"] = c.story_txt;
    // A full copy of the names and contents before the run. Comparing it with the map afterwards
    // catches a changed story.txt as well as a file that was added or removed, without naming the
    // files a checker might write.
    const auto before = io.files;
    const testing::CheckRun r = run_check(io);
    const std::vector<std::string> lines = lines_of(r.report);
    // lines.back() two lines on is undefined for an empty vector, so this one is an ASSERT. It
    // returns from the whole test and not just from this row, so the stories after it are not
    // tried.
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 can match at the start only, which makes it a test for a prefix. The
    // blank after the colon matters: a finding with a place goes on with its number at once, as in
    // "story.txt:2:5:", so it cannot pass for the summary.
    EXPECT_EQ(lines.back().rfind("story.txt: ", 0), 0u) << "the summary comes last";
    // Equality of vectors compares length, order and text, so a finding too many fails as surely
    // as one that is missing. This is what lets a row with an empty list state that a story, such
    // as one with a speaker's tag in it, is left without remark.
    EXPECT_EQ(places_and_codes(r.report), c.findings);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(io.files, before) << "the checker writes no file";
    EXPECT_TRUE(io.all_closed());
  }
}

// The model's quick decisions (an entry that can change nothing passes unread) never call an
// entry exact that the same model, reading every byte and keeping every value, reads back
// otherwise: on every story of the table above and on one the fuzzer found (a header's piece
// left open, with the next record glued onto it).
TEST(Check, ModelsQuickVerdictsAreSound) {
  // Collects copies of the stories first, so that the one extra story can be put through the same
  // loop as the table's.
  std::vector<std::string> stories;
  for (const FindingCase& c : finding_cases()) stories.push_back(c.story_txt);
  // The header line is "[" and 1100 letters, 1101 bytes with no "]". Its first piece is the 999
  // bytes "[" and 998 letters and goes out with no line break; the 102 letters left become an
  // entry, whose record is glued straight onto that piece. The section [b] after it then shows
  // whether the quick model got back in step with the lines.
  stories.push_back("[story]\n[" + std::string(1100, 's') + "\n[b]\na\n");
  for (const std::string& story : stories) {
    // Some stories are 70,000 bytes long, so the trace shows just the first 80. substr allows a
    // count past the end, so shorter stories are shown whole.
    SCOPED_TRACE(story.substr(0, 80));
    FakeIo io;
    io.files["story.txt"] = story;
    // What has to be remembered of an entry until the whole story has been read. The strings are
    // copies on purpose: the walk has one step object, which is looked at through a reference and
    // stands for another piece after the next call of next_step.
    struct Entry {
      std::string asked, text;
      std::int32_t number;
      bool exact;
    };
    std::vector<Entry> entries;
    // Two models get the same story side by side. This one decides on each entry at once, as the
    // checker does, and its word "exact" is what is put to the test. The one below is built to
    // keep everything and serves as the measure.
    check::ReaderModel quick;
    check::ReaderModel full(true);
    // One buffer is lent to both calls in the loop, and their order makes that work: the bytes
    // from written_bytes are fed to the full model before the same buffer is handed to read_step.
    // Feeding after read_step could hand over bytes that had been written over.
    char scratch[check::kWrittenMax];
    // Held by a smart pointer, so it is freed at the end of each pass, also when the ASSERT below
    // leaves the test early. make_unique also starts the object from its initial values, so no
    // state of the walk is carried from one story to the next.
    const auto w = std::make_unique<check::StoryWalk>();
    // An ASSERT because the loop below would otherwise step through a walk that was not opened.
    // The name is the one the story was stored under three statements earlier.
    ASSERT_TRUE(check::open_walk(io, "story.txt", *w));
    // Goes on only while a step was delivered, so the end of the story and any other status both
    // end the loop.
    while (check::next_step(*w) == check::WalkStatus::step) {
      const check::WalkStep& st = w->step;
      // The full model is fed for each step, the pieces of the header part, the section headers
      // and the blank lines included, although only entries are judged later. What those pieces
      // leave behind, such as an open section or a line without its break, decides how the reader
      // takes the entries after them.
      full.feed(check::written_bytes(st, scratch));
      // The quick model has to see every step as well and in the same order, which is why this
      // call stands before the continue below. Skipping a header here would leave it in the wrong
      // section for all that follows.
      const check::ReadBack r = check::read_step(quick, st, true, scratch);
      // Only entries are asked for by number, so nothing is recorded for the other pieces. By now
      // both models have been told of the piece.
      if (st.header_part || st.kind != PieceKind::entry) continue;
      // Records the section as the game would ask for it, the text as the story has it, the
      // number, and whether the quick model called it exact. The question to the full model is put
      // off to the loop below, since lines that come later in the story have not been fed to it
      // yet.
      entries.push_back({std::string(check::asked_section(st.section, true)),
                         std::string(st.text), st.number, r.what == check::ReadBack::exact});
    }
    // Closed before the comparison starts. From here on nothing is read from the walk, only from
    // the copies in entries.
    check::close_walk(*w);
    // The questions come after the last step, when the full model has all of story.ini, which is
    // what a game searches. Asked on the way, it would answer from a part of the file and could
    // agree for the wrong reason.
    for (const Entry& e : entries) {
      // The comparison goes one way only. A quick model that doubts an entry the reader gives back
      // correctly is passed over here; one that calls an entry exact when it is not fails. Whether
      // the checker doubts too much is held by the clean rows of the table.
      if (!e.exact) continue;
      // Asks by section and by number written in plain decimal, the form in which a record's key
      // stands in story.ini. The number is a signed 32-bit value, so to_string writes a minus sign
      // where it is negative.
      const check::ReaderModel::Answer a = full.read_back(e.asked, std::to_string(e.number));
      // All three conditions are needed: a record was found, the model kept its value, and the
      // value is the text of the story byte for byte. The output on a failure is cut to 40 bytes
      // of text, since an entry may be up to 999 bytes long.
      EXPECT_TRUE(a.found && a.value_known && a.value == e.text)
          << "[" << e.asked << "] " << e.number << " " << e.text.substr(0, 40);
    }
  }
}

// Every finding's words, in both languages, whole: one row per code (and per variant of its
// words), with a small story that gives it.
struct MessageCase {
  // The code alone, without brackets. The test makes the ending " [E101]" from it to pick lines
  // out of a report, and also compares it with the codes of the program's own table.
  const char* code;
  // Small, but it may give other findings besides the one meant: the row for E124 or E119 can lead
  // to several lines. Only those that end in this row's code are compared. It is empty for rows
  // that carry a finding of their own.
  std::string story_txt;
  // The whole line of the report, from "story.txt" to the code in brackets, so a change of place,
  // severity or wording shows up here. Raw string literals keep backslashes as they are, which the
  // escaped bytes such as \x83 in the messages need.
  const char* english;
  const char* japanese;
  // Last but one and with a default, so that rows about a single story can stop after the four
  // fields above. An empty string means that there is no comparison, so an empty original cannot
  // be tested with this table.
  std::string original = {};  // the original, for the comparison of a translation (--like)
  // A finding that no story is meant to give (the last resort), handed to the report as it is.
  std::optional<check::Finding> finding = std::nullopt;
};

// The two errors about the file itself: story.txt is not in the current folder, and reading the
// original of a translation failed part-way.
check::Finding not_here() {
  // Made by hand because a run of the table cannot give it: the test stores a story.txt for each
  // row, even an empty one, so the file is there. Here the kind and the reason are enough for the
  // words, with no line number, and the expected text therefore starts with "story.txt: error:".
  check::Finding f;
  f.kind = check::Kind::cannot_open;
  f.open_problem = check::OpenProblem::missing;
  return f;
}
// The argument chooses the side of the comparison: with true the words are "nothing is compared".
// The words for the story itself, about the lines above the failure, are held by a test of their
// own further down.
check::Finding original_failed() { return check::read_failure(true); }

// The finding of last resort for entry [ch1] 3 on line 4.
check::Finding last_resort(bool nothing, std::string_view quoted) {
  // Two parameters give three wordings. With nothing set, the message says that no entry of that
  // number is found; otherwise a text in quoted is shown as what the game reads instead; with
  // neither, the message says "another text or none". The callers in the table pass literals,
  // whose bytes last as long as the static table does.
  check::Finding f;
  f.kind = check::Kind::unexplained;
  f.line = 4;
  // The number of the entry, which the message gives after the section: "[ch1] 3". The line set
  // just above becomes the place in front of it, "story.txt:4:".
  f.first = 3;
  f.texts.section = "[ch1]";
  // Shown escaped in the report: the two bytes 81 45 given by one row come out as \x81E, since
  // 0x45 is the letter E and can be shown as it is.
  f.texts.quoted = quoted;
  f.nothing = nothing;
  return f;
}

// E118 for a section whose name is the original's, saved as UTF-8 without a mark (a story that
// gives it needs the host's conversion of code page 932: the end-to-end tests run one).
check::Finding saved_as_utf8() {
  // Section and quoted hold the same text on purpose, for the message says that the two names are
  // the same as characters and differ only in how the file is saved. The flag set last is what
  // selects this wording instead of the usual one for a missing section.
  check::Finding f;
  f.kind = check::Kind::section_missing;
  f.line = 3;
  f.texts.section = "[ch1]";
  f.texts.quoted = "[ch1]";
  // The place in the original is filled in as for any E118, but this wording does not show it: the
  // advice is about how the whole file is saved, not about one line of it.
  f.other.file = "original.txt";
  f.other.line = 3;
  f.saved_as_utf8 = true;
  return f;
}

// A section of six lines, and the translations below make of it what a translator's slip does.
const char* const kSixLines[] = {"The morning light came through the window.",
                                 "She stretched and yawned.",
                                 "\"Is it seven already?\"",
                                 "The clock on the wall said half past six.",
                                 "She had thirty minutes before the bus.",
                                 "Downstairs, her mother was making tea.",
                                 // and two more, for a longer section
                                 "The kettle began to whistle.",
                                 "She ran down the stairs two at a time."};

// A morning in Shift_JIS, and its translation with a translator's note in brackets, which the
// game takes for a section header.
std::string rainy_morning_original() { return "[story]\r\n[a]\r\n\x81u\x82\xA8\x82\xCD\x82\xE6\x82\xA4\x81v\r\n\x8D\xA1\x93\xFA\x82\xCD\x89J\x82\xAA\x8D~\x82\xC1\x82\xC4\x82\xA2\x82\xE9\x81\x42\r\n\x8EP\x82\xF0\x8E\x9D\x82\xC1\x82\xC4\x82\xA2\x82\xB1\x82\xA4\x81\x42\r\n\x89w\x82\xDC\x82\xC5\x95\xE0\x82\xA2\x82\xBD\x81\x42\r\n\x93\x64\x8E\xD4\x82\xCD\x82\xC6\x82\xC4\x82\xE0\x8D\xAC\x82\xF1\x82\xC5\x82\xA2\x82\xBD\x81\x42\r\n\x89\xEF\x8E\xD0\x82\xC9\x92\x85\x82\xA2\x82\xBD\x82\xCC\x82\xCD\x8B\xE3\x8E\x9E\x82\xBE\x82\xC1\x82\xBD\x81\x42\r\n\x89\xDB\x92\xB7\x82\xCD\x82\xE0\x82\xA4\x97\x88\x82\xC4\x82\xA2\x82\xBD\x81\x42\r\n\x81u\x92x\x82\xA2\x82\xBC\x81v\r\n"; }
std::string rainy_morning_translation() { return "[story]\r\n[a]\r\n\"Morning.\"\r\nIt's raining today.\r\nI'll take an umbrella.\r\n[TN: umbrella = kasa]\r\nI walked to the station.\r\nThe train was packed.\r\nI got to the office at nine.\r\nThe boss was already there.\r\n\"You're late.\"\r\n"; }

// Two choices in Shift_JIS (full-width room numbers), and their translation, swapped or not.
std::string choices_original() { return lit("[story]\r\n[q]\r\n\x92N\x82\xC9\x98\x62\x82\xF0\x95\xB7\x82\xAD\x81H\r\n\x81\x45\x8EO\x89Y\x88\xE3\x8Et\x81i\x82R\x8D\x86\x8E\xBA\x81j\r\n\x81\x45\x94\x92\x90\xCE\x93\xA7\x81i\x82T\x8D\x86\x8E\xBA\x81j\r\n"); }
std::string choices_swapped() { return "[story]\r\n[q]\r\nWho do I talk to?\r\n- Toru Shiraishi (Room 5)\r\n- Dr. Miura (Room 3)\r\n"; }
// The same two choices in the original's order. It is the counterpart that must give no finding,
// so that the note cannot come from the mere presence of numbers that differ from line to line.
std::string choices_in_order() { return "[story]\r\n[q]\r\nWho do I talk to?\r\n- Dr. Miura (Room 3)\r\n- Toru Shiraishi (Room 5)\r\n"; }

// "[story]\n" and a section of four lines, translated one to one as it is.
std::string dawn_train() {
  return "[story]\n[p]\nThe train left the station at dawn.\nNobody spoke in the carriage.\n"
         "A child pressed her face to the glass.\nThe fields were white with frost.\n";
}

// A chapter of a detective story in Shift_JIS, and its translation with the last line of [a]
// dropped.
std::string night_train_original() {
  return lit("[story]\r\n[p]\r\n\x96\xB6\x93\x87\x81u\x92x\x82\xA2\x82\xBC\x81\x41%name%\x82\xAD\x82\xF1\x81v\r\n%name%\x81u\x82\xB7\x82\xDD\x82\xDC\x82\xB9\x82\xF1\x81\x41\x90\xD8\x95\x84\x82\xCC\x8E\xF3\x82\xAF\x8E\xE6\x82\xE8\x82\xC5\x8E\xE8\x8A\xD4\x8E\xE6\x82\xC1\x82\xC4\x82\xB5\x82\xDC\x82\xC1\x82\xC4\x81\x63\x81\x63\x81v\r\n\x96\xB6\x93\x87\x81u\x8C\xBE\x82\xA2\x96\xF3\x82\xCD\x82\xA2\x82\xA2\x81\x42\x82\xBB\x82\xEA\x82\xE6\x82\xE8\x81\x41\x82\xB1\x82\xEA\x82\xF0\x8C\xA9\x82\xBD\x82\xDC\x82\xA6\x81v\r\n\x90\xE6\x90\xB6\x82\xAA\x8AO\x93\x85\x82\xCC\x93\xE0\x83|\x83P\x83\x62\x83g\x82\xA9\x82\xE7\x8E\xE6\x82\xE8\x8Fo\x82\xB5\x82\xBD\x82\xCC\x82\xCD\x81\x41\x88\xEA\x92\xCA\x82\xCC\x94\x92\x82\xA2\x95\x95\x93\x9B\x82\xBE\x82\xC1\x82\xBD\x81\x42\r\n[a]\r\n\x8F\xE3\x96\xEC\x82\xC9\x92\x85\x82\xA2\x82\xBD\x81\x42\r\n\x89J\x82\xAA\x8D~\x82\xC1\x82\xC4\x82\xA2\x82\xBD\x81\x42\r\n\x8C\xDF\x91O0\x8E\x9E\x34\x31\x95\xAA\x81\x42\x97\xF1\x8E\xD4\x82\xCD\x81\x41\x95\x9F\x93\x87\x89w\x82\xCC\x83z\x81[\x83\x80\x82\xC9\x8A\x8A\x82\xE8\x8D\x9E\x82\xF1\x82\xBE\x81\x42\r\n");
}
std::string night_train_translation() {
  return "[story]\r\n[p]\r\nKirishima: \"You're late, %name%.\"\r\n%name%: \"Sorry, picking up the tickets took longer than I thought...\"\r\nKirishima: \"No excuses. More importantly, look at this.\"\r\nFrom the inner pocket of his coat, the professor took out a plain white envelope.\r\n[a]\r\nWe arrived at Ueno.\r\nIt was raining.\r\n";
}

// "[story]\n[a]\n" and these lines of kSixLines (-1: an empty line; a pair joined by " " is
// written as one index * 10 + the next, e.g. 23 for lines 2 and 3 merged).
std::string six_lines(std::initializer_list<int> lines) {
  std::string s = "[story]\n[a]\n";
  for (const int k : lines) {
    if (k < 0) {
      // An empty line gets no number in story.ini, so the entries after it move down by one
      // compared with the original, although the line count stays the same.
      s += "\n";
    } else if (k >= 10) {
      s += std::string(kSixLines[k / 10]) + " " + kSixLines[k % 10] + "\n";
    } else {
      // The untouched case: the line as it is, which pairs with the same line of an original made
      // from {0, 1, 2, 3, 4, 5}.
      s += std::string(kSixLines[k]) + "\n";
    }
  }
  return s;
}

// Used twice by the test below, once to run the rows and once to look for a row of each code, so
// it is built once and given out by reference. Each kind of finding in the program needs at least
// one row here, and a kind with several wordings has one row for each wording that is held.
const std::vector<MessageCase>& message_cases() {
  // Numbers in the expected texts follow from the stories. 2100 bytes make pieces of 999, 999 and
  // 102, so W203 says "3 entries, [c] 1 to 3" and later ones move up by 2. 1998 bytes are two full
  // pieces, and the line feed left over is the "blank line" of the next W203 row. In the E111 row
  // 998 letters come first, so the cut at 999 falls between 82 and A0.
  static const std::vector<MessageCase> cases =
      {
          {"E001", "",
           R"(story.txt: error: cannot open it: no such file in the current folder; run story2ini-check in the story's folder or give the story's path [E001])",
           R"(story.txt: error: 開けません（カレントフォルダーにありません）。台本のあるフォルダーで実行するか、台本のパスを指定してください。 [E001])",
           "", not_here()},
          {"E002", "",
           R"(story.txt: error: reading failed part-way; nothing is compared [E002])",
           R"(story.txt: error: 読み込みが途中で失敗しました。比べられません。 [E002])",
           "", original_failed()},
          {"E101", lit("[Story]\nText\n"),
           R"(story.txt:1: error: no line is exactly [story], so story2ini copies the whole file as it is and the game gets no entry; put a line [story] before the story [E101])",
           R"(story.txt:1: error: [story] だけの行がないため、story2ini はファイル全体をそのまま書き写し、ゲームにはエントリが 1 つも渡りません。物語の前に [story] だけの行を入れてください。 [E101])"},
          {"E102", lit("\xFF\xFE[\x00s\x00"),
           R"(story.txt:1: error: the file is saved as UTF-16: story2ini copies its bytes as they are and the game cannot read them; save it as Shift_JIS (Notepad: ANSI; VS Code: the encoding in the status bar, Save with Encoding, Japanese (Shift JIS)) or in the encoding the game reads [E102])",
           R"(story.txt:1: error: ファイルが UTF-16 で保存されています。story2ini はバイトをそのまま書き写すため、ゲームは読めません。Shift_JIS（メモ帳は「ANSI」、VS Code はステータスバーの文字コードから「エンコード付きで保存」→「Japanese (Shift JIS)」）など、ゲームが読む文字コードで保存し直してください。 [E102])"},
          {"E103", lit("[story]\n") + std::string(999, 'a') + lit("[x]\n"),
           R"(story.txt:2:1000: error: this line is cut every 999 bytes (about 499 full-width characters), and its piece 2 starts with '[': from there it is the section header [x], and the entries after it count from 0 in it instead of going on in [story]; split the line where you want it [E103])",
           R"(story.txt:2:1000: error: この行は 999 バイト（全角で約 499 文字）ごとに切られ、2 番目の部分が [ で始まるため、そこからはセクション見出し [x] になります。後のエントリは [story] の続きではなく、そのセクションの 0 から数えられます。好きな位置で行を分けてください。 [E103])"},
          // The piece has no "]": the reader keeps its entries in the section before. The "[" is
          // the second half of a character the cut split: the column is that character's.
          {"E103", lit("[story]\n") + std::string(998, 'a') + lit("\x81[\x83\x8B\n"),
           R"(story.txt:2:999: error: this line is cut every 999 bytes (about 499 full-width characters), and its piece 2 starts with '[': story2ini starts a section there and numbers the entries after it from 0 again, but the game sees no ']' and keeps them in [story], where the entries with the same numbers come first and win; split the line where you want it [E103])",
           R"(story.txt:2:999: error: この行は 999 バイト（全角で約 499 文字）ごとに切られ、2 番目の部分が [ で始まるため、story2ini はそこからセクションを始め、後のエントリを 0 から数え直します。しかしゲームには「]」が見えないため、それらは [story] に入り、そこにある同じ番号のエントリが優先されます。好きな位置で行を分けてください。 [E103])"},
          // A piece that goes out with no line break: the reader reads it with the next.
          {"E103", lit("[story]\n") + std::string(999, 'a') + "[" + std::string(998, 'h') + "q\n",
           R"(story.txt:2:1000: error: this line is cut every 999 bytes (about 499 full-width characters), and its piece 2 starts with '[': story2ini starts a section there and numbers the entries after it from 0 again, but that piece goes out with no line break, so the game reads it and the next piece as one line; split the line where you want it [E103])",
           R"(story.txt:2:1000: error: この行は 999 バイト（全角で約 499 文字）ごとに切られ、2 番目の部分が [ で始まるため、story2ini はそこからセクションを始め、後のエントリを 0 から数え直します。しかしその部分は改行なしで書き出され、ゲームは次の部分と合わせて 1 行として読みます。好きな位置で行を分けてください。 [E103])"},
          {"E104", lit("[story]\n[") + std::string(1000, 't') + lit("]\nnext\n"),
           R"(story.txt:2: error: section header [ttttttttttttttttttttttttttttttttttttttt… is 1000 bytes or longer: story2ini writes its first 999 bytes without a line break, the next line is glued onto it, and the game finds neither the section nor that line; shorten it [E104])",
           R"(story.txt:2: error: セクション見出し [ttttttttttttttttttttttttttttttttttttttt… が 1000 バイト以上あるため、story2ini は先頭の 999 バイトを改行なしで書き、次の行がつながります。ゲームにはこのセクションもその行も見えません。見出しを短くしてください。 [E104])"},
          {"E105", lit("[story]\n[c1]\nx\n[open\ny\n"),
           R"(story.txt:4: error: section header [open has no closing ']' that the game sees: its entries go into [c1], where the entries with the same numbers come first and win; close it with ']' [E105])",
           R"(story.txt:4: error: セクション見出し [open には、ゲームから見える閉じかっこ「]」がありません。このセクションのエントリは [c1] に入り、そこにある同じ番号のエントリが優先されます。「]」で閉じてください。 [E105])"},
          {"E105", lit("[story]\n[c1]\nx\n[open\r]\ny\n"),
           R"(story.txt:4:6: error: section header [open\x0D] has no closing ']' that the game sees (a CR without a line feed ends the line before it): its entries go into [c1], where the entries with the same numbers come first and win; close it with ']' [E105])", R"(story.txt:4:6: error: セクション見出し [open\x0D] には、ゲームから見える閉じかっこ「]」がありません（その前で、改行を伴わない CR が行を終えています）。このセクションのエントリは [c1] に入り、そこにある同じ番号のエントリが優先されます。「]」で閉じてください。 [E105])"},
          {"E105", lit("[story]\n[c1]\nx\n[open\x85]\ny\n"),
           R"(story.txt:4: error: section header [open\x85] has no closing ']' that the game sees (its ']' is taken as the second half of a two-byte character): its entries go into [c1], where the entries with the same numbers come first and win; close it with ']' [E105])",
           R"(story.txt:4: error: セクション見出し [open\x85] には、ゲームから見える閉じかっこ「]」がありません（「]」が 2 バイト文字の後半として読まれます）。このセクションのエントリは [c1] に入り、そこにある同じ番号のエントリが優先されます。「]」で閉じてください。 [E105])"},
          // The marker glued onto a long header line: the reader has no section at all.
          {"E105", std::string(999, 'x') + lit("[story]\n[abc\nhello\n"),
           R"(story.txt:2: error: section header [abc has no closing ']' that the game sees: its entries go into no section at all, where the game does not look for them; close it with ']' [E105])",
           R"(story.txt:2: error: セクション見出し [abc には、ゲームから見える閉じかっこ「]」がありません。このセクションのエントリはどのセクションでもないところに入り、ゲームはそこを探しません。「]」で閉じてください。 [E105])"},
          // A long header with the next record glued on is a section to the reader.
          {"E105", lit("[story]\nfirst\n[") + std::string(998, 'a') + lit("b]\nx\n[abc\ny\n"),
           R"(story.txt:5: error: section header [abc has no closing ']' that the game sees: its entries go into [aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa…, where the entries with the same numbers come first and win; close it with ']' [E105])",
           R"(story.txt:5: error: セクション見出し [abc には、ゲームから見える閉じかっこ「]」がありません。このセクションのエントリは [aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa… に入り、そこにある同じ番号のエントリが優先されます。「]」で閉じてください。 [E105])"},
          {"E106", lit("[story]\n[a]\nx\n[A]\ny\n"),
           R"(story.txt:4: error: section [A] has the same name as the one at line 2 (the game tells neither capital from small letters nor blanks around the name apart): it finds only that one, so no entry here can be read; rename one of them [E106])",
           R"(story.txt:4: error: セクション [A] は 2 行目のセクションと同じ名前です（ゲームは大文字と小文字も、名前の前後の空白も区別しません）。ゲームは最初のものしか見つけられず、こちらのエントリはどれも読めません。どちらかの名前を変えてください。 [E106])"},
          {"E107", lit("[story]\nab\x82\n"),
           R"(story.txt:2:3: error: entry [story] 0 ends in the first half of a two-byte character: the game shows garbage at its end; complete or remove that character [E107])",
           R"(story.txt:2:3: error: エントリ [story] の 0 は 2 バイト文字の前半で終わっているため、ゲームでは末尾が文字化けします。その文字を直すか消してください。 [E107])"},
          {"E108", lit("[story]\n[c]\nfirst\r[x]\nb\n"),
           R"(story.txt:3:6: error: a CR without a line feed (invisible in most editors) ends the line for the game, and what follows is the section header [x]: the entries after it in [c] go into that section, where the game does not look for them; remove the CR [E108])",
           R"(story.txt:3:6: error: 改行を伴わない CR（多くのエディターでは見えません）でゲームにとっての行が終わり、続く部分がセクション見出し [x] になります。[c] のこれより後のエントリはそのセクションに入り、ゲームからは読めません。CR を取り除いてください。 [E108])"},
          {"E109",
           lit("[story]\n[c]\nfirst\r1 = injected\nb\n"), R"(story.txt:3:6: error: a CR without a line feed (invisible in most editors) ends the line for the game, and what follows is read as entry 1: entry [c] 1 shows that text instead of its own; remove the CR [E109])", R"(story.txt:3:6: error: 改行を伴わない CR（多くのエディターでは見えません）でゲームにとっての行が終わり、続く部分がエントリ 1 として読まれます。エントリ [c] の 1 には本来の本文ではなくその文が出ます。CR を取り除いてください。 [E109])"},
          // A second CR on the line: the advice takes out both, or the second makes a finding.
          {"E108", lit("[story]\n[c]\nx\r[d]\ry\n"),
           R"(story.txt:3:2: error: a CR without a line feed (invisible in most editors) ends the line for the game, and what follows is the section header [d]: the entries after it in [c] go into that section, where the game does not look for them; remove the 2 CRs of this line [E108])",
           R"(story.txt:3:2: error: 改行を伴わない CR（多くのエディターでは見えません）でゲームにとっての行が終わり、続く部分がセクション見出し [d] になります。[c] のこれより後のエントリはそのセクションに入り、ゲームからは読めません。この行の 2 個の CR をすべて取り除いてください。 [E108])"},
          // The key after the CR has no "=": the game reads no text for that entry at all.
          {"E109", lit("[story]\na\r1\r \nb\n"),
           R"(story.txt:2:2: error: a CR without a line feed (invisible in most editors) ends the line for the game, and what follows is read as entry 1 with no "=", so no text: the game finds nothing for entry [story] 1, not even its own text; remove the 2 CRs of this line [E109])",
           R"(story.txt:2:2: error: 改行を伴わない CR（多くのエディターでは見えません）でゲームにとっての行が終わり、続く部分がエントリ 1 として読まれます。「=」がないので本文はなく、エントリ [story] の 1 にはゲームで何も出ません（本来の本文も出ません）。この行の 2 個の CR をすべて取り除いてください。 [E109])"},
          {"E110", lit("\xEF\xBB\xBFk=v\n[story]\n\x82\xA0\n"),
           R"(story.txt:1: error: the file starts with a UTF-8 byte-order mark but is not UTF-8 throughout: the game reads the whole file as UTF-8 and shows '?' for every Shift_JIS character; save it as Shift_JIS (Notepad: ANSI; VS Code: the encoding in the status bar, Save with Encoding, Japanese (Shift JIS)) or in the encoding the game reads [E110])",
           R"(story.txt:1: error: ファイルは UTF-8 の BOM で始まっていますが、全体は UTF-8 ではありません。ゲームはファイル全体を UTF-8 として読むため、Shift_JIS の文字はすべて「?」になります。Shift_JIS（メモ帳は「ANSI」、VS Code はステータスバーの文字コードから「エンコード付きで保存」→「Japanese (Shift JIS)」）など、ゲームが読む文字コードで保存し直してください。 [E110])"},
          {"E117", lit("[story]\n[a \0]\nx\n"),
           R"(story.txt:2:4: error: a zero byte (invisible in most editors) in section header [a \x00] spoils its name: the game never finds this section by the name it asks for, so no entry here can be read; remove the zero byte [E117])",
           R"(story.txt:2:4: error: セクション見出し [a \x00] の名前に 0 のバイト（多くのエディターでは見えません）があるため、ゲームはこのセクションを名前で見つけられず、エントリはどれも読めません。0 のバイトを取り除いてください。 [E117])"},
          // A translation against its original (--like).
          {"E118", "[story]\n[a]\nx\n[B2]\ny\n",
           R"(story.txt:4: error: the original's section [b] is not in this translation, which has [B2] in its place (a translated section name?): the game asks for [b] by name and finds none of its entries; name the section exactly as the original (original.txt, line 4) does [E118])",
           R"(story.txt:4: error: 原文のセクション [b] がこの翻訳にありません（代わりに [B2] があります。セクション名を訳していませんか）。ゲームは [b] を名前で探すため、そのエントリはどれも見つかりません。セクション名は原文（original.txt の 4 行目）のとおりにしてください。 [E118])",
           "[story]\n[a]\nx\n[b]\ny\n"},
          {"E118", "[story]\n[a]\nx\n",
           R"(story.txt:1: error: the original's section [b] is not in this translation: the game asks for [b] by name and finds none of its entries; name the section exactly as the original (original.txt, line 4) does [E118])",
           R"(story.txt:1: error: 原文のセクション [b] がこの翻訳にありません。ゲームは [b] を名前で探すため、そのエントリはどれも見つかりません。セクション名は原文（original.txt の 4 行目）のとおりにしてください。 [E118])",
           "[story]\n[a]\nx\n[b]\ny\n"},
          {"E124", rainy_morning_translation(),
           R"(story.txt:6: error: [TN: umbrella = kasa] starts a section the game does not ask for, so [a] ends before it: the 5 entries after it are lost from [a], where the original (original.txt, line 2) has them; remove this line if it is a note, and those entries stay in [a] [E124])",
           R"(story.txt:6: error: [TN: umbrella = kasa] はゲームが探さないセクションの見出しになり、[a] はその前で終わります。この後の 5 個のエントリは [a] から外れてしまいます（原文では original.txt の 2 行目からの [a] に入っています）。メモなら、この行を消してください。そうすればそれらのエントリは [a] に入ります。 [E124])",
           rainy_morning_original()},
          {"E124", "[story]\n[a]\nThe first line.\n[note]\nThe second line.\n",
           R"(story.txt:4: error: [note] starts a section the game does not ask for, so [a] ends before it: the entry after it is lost from [a], where the original (original.txt, line 2) has it; remove this line if it is a note, and that entry stays in [a] [E124])",
           R"(story.txt:4: error: [note] はゲームが探さないセクションの見出しになり、[a] はその前で終わります。この後の 1 個のエントリは [a] から外れてしまいます（原文では original.txt の 2 行目からの [a] に入っています）。メモなら、この行を消してください。そうすればそれらのエントリは [a] に入ります。 [E124])",
           "[story]\n[a]\nLine one.\nLine two.\n"},
          {"E119", six_lines({0, 1, 23, 4, 5}),
           R"(story.txt:2: error: section [a] has 5 entries, and the original's (original.txt, line 2) has 6: from the first place where they stop pairing one to one, each later entry shows the text meant for another number; keep one line for each line of the original [E119])",
           R"(story.txt:2: error: セクション [a] のエントリは 5 個で、原文（original.txt の 2 行目）は 6 個です。1 行ずつ対応しなくなったところから後は、どのエントリにも別の番号のための文が出ます。原文の 1 行に 1 行で訳してください。 [E119])",
           six_lines({0, 1, 2, 3, 4, 5})},
          {"E119", "[story]\n[a]\none\n",
           R"(story.txt:2: error: section [a] has 1 entry, and the original's (original.txt, line 2) has 2: from the first place where they stop pairing one to one, each later entry shows the text meant for another number; keep one line for each line of the original [E119])",
           R"(story.txt:2: error: セクション [a] のエントリは 1 個で、原文（original.txt の 2 行目）は 2 個です。1 行ずつ対応しなくなったところから後は、どのエントリにも別の番号のための文が出ます。原文の 1 行に 1 行で訳してください。 [E119])",
           "[story]\n[a]\none\ntwo\n"},
          // Both sides one line long: the length ratio learnt is that of those lines, not 1.
          {"N309", "[story]\naaaaaaaaaa\nb\n",
           R"(story.txt:2: note: the entries of [story] seem to stop pairing one to one with the original's here: this entry and the next seem to hold one of the original's (original.txt, line 2) [N309])",
           R"(story.txt:2: note: [story] のエントリは、ここから原文と 1 行ずつ対応しなくなっているようです。このエントリと次のエントリは、原文の 1 つ（original.txt の 2 行目）を分けたようです。 [N309])",
           "[story]\na\n"},
          // The first line dropped: the alignment starts from nothing paired.
          {"N309", "[story]\nThe 2nd line.\n",
           R"(story.txt:2: note: the entries of [story] seem to stop pairing one to one with the original's here: the original's entry at original.txt, line 2, seems to have no counterpart before this one [N309])",
           R"(story.txt:2: note: [story] のエントリは、ここから原文と 1 行ずつ対応しなくなっているようです。原文のエントリ（original.txt の 2 行目）に当たるものが、このエントリの前にないようです。 [N309])",
           "[story]\nA line 1 that was dropped.\nThe 2nd line.\n"},
          {"N309", six_lines({0, 1, 23, 4, 5}),
           R"(story.txt:5: note: the entries of [a] seem to stop pairing one to one with the original's here: this entry seems to hold two of the original's (original.txt, lines 5 and 6) [N309])",
           R"(story.txt:5: note: [a] のエントリは、ここから原文と 1 行ずつ対応しなくなっているようです。このエントリは原文の 2 つ（original.txt の 5 行目と 6 行目）を 1 つにしたようです。 [N309])",
           six_lines({0, 1, 2, 3, 4, 5})},
          {"N309", "[story]\n[a]\nThe morning light came through the window.\nShe stretched and yawned.\n\"Is it seven already?\"\nThe clock on the wall\nsaid half past six.\nShe had thirty minutes before the bus.\nDownstairs, her mother was making tea.\n",
           R"(story.txt:6: note: the entries of [a] seem to stop pairing one to one with the original's here: this entry and the next seem to hold one of the original's (original.txt, line 6) [N309])",
           R"(story.txt:6: note: [a] のエントリは、ここから原文と 1 行ずつ対応しなくなっているようです。このエントリと次のエントリは、原文の 1 つ（original.txt の 6 行目）を分けたようです。 [N309])",
           six_lines({0, 1, 2, 3, 4, 5})},
          {"N309", six_lines({0, 1, 3, 4, 5}),
           R"(story.txt:5: note: the entries of [a] seem to stop pairing one to one with the original's here: the original's entry at original.txt, line 5, seems to have no counterpart before this one [N309])",
           R"(story.txt:5: note: [a] のエントリは、ここから原文と 1 行ずつ対応しなくなっているようです。原文のエントリ（original.txt の 5 行目）に当たるものが、このエントリの前にないようです。 [N309])",
           six_lines({0, 1, 2, 3, 4, 5})},
          // The last line dropped: told on the last entry, as missing after it.
          {"N309", night_train_translation(),
           R"(story.txt:9: note: the entries of [a] seem to stop pairing one to one with the original's here: the original's entry at original.txt, line 10, seems to have no counterpart after this one, at the end of the section [N309])",
           R"(story.txt:9: note: [a] のエントリは、ここから原文と 1 行ずつ対応しなくなっているようです。原文のエントリ（original.txt の 10 行目）に当たるものが、このエントリの後（セクションの終わり）にないようです。 [N309])",
           night_train_original()},
          {"N309", six_lines({0, 1, 2, 3, -1, 5}),
           R"(story.txt:8: note: the entries of [a] seem to stop pairing one to one with the original's here: an empty line stands before this entry where the original has an entry (original.txt, line 7) [N309])",
           R"(story.txt:8: note: [a] のエントリは、ここから原文と 1 行ずつ対応しなくなっているようです。原文ではエントリのあるところ（original.txt の 7 行目）で、このエントリの前が空行になっています。 [N309])",
           six_lines({0, 1, 2, 3, 4, 5})},
          {"N309", six_lines({0, 12, 3, 45}),
           R"(story.txt:4: note: the entries of [a] seem to stop pairing one to one with the original's here: this entry seems to hold two of the original's (original.txt, lines 4 and 5); 1 more place drifts later in the section [N309])",
           R"(story.txt:4: note: [a] のエントリは、ここから原文と 1 行ずつ対応しなくなっているようです。このエントリは原文の 2 つ（original.txt の 4 行目と 5 行目）を 1 つにしたようです。この後もこのセクションの 1 か所でずれています。 [N309])",
           six_lines({0, 1, 2, 3, 4, 5})},
          {"E120", "title=x\n[config]\n[story]\nx\n",
           R"(story.txt:2: error: the original's key speed, in [config], is not in this translation: the game asks for it by name and gets nothing; keep the key as the original (original.txt, line 3) writes it [E120])",
           R"(story.txt:2: error: 原文のキー speed（[config] の中）がこの翻訳にありません。ゲームは名前で探すため、何も得られません。キーは原文（original.txt の 3 行目）のとおりにしてください。 [E120])",
           "title=x\n[config]\nspeed=3\n[story]\nx\n"},
          {"E120", "titel=x\n[story]\nx\n",
           R"(story.txt:1: error: the original's key title above the first section is not in this translation: the game asks for it by name and gets nothing; keep the key as the original (original.txt, line 1) writes it [E120])",
           R"(story.txt:1: error: 原文のキー title（最初のセクションより前）がこの翻訳にありません。ゲームは名前で探すため、何も得られません。キーは原文（original.txt の 1 行目）のとおりにしてください。 [E120])",
           "title=x\n[story]\nx\n"},
          {"W219", "title=x\n[config]\nspeed=3\nvoice=on\n[story]\nx\n",
           R"(story.txt:4: warning: key voice, in [config], is not in the original (original.txt): the game does not ask for it unless its own code changes; remove it, or write it as the original's key [W219])",
           R"(story.txt:4: warning: キー voice（[config] の中）は原文（original.txt）にありません。ゲームのほうを変えない限り、ゲームはこのキーを探しません。消すか、原文のキーの名前にしてください。 [W219])",
           "title=x\n[config]\nspeed=3\n[story]\nx\n"},
          {"W217", "[story]\n[a]\nx\n[extra]\ny\n",
           R"(story.txt:4: warning: section [extra] is not in the original (original.txt): the game does not ask for it unless its own code changes; remove it, or name it as the original names its section [W217])",
           R"(story.txt:4: warning: セクション [extra] は原文（original.txt）にありません。ゲームのほうを変えない限り、ゲームはこのセクションを探しません。消すか、原文のセクションの名前にしてください。 [W217])",
           "[story]\n[a]\nx\n"},
          {"W218", "[story]\nHello you.\n",
           R"(story.txt:2: warning: entry [story] 0 holds 0 markup runs, and the original's (original.txt, line 2) holds 1, or other ones: the game interprets runs such as %name%, {0}, <wait=30> and \n; keep the same ones, as many times [W218])",
           R"(story.txt:2: warning: エントリ [story] の 0 のマークアップは 0 個で、原文（original.txt の 2 行目）は 1 個か、別のものです。ゲームは %name%、{0}、<wait=30>、\n などを解釈します。同じものを同じ数だけ残してください。 [W218])",
           "[story]\nHello %name%.\n"},
          // Shift_JIS before the markup: the runs are counted from the byte after each pair.
          {"W218", lit("[story]\n\x82\xa0{0}\n\x82\xa2\n"),
           R"(story.txt:2: warning: entry [story] 0 holds 1 markup run, and the original's (original.txt, line 2) holds 2, or other ones: the game interprets runs such as %name%, {0}, <wait=30> and \n; keep the same ones, as many times [W218])",
           R"(story.txt:2: warning: エントリ [story] の 0 のマークアップは 1 個で、原文（original.txt の 2 行目）は 2 個か、別のものです。ゲームは %name%、{0}、<wait=30>、\n などを解釈します。同じものを同じ数だけ残してください。 [W218])",
           lit("[story]\n\x82\xa0{0}{1}\n\x82\xa2\n")},
          {"W218", lit("[story]\nHello \x81\x93\x82\x8E\x82\x81\x82\x8D\x82\x85\x81\x93.\n"),
           R"(story.txt:2: warning: entry [story] 0 has the markup of the original (original.txt, line 2) typed in full width: the game interprets only the half-width forms, such as %name%, {0}, <wait=30> and \n, and shows full-width ones as text; type them in half width [W218])",
           R"(story.txt:2: warning: エントリ [story] の 0 では、原文（original.txt の 2 行目）のマークアップが全角で入力されています。ゲームが解釈するのは %name%、{0}、<wait=30>、\n などの半角の形だけで、全角のものは文字としてそのまま表示されます。半角で入力してください。 [W218])",
           "[story]\nHello %name%.\n"},
          {"N311", choices_swapped(),
           R"(story.txt:4: note: entries [q] 1 and 2 seem to be swapped: the numbers and markup of each are those of the other's line in the original (original.txt, lines 4 and 5), and the game shows each where the other is meant; swap them back unless the new order is meant [N311])",
           R"(story.txt:4: note: エントリ [q] の 1 と 2 は入れ替わっているようです。それぞれの数字やマークアップが、原文（original.txt の 4 行目と 5 行目）ではもう一方の行のものです。ゲームではそれぞれ、もう一方の番号の場所に表示されます。この順にしたつもりでなければ、元に戻してください。 [N311])",
           choices_original()},
          {"N308", "[story]\n[b]\ny\n[a]\nx\n",
           R"(story.txt:4: note: section [a] comes in another order than in the original (original.txt, line 2); the game finds sections by name, so what it reads does not change [N308])",
           R"(story.txt:4: note: セクション [a] は原文（original.txt の 2 行目）と順序が違います。ゲームはセクションを名前で探すので、読むものは変わりません。 [N308])",
           "[story]\n[a]\nx\n[b]\ny\n"},
          {"E115", lit("[story]\n\xE3\x81\x82\n"),
           R"(story.txt:1: error: the file is saved as UTF-8 without a byte-order mark: story2ini copies its bytes as they are, and the game reads them as Shift_JIS, so every line with Japanese text comes out garbled; save it as Shift_JIS (Notepad: ANSI; VS Code: the encoding in the status bar, Save with Encoding, Japanese (Shift JIS)) or in the encoding the game reads [E115])",
           R"(story.txt:1: error: ファイルが BOM なしの UTF-8 で保存されています。story2ini はバイトをそのまま書き写し、ゲームはそれを Shift_JIS として読むため、日本語を含む行はすべて文字化けします。Shift_JIS（メモ帳は「ANSI」、VS Code はステータスバーの文字コードから「エンコード付きで保存」→「Japanese (Shift JIS)」）など、ゲームが読む文字コードで保存し直してください。 [E115])"},
          {"E116", lit("\xEF\xBB\xBF[story]\n\x82\xA0\n"),
           R"(story.txt:1: error: the file starts with a UTF-8 byte-order mark, which story2ini reads as part of line 1: the [story] there starts no story, so story2ini copies the whole file as it is and the game gets no entry; save it as Shift_JIS (Notepad: ANSI; VS Code: the encoding in the status bar, Save with Encoding, Japanese (Shift JIS)) or in the encoding the game reads [E116])",
           R"(story.txt:1: error: ファイルが UTF-8 の BOM で始まり、story2ini はそれを 1 行目の一部として読むため、そこにある [story] から物語が始まりません。story2ini はファイル全体をそのまま書き写し、ゲームにはエントリが 1 つも渡りません。Shift_JIS（メモ帳は「ANSI」、VS Code はステータスバーの文字コードから「エンコード付きで保存」→「Japanese (Shift JIS)」）など、ゲームが読む文字コードで保存し直してください。 [E116])"},
          {"E111",
           lit("[story]\n") + std::string(998, 'a') + lit("\x82\xA0") + std::string(200, 'b') +
               lit("\n"),
           R"(story.txt:2: error: this line of 1200 bytes is cut every 999 bytes (about 499 full-width characters) into 2 entries, [story] 0 to 1; where a cut splits a character, the game shows garbage at the end of one entry and the start of the next; every later entry of [story] moves up by 1; split the line where you want it [E111])",
           R"(story.txt:2: error: この 1200 バイトの行は 999 バイト（全角で約 499 文字）ごとに切られ、エントリ [story] の 0～1（2 個）になります。切れ目で文字が分かれるため、ゲームでは前のエントリの末尾と次のエントリの先頭が文字化けします。[story] のこれより後のエントリ番号は 1 ずつずれます。好きな位置で行を分けてください。 [E111])"},
          {"E112",
           lit("[story]\nab\x1A"
               "cd\nef\n"),
           R"(story.txt:2:3: error: a Ctrl-Z (invisible in most editors) ends the story here: the text after it (2 lines) never reaches story.ini; remove the Ctrl-Z [E112])",
           R"(story.txt:2:3: error: ここにある Ctrl-Z（多くのエディターでは見えません）で台本が終わり、その後の 2 行は story.ini に入りません。Ctrl-Z を取り除いてください。 [E112])"},
          {"E112",
           lit("[story]\nab\x1A"
               "cd\n"),
           R"(story.txt:2:3: error: a Ctrl-Z (invisible in most editors) ends the story here: the text after it (1 line) never reaches story.ini; remove the Ctrl-Z [E112])",
           R"(story.txt:2:3: error: ここにある Ctrl-Z（多くのエディターでは見えません）で台本が終わり、その後の 1 行は story.ini に入りません。Ctrl-Z を取り除いてください。 [E112])"},
          {"W201", lit("[Story] \n[story]\nx\n"),
           R"(story.txt:1: warning: this line is not exactly [story] (capital letters, a blank after it), so the story does not start here; write [story] alone on the line [W201])", R"(story.txt:1: warning: この行は [story] と完全には一致しません（大文字が使われている、後ろに空白がある）。ここからは物語が始まりません。[story] だけを書いてください。 [W201])"},
      {"W201", lit("\x81\x6D\x82\x93\x82\x94\x82\x8F\x82\x92\x82\x99\x81\x6E\nx\n"),
       R"(story.txt:1: warning: this line is not exactly [story] (full-width brackets, full-width letters), so the story does not start here; write [story] alone on the line [W201])",
       R"(story.txt:1: warning: この行は [story] と完全には一致しません（かっこが全角、文字が全角）。ここからは物語が始まりません。[story] だけを書いてください。 [W201])"},
          {"W201", lit("\xEF\xBB\xBF \x81\x6Dst ory\x81\x6E"),
           R"(story.txt:1: warning: this line is not exactly [story] (a blank before it, a blank inside it, full-width brackets, a byte-order mark before it, no line break after it), so the story does not start here; write [story] alone on the line [W201])",
           R"(story.txt:1: warning: この行は [story] と完全には一致しません（前に空白がある、かっこの内側に空白がある、かっこが全角、前に BOM がある、後ろに改行がない）。ここからは物語が始まりません。[story] だけを書いてください。 [W201])"},
          {"W202", std::string(999, 'a') + lit("[story]\nx\n"),
           R"(story.txt:1: warning: [story] here ends a header line of 999 bytes or more: the story starts, but in story.ini the marker is glued onto the bytes before it and the game sees no [story] section; shorten that line [W202])",
           R"(story.txt:1: warning: この [story] は 999 バイト以上あるヘッダー行の末尾にあります。物語はここから始まりますが、story.ini では前のバイトとつながり、ゲームには [story] セクションが見えません。その行を短くしてください。 [W202])"},
          {"W203", lit("[story]\n[c]\nfirst\n") + std::string(2100, 'm') + lit("\nlast\n"),
           R"(story.txt:4: warning: this line of 2100 bytes is cut every 999 bytes (about 499 full-width characters) into 3 entries, [c] 1 to 3; every later entry of [c] moves up by 2; split the line where you want it [W203])",
           R"(story.txt:4: warning: この 2100 バイトの行は 999 バイト（全角で約 499 文字）ごとに切られ、エントリ [c] の 1～3（3 個）になります。[c] のこれより後のエントリ番号は 2 ずつずれます。好きな位置で行を分けてください。 [W203])"},
          // Beside an original, splitting the line would put two lines for one of the original's.
          {"W203", "[story]\n" + std::string(1500, 'b') + "\n",
           R"(story.txt:2: warning: this line of 1500 bytes is cut every 999 bytes (about 499 full-width characters) into 2 entries, [story] 0 to 1; every later entry of [story] moves up by 1; where the original's line is one line, keep this one whole, so that each line stands for one of the original's [W203])",
           R"(story.txt:2: warning: この 1500 バイトの行は 999 バイト（全角で約 499 文字）ごとに切られ、エントリ [story] の 0～1（2 個）になります。[story] のこれより後のエントリ番号は 1 ずつずれます。原文で 1 行なら、原文の行と 1 行ずつ対応するように、この行も分けずに 1 行のままにしてください。 [W203])",
           "[story]\n" + std::string(1500, 'a') + "\n"},
          {"W203", lit("[story]\n") + std::string(1998, 'a') + lit("\nz\n"),
           R"(story.txt:2: warning: this line of 1998 bytes is cut every 999 bytes (about 499 full-width characters) into 2 entries, [story] 0 to 1, and a blank line; every later entry of [story] moves up by 1; split the line where you want it [W203])",
           R"(story.txt:2: warning: この 1998 バイトの行は 999 バイト（全角で約 499 文字）ごとに切られ、エントリ [story] の 0～1（2 個）と空行 1 行になります。[story] のこれより後のエントリ番号は 1 ずつずれます。好きな位置で行を分けてください。 [W203])"},
          {"E122",
           lit("[story]\nab\x00"
               "c\n"),
           R"(story.txt:2:3: error: entry [story] 0 holds a zero byte (invisible in most editors): the game's text ends there, and with no closing quote the opening one stays: the game shows "ab (a stray quote at its start, and nothing after the zero byte); remove the zero byte [E122])",
           R"(story.txt:2:3: error: エントリ [story] の 0 に 0 のバイト（多くのエディターでは見えません）があり、ゲームの本文はそこで終わります。閉じる引用符がないため始めの引用符が残り、ゲームには「"ab」と表示されます。0 のバイトを取り除いてください。 [E122])"},
          {"E123", lit("[story]\nsunset\rb\n"),
           R"(story.txt:2:7: error: entry [story] 0 holds a CR without a line feed (most editors show it as a line break, and number the lines after it one ahead of this report): the game's text ends there, and with no closing quote the opening one stays: the game shows "sunset (a stray quote at its start, and nothing after the CR); remove the CR [E123])",
           R"(story.txt:2:7: error: エントリ [story] の 0 に改行を伴わない CR があります（多くのエディターは改行として表示し、その後の行番号がこの報告より 1 つ先に進みます）。ゲームの本文はそこで終わり、閉じる引用符がないため始めの引用符が残り、ゲームには「"sunset」と表示されます。CR を取り除いてください。 [E123])"},
          // A quote just before the zero byte or the CR closes the opening one: both come off.
          {"E122", lit("[story]\nsay \"x\"\x00tail\n"),
           R"(story.txt:2:8: error: entry [story] 0 holds a zero byte (invisible in most editors): the game's text ends there, and the quote just before it closes the opening one, so both come off: the game shows "say "x" (and nothing after the zero byte); remove the zero byte [E122])",
           R"(story.txt:2:8: error: エントリ [story] の 0 に 0 のバイト（多くのエディターでは見えません）があり、ゲームの本文はそこで終わります。直前の引用符が始めの引用符を閉じて両方とも外れ、ゲームには「say "x」と表示されます（その後は表示されません）。0 のバイトを取り除いてください。 [E122])"},
          {"E123", lit("[story]\nHe said \"hi\"\rand left\n"),
           R"(story.txt:2:13: error: entry [story] 0 holds a CR without a line feed (most editors show it as a line break, and number the lines after it one ahead of this report): the game's text ends there, and the quote just before it closes the opening one, so both come off: the game shows "He said "hi" (and nothing after the CR); remove the CR [E123])",
           R"(story.txt:2:13: error: エントリ [story] の 0 に改行を伴わない CR があります（多くのエディターは改行として表示し、その後の行番号がこの報告より 1 つ先に進みます）。ゲームの本文はそこで終わり、直前の引用符が始めの引用符を閉じて両方とも外れ、ゲームには「He said "hi」と表示されます（その後は表示されません）。CR を取り除いてください。 [E123])"},
          {"W206",
           lit("[story]\nx\x85\x40y\n"), R"(story.txt:2:2: warning: bytes 0x85 0x40 are no Shift_JIS character: the game shows ・ in their place; check that the file is saved as Shift_JIS [W206])", R"(story.txt:2:2: warning: バイト 0x85 0x40 は Shift_JIS の文字ではないため、ゲームでは「・」になります。ファイルが Shift_JIS で保存されているか確かめてください。 [W206])"},
          {"W206", lit("[story]\nx\xFDy\n"),
           R"(story.txt:2:2: warning: byte 0xFD is no Shift_JIS character: the game may show something else in its place; check that the file is saved as Shift_JIS [W206])",
           R"(story.txt:2:2: warning: バイト 0xFD は Shift_JIS の文字ではないため、ゲームでは別の文字になることがあります。ファイルが Shift_JIS で保存されているか確かめてください。 [W206])"},
          {"W208", lit("\xEF\xBB\xBF[story]\n[story]\n\xE3\x81\x82\n"),
           R"(story.txt:1: warning: the file is saved as UTF-8 with a byte-order mark: the INI reader may hand the game its text as Shift_JIS, but not every version of Windows does, and then the text comes out garbled; characters that Shift_JIS lacks (such as 𠮷 and emoji) become '?' on every version; to be sure, save it as Shift_JIS (Notepad: ANSI; VS Code: the encoding in the status bar, Save with Encoding, Japanese (Shift JIS)) or in the encoding the game reads [W208])",
           R"(story.txt:1: warning: ファイルが BOM 付きの UTF-8 で保存されています。INI の読み込みが Shift_JIS に直してゲームに渡すこともありますが、Windows の版によっては直さず、文字化けします。Shift_JIS にない文字（𠮷 や絵文字など）は、どの版でも「?」になります。確実にするため、Shift_JIS（メモ帳は「ANSI」、VS Code はステータスバーの文字コードから「エンコード付きで保存」→「Japanese (Shift JIS)」）など、ゲームが読む文字コードで保存し直してください。 [W208])"},
          {"W209", lit("k=v\rw\n[story]\nx\n"),
           R"(story.txt:1:4: warning: a CR without a line feed (invisible in most editors) ends this line for the game, which reads the rest as a line of its own; remove the CR [W209])",
           R"(story.txt:1:4: warning: 改行を伴わない CR（多くのエディターでは見えません）で、ゲームはこの行をそこで終え、残りを別の行として読みます。CR を取り除いてください。 [W209])"},
          {"W210", lit("[story]\n[c1]\n[c2]\n\x81\x6D""c3\x81\x6E\nx\n"),
           R"(story.txt:4: warning: full-width brackets make no section header: this line is entry [c2] 0, and the lines after it stay in [c2]; if you meant the section [c3], as the story's other section names suggest, type the brackets as [ and ] [W210])",
           R"(story.txt:4: warning: 全角のかっこはセクション見出しになりません。この行はエントリ [c2] の 0 になり、後の行も [c2] に入ります。ほかのセクション名から見て、セクション [c3] のつもりなら、かっこを半角の [ と ] にしてください。 [W210])"},
          {"W211", lit("[story]\n [x]\n"),
           R"(story.txt:2: warning: a blank before [ makes this line entry [story] 0, not a section header, and the lines after it stay in [story]; remove the blank for a section [W211])",
           R"(story.txt:2: warning: [ の前に空白があるため、この行はセクション見出しではなくエントリ [story] の 0 になり、後の行も [story] に入ります。セクションにするなら空白を消してください。 [W211])"},
      {"W211", lit("[story]\n[c1]\na\n\x81\x40[chapter2]\n"),
       R"(story.txt:4: warning: a full-width space before [ makes this line entry [c1] 1, not a section header, and the lines after it stay in [c1]; remove the full-width space for a section [W211])",
       R"(story.txt:4: warning: [ の前に全角の空白があるため、この行はセクション見出しではなくエントリ [c1] の 1 になり、後の行も [c1] に入ります。セクションにするなら全角の空白を消してください。 [W211])"},
      // A full-width space before full-width brackets: one finding names both.
      {"W211", lit("[story]\n[c1]\na\n[c2]\n\x81\x40\x81\x6D""c3\x81\x6E\n"),
       R"(story.txt:5: warning: a full-width space before full-width brackets makes this line entry [c2] 0, not a section header, and the lines after it stay in [c2]; if you meant the section [c3], as the story's other section names suggest, remove the full-width space and type the brackets as [ and ] [W211])",
       R"(story.txt:5: warning: 全角のかっこの前に全角の空白があるため、この行はセクション見出しではなくエントリ [c2] の 0 になり、後の行も [c2] に入ります。ほかのセクション名から見て、セクション [c3] のつもりなら、全角の空白を消し、かっこを半角の [ と ] にしてください。 [W211])"},
          {"E113", lit("[story]\n[SE]\x83\x68\x83\x41\nx\n"),
           R"(story.txt:2: error: this line is the section header [SE], and "\x83h\x83A" after its ']' is no entry; the entries after it count from 0 in [SE]; put that text on a line of its own [E113])", R"(story.txt:2: error: この行はセクション見出し [SE] になり、「\x83h\x83A」はエントリになりません。以降は [SE] の 0 から数えます。その文は別の行に書いてください。 [E113])"},
          {"N310", lit("[story]\n[chapter1] ; first\nx\n"),
           R"(story.txt:2: note: what follows the ']' of [chapter1] starts with ';': the game takes the line for the section header and ignores the rest, so the section and its entries read as written; nothing needs doing unless " ; first" was meant for the game [N310])",
           R"(story.txt:2: note: [chapter1] の「]」の後ろは「;」で始まっています。ゲームはこの行をセクション見出しとして読み、残りは無視するため、セクションもエントリも書いたとおりに読めます。「 ; first」をゲームに見せるつもりでなければ、直す必要はありません。 [N310])"},
          {"E114", lit("[config\nk=v\n[story]\nx\n"),
           R"(story.txt:1: error: this line starts with '[' but has no closing ']' that the game sees, so it names no section: the lines after it go into no section at all, where the game does not look for them; close it with ']' [E114])",
           R"(story.txt:1: error: この行は [ で始まりますが、ゲームから見える閉じかっこ「]」がないため、セクションの名前になりません。後の行はどのセクションでもないところに入り、ゲームはそこを探しません。「]」で閉じてください。 [E114])"},
          {"E114", lit("[a]\n[config\nk=v\n[story]\nx\n"),
           R"(story.txt:2: error: this line starts with '[' but has no closing ']' that the game sees, so it names no section: the lines after it go into the section before it, where the game does not look for them; close it with ']' [E114])",
           R"(story.txt:2: error: この行は [ で始まりますが、ゲームから見える閉じかっこ「]」がないため、セクションの名前になりません。後の行は前のセクションに入り、ゲームはそこを探しません。「]」で閉じてください。 [E114])"},
      {"W214", lit("[story]\n; x\n"),
       R"(story.txt:2: warning: story.txt knows no comment lines: this line that starts with ";" is entry [story] 0, and the game shows it; remove the line if it is a note to yourself [W214])",
       R"(story.txt:2: warning: story.txt にはコメント行の書き方がありません。「;」で始まるこの行はエントリ [story] の 0 になり、ゲームに表示されます。自分用のメモなら行を消してください。 [W214])"},
      {"W215", lit("[story]\n[chapter1]\n[chapter2]\n\xE3\x80\x90""chapter3\xE3\x80\x91\n"),
       R"(story.txt:4: warning: 【chapter3】 makes no section header: this line is entry [chapter2] 0, and the lines after it stay in [chapter2]; if you meant the section [chapter3], as the story's other section names suggest, write [chapter3] [W215])",
       R"(story.txt:4: warning: 【chapter3】 はセクション見出しになりません。この行はエントリ [chapter2] の 0 になり、後の行も [chapter2] に入ります。ほかのセクション名から見て、セクション [chapter3] のつもりなら、[chapter3] と書いてください。 [W215])"},
      // Made a pattern by later sections: the second reading names the entry and its section as
      // the first does, by what the reader names ([ch1], not the line [ch1] x).
      {"W215", lit("[story]\n[ch1] x\n\x81\x79" "ch2\x81\x7A\n[ch3]\ny\n"),
       R"(story.txt:3: warning: \x81ych2\x81z makes no section header: this line is entry [ch1] 0, and the lines after it stay in [ch1]; if you meant the section [ch2], as the story's other section names suggest, write [ch2] [W215])",
       R"(story.txt:3: warning: \x81ych2\x81z はセクション見出しになりません。この行はエントリ [ch1] の 0 になり、後の行も [ch1] に入ります。ほかのセクション名から見て、セクション [ch2] のつもりなら、[ch2] と書いてください。 [W215])"},
          {"N301", lit("[story]\n") + std::string(999, 'n') + lit("\nnext\n"),
           R"(story.txt:2: note: this line of exactly 999 bytes is entry [story] 0, and story.ini gets an extra blank line after it [N301])",
           R"(story.txt:2: note: ちょうど 999 バイトのこの行はエントリ [story] の 0 になり、story.ini ではその後に空行が 1 行入ります。 [N301])"},
          {"N302", lit("[story]\n\x81\x6D\x92\x8D\x81\x6E\x82\xA0\n"),
           R"(story.txt:2: note: a line that starts with a full-width bracket is an entry: entry [story] 0 [N302])",
           R"(story.txt:2: note: 全角のかっこで始まる行はエントリです。この行はエントリ [story] の 0 です。 [N302])"},
          {"N303", lit("[story]\n \t\n"),
           R"(story.txt:2: note: a line of blanks only is entry [story] 0, not a blank line; empty it if a blank line was meant [N303])",
           R"(story.txt:2: note: 空白だけの行は空行ではなく、エントリ [story] の 0 になります。空行のつもりなら空白を消してください。 [N303])"},
          {"W216", lit("[story]\n \x81\x40\n"),
           R"(story.txt:2: warning: a line of full-width spaces is entry [story] 0, not a blank line: the game shows an empty message there, and every later entry of [story] moves up by 1; empty the line if a blank line was meant [W216])",
           R"(story.txt:2: warning: 全角の空白だけの行は空行ではなく、エントリ [story] の 0 になります。ゲームには空のメッセージが出て、[story] のこれより後のエントリ番号は 1 ずつずれます。空行のつもりなら全角の空白を消してください。 [W216])"},
          {"W220", lit("[config]\ntitle=T\nnovalue\n[story]\nx\n"),
           R"(story.txt:3: warning: this header line has no '=' and is neither a section header nor a comment: the game reads no value from it, and its text is lost; write it as key=value, or start it with ';' if it is a note [W220])",
           R"(story.txt:3: warning: このヘッダー行には「=」がなく、セクション見出しでもコメントでもないため、ゲームはここから値を読めず、その文は失われます。キー=値の形にするか、メモなら先頭に「;」を付けてください。 [W220])"},
          {"W220", lit("[config]\ntitle\x81\x81\x89\xC4\n[story]\nx\n"),
           R"(story.txt:2: warning: the '＝' in this header line is full-width, so the game sees no '=' and reads no value for title; type '=' in half width [W220])",
           R"(story.txt:2: warning: このヘッダー行の「＝」は全角のため、ゲームには「=」が見えず、title の値を読めません。「=」を半角で入力してください。 [W220])"},
          {"W220", lit("[config]\n\x81\x40title=\x89\xC4\n[story]\nx\n"),
           R"(story.txt:2: warning: key \x81@title starts or ends with a full-width space, which the game keeps as part of the key, so asking for the key without it gets nothing; remove the full-width space [W220])",
           R"(story.txt:2: warning: キー \x81@title の前か後ろに全角の空白があり、ゲームはそれもキーの一部として読むため、空白のない名前で探しても何も得られません。全角の空白を消してください。 [W220])"},
          {"W221",
           lit("[config]\r\ntitle=T\r\n[chapter1]\r\n\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\r\n"
               "second\r\nthird\r\n[story]\r\nx\r\n"),
           R"(story.txt:4: warning: 3 lines behind section header [chapter1], from this one on, have no '=': they look like story text, but they come before the [story] line, so story2ini copies them as header lines and the game gets none of them as entries; if the story starts there, move the [story] line above [chapter1] [W221])",
           R"(story.txt:4: warning: セクション見出し [chapter1] の後の、この行からの 3 行には「=」がありません。物語の本文のようですが、[story] の行より前にあるため、story2ini はヘッダーとしてそのまま書き写し、ゲームにはエントリとして 1 つも渡りません。物語がそこから始まるなら、[story] の行を [chapter1] の前に移してください。 [W221])"},
          {"W222", lit("[story]\n[chapter1]\na\n?[chapter2]\nb\n"),
           R"(story.txt:4: warning: this line starts with '?' (what an invisible character, such as a zero-width space from a web page, becomes when saved as Shift_JIS) before '[', so story2ini makes it entry [chapter1] 1, not the section header [chapter2]: the game finds no section [chapter2], and the lines after it stay in [chapter1]; delete what comes before '[' [W222])",
           R"(story.txt:4: warning: この行は [ の前に「?」（Web ページのゼロ幅スペースなど、見えない文字を Shift_JIS で保存するとこうなります）があるため、story2ini はセクション見出し [chapter2] ではなくエントリ [chapter1] の 1 にします。ゲームにはセクション [chapter2] が見つからず、後の行も [chapter1] に入ります。[ より前を消してください。 [W222])"},
          {"W222", lit("[story]\n\xA0[chapter2]\n"),
           R"(story.txt:2: warning: this line starts with the byte 0xA0 (invisible in most editors) before '[', so story2ini makes it entry [story] 0, not the section header [chapter2]: the game finds no section [chapter2], and the lines after it stay in [story]; delete what comes before '[' [W222])",
           R"(story.txt:2: warning: この行は [ の前にバイト 0xA0（多くのエディターでは見えません）があるため、story2ini はセクション見出し [chapter2] ではなくエントリ [story] の 0 にします。ゲームにはセクション [chapter2] が見つからず、後の行も [story] に入ります。[ より前を消してください。 [W222])"},
          {"W222", lit("[story]\n\xE3\x81\x82\n\xE2\x80\x8B[c2]\n"),
           R"(story.txt:3: warning: this line starts with an invisible character (U+200B) before '[', so story2ini makes it entry [story] 1, not the section header [c2]: the game finds no section [c2], and the lines after it stay in [story]; delete what comes before '[' [W222])",
           R"(story.txt:3: warning: この行は [ の前に見えない文字（U+200B）があるため、story2ini はセクション見出し [c2] ではなくエントリ [story] の 1 にします。ゲームにはセクション [c2] が見つからず、後の行も [story] に入ります。[ より前を消してください。 [W222])"},
          {"W223", lit("[story]\n0 = a\n"),
           R"(story.txt:2: warning: this line is already numbered as a record of story.ini: story2ini makes it entry [story] 0, and the game shows the number, the '=' and any quotes as part of the text; keep only the text [W223])",
           R"(story.txt:2: warning: この行にはすでに story.ini のレコードのような番号が付いています。story2ini はこれをエントリ [story] の 0 にし、ゲームには番号や「=」、引用符も本文として表示されます。本文だけを残してください。 [W223])"},
          {"W224", lit("[story]\n[c1]\na\n[BGM\x81\x46x]\nb\n"),
           R"(story.txt:4: warning: section header [BGM\x81Fx] looks like a note, not a chapter (a full-width colon in its name): story2ini starts a section there, the entries after it count from 0 in it, and the game finds none of them in [c1]; if it is a stage direction, write it without '[' at the start [W224])",
           R"(story.txt:4: warning: セクション見出し [BGM\x81Fx] は章ではなくメモのようです（名前に全角のコロンがあります）。story2ini はそこからセクションを始め、後のエントリはその 0 から数えられるため、ゲームは [c1] の中にそれらを見つけられません。ト書きなら、先頭の [ を外して書いてください。 [W224])"},
          {"W224", lit("[story]\n[c1]\na\n[x\x81\x40y]\nb\n"),
           R"(story.txt:4: warning: section header [x\x81@y] looks like a note, not a chapter (a full-width space in its name): story2ini starts a section there, the entries after it count from 0 in it, and the game finds none of them in [c1]; if it is a stage direction, write it without '[' at the start [W224])",
           R"(story.txt:4: warning: セクション見出し [x\x81@y] は章ではなくメモのようです（名前に全角の空白があります）。story2ini はそこからセクションを始め、後のエントリはその 0 から数えられるため、ゲームは [c1] の中にそれらを見つけられません。ト書きなら、先頭の [ を外して書いてください。 [W224])"},
          {"W225", lit("[story]\n[\x81\x40x]\nb\n"),
           R"(story.txt:2: warning: the name of section header [\x81@x] starts or ends with a full-width space, which the game keeps as part of the name: a game that asks for the name without it finds nothing; remove the full-width space [W225])",
           R"(story.txt:2: warning: セクション見出し [\x81@x] の名前の前か後ろに全角の空白があり、ゲームはそれも名前の一部として読むため、空白のない名前で探しても見つかりません。全角の空白を消してください。 [W225])"},
          // A second [story]: the first is the marker, which must keep its name.
          {"E106", lit("[story]\n[a]\nx\n[story]\ny\n"),
           R"(story.txt:4: error: section [story] has the same name as the one at line 1 (the game tells neither capital from small letters nor blanks around the name apart): it finds only that one, so no entry here can be read; delete this line if it is a second [story] (renaming the one at line 1 would leave the story without its start) [E106])",
           R"(story.txt:4: error: セクション [story] は 1 行目のセクションと同じ名前です（ゲームは大文字と小文字も、名前の前後の空白も区別しません）。ゲームは最初のものしか見つけられず、こちらのエントリはどれも読めません。2 つ目の [story] なら、この行を消してください（1 行目のほうの名前を変えると、物語の始まりがなくなります）。 [E106])"},
          // Lines that end in CR alone: the reader sees [story], story2ini does not.
          {"E101", lit("[config]\rk=v\r[story]\rtext\r"),
           R"(story.txt:1: error: the [story] on line 1 follows a CR without a line feed, which story2ini takes for no line end (the file's lines end in CR alone), so no line is exactly [story]: story2ini copies the whole file as it is and the game gets no entry; save the file with CR LF (Windows) line ends [E101])",
           R"(story.txt:1: error: 1 行目の [story] は改行を伴わない CR の後にあり、story2ini はそれを行末としないため（ファイルの行末が CR だけです）、[story] だけの行がありません。story2ini はファイル全体をそのまま書き写し、ゲームにはエントリが 1 つも渡りません。行末を CR LF（Windows の形）にして保存し直してください。 [E101])"},
          {"W201", lit("[story]\r\r\nx\n"),
           R"(story.txt:1: warning: this line is not exactly [story] (a CR in it that most editors do not show), so the story does not start here; write [story] alone on the line [W201])",
           R"(story.txt:1: warning: この行は [story] と完全には一致しません（多くのエディターでは見えない CR がある）。ここからは物語が始まりません。[story] だけを書いてください。 [W201])"},
          {"W226", lit("[story]\n[chapter\x82\x51]\nx\n"),
           R"(story.txt:2: warning: the name of section header [chapter\x82Q] has full-width letters or digits among ASCII ones: a game that asks for [chapter2] does not find it; type the name in half width [W226])",
           R"(story.txt:2: warning: セクション見出し [chapter\x82Q] の名前には、半角の英数字の中に全角の英数字があります。[chapter2] を探すゲームには見つかりません。名前を半角で入力してください。 [W226])"},
          {"W227", lit("[story]\n[\x91\xE6" "1\x8F\xCD]\n[\x91\xE6" "2\x8F\xCD]\n[\x91\xE6\x8F\x5C\x93\xF1\x8F\xCD]\n"),
           R"(story.txt:4: warning: section header [\x91\xE6\x8F\\x93\xF1\x8F\xCD] writes its number otherwise than the story's other sections named this way: a game that asks for [\x91\xE6)" "12" R"(\x8F\xCD], as their names suggest, does not find it; write [\x91\xE6)" "12" R"(\x8F\xCD] [W227])",
           R"(story.txt:4: warning: セクション見出し [\x91\xE6\x8F\\x93\xF1\x8F\xCD] は、同じ付け方のほかのセクションと番号の書き方が違います。ほかの名前から見てゲームが [\x91\xE6)" "12" R"(\x8F\xCD] を探すなら、見つかりません。[\x91\xE6)" "12" R"(\x8F\xCD] と書いてください。 [W227])"},
          {"N304", lit("[story]\n[ c ]\nx\n"),
           R"(story.txt:2: note: the blanks inside the brackets are no part of the name: the game finds this section as [c] [N304])",
           R"(story.txt:2: note: かっこの内側の空白は名前に含まれません。ゲームはこのセクションを [c] として探します。 [N304])"},
          {"N305", lit("[story]\n[]\nx\n"),
           R"(story.txt:2: note: empty section name: the game cannot ask for this section by name; give it a name [N305])",
           R"(story.txt:2: note: セクション名が空のため、ゲームは名前でこのセクションを探せません。名前を付けてください。 [N305])"},
          {"N306", lit("[story]\n\x87\x90\n"),
           R"(story.txt:2:1: note: bytes 0x87 0x90 (\x87\x90) are a character that Shift_JIS has twice: the game gets it back as 0x81 0xE0, the same character in its other code; nothing needs doing unless the game compares the bytes [N306])",
           R"(story.txt:2:1: note: バイト 0x87 0x90（\x87\x90）は Shift_JIS に 2 つのコードがある文字です。ゲームには同じ文字が別のコード 0x81 0xE0 で渡ります。ゲームがバイトを比べるのでなければ、直す必要はありません。 [N306])"},
      {"N307", lit("[story]\n# x\n"),
       R"(story.txt:2: note: a line that starts with '#' and a blank is entry [story] 0, and the game shows it; remove the line if it is a note to yourself [N307])",
       R"(story.txt:2: note: 「#」と空白で始まる行はエントリ [story] の 0 になり、ゲームに表示されます。自分用のメモなら行を消してください。 [N307])"},
      {"E121", "",
       R"(story.txt:4: error: the game does not read entry [ch1] 3 back as written: it finds no entry of that number in a section of that name; story2ini-check cannot tell why, please send this story to the developers of story2ini [E121])",
       R"(story.txt:4: error: ゲームはエントリ [ch1] の 3 を書いたとおりに読めません（その名前のセクションにその番号のエントリが見つかりません）。story2ini-check には理由がわかりません。この物語を story2ini の開発者に送ってください。 [E121])",
       "", last_resort(true, "")},
      {"E121", "",
       R"(story.txt:4: error: the game does not read entry [ch1] 3 back as written: it reads "\x81E" instead; story2ini-check cannot tell why, please send this story to the developers of story2ini [E121])",
       R"(story.txt:4: error: ゲームはエントリ [ch1] の 3 を書いたとおりに読めません（代わりに「\x81E」を読みます）。story2ini-check には理由がわかりません。この物語を story2ini の開発者に送ってください。 [E121])",
       "", last_resort(false, "\x81\x45")},
      {"E121", "",
       R"(story.txt:4: error: the game does not read entry [ch1] 3 back as written: it reads another text or none; story2ini-check cannot tell why, please send this story to the developers of story2ini [E121])",
       R"(story.txt:4: error: ゲームはエントリ [ch1] の 3 を書いたとおりに読めません（別の本文を読むか、何も読めません）。story2ini-check には理由がわかりません。この物語を story2ini の開発者に送ってください。 [E121])",
       "", last_resort(false, "")},
      {"E118", "",
       R"(story.txt:3: error: the original's section [ch1] is here as [ch1], in characters the same name, but this translation is saved as UTF-8 without a byte-order mark, which the game reads as Shift_JIS (E115): it asks for [ch1] by name and finds none of its entries; save the translation as the original is saved [E118])",
       R"(story.txt:3: error: 原文のセクション [ch1] は、この翻訳では [ch1] です。文字としては同じ名前ですが、この翻訳は BOM なしの UTF-8 で保存されていて、ゲームは Shift_JIS として読みます（E115）。ゲームは [ch1] を名前で探すため、そのエントリはどれも見つかりません。翻訳を原文と同じ文字コードで保存してください。 [E118])",
       "", saved_as_utf8()},
      };
  return cases;
}

// Makes the report for each row in both languages, picks the lines that carry the row's code, and
// expects exactly one, equal to the row's text to the last byte. The second part turns the
// question round and asks whether each kind the program knows has a row at all.
TEST(Check, SaysEachFindingInWordsInBothLanguages) {
  for (const MessageCase& c : message_cases()) {
    // The same story is run twice from a fresh start, so the two languages are held to the same
    // place, code and occasion and differ in their words alone.
    for (const auto language : {check::Language::english, check::Language::japanese}) {
      const bool ja = language == check::Language::japanese;
      SCOPED_TRACE(std::string(c.code) + (ja ? " ja" : " en"));
      FakeIo io;
      io.files["story.txt"] = c.story_txt;
      std::vector<std::string> args;
      // Only a row with an original is run as a comparison. Passing the option for the others
      // would make them fail on a file that does not exist.
      if (!c.original.empty()) {
        io.files["original.txt"] = c.original;
        args.push_back("--like=original.txt");
      }
      // The blank before the bracket belongs to the form of the report. With it, the tag fits only
      // a code that stands apart at the end of the line.
      const std::string tag = std::string(" [") + c.code + "]";
      std::vector<std::string> found;
      std::string report;
      // Two ways to a report: a ready finding is handed straight to the report's writer, anything
      // else goes through a whole run on the story. The first way skips the reading of files, so
      // nothing put into the fake system counts there.
      if (c.finding) {
        // Declared outside the inner block so that it outlives the Report, which writes to it. The
        // block ends the Report before host.report is read, so text that is written when it is
        // destroyed is there as well.
        testing::FakeCheckHost host;
        {
          check::ReportOptions options;
          options.language = language;
          // The story's name is given here because it is the start of the line in the report; no
          // file of that name is opened on this way. No summary is asked for either, and none is
          // needed, since the lines are picked by code.
          check::Report r(host, options, "story.txt");
          r.finding(*c.finding);
        }
        report = host.report;
      } else {
        report = run_check(io, args, language).report;
      }
      for (const std::string& l : lines_of(report)) {
        // The length is compared first because size() is unsigned: for a line shorter than the
        // tag, the subtraction would wrap round to a huge position and compare would throw. Then
        // the last characters alone are compared, so a code mentioned in the middle of a message,
        // as E115 is in one wording of E118, does not pick that line.
        if (l.size() > tag.size() && l.compare(l.size() - tag.size(), tag.size(), tag) == 0) {
          found.push_back(l);
        }
      }
      // The expected value is a list of one, so a code reported twice for one small story fails,
      // and so does a code that is not reported. On a failure both lines are shown whole.
      EXPECT_EQ(found, std::vector<std::string>{ja ? c.japanese : c.english});
    }
  }
  // Every code of the program's table has its words here, and no two kinds share a code.
  std::vector<std::string> codes;
  // Goes through the program's own table and not through the rows above, so a kind that is added
  // there without a row of words here is noticed.
  for (const check::KindRow& row : check::finding_table()) {
    const std::string code = row.code;
    // Counted before the code is added to the list, so that the first use of a code gives 0 and a
    // second use gives 1 and fails.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), code), 0) << code;
    codes.push_back(code);
    // One row is enough here. Whether all wordings of a code are covered cannot be seen from the
    // program's table, so that part rests on whoever adds a wording.
    EXPECT_TRUE(std::any_of(message_cases().begin(), message_cases().end(),
                            [&](const MessageCase& c) { return c.code == code; }))
        << code << " has no row of expected words";
  }
  // Holds the number of rows in the program's table to the number of kinds. With the check for
  // repeated codes above, this means that there are as many different codes as kinds.
  EXPECT_EQ(codes.size(), static_cast<std::size_t>(check::kKindCount));
}

// A story that is not there: what to do next depends on whether a file was named, and on
// whether the system lets a story be dropped onto the program.
TEST(Check, SaysWhatToDoWhenTheStoryIsNotThere) {
  // Whether a file was named and whether the system has dropping are varied apart, because the
  // advice depends on both. Row three shows the rule: with a name given, the words are the same
  // whether dropping exists or not.
  struct Row {
    // Decides between two texts: with a name the advice is to check the name and the folder,
    // without one it speaks of the current folder, since the program went to story.txt there by
    // itself.
    bool named;
    // Adds the advice to drop the story onto the program, but only in the rows where no file was
    // named.
    bool drop;
    check::Language language;
    const char* expected;
  };
  const auto en = check::Language::english;
  const auto ja = check::Language::japanese;
  const Row rows[] = {
      {true, false, en,
       "missing.txt: error: cannot open it: no such file; check the name and the folder [E001]\n"},
      {true, false, ja,
       "missing.txt: error: 開けません（ファイルがありません）。名前とフォルダーを確かめて"
       "ください。 [E001]\n"},
      {true, true, en,
       "missing.txt: error: cannot open it: no such file; check the name and the folder [E001]\n"},
      {false, true, en,
       "story.txt: error: cannot open it: no such file in the current folder; run story2ini-check "
       "in the story's folder, give the story's path, or drop the story onto story2ini-check "
       "[E001]\n"},
      {false, true, ja,
       "story.txt: error: 開けません（カレントフォルダーにありません）。台本のあるフォルダーで実行"
       "するか、台本のパスを指定するか、台本を story2ini-check にドラッグ＆ドロップしてください。 "
       "[E001]\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    FakeIo io;
    // The arguments are held in std::string objects because check_main takes pointers to
    // characters that can be written, which a literal does not give. They have to live until the
    // call returns.
    std::string program = "story2ini-check";
    std::string file = "missing.txt";
    // Follows the form of main's own argument list: the program's name first and a null pointer
    // after the last argument. Without a named file the second place is null already, and the
    // count passed below is 1 instead of 2.
    char* argv[] = {program.data(), row.named ? file.data() : nullptr, nullptr};
    testing::FakeCheckHost host;
    // Has to be set on the host before the call, which is the reason this test calls check_main
    // itself with a host of its own.
    host.drop = row.drop;
    // The fake system holds no file at all, so the open fails for missing.txt as for story.txt,
    // and the result depends on the row's three settings alone.
    const int status = check::check_main(row.named ? 2 : 1, argv, io, host, row.language,
                                         check::ReportForm::gnu);
    EXPECT_EQ(status, 2);
    // The whole report is compared, so it is also held that no summary follows: nothing was
    // counted in a file that could not be opened.
    EXPECT_EQ(host.report, row.expected);
  }
}

// A translation against its original: each kind of slip gives its findings and exit status,
// and a clean translation in another language none, whatever its lengths.
TEST(Like, FindsWhereATranslationDrifts) {
  // The original comes before the translation here, while the table of messages has the
  // translation second and the original near its end. Both fields are strings, so the compiler
  // does not notice when they are exchanged.
  struct Row {
    const char* name;
    std::string original;
    std::string translation;
    int status;
    std::vector<std::string> findings;
  };
  const std::string six = six_lines({0, 1, 2, 3, 4, 5});
  // Shift_JIS: an original in Japanese, a translation in English of the same lines.
  const std::string japanese = lit(
      "[story]\n[ch1]\n\x81\x75\x82\xA8\x82\xCD\x82\xE6\x82\xA4\x81\x41%name%\x81\x42\x81\x76\n"
      "\x8D\xA1\x93\xFA\x82\xCD\x82\xA2\x82\xA2\x93\x56\x8B\x43\x82\xBE\x81\x42\n"
      "\x90\xAF\x82\xAA{0}\x8C\xC2\x8C\xA9\x82\xA6\x82\xE9\x81\x42\n");
  const Row rows[] = {
      {"the same lines", six, six, 0, {}},
      {"a clean translation", japanese,
       "[story]\n[ch1]\n\"Good morning, %name%.\"\nIt is a nice day today.\nI can see {0} stars.\n",
       0, {}},
      // The game interprets only the ASCII forms: "％name％" is shown as it is.
      {"markup typed in full width", "[story]\n%name% came.\n",
       lit("[story]\n\x81\x93name\x81\x93\x82\xAA\x97\x88\x82\xBD\x81\x42\n"), 1, {"2 W218"}},
      {"full-width letters in ASCII markup", "[story]\n%name% came.\n",
       lit("[story]\n%\x82\x8E\x82\x81\x82\x8D\x82\x85% came.\n"), 1, {"2 W218"}},
      {"full-width digits in markup", "[story]\nWait <w=30>.\n", lit("[story]\nWait <w=\x82\x52\x82\x4F>.\n"),
       1, {"2 W218"}},
      {"a per cent sign is no markup", "[story]\n50% off.\n", lit("[story]\n50\x81\x93\x88\xF8\x82\xAB\n"),
       0, {}},
      {"a merge", six, six_lines({0, 1, 23, 4, 5}), 2, {"2 E119", "5 N309"}},
      {"a split", six,
       "[story]\n[a]\n" + std::string(kSixLines[0]) + "\n" + kSixLines[1] + "\n" + kSixLines[2] +
           "\nThe clock on the wall\nsaid half past six.\n" + kSixLines[4] + "\n" + kSixLines[5] + "\n",
       2, {"2 E119", "6 N309"}},
      {"a dropped line", six, six_lines({0, 1, 3, 4, 5}), 2, {"2 E119", "5 N309"}},
      {"the last line dropped", night_train_original(), night_train_translation(), 2,
       {"7 E119", "9 N309"}},
      // An empty line added two entries before a dropped one changes no number: the guess stays
      // on the dropped line (a clean section first gives the lengths' ratio).
      {"an empty line near a dropped one", dawn_train() + six_lines({0, 1, 2, 3, 4, 5, 6, 7}).substr(8),
       dawn_train() + six_lines({0, 1, -1, 2, 3, 5, 6, 7}).substr(8), 2, {"7 E119", "13 N309"}},
      // Numbers that both sides keep cross between neighbours: a note, and none where they do not.
      {"two choices swapped", choices_original(), choices_swapped(), 0, {"4 N311"}},
      {"two choices in order", choices_original(), choices_in_order(), 0, {}},
      {"an empty line for a line", six, six_lines({0, 1, 2, 3, -1, 5}), 2, {"2 E119", "8 N309"}},
      {"drifts that cancel out: no guess", six,
       six_lines({0, 12, 3, 4}) + "Downstairs, her mother\nwas making tea.\n", 0, {}},
      {"markup dropped", "[story]\nHello, %name%.\n", "[story]\nHello.\n", 1, {"2 W218"}},
      {"markup doubled", "[story]\n<wait=30>Hi\n", "[story]\n<wait=30>Hi<wait=30>\n", 1, {"2 W218"}},
      {"a translated section name", "[story]\n[a]\nx\n[b]\ny\n", "[story]\n[a]\nx\n[B2]\ny\n", 2,
       {"4 E118"}},
      {"a section less", "[story]\n[a]\nx\n[b]\ny\n", "[story]\n[a]\nx\n", 2, {"1 E118"}},
      {"a section more", "[story]\n[a]\nx\n", "[story]\n[a]\nx\n[c]\ny\n", 1, {"4 W217"}},
      // Markup lost on a line that drifts is told with the drift, not as a W218 of its own.
      {"markup lost where a line is dropped",
       "[story]\nLine one.\nLine two.\nTake 7 steps {0}.\nA dropped line, number 99.\n"
       "Number 42 is the answer.\nLine six.\n",
       "[story]\nLine one.\nLine two.\nTake 7 steps.\nNumber 42 is the answer.\nLine six.\n", 2,
       {"1 E119", "5 N309"}},
      // The reader reads [ch1] and, after the lone CR, [x]: the entry goes into [x].
      {"a lone CR in a header starts a second section", "[story]\n[ch1]\na\n",
       "[story]\n[ch1]\r[x]\na\n", 2, {"2:6 E108"}},
      // A note in brackets cuts the section short: its entries are paired across it.
      {"a translator's note in brackets", rainy_morning_original(), rainy_morning_translation(), 2,
       {"6 E124"}},
      // Counts that add up are not enough: the entries must pair one to one across the line.
      {"a merge, then a section added", six, six_lines({0, 1, 23, 4, 5}) + "[x]\nz\n", 2,
       {"2 E119", "5 N309", "8 W217"}},
      {"another order", "[story]\n[a]\nx\n[b]\ny\n", "[story]\n[b]\ny\n[a]\nx\n", 0, {"4 N308"}},
      // The fewest sections whose move explains the order: the one moved, not those it passed.
      {"a section moved to the front", "[story]\n[a]\nx\n[b]\ny\n[c]\nz\n",
       "[story]\n[c]\nz\n[a]\nx\n[b]\ny\n", 0, {"2 N308"}},
      {"one moved among many", "[story]\n[a]\n[b]\n[c]\n[d]\n[e]\n[f]\n[g]\n",
       "[story]\n[a]\n[f]\n[b]\n[c]\n[d]\n[e]\n[g]\n", 0, {"3 N308"}},
      {"two moved", "[story]\n[a]\n[b]\n[c]\n[d]\n[e]\n[f]\n",
       "[story]\n[e]\n[a]\n[b]\n[f]\n[c]\n[d]\n", 0, {"2 N308", "5 N308"}},
      // A section the translation moves is held until it comes, and still compared.
      {"a moved section with a merge", six + "[b]\ny\n",
       "[story]\n[b]\ny\n" + six_lines({0, 1, 23, 4, 5}).substr(8), 2,
       {"4 N308", "4 E119", "7 N309"}},
      // A name the original lacks: the sections after it still pair and are compared.
      {"a translated name, then a section compared", "[story]\n[a]\nx\n[b]\ny{0}\n",
       "[story]\n[A2]\nx\n[b]\ny\n", 2, {"2 E118", "5 W218"}},
      {"names as the game compares them", "[story]\n[Chapter1]\nx\n", "[story]\n[ chapter1 ]\nx\n",
       0, {"2 N304"}},
      {"the story's own findings too", "[story]\nx\n", "[story]\n \x81\x40\n", 1,
       {"2 W216"}},
      // A section pasted twice is in the original: E106 alone, no W217.
      {"a section pasted twice", "[story]\n[a]\nx\n[b]\ny\n", "[story]\n[a]\nx\n[b]\ny\n[a]\nx\n",
       2, {"6 E106"}},
      // The header part: its sections and keys, as the game asks for them.
      {"header keys as the reader compares them", "Title=x\n[Config]\nspeed=3\n[story]\nx\n",
       "title = y\n[config]\n SPEED=4\n[story]\nx\n", 0, {}},
      {"a header key translated", "title=x\n[config]\nspeed=3\n[story]\nx\n",
       "title=y\n[config]\nvitesse=3\n[story]\nx\n", 2, {"2 E120", "3 W219"}},
      {"a header section translated", "title=x\n[config]\nspeed=3\n[story]\nx\n",
       "title=y\n[konfig]\nspeed=3\n[story]\nx\n", 2, {"2 E118"}},
      {"a header key behind a lone CR", "a=1\rb=2\n[story]\nx\n", "a=1\nb=2\n[story]\nx\n", 0,
       {}},
  };
  // Each row is a run of its own. Rows with status 0 and an empty list are as important as the
  // others: they hold the comparison to silence for a translation whose lines have other lengths,
  // another language and reordered words.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeIo io;
    // The names are fixed because the expected places name them: story.txt is what the checker
    // reads by default, so the option for the original is the only argument needed.
    io.files["original.txt"] = row.original;
    io.files["story.txt"] = row.translation;
    const testing::CheckRun r = run_check(io, {"--like=original.txt"});
    // On a failure the full report is added, since the shortened places do not show what the
    // checker thought had happened to the entry.
    EXPECT_EQ(places_and_codes(r.report), row.findings) << r.report;
    EXPECT_EQ(r.status, row.status);
    // The option's other spelling, and the findings' codes taken by --ignore.
    EXPECT_EQ(run_check(io, {"--like", "original.txt"}).report, r.report);
  }
}

// --list --like: each entry of the translation with the original's line it pairs with, before
// any mark it has; in both forms.
TEST(Like, ListsEachEntryWithItsOriginal) {
  // One translation with a merged line and a section the original lacks covers the three forms of
  // the right-hand side: one line, two lines joined by "+", and "-" for an entry without a
  // partner.
  FakeIo io;
  io.files["original.txt"] = six_lines({0, 1, 2, 3, 4, 5});
  io.files["story.txt"] = six_lines({0, 1, 23, 4, 5}) + "[x\r]\nz\n";
  EXPECT_EQ(run_check(io, {"--list", "--like=original.txt"}).report,
            "story.txt:3: [a] 0 ~ original.txt:3\n"
            "story.txt:4: [a] 1 ~ original.txt:4\n"
            "story.txt:5: [a] 2 ~ original.txt:5+6\n"
            "story.txt:6: [a] 3 ~ original.txt:7\n"
            "story.txt:7: [a] 4 ~ original.txt:8\n"
            "story.txt:9: [x\\x0D] 0 ~ - (not read back as written: see line 8)\n");
  // In this form the original's place changes along with the story's: "original.txt(3)" in place
  // of "original.txt:3". Both are places an editor may jump to.
  EXPECT_EQ(run_check(io, {"--list", "--like=original.txt"}, check::Language::english,
                      check::ReportForm::msvc)
                .report,
            "story.txt(3): [a] 0 ~ original.txt(3)\n"
            "story.txt(4): [a] 1 ~ original.txt(4)\n"
            "story.txt(5): [a] 2 ~ original.txt(5+6)\n"
            "story.txt(6): [a] 3 ~ original.txt(7)\n"
            "story.txt(7): [a] 4 ~ original.txt(8)\n"
            "story.txt(9): [x\\x0D] 0 ~ - (not read back as written: see line 8)\n");
  // --ignore takes the comparison's codes too.
  FakeIo drift;
  // The same merge as above without the extra section, so that it gives exactly two findings, one
  // error and one note.
  drift.files["original.txt"] = six_lines({0, 1, 2, 3, 4, 5});
  drift.files["story.txt"] = six_lines({0, 1, 23, 4, 5});
  // The codes are given in mixed case and both are taken. The summary is then the only line: two
  // sections, five entries, no problems, and "2 ignored", so that what was left out is still
  // counted in sight.
  EXPECT_EQ(run_check(drift, {"--like=original.txt", "--ignore=E119,n309"}).report,
            "story.txt: 2 sections, 5 entries; no problems found; 2 ignored\n");
}

// What the comparison cannot do is said as the other problems are, in both languages.
TEST(Like, SaysWhenTheOriginalCannotBeRead) {
  // A translation with nothing wrong in it, so that anything reported below comes from the
  // original or from the option.
  FakeIo io;
  io.files["story.txt"] = "[story]\nx\n";
  // The line starts with the name of the original, since that is the file to look for. It is the
  // whole report: the translation, though it could be read, gets neither findings nor a summary.
  EXPECT_EQ(run_check(io, {"--like=gone.txt"}).report,
            "gone.txt: error: cannot open it: no such file; check the name and the folder [E001]\n");
  EXPECT_EQ(run_check(io, {"--like=gone.txt"}, check::Language::japanese).report,
            "gone.txt: error: 開けません（ファイルがありません）。名前とフォルダーを確かめて"
            "ください。 [E001]\n");
  // The option stands last with no file after it. This is refused as a mistake in the command
  // line, with a second line that leads to the help, and not as a file that cannot be opened.
  const testing::CheckRun bare = run_check(io, {"--like"});
  EXPECT_EQ(bare.status, 2);
  EXPECT_EQ(bare.report,
            "story2ini-check: --like takes the original's file.\n"
            "story2ini-check --help shows how to use it.\n");
  EXPECT_EQ(run_check(io, {"--like"}, check::Language::japanese).report,
            "story2ini-check: --like には原文のファイルを指定してください。\n"
            "使い方は story2ini-check --help で表示されます。\n");
  // Each story is read more than once: a pipe is refused, whichever of the two it is.
  for (const char* piped : {"original.txt", "story.txt"}) {
    // Made anew for each of the two names, so that just one of the files is a pipe at a time. If
    // both were, the test could not tell which of them was refused.
    FakeIo pipe;
    pipe.files["original.txt"] = "[story]\nx\n";
    pipe.files["story.txt"] = "[story]\nx\n";
    // The contents stay the same and only the kind changes, so the refusal depends on what the
    // file is and not on what is in it.
    pipe.kinds[piped] = FileKind::pipe;
    // Refused with status 2 before any finding is written; the message ends with the name of the
    // pipe, which is how the two passes of the loop differ.
    const testing::CheckRun refused = run_check(pipe, {"--like=original.txt"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.report,
              "story2ini-check: --like reads each story more than once, which a pipe cannot "
              "give; save it to a file first: " + std::string(piped) + "\n");
    EXPECT_EQ(run_check(pipe, {"--like=original.txt"}, check::Language::japanese).report,
              "story2ini-check: --like はそれぞれの台本を何度か読むので、パイプからは読めません。"
              "いったんファイルに保存してください: " + std::string(piped) + "\n");
  }
  // Both files are the same valid story, so without the failure set below there would be nothing
  // to report.
  FakeIo failing;
  failing.files["original.txt"] = "[story]\nx\n";
  failing.files["story.txt"] = "[story]\nx\n";
  // The original is 10 bytes long, so the failure at 3 comes while it is being read. The expected
  // line names original.txt, which shows that its reading comes first.
  failing.fail_read_at = 3;
  EXPECT_EQ(run_check(failing, {"--like=original.txt"}).report,
            "original.txt: error: reading failed part-way; nothing is compared [E002]\n");
  EXPECT_EQ(run_check(failing, {"--like=original.txt"}, check::Language::japanese).report,
            "original.txt: error: 読み込みが途中で失敗しました。比べられません。 [E002]\n");
}

// Every other line the checker writes, in both languages, whole: the summary, the line for a
// story it cannot open or read, the command line's complaints, --list and its marks, and the
// Windows compilers' form.
TEST(Check, SaysEverythingElseInBothLanguages) {
  // Holds whole reports and not parts of them, so a row also fixes the order of the lines, the
  // summary and the absence of anything else. The first three fields say what is run, the next two
  // what the system has, the next two what is expected.
  struct Row {
    const char* name;
    check::Language language;
    // As typed after the program's name. An empty list runs the checker on story.txt without
    // options. The form is GNU unless a row asks for another with --format.
    std::vector<std::string> args;
    // An empty string stands for "no such file" and not for a file of no bytes, since the test
    // below stores the story only when there is one. The rows about files that cannot be opened
    // and those for --help rely on this.
    std::string story_txt;  // none: there is no story.txt
    // The reason the fake system gives for a file that cannot be opened. A row whose files are all
    // there has to name one as well, because the fields are filled by position; it makes no
    // difference to its report.
    check::OpenProblem problem;
    int status;
    std::string report;
    // Last and empty by default, so that just the rows that need trouble with a pipe, a disk or a
    // second file give a function. It receives the fake system of its own row, so what it sets
    // ends with that row.
    std::function<void(FakeIo&)> prepare = {};  // trouble of the system's, set up first
  };
  // No page can be made: every name the page may take first refuses.
  const auto no_page_file = [](FakeIo& io) {
    // The page is written under a name that ends in .part. Refusing this first name alone would
    // not be enough, as the program may go on to numbered ones.
    io.refuse_open["page.html.part"] = true;
    // Closes the names page.html.1.part to page.html.99.part too, so that no free name is left and
    // the message about a folder that is missing or not writable has to come.
    for (int n = 1; n < 100; ++n) io.refuse_open["page.html." + std::to_string(n) + ".part"] = true;
  };
  // Gives story.txt the kind of a pipe, while its content stays. It is used for the page, which
  // needs a second reading of the story.
  const auto pipe = [](FakeIo& io) { io.kinds["story.txt"] = FileKind::pipe; };
  // Writing breaks off at 100 bytes, with the page begun but not finished. That leads to another
  // message than a file that cannot be created, one that also says what became of a page from
  // before.
  const auto full_disk = [](FakeIo& io) { io.fail_write_at = 100; };
  const auto en = check::Language::english;
  const auto ja = check::Language::japanese;
  const auto missing = check::OpenProblem::missing;
  const std::string counted = "[h]\n[story]\na\n[c1]\nb\n\nc\n[c2]\n[Story]\n \n";
  const std::string clean = "[story]\na\n[c]\nb\n";
  // Columns in the Windows form count characters. With 996 letters, then 82 A0, then 81 and "[x]",
  // the cut at 999 bytes falls after the 81. The pair is the character 997, and the 81 with its
  // bracket is the character 998, hence "story.txt(2,998)". In the row with a zero byte, one
  // two-byte character stands before it, so the column is 2 where the bytes would give 3.
  const Row rows[] = {
      {"summary",
       en,
       {},
       counted,
       missing,
       2,
       "story.txt:9: error: section [Story] has the same name as the one at line 2 (the game tells "
       "neither capital from small letters nor blanks around the name apart): it finds only that "
       "one, so no entry here can be read; delete this line if it is a second [story] (renaming the one at line 2 would leave the story "
       "without its start) [E106]\n"
       "story.txt:10: note: a line of blanks only is entry [Story] 0, not a blank line; empty it "
       "if a blank line was meant [N303]\n"
       "story.txt: 4 sections, 4 entries; 1 error, 0 warnings, 1 note\n"},
      {"summary",
       ja,
       {},
       counted,
       missing,
       2,
       "story.txt:9: error: セクション [Story] は 2 "
       "行目のセクションと同じ名前です（ゲームは大文字と"
       "小文字も、名前の前後の空白も区別しません）。ゲームは最初のものしか見つけられず、こちらの"
       "エントリはどれも読めません。2 つ目の [story] なら、この行を消してください（2 行目のほうの"
       "名前を変えると、物語の始まりがなくなります）。 [E106]\n"
       "story.txt:10: note: 空白だけの行は空行ではなく、エントリ [Story] の 0 になります。空行の"
       "つもりなら空白を消してください。 [N303]\n"
       "story.txt: セクション 4 個、エントリ 4 個。エラー 1 件、警告 0 件、備考 1 件\n"},
      {"nothing found",
       en,
       {},
       clean,
       missing,
       0,
       "story.txt: 2 sections, 2 entries; no problems found\n"},
      {"nothing found",
       ja,
       {},
       clean,
       missing,
       0,
       "story.txt: セクション 2 個、エントリ 2 個。問題は見つかりませんでした。\n"},
      {"one of each",
       en,
       {},
       "[story]\nx\n",
       missing,
       0,
       "story.txt: 1 section, 1 entry; no problems found\n"},
      {"missing",
       en,
       {},
       {},
       missing,
       2,
       "story.txt: error: cannot open it: no such file in the current folder; run story2ini-check in "
       "the story's folder or give the story's path [E001]\n"},
      {"missing",
       ja,
       {},
       {},
       missing,
       2,
       "story.txt: error: 開けません（カレントフォルダーにありません）。台本のあるフォルダーで実行"
       "するか、台本のパスを指定してください。 [E001]\n"},
      {"a folder",
       en,
       {},
       {},
       check::OpenProblem::directory,
       2,
       "story.txt: error: cannot open it: it is a folder; give the story's file [E001]\n"},
      {"a folder",
       ja,
       {},
       {},
       check::OpenProblem::directory,
       2,
       "story.txt: error: 開けません（フォルダーです）。台本のファイルを指定してください。 [E001]\n"},
      {"not allowed",
       en,
       {},
       {},
       check::OpenProblem::denied,
       2,
       "story.txt: error: cannot open it: not allowed to read it [E001]\n"},
      {"not allowed",
       ja,
       {},
       {},
       check::OpenProblem::denied,
       2,
       "story.txt: error: 開けません（読む権限がありません） [E001]\n"},
      {"other",
       en,
       {},
       {},
       check::OpenProblem::other,
       2,
       "story.txt: error: cannot open it [E001]\n"},
      {"other", ja, {}, {}, check::OpenProblem::other, 2, "story.txt: error: 開けません [E001]\n"},
      {"unknown option",
       en,
       {"-x"},
       clean,
       missing,
       2,
       "story2ini-check: unknown option: -x\nstory2ini-check --help shows how to use it.\n"},
      {"unknown option",
       ja,
       {"-x"},
       clean,
       missing,
       2,
       "story2ini-check: 不明なオプションです: -x\n使い方は story2ini-check --help "
       "で表示されます。\n"},
      // Each file in turn, then the total; the worst status is the run's.
      {"two files",
       en,
       {"story.txt", "b.txt"},
       clean,
       missing,
       2,
       "story.txt: 2 sections, 2 entries; no problems found\n"
       "b.txt: error: cannot open it: no such file; check the name and the folder [E001]\n"
       "total of 2 files: 2 sections, 2 entries; no problems found; 1 file could not be read\n"},
      {"two files",
       ja,
       {"story.txt", "b.txt"},
       clean,
       missing,
       2,
       "story.txt: セクション 2 個、エントリ 2 個。問題は見つかりませんでした。\n"
       "b.txt: error: 開けません（ファイルがありません）。名前とフォルダーを確かめてください。 [E001]\n"
       "合計（ファイル 2 個）: セクション 2 個、エントリ 2 個。問題は見つかりませんでした。"
       "読めなかったファイル 1 個\n"},
      {"two files, findings in one",
       en,
       {"story.txt", "w.txt"},
       clean,
       missing,
       2,
       "story.txt: 2 sections, 2 entries; no problems found\n"
       "w.txt:2: warning: this line is not exactly [story] (capital letters), so the story does "
       "not start here; write [story] alone on the line [W201]\n"
       "w.txt:3: error: section [story] has the same name as the one at line 2 (the game tells "
       "neither capital from small letters nor blanks around the name apart): it finds only that "
       "one, so no entry here can be read; rename one of them [E106]\n"
       "w.txt: 1 section, 1 entry; 1 error, 1 warning, 0 notes\n"
       "total of 2 files: 3 sections, 3 entries; 1 error, 1 warning, 0 notes\n",
       [](FakeIo& io) { io.files["w.txt"] = "[x]\n[Story]\n[story]\ny\n"; }},
      {"html with two files",
       en,
       {"--html=p.html", "story.txt", "story.txt"},
       clean,
       missing,
       2,
       "story2ini-check: --html makes the page of one story: give one file.\n"
       "story2ini-check --help shows how to use it.\n"},
      {"html with two files",
       ja,
       {"--html=p.html", "story.txt", "story.txt"},
       clean,
       missing,
       2,
       "story2ini-check: --html のページは 1 つの台本のものです。ファイルは 1 つだけ指定してく"
       "ださい。\n使い方は story2ini-check --help で表示されます。\n"},
      {"html with json",
       en,
       {"--html=p.html", "--format=json"},
       clean,
       missing,
       2,
       "story2ini-check: --html goes with the report, not with --format=json or sarif.\n"
       "story2ini-check --help shows how to use it.\n"},
      {"html with json",
       ja,
       {"--html=p.html", "--format=json"},
       clean,
       missing,
       2,
       "story2ini-check: --html は --format=json や --format=sarif と一緒には使えません。\n"
       "使い方は story2ini-check --help で表示されます。\n"},
      {"list with sarif",
       en,
       {"--list", "--format=sarif"},
       clean,
       missing,
       2,
       "story2ini-check: --list goes with --format=json, not with sarif.\n"
       "story2ini-check --help shows how to use it.\n"},
      {"list with sarif",
       ja,
       {"--list", "--format=sarif"},
       clean,
       missing,
       2,
       "story2ini-check: --list は --format=sarif と一緒には使えません（--format=json を使って"
       "ください）。\n使い方は story2ini-check --help で表示されます。\n"},
      {"unknown format",
       en,
       {"--format=xml"},
       clean,
       missing,
       2,
       "story2ini-check: --format takes gnu, msvc, json or sarif, not: xml\n"
       "story2ini-check --help shows how to use it.\n"},
      {"unknown format",
       ja,
       {"--format=xml"},
       clean,
       missing,
       2,
       "story2ini-check: --format に指定できるのは gnu、msvc、json、sarif です: xml\n"
       "使い方は story2ini-check --help で表示されます。\n"},
      {"list",
       en,
       {"--list"},
       "[story]\n[c]\na\r[x]\nb\n",
       missing,
       2,
       "story.txt:3: [c] 0\nstory.txt:4: [c] 1 (not read back as written: see line 3)\n"},
      {"list",
       ja,
       {"--list"},
       "[story]\n[c]\na\r[x]\nb\n",
       missing,
       2,
       "story.txt:3: [c] 0\nstory.txt:4: [c] 1（書いたとおりには読めません: 3 行目を参照）\n"},
      {"list under an unclosed header",
       en,
       {"--list"},
       "[story]\n[open\nx\n",
       missing,
       2,
       "story.txt:3: [open 0 (not read back as written: see line 2)\n"},
      {"list after a header-part line that glues the marker on",
       en,
       {"--list"},
       std::string(999, 'h') + "[story]\nx\n",
       missing,
       1,
       "story.txt:2: [story] 0 (not read back as written: see line 1)\n"},
      {"a header-part CR in the Windows form, after a character",
       en,
       {"--format=msvc"},
       "\x83\x4C=v\rw\n[story]\nx\n",
       missing,
       1,
       "story.txt(1,4): warning W209: a CR without a line feed (invisible in most editors) ends "
       "this line for the game, which reads the rest as a line of its own; remove the CR\n"
       "story.txt: 1 section, 1 entry; 0 errors, 1 warning, 0 notes\n"},
      {"list in the Windows form",
       en,
       {"--list", "--format=msvc"},
       clean,
       missing,
       0,
       "story.txt(2): [story] 0\nstory.txt(4): [c] 0\n"},
      {"Windows form",
       en,
       {"--format=msvc"},
       "[story]\n\x82\xA0\x82\xA0\x85\x40\n",
       missing,
       1,
       "story.txt(2,3): warning W206: bytes 0x85 0x40 are no Shift_JIS character: the game shows "
       "・ in their place; check that the file is saved as Shift_JIS\n"
       "story.txt: 1 section, 1 entry; 0 errors, 1 warning, 0 notes\n"},
      {"Windows form, a note and the file as a whole",
       ja,
       {"--format=msvc"},
       "[Story]\n \n",
       missing,
       2,
       "story.txt(1): error E101: [story] だけの行がないため、story2ini はファイル全体をそのまま書き"
       "写し、ゲームにはエントリが 1 つも渡りません。物語の前に [story] "
       "だけの行を入れてください。\n"
       "story.txt(1): warning W201: この行は [story] "
       "と完全には一致しません（大文字が使われている）。"
       "ここからは物語が始まりません。[story] だけを書いてください。\n"
       "story.txt: セクション 0 個、エントリ 0 個。エラー 1 件、警告 1 件、備考 0 件\n"},
      {"Windows form, a character before a zero byte",
       en,
       {"--format=msvc"},
       std::string("[story]\n\x82\xA0\0b\n", 13),
       missing,
       2,
       "story.txt(2,2): error E122: entry [story] 0 holds a zero byte (invisible in most "
       "editors): the game's text ends there, and with no closing quote the opening one stays: "
       "the game shows \"\\x82\\xA0 (a stray quote at its start, and nothing after the zero "
       "byte); remove the zero byte\n"
       "story.txt: 1 section, 1 entry; 1 error, 0 warnings, 0 notes\n"},
      {"Windows form, a section piece behind a split character",
       en,
       {"--format=msvc"},
       "[story]\n" + std::string(996, 'a') + "\x82\xA0\x81[x]\n",
       missing,
       2,
       "story.txt(2,998): error E103: this line is cut every 999 bytes (about 499 full-width "
       "characters), and its piece 2 starts with '[': from there it is the section header [x], and "
       "the entries after it count from 0 in it instead of going on in [story]; split the line "
       "where you want it\n"
       "story.txt: 2 sections, 1 entry; 1 error, 0 warnings, 0 notes\n"},
      {"Windows form, a note",
       en,
       {"--format=msvc"},
       "[story]\n[]\n",
       missing,
       0,
       "story.txt(2): info N305: empty section name: the game cannot ask for this section by name; "
       "give it a name\n"
       "story.txt: 2 sections, 0 entries; 0 errors, 0 warnings, 1 note\n"},
      {"Windows form, a file it cannot open",
       ja,
       {"--format=msvc"},
       {},
       missing,
       2,
       "story.txt: error E001: 開けません（カレントフォルダーにありません）。台本のあるフォルダーで"
       "実行するか、台本のパスを指定してください。\n"},
      {"ignored findings", en, {"--ignore=n303,E106"}, counted, missing, 0,
       "story.txt: 4 sections, 4 entries; no problems found; 2 ignored\n"},
      {"ignored findings", ja, {"--ignore=n303,E106"}, counted, missing, 0,
       "story.txt: セクション 4 個、エントリ 4 個。問題は見つかりませんでした（無視した指摘 2 件）。\n"},
      {"some findings ignored", en, {"--ignore=N303"}, counted, missing, 2,
       "story.txt:9: error: section [Story] has the same name as the one at line 2 (the game tells "
       "neither capital from small letters nor blanks around the name apart): it finds only that "
       "one, so no entry here can be read; delete this line if it is a second [story] (renaming the one at line 2 would leave the story "
       "without its start) [E106]\n"
       "story.txt: 4 sections, 4 entries; 1 error, 0 warnings, 0 notes; 1 ignored\n"},
      {"some findings ignored", ja, {"--ignore=N303"}, counted, missing, 2,
       "story.txt:9: error: セクション [Story] は 2 行目のセクションと同じ名前です（ゲームは大文字と"
       "小文字も、名前の前後の空白も区別しません）。ゲームは最初のものしか見つけられず、こちらの"
       "エントリはどれも読めません。2 つ目の [story] なら、この行を消してください（2 行目のほうの名前を変えると、物語の始まりが"
       "なくなります）。 [E106]\n"
       "story.txt: セクション 4 個、エントリ 4 個。エラー 1 件、警告 0 件、備考 0 件、無視した指摘 1 件\n"},
      {"the report in UTF-8, which it is here already", en, {"--encoding=utf-8"}, clean, missing,
       0, "story.txt: 2 sections, 2 entries; no problems found\n"},
      {"an encoding it does not write", en, {"--encoding=cp932"}, clean, missing, 2,
       "story2ini-check: --encoding takes utf-8, not: cp932\n"
       "story2ini-check --help shows how to use it.\n"},
      {"an encoding it does not write", ja, {"--encoding=cp932"}, clean, missing, 2,
       "story2ini-check: --encoding に指定できるのは utf-8 だけです: cp932\n"
       "使い方は story2ini-check --help で表示されます。\n"},
      // --ignore as it is typed in cmd and with an IME: a blank after the comma, a blank for
      // "=", full-width codes and separators, and a code that severity since replaced.
      {"codes split by a blank", en, {"--ignore=n303,", "E106"}, counted, missing, 0,
       "story.txt: 4 sections, 4 entries; no problems found; 2 ignored\n"},
      {"codes after a blank for '='", en, {"--ignore", "n303, E106"}, counted, missing, 0,
       "story.txt: 4 sections, 4 entries; no problems found; 2 ignored\n"},
      {"full-width codes", en, {"--ignore=\xEF\xBD\x8E\xEF\xBC\x93\xEF\xBC\x90\xEF\xBC\x93\xE3\x80\x81" "E106"},
       counted, missing, 0, "story.txt: 4 sections, 4 entries; no problems found; 2 ignored\n"},
      {"a retired code names the kind that took its place", en, {"--ignore=W205"},
       lit("[story]\na\rb\n"), missing, 0,
       "story.txt: 1 section, 1 entry; no problems found; 1 ignored\n"},
      {"a list that ends in a comma before a file name", en, {"--ignore=N303,", "story.txt"},
       counted, missing, 2,
       "story.txt:9: error: section [Story] has the same name as the one at line 2 (the game tells "
       "neither capital from small letters nor blanks around the name apart): it finds only that "
       "one, so no entry here can be read; delete this line if it is a second [story] (renaming the one at line 2 would leave the story "
       "without its start) [E106]\n"
       "story.txt: 4 sections, 4 entries; 1 error, 0 warnings, 0 notes; 1 ignored\n"},
      {"--ignore with no code", en, {"--ignore=,"}, clean, missing, 2,
       "story2ini-check: --ignore takes the codes of findings (such as --ignore=W216,W211).\n"
       "story2ini-check --help shows how to use it.\n"},
      {"--ignore with no code", ja, {"--ignore"}, clean, missing, 2,
       "story2ini-check: --ignore には指摘のコードを指定してください（例: --ignore=W216,W211）。\n"
       "使い方は story2ini-check --help で表示されます。\n"},
      {"a code --ignore does not take", en, {"--ignore=N303,X1"}, clean, missing, 2,
       "story2ini-check: --ignore takes the codes of findings, not: X1\n"
       "story2ini-check --help shows how to use it.\n"},
      {"a code --ignore does not take", ja, {"--ignore=N303,X1"}, clean, missing, 2,
       "story2ini-check: --ignore で無視できる指摘のコードではありません: X1\n"
       "使い方は story2ini-check --help で表示されます。\n"},
      {"--html with no page", en, {"--html"}, clean, missing, 2,
       "story2ini-check: --html takes the page's file name (such as --html=story.html).\n"
       "story2ini-check --help shows how to use it.\n"},
      {"--html with no page", ja, {"--html="}, clean, missing, 2,
       "story2ini-check: --html にはページのファイル名を指定してください（例: "
       "--html=story.html）。\n使い方は story2ini-check --help で表示されます。\n"},
      {"--html naming the story", en, {"--html=story.txt"}, clean, missing, 2,
       "story2ini-check: --html names the story itself; give the page another name: "
       "story.txt\n"},
      {"--html naming the story", ja, {"--html", "story.txt"}, clean, missing, 2,
       "story2ini-check: --html のファイルが台本そのものです。ページには別の名前を付けてください:"
       " story.txt\n"},
      {"--html naming the original", en, {"--like=story.txt", "--html=story.txt", "t.txt"}, clean,
       missing, 2,
       "story2ini-check: --html names the original itself; give the page another name: "
       "story.txt\n"},
      {"--html naming the original", ja, {"--like=story.txt", "--html=story.txt", "t.txt"}, clean,
       missing, 2,
       "story2ini-check: --html のファイルが原文そのものです。ページには別の名前を付けてください:"
       " story.txt\n"},
      {"--html from a pipe", en, {"--html=page.html"}, clean, missing, 2,
       "story2ini-check: --html reads the story a second time, which a pipe cannot give; save it "
       "to a file first: story.txt\n", pipe},
      {"--html from a pipe", ja, {"--html=page.html"}, clean, missing, 2,
       "story2ini-check: --html は台本をもう一度読むので、パイプからは読めません。いったんファイル"
       "に保存してください: story.txt\n", pipe},
      {"--html where no file can be made", en, {"--html=page.html"}, clean, missing, 2,
       "story.txt: 2 sections, 2 entries; no problems found\n"
       "story2ini-check: cannot write the page: no such folder, or not allowed to write there: "
       "page.html\n", no_page_file},
      {"--html where no file can be made", ja, {"--html=page.html"}, clean, missing, 2,
       "story.txt: セクション 2 個、エントリ 2 個。問題は見つかりませんでした。\n"
       "story2ini-check: ページを書けません（フォルダーがないか、書く権限がありません）: "
       "page.html\n", no_page_file},
      {"--html on a full disk", en, {"--html=page.html"}, clean, missing, 2,
       "story.txt: 2 sections, 2 entries; no problems found\n"
       "story2ini-check: writing the page failed; a file already there is left as it was: "
       "page.html\n", full_disk},
      {"--html on a full disk", ja, {"--html=page.html"}, clean, missing, 2,
       "story.txt: セクション 2 個、エントリ 2 個。問題は見つかりませんでした。\n"
       "story2ini-check: ページを書き出せませんでした（前からあるファイルはそのままです）: "
       "page.html\n", full_disk},
      {"help",
       en,
       {"--help"},
       {},
       missing,
       0,
       "Usage: story2ini-check [--list] [--all] [--ignore=CODE,...] [--like=ORIGINAL]\n"
       "                      [--html=PAGE] [--format=gnu|msvc|json|sarif]\n"
       "                      [--encoding=utf-8] [FILE...]\n"
       "Reads each FILE (story.txt in the current folder when none is given; - is standard\n"
       "input) as story2ini reads story.txt, and tells line by line what story2ini and a\n"
       "game that reads story.ini will make of it. Writes no file unless --html is given.\n"
       "(Only this program takes a file name: story2ini always converts story.txt.)\n"
       "\n"
       "  --list     list every entry line as FILE:LINE: [section] NUMBER\n"
       "  --all      show every finding, not 20 each of E122, E123, W206, W209 and\n"
       "             W216 and only the first W223\n"
       "  --ignore=CODE,...  neither show nor count findings with these codes\n"
       "  --like=ORIGINAL  compare FILE, a translation, with ORIGINAL: sections, entry\n"
       "             counts, where entries drift, markup (--list: each entry's original line);\n"
       "             ORIGINAL a folder: each FILE with the file of its name there\n"
       "  --html=PAGE  also write PAGE, a page (HTML) of what the game will show, line by\n"
       "             line (with --like: the translation beside its original)\n"
       "  --format=gnu   FILE:LINE:COLUMN: (the column in bytes); the default but on Windows\n"
       "  --format=msvc  FILE(LINE,COLUMN): (the column in characters); the default on Windows\n"
       "  --format=json  JSON Lines: an object per finding and a summary object per file\n"
       "  --format=sarif  one SARIF 2.1.0 log (every finding: no cap on repeats)\n"
       "  --encoding=utf-8  on Windows, write to a pipe or a file in UTF-8, not in the\n"
       "             console's code page (elsewhere the report is always UTF-8)\n"
       "  --help     show this help and exit\n"
       "  --version  show the version and exit\n"
       "\n"
       "Exit status: 0 nothing found (notes aside), 1 warnings only, 2 errors, or FILE cannot\n"
       "be read\n"},
      {"help",
       ja,
       {"--help"},
       {},
       missing,
       0,
       "使い方: story2ini-check [--list] [--all] [--ignore=コード,...] [--like=原文]\n"
       "                        [--html=ページ] [--format=gnu|msvc|json|sarif]\n"
       "                        [--encoding=utf-8] [ファイル...]\n"
       "ファイル（省略時はカレントフォルダーの story.txt、- は標準入力）を story2ini と\n"
       "同じ方法で 1 つずつ読み、story2ini と、story.ini を読むゲームがそれをどう扱うかを\n"
       "行ごとに報告します。\n"
       "--html を指定しない限り、ファイルは何も書きません（ファイル名を受け取るのは\n"
       "このプログラムだけで、story2ini はいつも story.txt を変換します）。\n"
       "\n"
       "  --list     エントリ行をすべて「ファイル:行: [セクション] 番号」の形で表示する\n"
       "  --all      E122、E123、W206、W209、W216 を種類ごとに 20 件、W223 を 1 件で\n"
       "             省略せず、すべて表示する\n"
       "  --ignore=コード,...  そのコードの指摘を表示も数えもしない\n"
       "  --like=原文  翻訳を原文と比べ、セクション、エントリの数、ずれ始めるところ、\n"
       "             マークアップを調べる（--list では各エントリに原文の行を示す）。\n"
       "             原文がフォルダーなら、各ファイルをそこにある同じ名前のファイルと比べる\n"
       "  --html=ページ  報告に加えて、ゲームに表示されるものを行ごとに見せるページ\n"
       "             （HTML）を書く（--like では翻訳と原文を並べる）\n"
       "  --format=gnu   「ファイル:行:桁:」の形（桁はバイト）。Windows 以外での既定\n"
       "  --format=msvc  「ファイル(行,桁):」の形（桁は文字）。Windows での既定\n"
       "  --format=json  指摘 1 件ごと、ファイルのまとめごとに JSON を 1 行（JSON Lines）\n"
       "  --format=sarif  SARIF 2.1.0 のログを 1 つ（指摘はすべて、省略なし）\n"
       "  --encoding=utf-8  Windows でパイプやファイルに出すとき、コンソールのコード\n"
       "             ページではなく UTF-8 で書く（ほかのシステムでは常に UTF-8）\n"
       "  --help     この説明を表示して終了する\n"
       "  --version  バージョンを表示して終了する\n"
       "\n"
       "終了コード: 0 指摘なし（備考は除く）、1 警告のみ、2 エラーあり、またはファイルが"
       "読めない\n"},
  };
  // The trace joins the name and the language, because most names stand twice in the table, once
  // for each language.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + (row.language == ja ? " ja" : " en"));
    FakeIo io;
    // Storing an empty string would create a file of no bytes, which the checker could open.
    // Leaving the name out of the map is what makes the open fail with the row's reason.
    if (!row.story_txt.empty()) io.files["story.txt"] = row.story_txt;
    // Runs after the story has been stored and before the checker starts, so it can add to the
    // files or change how they behave. The test of the function itself is needed: calling an empty
    // std::function throws.
    if (row.prepare) row.prepare(io);
    // GNU is passed as the system's default form, and the rows with --format=msvc expect the other
    // one, so they also show that the option goes before the default.
    const testing::CheckRun r =
        run_check(io, row.args, row.language, check::ReportForm::gnu, row.problem);
    // Compared as one string, line ends included. For the rows with two files this holds the order
    // too: each file's lines and summary in turn, then the total.
    EXPECT_EQ(r.report, row.report);
    EXPECT_EQ(r.status, row.status);
  }
}

// A read that fails part-way is told after what came before, in either language.
TEST(Check, ReadFailureIsToldInBothLanguages) {
  // The failure is the same in both passes. The wording differs from the one for a failed
  // comparison, because here the lines already reported are still worth reading.
  for (const auto language : {check::Language::english, check::Language::japanese}) {
    FakeIo io;
    // "[story]\n" is 8 bytes and "[x]\n" 4, so the failure set at 12 comes right behind the second
    // line. The third line repeats the name and would be an E106 if it were reached.
    io.files["story.txt"] = "[story]\n[x]\n[X]\nmore\n";
    io.fail_read_at = 12;
    const std::vector<std::string> lines = lines_of(run_check(io, {}, language).report);
    // Two lines: the message about the failure and one after it. A duplicate reported from the
    // third line would make three. ASSERT, because the next statement uses the first line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], language == check::Language::japanese
                            ? "story.txt: error: 読み込みが途中で失敗しました。上の結果はそれより"
                              "前の行のものです。 [E002]"
                            : "story.txt: error: reading failed part-way; what is above covers "
                              "the lines before the failure [E002]");
  }
}

// A pipe cannot be read twice: its encoding is told from its first read, so that it gets the
// findings a file of the same bytes gets (a UTF-8 story with the mark is no clean pass, a UTF-16
// one has its explanation).
TEST(Check, PipeIsSurveyedFromItsFirstRead) {
  // Four encodings, each told in another way: UTF-8 with its mark, UTF-16 with its mark, UTF-8
  // that can be known only by its bytes, and Shift_JIS, which has to come out as none of these.
  const std::string stories[] = {
      lit("\xEF\xBB\xBFx=1\r\n[story]\r\n\xE3\x81\x82\r\n"),
      lit("\xFF\xFE[\0s\0t\0o\0r\0y\0]\0\r\0\n\0a\0\r\0\n\0"),
      lit("[story]\n\xE3\x81\x82\xE3\x81\x84\n"),
      lit("[story]\n\x82\xA0\n"),
  };
  for (const std::string& story : stories) {
    SCOPED_TRACE(story);
    // Two systems with the same bytes that differ in one setting, the kind of the file. No
    // expected text is written down, since the report from the disk is the measure for the one
    // from the pipe.
    FakeIo disk;
    disk.files["story.txt"] = story;
    FakeIo pipe;
    pipe.files["story.txt"] = story;
    pipe.kinds["story.txt"] = FileKind::pipe;
    // With --all no finding is held back, so that a difference cannot hide behind the line that
    // only counts repeated findings.
    const testing::CheckRun from_disk = run_check(disk, {"--all"});
    const testing::CheckRun from_pipe = run_check(pipe, {"--all"});
    // The whole report, so a pipe may lose neither the finding on the encoding nor its place in
    // the order. Equal exit statuses are asked for apart, as a script may look at nothing else.
    EXPECT_EQ(from_pipe.report, from_disk.report);
    EXPECT_EQ(from_pipe.status, from_disk.status);
  }
}

// A report that cannot be written (a full disk) is no clean run: exit status 2, and a line on
// standard error in the report's language; --list and a story with findings alike.
TEST(Check, FailedReportWriteIsAnError) {
  // Four runs, two languages by two options. Listing and reporting are both tried, since the
  // message and the status must not depend on which kind of output broke off.
  for (const auto language : {check::Language::english, check::Language::japanese}) {
    for (const char* option : {"--list", "--all"}) {
      SCOPED_TRACE(std::string(option) + (language == check::Language::japanese ? " ja" : " en"));
      FakeIo io;
      io.files["story.txt"] = "[story]\n[a]\nclean\n";
      testing::FakeCheckHost host;
      // From here on each write of the report fails, as on a full disk. The message about it
      // cannot go the same way, so it is looked for in the host's errors and not in its report.
      host.fail_writes = true;
      std::string program = "story2ini-check";
      // A copy of the literal that can be written to, as the argument list asks for plain char
      // pointers.
      std::string arg = option;
      char* argv[] = {program.data(), arg.data(), nullptr};
      const int status =
          check::check_main(2, argv, io, host, language, check::ReportForm::gnu);
      // The story has nothing wrong in it and would end with 0. A script that trusts the exit
      // status must not take the missing report for a clean story.
      EXPECT_EQ(status, 2);
      // Compared whole: one line, no matter how many writes failed before it was told.
      EXPECT_EQ(host.errors, language == check::Language::japanese
                                 ? "story2ini-check: 結果を書き出せませんでした。\n"
                                 : "story2ini-check: writing the report failed\n");
    }
  }
}

// The report where the writer works: every finding line in the GNU form is one that VS Code's
// $gcc matcher reads (errors and warnings; it has no notes), every one in the Windows form one
// that its $msCompile matcher reads, and every one with a line one that the Japanese editors'
// tag jump reads ("FILE(LINE,COLUMN):"). Japanese text before the odd bytes makes the column in
// characters (the Windows form's) differ from the one in bytes (the GNU form's).
TEST(Check, EditorsReadTheReportsPlaces) {
  // The matchers' own regular expressions, as VS Code and its C++ extension define them.
  const std::regex gcc(R"(^(.*?):(\d+):(\d*):?\s+(?:fatal\s+)?(warning|error):\s+(.*)$)");
  // Of this expression's groups, 1 is the file, 2 what stands in the parentheses, 4 the severity
  // and 5 the code. It knows "info" and not "note", which is why the expected severity is
  // translated below. The parentheses may be missing, but then nobody can jump to the line.
  const std::regex ms_compile(
      R"(^\s*(?:\s*\d+>)?(\S.*?)(?:\((\d+|\d+,\d+|\d+,\d+,\d+,\d+)\))?\s*:\s+(?:(\S+)\s+)?((?:fatal +)?error|warning|info)\s+(\w+\d+)?\s*:\s*(.*)$)");
  // Group 1 is the file, 2 the line and 3 the column, which may be absent. It is fixed to the
  // start of the line but not to its end, so it has to be used with regex_search.
  const std::regex tag_jump(R"(^(.+?)\((\d+)(?:,(\d+))?\):)");
  FakeIo io;
  io.files["story.txt"] =
      lit("[story]\n\x82\xA0\x82\xA0\x85\x40\n[ch]\r\n[]\nab\x1A"
          "cd\n");
  // Strings throughout, also for the numbers, because they are compared with the groups of a
  // match. An empty string stands for a finding without a column.
  struct Want {
    std::string code, line, bytes, characters, severity;
  };
  // In the first row two characters of two bytes each stand before the odd ones, so these start at
  // byte 1 + 4 = 5 and at character 1 + 2 = 3. In the last row the two letters before the Ctrl-Z
  // take one byte each, and both columns are 3.
  const std::vector<Want> want = {
      {"W206", "2", "5", "3", "warning"},
      {"N305", "4", "", "", "note"},
      {"E112", "5", "3", "3", "error"},
  };
  for (const auto language : {check::Language::english, check::Language::japanese}) {
    SCOPED_TRACE(language == check::Language::japanese ? "ja" : "en");
    // Kept in vectors for the whole loop, since a match holds positions in the string it was made
    // from and not copies of the text.
    std::vector<std::string> gnu = lines_of(run_check(io, {}, language).report);
    std::vector<std::string> msvc =
        lines_of(run_check(io, {}, language, check::ReportForm::msvc).report);
    // The findings and one summary. The loop uses one index for want and for both reports, so a
    // finding more or less has to stop the test here.
    ASSERT_EQ(gnu.size(), want.size() + 1);
    ASSERT_EQ(msvc.size(), want.size() + 1);
    for (std::size_t i = 0; i < want.size(); ++i) {
      const Want& w = want[i];
      SCOPED_TRACE(w.code);
      std::smatch m;
      // For a note the expected result in the GNU form is that the matcher does not take the line.
      // It would be wrong to ask for a match, as the expression has just the words "warning" and
      // "error".
      if (w.severity == "note") {
        EXPECT_FALSE(std::regex_match(gnu[i], m, gcc)) << gnu[i];
      } else {
        // An ASSERT, because the groups of a failed match are empty, and the four comparisons
        // after it would only repeat the same failure.
        ASSERT_TRUE(std::regex_match(gnu[i], m, gcc)) << gnu[i];
        EXPECT_EQ(m[1], "story.txt");
        EXPECT_EQ(m[2], w.line);
        // The GNU form counts bytes, so "5" is expected here where the Windows form below has "3"
        // for the same finding.
        EXPECT_EQ(m[3], w.bytes);
        EXPECT_EQ(m[4], w.severity);
      }
      // Tried for all three severities, the note among them, since this form gives it as "info".
      ASSERT_TRUE(std::regex_match(msvc[i], m, ms_compile)) << msvc[i];
      EXPECT_EQ(m[1], "story.txt");
      // The place in parentheses is "2,3" with a column and just "4" without one. A comma with
      // nothing behind it would not fit the expression.
      EXPECT_EQ(m[2], w.characters.empty() ? w.line : w.line + "," + w.characters);
      EXPECT_EQ(m[4], w.severity == "note" ? "info" : w.severity);
      EXPECT_EQ(m[5], w.code);
      // Reuses m, so the comparisons for the first expression have to stand above this line.
      ASSERT_TRUE(std::regex_search(msvc[i], m, tag_jump)) << msvc[i];
      EXPECT_EQ(m[1], "story.txt");
      EXPECT_EQ(m[2], w.line);
      // A group that took no part in the match compares equal to the empty string, so the row
      // without a column needs no case of its own.
      EXPECT_EQ(m[3], w.characters);
    }
    // The summary is no finding to either matcher.
    EXPECT_FALSE(std::regex_match(gnu.back(), gcc));
    // The summary starts with "story.txt:" just as a finding may, so it is worth holding that its
    // words "1 error, 1 warning" do not make an editor list it as a problem.
    EXPECT_FALSE(std::regex_match(msvc.back(), ms_compile));
  }
  // A whole-file finding names line 1, so that it reaches the problems list and the tag jump:
  // in both forms.
  const std::pair<std::string, std::string> whole_file[] = {
      {"no marker\n", "E101"},
      {lit("\xFF\xFE[\0s\0]\0\n\0"), "E102"},
      {lit("\xEF\xBB\xBFk=v\n[story]\n\x82\xA0\n"), "E110"},
      {lit("[story]\n\xE3\x81\x82\n"), "E115"},
      {lit("\xEF\xBB\xBF[story]\nx\n"), "E116"},
      {lit("\xEF\xBB\xBFk=v\n[story]\n\xE3\x81\x82\n"), "W208"},
  };
  // The structured binding gives each pair's story and the code it should start with. These are
  // findings that concern the file as a whole and have no line of their own.
  for (const auto& [story, code] : whole_file) {
    SCOPED_TRACE(code);
    FakeIo whole;
    whole.files["story.txt"] = story;
    // The first line of the report is a copy with a name of its own: regex_match does not accept a
    // temporary string together with a match, as the match would point into text that is gone.
    // Taking element 0 also holds that the finding on the whole file comes first.
    const std::string line =
        lines_of(run_check(whole, {}, check::Language::english, check::ReportForm::msvc).report)[0];
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, ms_compile)) << line;
    // Just "1", with no column. Without a line an editor would have no place to jump to and the
    // tag jump below would not match.
    EXPECT_EQ(m[2], "1");
    EXPECT_EQ(m[5], code);
    EXPECT_TRUE(std::regex_search(line, tag_jump));
    // The same story in the GNU form. Here the expression has no group for the code, so that is
    // looked for as text with its brackets.
    const std::string gnu_line = lines_of(run_check(whole).report)[0];
    ASSERT_TRUE(std::regex_match(gnu_line, m, gcc)) << gnu_line;
    EXPECT_EQ(m[2], "1");
    EXPECT_NE(gnu_line.find("[" + code + "]"), std::string::npos) << gnu_line;
  }
}

// One odd byte on every line (a file in another encoding) is shown twenty times, then counted;
// findings that cannot repeat so are all shown.
TEST(Check, RepeatedFindingsAreCountedNotListedForEver) {
  // Each row is one line that is written 23 times, three more than are shown. It carries the
  // expected start of the twentieth finding and the full text of the line that counts the rest, in
  // both languages.
  struct Row {
    // A pointer and no length, so a zero byte inside it has to be dealt with where the line is
    // copied. The line feed is part of it.
    const char* line;
    const char* twentieth;
    const char* left_out;
    const char* left_out_ja;
  };
  const Row rows[] = {
      {"\x80\n", "story.txt:21:1: warning: byte 0x80 ",
       "story.txt: 3 more lines with bytes that are no Shift_JIS character are not shown (--all "
       "shows them); the entries on their lines are not promised to read back as written either",
       "story.txt: Shift_JIS でないバイトを含む行はほかに 3 件あります（表示を省略。--all ですべて"
       "表示）。それらの行のエントリも、書いたとおりに読めるとは限りません。"},
      {"a\rb\n", "story.txt:21:2: error: entry [story] 19 holds a CR",
       "story.txt: 3 more entries with a lone CR are not shown (--all shows them); the entries on "
       "their lines are not promised to read back as written either",
       "story.txt: 改行を伴わない CR を含むエントリはほかに 3 件あります（表示を省略。--all で"
       "すべて表示）。それらの行のエントリも、書いたとおりに読めるとは限りません。"},
      {"a\0b\n", "story.txt:21:2: error: entry [story] 19 holds a zero byte",
       "story.txt: 3 more entries with a zero byte are not shown (--all shows them); the entries "
       "on their lines are not promised to read back as written either",
       "story.txt: 0 のバイトを含むエントリはほかに 3 件あります（表示を省略。--all ですべて"
       "表示）。それらの行のエントリも、書いたとおりに読めるとは限りません。"},
      {"\x81\x40\n", "story.txt:21: warning: a line of full-width spaces is entry [story] 19",
       "story.txt: 3 more lines of full-width spaces are not shown (--all shows them); the entries "
       "on their lines are not promised to read back as written either",
       "story.txt: 全角の空白だけの行はほかに 3 件あります（表示を省略。--all ですべて表示）。"
       "それらの行のエントリも、書いたとおりに読めるとは限りません。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.twentieth);
    FakeIo io;
    // The marker makes the lines after it entries. Without it the same bytes would lead to
    // findings on the header part.
    std::string s = "[story]\n";
    // strlen would stop at a zero byte, so the statement below takes a length of 4 when the second
    // byte is zero, which fits "a\0b\n". For the other rows the second byte is not zero and strlen
    // is right. A new row with a zero byte has to keep to this form or change the rule.
    for (int i = 0; i < 23; ++i)
      s += std::string(row.line, row.line[1] == '\0' ? 4 : std::strlen(row.line));
    io.files["story.txt"] = s;
    const std::vector<std::string> lines = lines_of(run_check(io).report);
    // 20 findings, one line that counts the three left out, and the summary make 22.
    ASSERT_EQ(lines.size(), 22u);
    // Index 19 is the twentieth line, the last one shown whole. It proves that the limit is
    // neither lower nor applied to the lines further down.
    EXPECT_EQ(lines[19].rfind(row.twentieth, 0), 0u) << lines[19];
    EXPECT_EQ(lines[20], row.left_out);
    // The summary counts every finding, shown or not, and the line that counts them is none.
    EXPECT_EQ(lines[21], std::string(row.twentieth).find(": error:") != std::string::npos
                             ? "story.txt: 1 section, 23 entries; 23 errors, 0 warnings, 0 notes"
                             : "story.txt: 1 section, 23 entries; 0 errors, 23 warnings, 0 notes");
    // The limit must not depend on the language, so the size is checked again before the line that
    // counts the rest is compared.
    const std::vector<std::string> ja =
        lines_of(run_check(io, {}, check::Language::japanese).report);
    ASSERT_EQ(ja.size(), 22u);
    EXPECT_EQ(ja[20], row.left_out_ja);
    // With --all there are 23 findings and the summary, 24 lines in all, and no line that counts a
    // rest.
    const std::vector<std::string> all = lines_of(run_check(io, {"--all"}).report);
    ASSERT_EQ(all.size(), 24u);
    // The last finding, index 22, belongs to the last line of the story: 1 + 23 = 24.
    EXPECT_EQ(all[22].rfind("story.txt:24:", 0), 0u) << all[22];
    // The summary is the same with and without --all, so shortening the list changes neither the
    // totals nor what can be read from them.
    EXPECT_EQ(all[23], lines[21]);
  }
  FakeIo io;
  std::string s = "[story]\n";
  // 23 lines of one blank each give 23 notes, and with the summary 24 lines. They were not
  // shortened, although they repeat just like the ones above.
  for (int i = 0; i < 23; ++i) s += " \n";
  io.files["story.txt"] = s;
  EXPECT_EQ(lines_of(run_check(io).report).size(), 24u) << "every line of blanks is a note";
  // Lines pasted from a story.ini: the first is told, the rest counted.
  io.files["story.txt"] = "[story]\n0 = a\n1 = \"b\"\n2=c\n3 =d\n";
  // Four numbered lines in different spellings of the same form: with and without blanks round
  // "=", with and without quotes. All four are recognised, but the limit for this kind is one and
  // not twenty.
  const std::vector<std::string> numbered = lines_of(run_check(io).report);
  // The first finding, the line that counts the other three, and the summary.
  ASSERT_EQ(numbered.size(), 3u);
  EXPECT_EQ(numbered[0].rfind("story.txt:2: warning: this line is already numbered", 0), 0u);
  // This line ends without the words about reading back that the others have. A line with a number
  // of its own still comes back as it was written, only with the number in the text.
  EXPECT_EQ(numbered[1], "story.txt: 3 more lines already numbered are not shown (--all shows them)");
  // All four are counted as warnings, though one is shown.
  EXPECT_EQ(numbered[2], "story.txt: 1 section, 4 entries; 0 errors, 4 warnings, 0 notes");
  EXPECT_EQ(lines_of(run_check(io, {}, check::Language::japanese).report)[1],
            "story.txt: すでに番号が付いた行はほかに 3 件あります（表示を省略。--all ですべて表示）。");
  // Four findings and the summary, as --all lifts this limit too.
  EXPECT_EQ(lines_of(run_check(io, {"--all"}).report).size(), 5u);
}

TEST(Check, FileNamedOnTheCommandLineIsReadAndNamedInTheReport) {
  FakeIo io;
  io.files["story.txt"] = "no marker here\n";
  io.files["other.txt"] = "[story]\n[x\n";
  const testing::CheckRun r = run_check(io, {"other.txt"});
  // The start of the line holds two things together: the findings are those of the named file, and
  // the name in front is the one that was typed.
  EXPECT_EQ(r.report.rfind("other.txt:2: error: section header [x has no closing", 0), 0u)
      << r.report;
  // "--" ends the options and is no file itself, so the report has to be the same in every byte. A
  // name that starts with "-" needs it.
  const testing::CheckRun dashed = run_check(io, {"--", "other.txt"});
  EXPECT_EQ(dashed.report, r.report);
}

// Looks at the first words of the answer to each command line, with no file in the system. It
// complements the table of full texts above: here it is enough that the right message comes and
// with the right status.
TEST(Check, CommandLine) {
  struct Row {
    std::vector<std::string> args;
    int status;
    // A prefix, because the rest of the help is held elsewhere and the text after "story2ini-check
    // " for --version changes with the version.
    std::string starts;
  };
  // The rows for W999 and E001 have the same answer for different reasons: the first is no code at
  // all, while the second is one that reports do use, but for a file that cannot be opened, which
  // cannot be ignored away. Two files that are both missing give a message for the first at the
  // start.
  const Row rows[] = {
      {{"--help"}, 0, "Usage: story2ini-check [--list] [--all] [--ignore=CODE,...] [--like=ORIGINAL]\n"},
      {{"--ignore=W999"}, 2, "story2ini-check: --ignore takes the codes of findings, not: W999\n"},
      {{"--ignore=E001"}, 2, "story2ini-check: --ignore takes the codes of findings, not: E001\n"},
      {{"--ignore=,"}, 2, "story2ini-check: --ignore takes the codes of findings (such as "},
      {{"--ignore"}, 2, "story2ini-check: --ignore takes the codes of findings (such as "},
      {{"--format=vs"}, 2, "story2ini-check: --format takes gnu, msvc, json or sarif, not: vs\n"},
      {{"--version"}, 0, "story2ini-check "},
      {{"-x"}, 2, "story2ini-check: unknown option: -x\n"},
      {{"a.txt", "b.txt"}, 2, "a.txt: error: cannot open it: no such file; check the name and the folder [E001]\n"},
      {{"missing.txt"}, 2, "missing.txt: error: cannot open it: no such file; check the name and the folder [E001]\n"},
      {{}, 2, "story.txt: error: cannot open it: no such file in the current folder; run story2ini-check in "
       "the story's folder or give the story's path [E001]\n"},
  };
  for (const Row& row : rows) {
    // args[0] on an empty vector is undefined, so the row without arguments gets a name of its
    // own.
    SCOPED_TRACE(row.args.empty() ? "(none)" : row.args[0]);
    FakeIo io;
    const testing::CheckRun r = run_check(io, row.args);
    EXPECT_EQ(r.status, row.status);
    // Cut to the length of the expected start and compared as text, so a failure shows both
    // beginnings. substr takes a report that is shorter than that as it is.
    EXPECT_EQ(r.report.substr(0, row.starts.size()), row.starts);
    // None of these command lines, the help and the version included, may leave a file behind.
    EXPECT_TRUE(io.files.empty());
  }
}

// What the raw survey of the whole file tells is not told when the survey could not read it
// all: a UTF-8 start does not make the whole file UTF-8.
TEST(Check, AFailedSurveyClaimsNothingAboutTheWholeFile) {
  // Grown to 200,000 bytes so that the failure set below falls well inside the file and not in its
  // first bytes. By then the survey has seen nothing but valid UTF-8.
  std::string s = "[story]\n";
  while (s.size() < 200000) s += "\xE3\x81\x82\n";
  FakeIo io;
  io.files["story.txt"] = s;
  // With fail_read_once the failure happens on the first pass over the bytes only, and the reading
  // for the report itself gets through. A failure each time would end in E002 and show nothing
  // about the survey.
  io.fail_read_at = 150000;
  io.fail_read_once = true;
  const testing::CheckRun r = run_check(io);
  // Not even a mention of UTF-8 is allowed: a guess from three quarters of the file would be
  // worded as a fact about all of it. The bytes E3 81 82 taken as Shift_JIS are one pair and then
  // a first half before the line feed, which leads to the finding looked for next.
  EXPECT_EQ(r.report.find("UTF-8"), std::string::npos) << r.report;
  // Read as Shift_JIS instead, each line ends in half a character.
  EXPECT_NE(r.report.find("first half of a two-byte character"), std::string::npos) << r.report;
}

// A story that is no UTF-8 is read once: the survey of its bytes stops as soon as it knows, and
// a Ctrl-Z it did not reach is counted from a second reading only when the story ends there.
TEST(Check, AShiftJisStoryIsReadOnce) {
  // A line of text is 10 bytes here, and the story grows just past 1 MiB. The size matters: only
  // when the story is much larger than one block can a second reading be told from a few bytes
  // read ahead.
  std::string s = "[story]\n";
  while (s.size() < 1024 * 1024) s += "\x82\xA0\x82\xA2 line\n";
  FakeIo io;
  io.files["story.txt"] = s;
  // There is nothing to report, so the number of bytes read below is that of a plain clean run.
  EXPECT_EQ(places_and_codes(run_check(io).report), std::vector<std::string>{});
  // Reading the story twice would cost another 1 MiB. The 256 KiB allowed on top leave room for
  // the survey's first blocks but not for a second pass.
  EXPECT_LT(io.bytes_read, s.size() + 256 * 1024);

  FakeIo late;
  // The Ctrl-Z is the third byte of the line after the last one of s, so the line is the number of
  // line feeds in s plus one. The letters after it stand in a literal of their own, or the escape
  // would take them in as hexadecimal digits.
  late.files["story.txt"] = s + "ab\x1A" + "cd\n\nef\n";
  EXPECT_EQ(places_and_codes(run_check(late).report),
            std::vector<std::string>{std::to_string(std::count(s.begin(), s.end(), '\n') + 1) +
                                     ":3 E112"});
  // "cd" and "ef" are the two lines lost; the empty one between them is not counted. The number
  // can come only from text behind the Ctrl-Z, so this holds that the second reading took place.
  EXPECT_NE(run_check(late).report.find("(2 lines)"), std::string::npos);
  // A second reading that fails claims nothing about what follows the Ctrl-Z.
  FakeIo failing;
  // 300 KiB follow the Ctrl-Z, far more than the walk needs to read to come to the end of the
  // story.
  failing.files["story.txt"] = s + "ab\x1A" + "cd\n" + std::string(300 * 1024, 'x') + "\n";
  // The failure is set 200 KiB behind the start of the line with the Ctrl-Z: past the point where
  // the story ends, but within the text that would have to be counted.
  failing.fail_read_at = s.size() + 200 * 1024;
  // No finding is left, neither an E112 with a number that could not be known nor a failure of the
  // reading that the story itself did not need.
  EXPECT_EQ(places_and_codes(run_check(failing).report), std::vector<std::string>{});
  // Only line ends after it: nothing is lost, nothing is said.
  FakeIo quiet;
  // The Ctrl-Z is followed by nothing but a CR and a line feed, as some old editors leave it at
  // the end of a file.
  quiet.files["story.txt"] = s + "\x1A\r\n";
  EXPECT_EQ(places_and_codes(run_check(quiet).report), std::vector<std::string>{});
}

// Text shown from a UTF-8 story or a command line: valid characters as they are, every other
// byte as \xNN, so that a report line stays one line of valid UTF-8.
TEST(Check, BytesThatAreNoUtf8CharacterAreShownEscaped) {
  // The doubled backslash in the expected text is one backslash followed by x80, four characters
  // to be read, not the byte 0x80 itself. The letters on both sides stay as they are, so one odd
  // byte does not spoil its neighbours.
  EXPECT_EQ(check::utf8_or_escaped("a\x80"
                                   "b"),
            "a\\x80b");
  // A whole character of three bytes passes unchanged, which the messages in Japanese need for
  // names like 【chapter3】.
  EXPECT_EQ(check::utf8_or_escaped("\xE3\x81\x82"), "\xE3\x81\x82");
  // The same character without its last byte. Both bytes are escaped, the valid first one as well,
  // since half a character in the output would make the line invalid UTF-8.
  EXPECT_EQ(check::utf8_or_escaped("\xE3\x81"), "\\xE3\\x81");
  // Four bytes, the longest form, and an ASCII character directly behind them to show that the
  // count of bytes passed over is right.
  EXPECT_EQ(check::utf8_or_escaped("\xF0\x9F\x98\x80!"), "\xF0\x9F\x98\x80!");
}

// The survey looks at the bytes each read gave, never at what an earlier read left in its block:
// here a last read of seven ASCII bytes, behind a block whose eighth and ninth bytes are not.
TEST(Check, SurveyReadsNoByteBeyondWhatWasRead) {
  // The start is 20 bytes long and the loop adds 4 at a time, so 32,763 rounds reach 131,072,
  // which is 128 KiB exactly. The resize below keeps that length if the start is ever changed.
  std::string s = "abcdefgh\xE3\x81\x82\n[story]\n";
  while (s.size() < 128 * 1024) s += "\xE3\x81\x82\n";
  s.resize(128 * 1024, '\n');
  // Seven bytes are left for the last read when the reads before it come out even at 128 KiB. They
  // are fewer than eight, so a check that takes eight bytes at a time would go past them into what
  // the earlier read left.
  s += "abcdefg";
  FakeIo io;
  io.files["story.txt"] = s;
  // The story is valid UTF-8 to its end, and the report has to start by saying so. A survey that
  // also took in old bytes from the block could find a broken character there and keep silent.
  EXPECT_EQ(run_check(io).report.rfind("story.txt:1: error: the file is saved as UTF-8", 0), 0u);
}

// --list names every record of story.ini: its line in story.txt, its section and its number.
// Held against the converter's own output and the whole-string reference, on stories full of
// long lines, cuts, CRs, zero bytes and Ctrl-Z.
TEST(Check, ListNamesEveryRecordOfStoryIniAtItsPlace) {
  // The seed is fixed, and the standard fixes what this engine makes of it, so a round that fails
  // fails again in the next run. The one engine serves all rounds; a story therefore depends on
  // those before it, and a single round cannot be run alone.
  std::mt19937 rng(20261214);
  for (int round = 0; round < 400; ++round) {
    // The number of the round is what is needed to find the story again, as the stories have no
    // names.
    SCOPED_TRACE(round);
    const std::string s = testing::generated_story(rng);
    FakeIo convert;
    // The converter and the checker each get a system of their own with the same story. The
    // converter writes story.ini, and the checker must not find it or depend on it.
    convert.files["story.txt"] = s;
    // An ASSERT, because without a finished story.ini there is nothing to compare the list with.
    ASSERT_EQ(testing::run_on(convert).status, 0);
    const std::string ini = convert.files["story.ini"];

    FakeIo io;
    io.files["story.txt"] = s;
    // Only the list is used and not the exit status, since a generated story may well have errors.
    const std::vector<std::string> listed = lines_of(run_check(io, {"--list"}).report);

    // The reference: pieces, the line each starts on, and where each lands in story.ini.
    const std::string text = testing::reference_text(s);
    // The pieces are what the converter works on: a line with its line feed, or 999 bytes of a
    // longer line without one. The reference computes them from the whole text at once, which
    // makes it independent of how the program reads in blocks.
    const std::vector<std::string> pieces = testing::reference_pieces(text);
    // Three positions move along together: the line in story.txt, the byte in story.ini and the
    // piece. The index is declared outside the loops because the second one goes on where the
    // first stopped.
    std::size_t line = 1;
    std::size_t at = 0;  // in story.ini
    std::size_t i = 0;
    // The header part goes into story.ini as it is, so each piece moves the position by its length
    // once its line feed has become CR LF. If no piece is the marker, the loop uses up all of
    // them, the second loop does not run, and the list has to be empty.
    for (; i < pieces.size(); ++i) {
      at += testing::crlf(pieces[i]).size();
      // Adds 1 only for a piece that ends its line. After a cut the next piece is still on the
      // same line, so the entries made of one long line all get the same line number.
      line += pieces[i].back() == '\n';
      // Compared with the whole piece, line feed included. A marker at the end of a line of 999
      // bytes before it is a piece of its own and counts, while "[Story]" or a marker with a blank
      // behind it does not. The marker itself has been added to the position by now, so the index
      // just moves past it.
      if (pieces[i] == "[story]\n") {
        ++i;
        break;
      }
    }
    // Entries before the first header after the marker belong to the marker's own section.
    std::string section = "[story]";
    // Unsigned, so that counting past the largest signed value is defined. It is turned into a
    // signed number only when it is written out.
    std::uint32_t number = 0;
    // Counts the lines of the list that have been used. It moves only for entries, while the
    // loop's index moves for all pieces.
    std::size_t k = 0;
    for (; i < pieces.size(); ++i) {
      const std::string& p = pieces[i];
      // Empty pieces and those that start with "[" are copied and get no number. The bracket is
      // looked for at the start of each piece, not of each line, so the rest of a long line that
      // happens to start with "[" opens a section. The "\n" left after a line of exactly 999 bytes
      // is a piece too and adds an empty line.
      if (p == "\n" || p[0] == '[') {
        if (p[0] == '[') {
          // The line feed is no part of the name. A header of 999 bytes or more has none in its
          // first piece and is taken whole. The count starts again from 0 for each header, even
          // when the same name has been used before.
          section = p.back() == '\n' ? p.substr(0, p.size() - 1) : p;
          number = 0;
        }
        // Without a line feed in the piece, story.ini gets none here either, and the next record
        // starts right behind the header. The position stays right, because it is taken from the
        // bytes and not from lines.
        at += testing::crlf(p).size();
        line += p.back() == '\n';
        continue;
      }
      // Takes off the line feed if there is one. A piece cut from a longer line has none and is
      // used whole.
      const std::string entry = p.back() == '\n' ? p.substr(0, p.size() - 1) : p;
      // The same conversion the number goes through for story.ini, where it is a signed value of
      // 32 bits.
      const std::string n = std::to_string(static_cast<std::int32_t>(number));
      // Entry 0 with the text Hello becomes 0 = "Hello" and a CR LF. The line feed is added here
      // whether or not the piece had one, so each piece of a long line is a record on a line of
      // its own. The conversion of line ends runs over the finished record.
      const std::string record = testing::crlf(n + " = \"" + entry + "\"\n");
      // Has to come before the list is indexed. If the list is too short, the round stops here,
      // and with it the test.
      ASSERT_LT(k, listed.size());
      std::string l = listed[k++];
      // A mark for an entry a reader cannot give back is held against a real reader elsewhere.
      const std::size_t mark = l.find(" (not read back as written: see line ");
      // Cuts off the remark and all behind it, so that place, section and number are compared in
      // the same way for entries with and without one.
      if (mark != std::string::npos) l.resize(mark);
      // The line number is where the piece starts, so it is used before the line feed of this
      // piece is counted further down.
      const std::string place = "story.txt:" + std::to_string(line) + ": ";
      EXPECT_EQ(l.substr(0, place.size()), place);
      // The number is what follows the last blank, which works for any section, since its name may
      // hold blanks but the number does not. It is compared for each entry, also where the section
      // is shown in another form.
      EXPECT_EQ(l.substr(l.rfind(' ') + 1), n);
      // The section as shown, where showing it changes nothing.
      bool plain = section.size() <= 40;
      // Section names with bytes outside printable ASCII are shown escaped, and long ones are
      // shortened, as the rows with the long header show. Whether a name stays as it is can
      // therefore be told from its length and its bytes.
      for (char c : section) plain = plain && c >= 0x20 && c < 0x7F;
      if (plain) {
        // For a plain name the whole line has to fit, with nothing before, between or after the
        // three parts. For the others the place and the number checked above have to do.
        EXPECT_EQ(l, place + section + " " + n);
      }
      // The record must stand in story.ini exactly at the position added up so far. That ties the
      // line just read from the list to what the converter wrote, and not only to the reference.
      EXPECT_EQ(ini.substr(at, record.size()), record);
      // Moved on only after the comparison, by the length of the record with its number, its
      // quotes and its CR LF, which is more than the piece had in the story.
      at += record.size();
      line += p.back() == '\n';
      ++number;
    }
    // The list must have no line left over, so a record named twice or made up at the end is
    // noticed.
    EXPECT_EQ(k, listed.size());
    // The positions add up to the size of story.ini, so nothing was written that the reference
    // does not know, behind the last entry or after a Ctrl-Z.
    EXPECT_EQ(at, ini.size());
  }
}

// Tries the scanner alone, without a story round it. The rows sit at the edges of what UTF-8
// allows: the lowest and highest two-byte characters, then forms that look right bit by bit but
// are forbidden, such as surrogates and characters written longer than needed.
TEST(Check, Utf8IsToldFromShiftJis) {
  struct Row {
    const char* name;
    // None of the rows holds a zero byte, so a plain literal is enough here.
    std::string bytes;
    // Means valid and complete. The row "cut short" has no wrong byte in it and is still expected
    // to be false.
    bool valid;
  };
  const Row rows[] = {
      {"ASCII", "abc", true},
      {"two bytes, lowest", "\xC2\xA3", true},
      {"two bytes, highest", "\xDF\xBF", true},
      {"three bytes", "\xE3\x81\x82", true},
      {"three bytes at the low bound", "\xE0\xA0\x80", true},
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
    // Made anew for each row. The scanner goes on from the state it is given, so that text can be
    // handed over in blocks, and an old state would carry one row's result into the next.
    check::Utf8State state;
    // The cast is needed because the scanner takes unsigned bytes, while a std::string holds char,
    // in which values from 0x80 up may be negative.
    check::scan_utf8(reinterpret_cast<const unsigned char*>(row.bytes.data()), row.bytes.size(),
                     state);
    // Both parts are needed. As a character may go on in the next block, the state also keeps how
    // many bytes are still due, and only the caller knows that no more will come. After E3 81 one
    // byte is missing, so the text does not count as UTF-8.
    EXPECT_EQ(state.valid && state.due == 0, row.valid);
  }
}

}  // namespace
}  // namespace story2ini
