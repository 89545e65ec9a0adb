/*
 * Builds a self-contained HTML page of findings and story rows in strings, and sends it through a
 * collecting buffer into a temporary file that takes the page's name at the end. A caller opens
 * the file, puts the start of the page, ends one block per section, puts the end of the page and
 * then finishes. Text from a story or a report is escaped by append_html before it meets markup;
 * the fixed words and styles go in as they stand. FindingCursor walks the findings in line order
 * and writes each one's row twice, and end_block chooses which of the two sets reaches the page.
 * PageFile's running size and PageTally carry the page limit from one section to the next.
 */
#include "check/output/page.h"

#include <algorithm>
#include <array>
#include <bit>

#include "check/findings/code_about.h"
#include "check/bytes/escaped_text.h"
#include "check/findings/finding_table.h"
#include "textfile/byte_runs.h"

namespace story2ini::check {
namespace {

// The page is handed to the system in pieces of about this size.
constexpr std::size_t kPageChunk = std::size_t{256} * 1024;

// The page's look. Severities by colour and by word; rows from a drift on, shaded. Filters are
// check boxes that the style alone reads (no script runs).
constexpr std::string_view kStyle =
    "body{font-family:'Noto Sans CJK JP','Noto Sans JP',Meiryo,'Yu Gothic',sans-serif;"
    "margin:1.5em;color:#1b1b1b;background:#fff}"
    "h1{font-size:1.4em;margin:0 0 .3em}h2{font-size:1.15em;margin:1.2em 0 .4em}"
    ".summary{font-weight:bold}"
    "table.story{border-collapse:collapse;width:100%;table-layout:fixed}"
    "table.story th,table.story td{border-bottom:1px solid #e3e3e3;padding:.15em .4em;"
    "vertical-align:top;text-align:left}"
    "table.story th{background:#f3f3f3}"
    // A block off the screen is laid out only when it comes near: a long story's page opens.
    "div.block{content-visibility:auto;contain-intrinsic-size:auto 40em}"
    "col.n{width:4.5em}col.i{width:26%}"
    "td.n{color:#666;text-align:right;font-variant-numeric:tabular-nums}"
    "td.n a{color:inherit;text-decoration:none}"
    "td.t{white-space:pre-wrap;overflow-wrap:anywhere}"
    "td.i{color:#333;font-size:.92em}"
    "tr.hp td.t,tr.hp td.i{color:#777}"
    "tr.sec td{border-top:2px solid #999;font-weight:bold}"
    "tr.blank td.t{background:#fafafa}"
    "tr.drift td{background:#fff7e6}"
    "tr.head th{background:#e9eef5;font-size:1.05em}"
    "td.none{background:repeating-linear-gradient(135deg,#f6f6f6 0 6px,#fff 6px 12px)}"
    ".x{color:#a000a0;background:#f7e8f7;border-radius:2px}"
    ".ws{outline:1px dotted #b0b0b0;outline-offset:-2px}"
    ".g{color:#8a1c00}.m{color:#555}"
    "tr.f td.w{border-left:4px solid;padding-left:.5em}"
    "tr.f.e td.w{border-color:#c00020;background:#fdecee}"
    "tr.f.w td.w{border-color:#c77700;background:#fff4df}"
    "tr.f.nt td.w{border-color:#2f6fb3;background:#eef4fb}"
    ".sev{font-weight:bold;margin-right:.4em}"
    ".e .sev{color:#b0001c}.w .sev{color:#935800}.nt .sev{color:#245a94}"
    "a.code{font-family:monospace;margin-right:.4em}"
    "ol.findings{padding-left:1.5em}ol.findings li{margin:.15em 0}"
    "dl.codes dt{font-weight:bold;margin-top:.6em}dl.codes dd{margin-left:1.5em}"
    ".filters label{margin-right:1em}"
    "body:has(#hide-e:checked) .e,body:has(#hide-w:checked) .w,"
    "body:has(#hide-n:checked) .nt{display:none}"
    "body:has(#only-found:checked) table.story tbody tr:not(.found):not(.f):not(.head)"
    "{display:none}"
    ":target{outline:2px solid #2f6fb3}";

// These words go into the markup unescaped, so a `<` or `&` added here would have to be written as
// a reference. Each "{}" is a place that with_value fills, and both languages of a word need the
// same number of places.
constexpr PageWord kTitleWord{"what the game will show", "ゲームに表示されるもの"};
constexpr PageWord kBesideWord{"beside its original {}", "原文 {} と並べて"};
constexpr PageWord kFindingsWord{"Findings", "指摘"};
constexpr PageWord kNoFindingsWord{"No findings.", "指摘はありません。"};
constexpr PageWord kStoryWord{"The story, line by line", "台本（1 行ずつ）"};
constexpr PageWord kPairWord{"The translation beside its original, entry by entry",
                             "翻訳と原文（エントリごと）"};
constexpr PageWord kCodesWord{"Codes", "コード一覧"};
constexpr PageWord kLineWord{"line {}", "{} 行目"};
constexpr PageWord kWholeFileWord{"the whole file", "ファイル全体"};
constexpr PageWord kHideWord{"hide {}", "{}を隠す"};
constexpr PageWord kOnlyFoundWord{"only lines with findings", "指摘のある行だけ"};
// The place takes the word for sections, not a number: how many were left out is known after the
// last block, and page_end tells it.
constexpr PageWord kLeftOutWord{
    "The story is larger than a page can show whole: only the {} with findings are shown.",
    "台本が大きく、ページに全体を表示できません。指摘のある {} だけを表示しています。"};
constexpr PageWord kSectionsLeftWord{"{} sections without findings are left out.",
                                     "指摘のないセクション {} 個を省きました。"};
constexpr PageWord kSectionLeftWord{"1 section without findings is left out.",
                                    "指摘のないセクション 1 個を省きました。"};
// The size is written out in the words, while end_block compares with facts.page_limit; a change
// to kPageLimit has to be made here too.
constexpr PageWord kCutWord{
    "The page stops showing lines here, at 64 MB: the sections after this show only their "
    "findings, each with its line's number; the report tells every one.",
    "ページが 64 MB になったため、ここから先は行を示さず、各セクションの指摘だけを行番号と"
    "ともに示します。すべての指摘は報告にあります。"};
constexpr PageWord kMoreListedWord{"… and {} more findings, each on its line below.",
                                   "…ほか {} 件の指摘は、下のそれぞれの行にあります。"};
constexpr PageWord kDriftLegendWord{
    "Shaded rows: from the first place where a section's entries stop pairing one to one, to "
    "the end of the section.",
    "色のついた行: セクションのエントリが 1 対 1 に対応しなくなる最初の場所から、セクションの"
    "終わりまで。"};

// Indexed by the severity's numeric value, as are the two arrays below and the filter ids in
// page_start: 0 is a note, 1 a warning, 2 an error. A new or moved severity must change all of
// them together.
constexpr std::array<PageWord, 3> kSeverityWords{
    {{"note", "備考"}, {"warning", "警告"}, {"error", "エラー"}}};
constexpr std::array<PageWord, 3> kSeveritiesWords{
    {{"notes", "備考"}, {"warnings", "警告"}, {"errors", "エラー"}}};
// Class names that kStyle colours and its filters hide. A note is "nt" because "n" already marks
// the column of line numbers.
constexpr std::array<const char*, 3> kSeverityClass{"nt", "w", "e"};

// Takes the highest digit first and keeps leading zeros: with 4 digits the shifts are 12, 8, 4 and
// 0.
void append_hex(std::string& out, unsigned value, int digits) {
  static const char hex[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(value >> shift) & 15];
}

// Shared by the list on top and the rows in the tables. The link's target is the id that page_end
// gives the same code in its list; the finding's words are escaped here, so they must come in as
// plain text.
void finding_words(const PageFacts& facts, const ShownFinding& f, std::string& out) {
  const KindRow& row = row_of(f.kind);
  const auto s = static_cast<std::size_t>(row.severity);
  out += "<span class=\"sev\">";
  out += word(kSeverityWords[s], facts.language);
  out += "</span><a class=\"code\" href=\"#";
  out += row.code;
  out += "\">";
  out += row.code;
  out += "</a>";
  append_html(out, f.words);
}

}  // namespace

// For "a.html" the names tried are "a.html.part", "a.html.1.part" and so on to "a.html.99.part".
// The suffix leaves the directory as it is, so the move in finish_page stays within one directory.
PageProblem open_page(Io& io, CheckHost& host, const char* name, PageFile& page) {
  page.io = &io;
  page.host = &host;
  page.name = name;
  // A name of our own beside FILE: made anew, so that nothing already there is written through.
  for (int n = 0; n < 100; ++n) {
    page.temporary = page.name + (n == 0 ? std::string() : "." + std::to_string(n)) + ".part";
    if (host.create_new_file(page.temporary, page.file)) return PageProblem::none;
  }
  page.temporary.clear();
  return PageProblem::cannot_create;
}

// Gives no result of its own: a failed write is remembered in `failed` and told by finish_page.
// `size` grows with every call, whether or not the bytes were written yet, because end_block
// measures the page by it.
void put(PageFile& page, std::string_view bytes) {
  page.text += bytes;
  page.size += bytes.size();
  if (page.text.size() < kPageChunk) return;
  if (!page.failed && !write_all(*page.io, page.file, page.text.data(), page.text.size())) {
    page.failed = true;
  }
  // Emptied after a failure too, so a page that can no longer be written does not pile up in
  // memory.
  page.text.clear();
}

// Call it once, after open_page has succeeded, whatever happened in between: it closes the handle
// and leaves no temporary file's name in use, either by moving the file or by asking for its
// removal.
PageProblem finish_page(PageFile& page) {
  if (!page.failed && !page.text.empty() &&
      !write_all(*page.io, page.file, page.text.data(), page.text.size())) {
    page.failed = true;
  }
  page.text.clear();
  // Closed even when a write has failed, and before the file is moved or removed. A close that
  // fails counts as a failed write, so such a page is not moved into place.
  if (!page.io->close(page.file)) page.failed = true;
  page.file = kNoFile;
  if (!page.failed && page.host->move_file(page.temporary, page.name)) return PageProblem::none;
  page.host->remove_file(page.temporary);
  return PageProblem::cannot_write;
}

namespace {

// How many bytes at `i` make something that is not put as it is (0: nothing): the markup's
// characters and control bytes (1), and the characters that turn the text's direction
// (U+202A..U+202E, U+2066..U+2069: E2 80 AA..AE, E2 81 A6..A9) or that the writer cannot see (the
// full-width space, E3 80 80), whole (3).
std::size_t special_at(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x20 || b == 0x7F || b == '&' || b == '<' || b == '>' || b == '"' || b == '\'') return 1;
  // A character cut off by the end of the text is not matched, which also keeps the two reads
  // below inside it.
  if ((b != 0xE2 && b != 0xE3) || i + 2 >= s.size()) return 0;
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  const auto b2 = static_cast<unsigned char>(s[i + 2]);
  if (b == 0xE3) return b1 == 0x80 && b2 == 0x80 ? 3 : 0;
  // For example E2 80 AE (U+202E) gives 3, while E2 80 94, a dash with the same first two bytes,
  // gives 0.
  return (b1 == 0x80 && b2 >= 0xAA && b2 <= 0xAE) || (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9) ? 3
                                                                                                : 0;
}

// What stands for the special text at `i` (special_at's bytes), appended.
void append_special(std::string& out, std::string_view utf8, std::size_t i) {
  // Call it where special_at gave a count above 0: for E2 and E3 the two bytes after `i` are read
  // without another check of the length.
  const auto b = static_cast<unsigned char>(utf8[i]);
  switch (b) {
    case '&': out += "&amp;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    case '"': out += "&quot;"; return;
    case '\'': out += "&#39;"; return;
    default: break;
  }
  if (b == 0xE2) {
    const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
    const auto b2 = static_cast<unsigned char>(utf8[i + 2]);
    const unsigned code = 0x2000u | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
    out += "<span class=\"x\">\\u";
    append_hex(out, code, 4);
    out += "</span>";
  } else if (b == 0xE3) {
    // A full-width space is a character the writer cannot see: it is shown as a box.
    out += "<span class=\"ws\">\xE3\x80\x80</span>";
  } else {
    // What is left here are the control bytes, tab and line feed among them, and 0x7F.
    out += "<span class=\"x\">";
    append_escaped(out, b);
    out += "</span>";
  }
}

#if STORY2INI_SSE2
// The places in the sixteen bytes at `p` where special_at finds something, as bits (it reads
// p[0] .. p[17]: the character at p[15] is looked at whole).
unsigned special_bits(const char* p) {
  const auto all = [](int b) { return _mm_set1_epi8(static_cast<char>(b)); };
  const auto eq = [](__m128i x, __m128i y) { return _mm_cmpeq_epi8(x, y); };
  // low <= x <= high, for bytes from 0x80 on (negative as signed bytes, in the same order).
  const auto within = [all](__m128i x, int low, int high) {
    return _mm_and_si128(_mm_cmpgt_epi8(x, all(low - 1)), _mm_cmplt_epi8(x, all(high + 1)));
  };
  // Three loads, each one byte further on, put a character's first, second and third bytes in the
  // same lane, so one comparison per load tests it whole.
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
  const __m128i x2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
  // A control byte is one with none of the top three bits set.
  __m128i m = eq(_mm_and_si128(x, all(0xE0)), _mm_setzero_si128());
  // The same bytes as in special_at and in kMaybe below. A character added to one must be added to
  // all three, or text would be escaped differently by its place in the string.
  for (const int b : {0x7F, 0x26, 0x3C, 0x3E, 0x22, 0x27}) m = _mm_or_si128(m, eq(x, all(b)));
  const __m128i space =
      _mm_and_si128(eq(x, all(0xE3)), _mm_and_si128(eq(x1, all(0x80)), eq(x2, all(0x80))));
  const __m128i turn = _mm_and_si128(
      eq(x, all(0xE2)), _mm_or_si128(_mm_and_si128(eq(x1, all(0x80)), within(x2, 0xAA, 0xAE)),
                                     _mm_and_si128(eq(x1, all(0x81)), within(x2, 0xA6, 0xA9))));
  // Bit k stands for the byte p[k], whichever of the tests found it.
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(m, _mm_or_si128(space, turn))));
}
#endif

}  // namespace

