#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "check/bytes/check_host.h"
#include "check/findings/findings.h"
#include "check/output/report.h"
#include "platform/io.h"

namespace story2ini::check {

// --html: one page, UTF-8, that shows what the game will make of a story, line by line (or a
// translation beside its original), with the report's findings on their lines. It needs nothing
// outside itself, runs no script, and every byte of a story in it is text, never markup.

// A story past this size makes a page no browser opens with ease (about two and a half times the
// story): its page holds only the sections with findings, and says how many it left out.
inline constexpr std::uint64_t kWholePageLimit = std::uint64_t{16} * 1024 * 1024;

// A page stops showing lines past this size (a story with a finding on every line): the sections
// after it show only their findings, each with its line's number.
inline constexpr std::uint64_t kPageLimit = std::uint64_t{64} * 1024 * 1024;

// The list of findings on top names this many; the rest are on their lines.
inline constexpr std::size_t kListedFindings = 1000;

// A line's text is shown up to this many bytes; the rest is counted. (A story of one line of
// 64 MiB is no script, and the page is built a line at a time.)
inline constexpr std::size_t kShownLineBytes = std::size_t{64} * 1024;

// What the page tells besides the story's lines: what the report found, in its language.
struct PageFacts {
  Language language = Language::english;
  std::string name;      // the story, as the report names it
  std::string original;  // --like: the original, as the report names it (else empty)
  std::string summary;   // the report's last line
  std::vector<ShownFinding> findings;  // in line order, the whole file's first (line 0)
  std::vector<std::string> left_out;   // the report's lines for findings the cap left out
  std::vector<ShownRead> reads;        // entries read back otherwise, in the walk's order
  std::vector<std::uint64_t> section_starts;  // lines that start a section, in order
  bool whole = true;     // every section is shown (else only those with findings)
  std::uint64_t page_limit = kPageLimit;  // (smaller in the tests)
  std::size_t listed = kListedFindings;
};

// The page on its way into its file: a new file beside FILE, put in FILE's place once it is
// whole.
struct PageFile {
  Io* io = nullptr;
  CheckHost* host = nullptr;
  std::string name;
  std::string temporary;
  FileHandle file = kNoFile;
  std::string text;  // collected, and written in large pieces
  std::uint64_t size = 0;  // all that was put
  bool failed = false;
};

// Why the page cannot be written.
enum class PageProblem { none, is_story, is_original, cannot_create, cannot_write };

// Makes the new file beside `name` (that `name` is neither the story nor the original, which
// the page would take the place of, is known already).
PageProblem open_page(Io& io, CheckHost& host, const char* name, PageFile& page);
void put(PageFile& page, std::string_view bytes);
// Writes what is left, closes the file and puts it in FILE's place; else removes it.
PageProblem finish_page(PageFile& page);

// Text made fit for the page: `&`, `<`, `>`, quotes as references, and bytes that would move
// the text (control bytes, the characters that turn its direction) as \xNN or \uNNNN.
void append_html(std::string& out, std::string_view utf8);
std::string html(std::string_view utf8);
// How many bytes at `i` of `utf8` append_html puts otherwise than as they are (0: none).
std::size_t html_special_at(std::string_view utf8, std::size_t i);
// A story's bytes as the page shows them: made UTF-8 by the host, and fit for the page.
void append_story_html(CheckHost& host, std::string& out, std::string_view bytes, bool utf8);

// The page's words (both languages are here, side by side).
struct PageWord {
  const char* english;
  const char* japanese;
};
inline const char* word(const PageWord& w, Language language) {
  return language == Language::japanese ? w.japanese : w.english;
}
// `words` with its first "{}" replaced by `value` and its second by `second` (both already fit
// for the page).
std::string with_value(const char* words, std::string_view value, std::string_view second = {});
void append_with_value(std::string& out, const char* words, std::string_view value,
                       std::string_view second = {});

// One section's rows on their way to the page, and the same section's finding rows alone (with
// their lines' numbers), which stand in for them past the page's size.
struct SectionRows {
  std::string rows;
  std::string findings;
  bool keep = false;  // it has a finding (or, beside an original, a drift): a limited page keeps it
  bool lines = false;  // it has lines, whether or not their rows were made
  // Its rows were not made, or given up past the page's size: only its findings can be shown.
  bool no_rows = false;
};

// What the page left out: sections without findings (a limited page), and sections shown by
// their findings alone (past kPageLimit).
struct PageTally {
  std::uint64_t left_out = 0;
  std::uint64_t cut = 0;
};

// The section's rows into the page as one block, or its findings alone, or nothing; `counted`:
// it is a section (the header part is none).
void end_block(PageFile& page, const PageFacts& facts, const std::string& colgroup,
               bool counted, SectionRows& section, PageTally& tally);

// The findings of a page, told on their lines as the rows come, in line order.
struct FindingCursor {
  const PageFacts* facts = nullptr;
  std::size_t next = 0;
  // The finding rows of every finding on a line before `line` (all of them: kNoLine).
  void before(std::uint64_t line, std::size_t columns, SectionRows& out);
  // Those on `line` itself.
  void on(std::uint64_t line, std::size_t columns, SectionRows& out);
  // Whether the next finding is on `line`.
  bool on_line(std::uint64_t line) const {
    return next < facts->findings.size() && facts->findings[next].line == line;
  }

 private:
  // The next finding's row, into the section's rows and its rows of findings alone.
  void take(std::size_t columns, SectionRows& out);
};
inline constexpr std::uint64_t kNoLine = ~std::uint64_t{0};

// One finding's row: severity in words and colour, its code linked to the list of codes, its
// words. `columns`: the table's.
void finding_row(const PageFacts& facts, std::size_t index, std::size_t columns,
                 std::string& out, bool numbered = false);

// The columns of the page's tables: a line number's narrow, a text's wide.
std::string columns(const std::vector<std::string>& headings);
// One section's rows as a block of their own (a browser lays out only the blocks in view).
void put_block(PageFile& page, const std::string& colgroup, std::string_view rows);

// The page up to its first block of rows, and from its last on.
void page_start(const PageFacts& facts, const std::vector<std::string>& headings,
                std::string& out);
void page_end(const PageFacts& facts, const PageTally& tally, std::string& out);

// The whole page of one story, read again with story2ini's own reader and rules; false when
// it cannot be read again.
bool write_story_page(Io& io, CheckHost& host, const char* story, bool utf8,
                      const PageFacts& facts, PageFile& page);


}  // namespace story2ini::check