// Ordinary bytes are not copied one by one: `run` marks where the pending stretch begins, and it
// is appended whole when a special place or the end is reached.
void append_html(std::string& out, std::string_view utf8) {
  std::size_t run = 0;  // the first byte not yet put (or passed over)
  std::size_t i = 0;
#if STORY2INI_SSE2
  // A page holds the whole story: sixteen bytes a step, each special place in them in turn.
  for (; i + 18 <= utf8.size(); i += 16) {
    // `bits & (bits - 1)` drops the lowest set bit, so the places come in rising order: bits
    // 100100 in the block at 32 give 34 and then 37.
    for (unsigned bits = special_bits(utf8.data() + i); bits != 0; bits &= bits - 1) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(bits));
      if (at < run) continue;  // inside a character just put
      out.append(utf8.data() + run, at - run);
      append_special(out, utf8, at);
      // Steps over the one or three bytes that append_special has just replaced.
      run = at + special_at(utf8, at);
    }
  }
  // A three-byte character at the last byte of a block ends two bytes into the rest: with `i` at
  // 16, `run` is 18. The loop below subtracts `run` from `i`, so `i` must not lie before it.
  i = std::max(i, run);
#endif
  // The first bytes special_at may take: the rest are passed over at a glance.
  static constexpr auto kMaybe = [] {
    std::array<bool, 256> t{};
    for (std::size_t b = 0; b < 0x20; ++b) t[b] = true;
    for (const std::size_t b : {0x26u, 0x3Cu, 0x3Eu, 0x22u, 0x27u, 0x7Fu, 0xE2u, 0xE3u}) t[b] = true;
    return t;
  }();
  while (i < utf8.size()) {
    // The table only rules bytes out. E2 and E3 begin many ordinary characters, and special_at
    // still decides on those.
    const std::size_t n = kMaybe[static_cast<unsigned char>(utf8[i])] ? special_at(utf8, i) : 0;
    if (n == 0) {
      ++i;
      continue;
    }
    out.append(utf8.data() + run, i - run);
    append_special(out, utf8, i);
    i += n;
    run = i;
  }
  // Puts what follows the last special place, or the whole text when there was none.
  out.append(utf8.data() + run, utf8.size() - run);
}

// Lets code outside this namespace ask the very rule append_html follows, so the two cannot
// disagree.
std::size_t html_special_at(std::string_view utf8, std::size_t i) { return special_at(utf8, i); }

void append_story_html(CheckHost& host, std::string& out, std::string_view bytes, bool utf8) {
  // The host may append the finished text directly. When it answers false, the bytes are first
  // made UTF-8 and then escaped; `out` must be untouched in that case, or part of the line would
  // stand there twice.
  if (!host.append_story_html(out, bytes, utf8)) append_html(out, host.story_text(bytes, utf8));
}

std::string html(std::string_view utf8) {
  std::string out;
  append_html(out, utf8);
  return out;
}

// An empty heading marks the narrow column of line numbers.
std::string columns(const std::vector<std::string>& headings) {
  std::string out = "<colgroup>";
  for (const std::string& h : headings) out += h.empty() ? "<col class=\"n\">" : "<col>";
  return out + "</colgroup>";
}

// Each block is a table of its own, so it repeats the column group to line up with the heading
// table from page_start. Empty rows write nothing, which end_block relies on.
void put_block(PageFile& page, const std::string& colgroup, std::string_view rows) {
  if (rows.empty()) return;
  put(page, "<div class=\"block\"><table class=\"story\">");
  put(page, colgroup);
  put(page, "<tbody>\n");
  put(page, rows);
  put(page, "</tbody></table></div>\n");
}

void append_with_value(std::string& out, const char* words, std::string_view value,
                       std::string_view second) {
  // The words are read once: a value that holds "{}" (a section named so) is no place.
  const std::string_view w = words;
  // Counts the places filled: the first takes `value`, and any later one `second`, which is empty
  // by default.
  int taken = 0;
  std::size_t from = 0;
  for (std::size_t at = w.find("{}"); at != std::string_view::npos; at = w.find("{}", from)) {
    out.append(w.substr(from, at - from));
    out.append(taken++ == 0 ? value : second);
    // Goes on after the place in `w`; text without a place is copied whole by the last append.
    from = at + 2;
  }
  out.append(w.substr(from));
}

std::string with_value(const char* words, std::string_view value, std::string_view second) {
  std::string out;
  append_with_value(out, words, value, second);
  return out;
}

// `index` is the finding's position in facts.findings and becomes the id "F" plus that number,
// which the list on top links to. `columns` must be at least 2: the line's number takes the first
// cell and the words span the rest.
void finding_row(const PageFacts& facts, std::size_t index, std::size_t columns,
                 std::string& out, bool numbered) {
  const ShownFinding& f = facts.findings[index];
  const auto s = static_cast<std::size_t>(row_of(f.kind).severity);
  out += "<tr class=\"f ";
  out += kSeverityClass[s];
  out += "\"><td class=\"n\">";
  if (numbered && f.line > 0) out += std::to_string(f.line);
  out += "</td><td class=\"w\" colspan=\"";
  out += std::to_string(columns - 1);
  out += "\" id=\"F" + std::to_string(index) + "\">";
  finding_words(facts, f, out);
  out += "</td></tr>\n";
}

void FindingCursor::before(std::uint64_t line, std::size_t columns, SectionRows& out) {
  while (next < facts->findings.size() && facts->findings[next].line < line) {
    take(columns, out);
  }
}

// Takes several findings on one line in turn. It looks no further than the next finding, so one
// left over from an earlier line would hold it up; call before() for the line first.
void FindingCursor::on(std::uint64_t line, std::size_t columns, SectionRows& out) {
  while (on_line(line)) take(columns, out);
}

// Both rows carry the same id, but end_block puts at most one of the two sets on the page, so the
// id stays unique there.
void FindingCursor::take(std::size_t columns, SectionRows& out) {
  finding_row(*facts, next, columns, out.rows);
  // The index moves on here, after both rows were made from the same finding.
  finding_row(*facts, next++, columns, out.findings, true);
  out.keep = true;
}

// Ends a section in one of three ways: all its rows, its findings alone, or nothing but a count.
// With a limit of 64 MiB and 60 MiB put, a section of 5 MiB is shown by its findings, and so is
// every wanted section with lines after it, however small.
void end_block(PageFile& page, const PageFacts& facts, const std::string& colgroup,
               bool counted, SectionRows& section, PageTally& tally) {
  const bool wanted = facts.whole || section.keep;
  const bool lines = section.lines || !section.rows.empty();
  // The sum leaves out the block's own tags and column group, so the limit is not exact to the
  // byte.
  if (wanted && tally.cut == 0 && !section.no_rows &&
      page.size + section.rows.size() <= facts.page_limit) {
    put_block(page, colgroup, section.rows);
  } else if (wanted && lines) {
    // The notice is put once, before the first section that is cut; `cut` goes on counting the
    // later ones.
    if (tally.cut++ == 0) {
      put(page, "<p class=\"limited\">");
      put(page, word(kCutWord, facts.language));
      put(page, "</p>\n");
    }
    // On a whole page this section may have no findings. Nothing is written for it then, though it
    // was counted as cut.
    put_block(page, colgroup, section.findings);
  } else if (lines && counted) {
    // Reached by sections that have lines but were not wanted, which happens on a limited page
    // alone.
    ++tally.left_out;
  }
  // The caller uses the same SectionRows for the next section, so text and flags must both start
  // afresh.
  section.rows.clear();
  section.findings.clear();
  section.keep = false;
  section.lines = false;
  section.no_rows = false;
}

// Opens the body that page_end closes. The headings go in unescaped and must already be fit for
// the page.
void page_start(const PageFacts& facts, const std::vector<std::string>& headings,
                std::string& out) {
  const Language l = facts.language;
  const bool ja = l == Language::japanese;
  // Escaped once here, then used as it is in both the title and the top heading.
  std::string title = html(facts.name);
  if (!facts.original.empty()) {
    title += " \xE2\x80\x94 " + with_value(word(kBesideWord, l), html(facts.original));
  }
  out += "<!DOCTYPE html>\n<html lang=\"";
  out += ja ? "ja" : "en";
  // The policy refuses every load and script and lets in the inline style alone. An image, a font
  // file or a script added to the page would not work without a change here.
  out += "\"><head><meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "style-src 'unsafe-inline'\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  out += title + " \xE2\x80\x94 story2ini-check</title>\n<style>";
  out += kStyle;
  out += "</style></head>\n<body>\n<h1>" + title + "</h1>\n<p>story2ini-check: ";
  out += word(kTitleWord, l);
  out += "</p>\n<p class=\"summary\">" + html(facts.summary) + "</p>\n";
  if (!facts.whole) {
    out += "<p class=\"limited\">" + with_value(word(kLeftOutWord, l), ja ? "セクション" : "sections") +
           "</p>\n";
  }
  out += "<h2>";
  out += word(kFindingsWord, l);
  out += "</h2>\n<p class=\"filters\">";
  // These ids are the ones kStyle's filter rules look for, in the order of the severities'
  // numbers.
  static const char* const ids[] = {"hide-n", "hide-w", "hide-e"};
  // Counts down so that the box for errors comes first.
  for (int s = 2; s >= 0; --s) {
    const auto k = static_cast<std::size_t>(s);
    out += "<label><input type=\"checkbox\" id=\"";
    out += ids[k];
    out += "\"> " + with_value(word(kHideWord, l), word(kSeveritiesWords[k], l)) + "</label>";
  }
  out += "<label><input type=\"checkbox\" id=\"only-found\"> ";
  out += word(kOnlyFoundWord, l);
  out += "</label></p>\n";
  if (facts.findings.empty()) {
    out += "<p>";
    out += word(kNoFindingsWord, l);
    out += "</p>\n";
  } else {
    out += "<ol class=\"findings\">\n";
    // With 1500 findings and a limit of 1000, the first 1000 are listed and the line below the
    // list tells of 500 more.
    const std::size_t listed = std::min(facts.findings.size(), facts.listed);
    for (std::size_t i = 0; i < listed; ++i) {
      const ShownFinding& f = facts.findings[i];
      out += "<li class=\"";
      out += kSeverityClass[static_cast<std::size_t>(row_of(f.kind).severity)];
      out += "\">";
      // A finding on the whole file belongs to no line, so it is named in words and not linked.
      if (f.line == 0) {
        out += word(kWholeFileWord, l);
      } else {
        out += "<a href=\"#F" + std::to_string(i) + "\">" +
               with_value(word(kLineWord, l), std::to_string(f.line)) + "</a>";
      }
      out += ": ";
      finding_words(facts, f, out);
      out += "</li>\n";
    }
    out += "</ol>\n";
    if (listed < facts.findings.size()) {
      out += "<p>" +
             with_value(word(kMoreListedWord, l), std::to_string(facts.findings.size() - listed)) +
             "</p>\n";
    }
  }
  // Findings the report's cap dropped are not in facts.findings, so these lines are where the page
  // mentions them.
  for (const std::string& line : facts.left_out) out += "<p>" + html(line) + "</p>\n";
  out += "<h2>";
  out += word(facts.original.empty() ? kStoryWord : kPairWord, l);
  out += "</h2>\n";
  if (!facts.original.empty()) {
    out += "<p>";
    out += word(kDriftLegendWord, l);
    out += "</p>\n";
  }
  // This table holds the headings and no rows; the rows follow in separate blocks with the same
  // columns.
  out += "<table class=\"story\">" + columns(headings) + "<thead><tr>";
  for (const std::string& h : headings) out += "<th>" + h + "</th>";
  out += "</tr></thead></table>\n";
}

// Must come after the last end_block, when the count of sections left out is final. Sections cut
// for size are not told here, since end_block put their notice in place.
void page_end(const PageFacts& facts, const PageTally& tally, std::string& out) {
  const Language l = facts.language;
  const std::uint64_t sections_left_out = tally.left_out;
  if (!facts.whole) {
    out += "<p class=\"limited\">" +
           (sections_left_out == 1
                ? std::string(word(kSectionLeftWord, l))
                : with_value(word(kSectionsLeftWord, l), std::to_string(sections_left_out))) +
           "</p>\n";
  }
  out += "<h2 id=\"codes\">";
  out += word(kCodesWord, l);
  out += "</h2>\n<dl class=\"codes\">\n";
  // Pointers are sorted, so the table of findings keeps its own order. Its rows must stay where
  // they are until the list is written.
  std::vector<const KindRow*> rows;
  // A page is made only of a story that was read: a file that cannot be opened or read is no
  // finding it shows.
  for (const KindRow& row : finding_table()) {
    if (row.kind != Kind::cannot_open && row.kind != Kind::read_failed) rows.push_back(&row);
  }
  std::sort(rows.begin(), rows.end(), [](const KindRow* a, const KindRow* b) {
    return std::string_view(a->code) < std::string_view(b->code);
  });
  for (const KindRow* r : rows) {
    const KindRow& row = *r;
    const auto s = static_cast<std::size_t>(row.severity);
    // This id is where the links made by finding_words lead.
    out += "<dt id=\"";
    out += row.code;
    out += "\">";
    out += row.code;
    out += " <span class=\"sev\">";
    out += word(kSeverityWords[s], l);
    out += "</span></dt><dd>";
    const char* about = about_code(row.code, l);
    // A code without an explanation keeps its entry, with an empty description, so links to it
    // still work.
    if (about != nullptr) append_html(out, about);
    out += "</dd>\n";
  }
  out += "</dl>\n</body></html>\n";
}

}  // namespace story2ini::check
