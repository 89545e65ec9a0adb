// The page (--html): what each line becomes, the findings on their lines, the pairs of a
// translation, every byte of a story as text, and a file that is written whole or not at all.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "check/output/page.h"
#include "check/output/page_pair.h"
#include "support/fake_check_host.h"

namespace story2ini {
namespace {

using testing::FakeIo;
using testing::run_check;

// Bytes with zero bytes among them.
template <std::size_t N>
std::string lit(const char (&bytes)[N]) {
  return std::string(bytes, N - 1);
}

// The row of `line` in a page of one story, or in the translation's column of a pair.
std::string row_of(const std::string& page, std::uint64_t line) {
  const std::string id = "id=\"L" + std::to_string(line) + "\"";
  const std::size_t at = page.find(id);
  if (at == std::string::npos) return {};
  const std::size_t start = page.rfind("<tr", at);
  return page.substr(start, page.find("</tr>", at) + 5 - start);
}

// Every link within the page leads somewhere in it, and it links to nothing outside.
void expect_links_resolve(const std::string& page) {
  std::set<std::string> ids;
  const std::regex id("id=\"([^\"]*)\"");
  for (auto m = std::sregex_iterator(page.begin(), page.end(), id); m != std::sregex_iterator();
       ++m) {
    ids.insert((*m)[1]);
  }
  const std::regex href("href=\"([^\"]*)\"");
  for (auto m = std::sregex_iterator(page.begin(), page.end(), href);
       m != std::sregex_iterator(); ++m) {
    const std::string target = (*m)[1];
    ASSERT_EQ(target.substr(0, 1), "#") << target;
    EXPECT_TRUE(ids.count(target.substr(1))) << target;
  }
  EXPECT_EQ(page.find("src="), std::string::npos);
}

struct PageRun {
  testing::CheckRun run;
  std::string page;
  FakeIo io;
};

PageRun page_of(const std::string& story, std::vector<std::string> args = {},
                check::Language language = check::Language::english,
                const std::string& original = {}) {
  PageRun r;
  r.io.files["story.txt"] = story;
  if (!original.empty()) r.io.files["original.txt"] = original;
  args.push_back("--html=page.html");
  r.run = run_check(r.io, args, language);
  r.page = r.io.files["page.html"];
  return r;
}

// A writer's story with what each kind of line becomes.
const std::string kStory = "[config]\r\ntitle=Test\r\n[story]\r\n[chapter1]\r\nHello\r\n\r\n" +
                           std::string(1500, 'a') + "\r\n[chapter2\r\nSecond\r\n";

TEST(Page, LeavesTheReportAndTheExitStatusAsTheyAre) {
  const std::string original = "[story]\n[c]\none\ntwo\nthree\n";
  struct Case {
    const char* name;
    std::string story;
    std::vector<std::string> args;
    check::Language language;
  };
  const Case cases[] = {
      {"clean", "[story]\n[c]\na\n", {}, check::Language::english},
      {"findings", kStory, {}, check::Language::english},
      {"findings in Japanese", kStory, {}, check::Language::japanese},
      {"--list", kStory, {"--list"}, check::Language::english},
      {"--all, --ignore", lit("[story]\n\x80\n\x80\n"), {"--all", "--ignore=E105"},
       check::Language::english},
      {"--like", "[story]\n[c]\none two\nthree\n", {"--like=original.txt"},
       check::Language::english},
      {"--like --list", "[story]\n[c]\none two\nthree\n", {"--like=original.txt", "--list"},
       check::Language::japanese},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeIo without;
    without.files["story.txt"] = c.story;
    without.files["original.txt"] = original;
    const testing::CheckRun plain = run_check(without, c.args, c.language);
    const PageRun with = page_of(c.story, c.args, c.language, original);
    EXPECT_EQ(with.run.report, plain.report);
    EXPECT_EQ(with.run.status, plain.status);
    EXPECT_EQ(with.page.substr(0, 15), "<!DOCTYPE html>");
    EXPECT_EQ(with.page.substr(with.page.size() - 15), "</body></html>\n");
    // The page and nothing else: no file of its own is left beside it.
    std::set<std::string> names;
    for (const auto& [name, bytes] : with.io.files) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"original.txt", "page.html", "story.txt"}));
    expect_links_resolve(with.page);
  }
}

// The report and the page take what the game shows from the one model of the reader: for an
// entry cut short by a zero byte or a lone CR, the text the report quotes is the page's. A CR that
// is the story's own, before a CR LF line end, stays on the page.
TEST(Page, SaysWhatTheReportSays) {
  struct Row {
    std::string story;
    std::string shown;  // what the game shows, as the page has it (fit for the page)
  };
  const Row rows[] = {
      {"[story]\nHe said \"hi\"\rand left\n", "He said &quot;hi"},
      {"[story]\n\"\rb\n", ""},
      {"[story]\r\nab\r\r\ncd\r\n", "&quot;ab"},
      {std::string("[story]\nsay \"x\"\0tail\n", 18), "say &quot;x"},
      {std::string("[story]\nab\0c\n", 13), "&quot;ab"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.story);
    const PageRun r = page_of(row.story);
    const std::string said = "the game shows: " + row.shown + "</div>";
    EXPECT_NE(r.page.find(said), std::string::npos) << row_of(r.page, 2);
    // The report quotes the same text: closed by the quote, or behind the stray one.
    std::string text;
    for (std::size_t i = 0; i < row.shown.size(); ++i) {
      text += row.shown.compare(i, 6, "&quot;") == 0 ? (i += 5, '"') : row.shown[i];
    }
    const bool stray = text.starts_with("\"");
    const std::string quoted = stray ? "the game shows " + text + " (a stray quote"
                                     : "the game shows \"" + text + "\" (and nothing after";
    EXPECT_NE(r.run.report.find(quoted), std::string::npos) << r.run.report;
  }
  // Where the reader finds no text for an entry, the page says so: the first of two sections of
  // one name has no such key, a section of no name asks for the keys before any header, a key
  // with no "=" after a CR takes the entry's number.
  for (const auto& [story, line] : std::vector<std::pair<std::string, std::uint64_t>>{
           {"[story]\n[a]\n[a]\ny\n", 4}, {"[story]\n[]\nx\n", 3}, {"[story]\na\r1\r \nb\n", 3}}) {
    SCOPED_TRACE(story);
    EXPECT_NE(row_of(page_of(story).page, line).find("the game finds nothing for it"),
              std::string::npos)
        << row_of(page_of(story).page, line);
  }
  EXPECT_EQ(row_of(page_of("[story]\r\nab\r\r\ncd\r\n").page, 2),
            "<tr id=\"L2\" class=\"entry found\"><td class=\"n\"><a href=\"#L2\">2</a></td><td "
            "class=\"t\">ab<span class=\"x\">\\x0D</span></td><td class=\"i\"><div>[story] "
            "0<div class=\"g\">the game shows: &quot;ab</div></div></td></tr>");
}

TEST(Page, ShowsWhatEachLineBecomes) {
  const PageRun r = page_of(kStory);
  struct Row {
    std::uint64_t line;
    std::string html;
  };
  const Row rows[] = {
      {1, "<tr id=\"L1\" class=\"hp\"><td class=\"n\"><a href=\"#L1\">1</a></td><td class=\"t\">"
          "[config]</td><td class=\"i\"><div>header part: copied</div></td></tr>"},
      {3, "<tr id=\"L3\" class=\"sec\"><td class=\"n\"><a href=\"#L3\">3</a></td><td "
          "class=\"t\">[story]</td><td class=\"i\"><div>[story]: the story begins</div></td></tr>"},
      {4, "<tr id=\"L4\" class=\"sec\"><td class=\"n\"><a href=\"#L4\">4</a></td><td "
          "class=\"t\">[chapter1]</td><td class=\"i\"><div>section header [chapter1]</div></td>"
          "</tr>"},
      {5, "<tr id=\"L5\" class=\"entry\"><td class=\"n\"><a href=\"#L5\">5</a></td><td "
          "class=\"t\">Hello</td><td class=\"i\"><div>[chapter1] 0</div></td></tr>"},
      {6, "<tr id=\"L6\" class=\"blank\"><td class=\"n\"><a href=\"#L6\">6</a></td><td "
          "class=\"t\"></td><td class=\"i\"><div>blank line</div></td></tr>"},
      {7, "<tr id=\"L7\" class=\"entry found\"><td class=\"n\"><a href=\"#L7\">7</a></td><td "
          "class=\"t\">" + std::string(1500, 'a') + "</td><td class=\"i\"><div class=\"m\">cut "
          "every 999 bytes into 2 pieces:</div><div>[chapter1] 1</div><div>[chapter1] 2</div>"
          "</td></tr>"},
      // An unclosed header: the game asks for its entries in a section it does not have.
      {9, "<tr id=\"L9\" class=\"entry\"><td class=\"n\"><a href=\"#L9\">9</a></td><td "
          "class=\"t\">Second</td><td class=\"i\"><div>[chapter2 0<div class=\"g\">the game "
          "finds nothing for it</div><div class=\"m\">not read back as written: see line <a "
          "href=\"#L8\">8</a></div></div></td></tr>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(row_of(r.page, row.line), row.html);
  }
  // Each finding on its line, right after its row, and in the list on top that links to it.
  const std::size_t w203 = r.page.find("<tr class=\"f w\">", r.page.find("id=\"L7\""));
  ASSERT_NE(w203, std::string::npos);
  EXPECT_LT(w203, r.page.find("id=\"L8\""));
  EXPECT_NE(r.page.find("<td class=\"w\" colspan=\"2\" id=\"F0\"><span class=\"sev\">warning"
                        "</span><a class=\"code\" href=\"#W203\">W203</a>this line of 1500 bytes is ",
                        w203),
            std::string::npos);
  EXPECT_NE(r.page.find("<li class=\"w\"><a href=\"#F0\">line 7</a>: <span class=\"sev\">"
                        "warning</span><a class=\"code\" href=\"#W203\">W203</a>"),
            std::string::npos);
  EXPECT_NE(r.page.find("<a href=\"#F1\">line 8</a>: <span class=\"sev\">error</span><a "
                        "class=\"code\" href=\"#E105\">E105</a>"),
            std::string::npos);
  // The list of codes explains each.
  EXPECT_NE(r.page.find("<dt id=\"E105\">E105 <span class=\"sev\">error</span></dt><dd>a section "
                        "header without a ] that the game sees; the finding names the section "
                        "its entries go into.</dd>"),
            std::string::npos);
  EXPECT_NE(r.page.find("<p class=\"summary\">story.txt: 3 sections, 4 entries; 1 error, 1 "
                        "warning, 0 notes</p>"),
            std::string::npos);
}

TEST(Page, ShowsEveryByteOfTheStoryAsText) {
  struct Case {
    const char* name;
    std::string line;
    const char* shown;
  };
  const Case cases[] = {
      {"a script", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a table's end", "</td></tr></table><img src=x onerror=alert(2)>",
       "&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;img src=x onerror=alert(2)&gt;"},
      {"references and quotes", "& &amp; \"x\" 'y'", "&amp; &amp;amp; &quot;x&quot; &#39;y&#39;"},
      {"a zero byte", lit("zero\0byte"), "zero<span class=\"x\">\\x00</span>byte"},
      {"a lone CR and a tab", "a\rb\tc",
       "a<span class=\"x\">\\x0D</span>b<span class=\"x\">\\x09</span>c"},
      {"a byte that is no character", lit("\x82\xA0\x80"), "\\x82\\xA0\\x80"},
      {"a full-width space", "\xE3\x80\x80x", "<span class=\"ws\">\xE3\x80\x80</span>x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageRun r = page_of("[story]\n[<b>c</b>]\n" + c.line + "\n[{}]\nx\n");
    const std::string row = row_of(r.page, 3);
    // A section named as the words' places are is only a name.
    EXPECT_NE(row_of(r.page, 5).find("<div>[{}] 0</div>"), std::string::npos) << row_of(r.page, 5);
    EXPECT_NE(row.find("<td class=\"t\">" + std::string(c.shown) + "</td>"), std::string::npos)
        << row;
    EXPECT_NE(row.find("<div>[&lt;b&gt;c&lt;/b&gt;] 0"), std::string::npos) << row;
    EXPECT_EQ(r.page.find("<script"), std::string::npos);
    EXPECT_EQ(r.page.find("<img"), std::string::npos);
    EXPECT_EQ(r.page.find("<b>"), std::string::npos);
  }
  // The characters that turn the direction of the text after them are shown, not obeyed.
  const PageRun utf8 = page_of("\xEF\xBB\xBF[story]\n\xE2\x80\xAE" "abc\xE2\x81\xA6\n");
  EXPECT_NE(row_of(utf8.page, 2).find("<td class=\"t\"><span class=\"x\">\\u202E</span>abc<span "
                                      "class=\"x\">\\u2066</span></td>"),
            std::string::npos);
}

TEST(Page, SpeaksTheReportsLanguage) {
  const PageRun r = page_of(kStory, {}, check::Language::japanese);
  EXPECT_NE(r.page.find("<html lang=\"ja\">"), std::string::npos);
  EXPECT_NE(row_of(r.page, 4).find("<div>セクション見出し [chapter1]</div>"), std::string::npos);
  EXPECT_NE(row_of(r.page, 7).find("<div class=\"m\">999 バイトごとに 2 個に切られる:</div><div>"
                                   "[chapter1] の 1</div><div>[chapter1] の 2</div>"),
            std::string::npos);
  EXPECT_NE(row_of(r.page, 9).find("<div class=\"g\">ゲームには何も見つかりません</div><div "
                                   "class=\"m\">書いたとおりには読めません: <a href=\"#L8\">8</a>"
                                   " 行目を参照</div>"),
            std::string::npos);
  EXPECT_NE(r.page.find("<span class=\"sev\">エラー</span><a class=\"code\" href=\"#E105\">E105"
                        "</a>セクション見出し [chapter2 には"),
            std::string::npos);
  EXPECT_NE(r.page.find("<dt id=\"E105\">E105 <span class=\"sev\">エラー</span></dt><dd>ゲームから"
                        "見える ] のないセクション見出しです。"),
            std::string::npos);
  EXPECT_EQ(r.page.find("header part"), std::string::npos);
}

TEST(Page, PairsATranslationWithItsOriginal) {
  // Numbers that both languages keep make the pairs plain to the alignment.
  const std::string original =
      "[story]\n[c]\nRoom 1.\nRoom 2.\nRoom 3.\nRoom 4.\nRoom 5.\nRoom 6.\n[d]\nRoom 7.\n";
  struct Case {
    const char* name;
    std::string translation;
    std::vector<std::string> rows;  // the section [c]'s entry rows, in order
  };
  const Case cases[] = {
      {"one to one",
       "[story]\n[c]\nSala 1.\nSala 2.\nSala 3.\nSala 4.\nSala 5.\nSala 6.\n[d]\nSala 7.\n",
       {"<tr class=\"p\"><td class=\"n\">3</td><td class=\"t\">Room 1.</td><td class=\"n\" "
        "id=\"L3\">3</td><td class=\"t\">Sala 1.</td></tr>"}},
      {"a merge: one row of the translation beside two of the original",
       "[story]\n[c]\nSala 1.\nSala 2. Sala 3.\nSala 4.\nSala 5.\nSala 6.\n[d]\nSala 7.\n",
       {"<tr class=\"p drift found\"><td class=\"n\">4</td><td class=\"t\">Room 2.</td><td "
        "class=\"n\" rowspan=\"2\" id=\"L4\">4</td><td class=\"t\" rowspan=\"2\">Sala 2. "
        "Sala 3.</td></tr>",
        "<tr class=\"p drift\"><td class=\"n\">5</td><td class=\"t\">Room 3.</td></tr>"}},
      {"a dropped line: the original's row beside an empty cell",
       "[story]\n[c]\nSala 1.\nSala 2.\nSala 4.\nSala 5.\nSala 6.\n[d]\nSala 7.\n",
       {"<tr class=\"p drift\"><td class=\"n\">5</td><td class=\"t\">Room 3.</td><td "
        "class=\"none\" colspan=\"2\"></td></tr>",
        "<tr class=\"p drift found\"><td class=\"n\">6</td><td class=\"t\">Room 4.</td><td "
        "class=\"n\" id=\"L5\">5</td><td class=\"t\">Sala 4.</td></tr>"}},
      {"an added line: an empty cell beside the translation's row",
       "[story]\n[c]\nSala 1.\nSala 2.\nSala 3.\n(nota 99)\nSala 4.\nSala 5.\nSala 6.\n[d]\n"
       "Sala 7.\n",
       {"<tr class=\"p\"><td class=\"n\">5</td><td class=\"t\">Room 3.</td><td class=\"n\" "
        "id=\"L5\">5</td><td class=\"t\">Sala 3.</td></tr>",
        "<tr class=\"p drift found\"><td class=\"none\" colspan=\"2\"></td><td class=\"n\" "
        "id=\"L6\">6</td><td class=\"t\">(nota 99)</td></tr>"}},
      {"a split: two rows of the translation beside one of the original",
       "[story]\n[c]\nSala 1.\nSala 2.\nSala 3.\n(nota)\nSala 4.\nSala 5.\nSala 6.\n[d]\nSala "
       "7.\n",
       {"<tr class=\"p drift found\"><td class=\"n\" rowspan=\"2\">5</td><td class=\"t\" "
        "rowspan=\"2\">Room 3.</td><td class=\"n\" id=\"L5\">5</td><td class=\"t\">Sala 3.</td>"
        "</tr>",
        "<tr class=\"p drift\"><td class=\"n\" id=\"L6\">6</td><td class=\"t\">(nota)</td>"
        "</tr>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageRun r = page_of(c.translation, {"--like=original.txt"}, check::Language::english,
                              original);
    std::size_t at = 0;
    for (const std::string& row : c.rows) {
      at = r.page.find(row, at);
      EXPECT_NE(at, std::string::npos) << row << "\n" << r.page;
    }
    // Each section a heading with both names; every row after the first drift is marked.
    EXPECT_NE(r.page.find("<tr class=\"head\" id=\"L2\"><th colspan=\"2\">[c] <span class=\"m\">line 2"
                          "</span></th><th colspan=\"2\">[c] <span class=\"m\">line 2</span></th>"
                          "</tr>"),
              std::string::npos);
    const std::size_t drift = r.page.find("<tr class=\"p drift");
    const std::size_t d = r.page.find("<th colspan=\"2\">[d]");
    if (drift != std::string::npos) {
      EXPECT_EQ(r.page.find("<tr class=\"p\">", drift), r.page.find("<tr class=\"p\">", d));
    }
    expect_links_resolve(r.page);
  }
  // A section the original lacks: beside a heading that says so, and its findings on its rows.
  const PageRun added = page_of("[story]\n[c]\nSala 1.\nSala 2.\nSala 3.\nSala 4.\nSala 5.\n"
                                "Sala 6.\n[d]\nSala 7.\n[e]\nSala 8.\n", {"--like=original.txt"},
                                check::Language::english, original);
  EXPECT_NE(added.page.find("<tr class=\"head\" id=\"L11\"><th colspan=\"2\" class=\"none\">not in the "
                            "original</th><th colspan=\"2\">[e] <span class=\"m\">line 11</span>"
                            "</th></tr>\n<tr class=\"f w\"><td class=\"n\"></td><td class=\"w\" "
                            "colspan=\"3\" id=\"F0\"><span class=\"sev\">warning</span><a "
                            "class=\"code\" href=\"#W217\">W217</a>"),
            std::string::npos);
}

// Past the size a browser opens with ease, only the sections with findings.
TEST(Page, LargeStoryShowsOnlyTheSectionsWithFindings) {
  FakeIo io;
  // The header part is no section: of [story], [a], [b] and [d], none has a finding.
  io.files["story.txt"] = "title=x\n[story]\n[a]\nx\n[b]\n[c\ny\n[d]\nz\n";
  testing::FakeCheckHost host;
  host.io = &io;
  check::PageFacts facts;
  facts.name = "story.txt";
  facts.whole = false;
  facts.findings.push_back({6, 1, check::Kind::unclosed_section, "unclosed"});
  check::PageFile page;
  ASSERT_EQ(check::open_page(io, host, "page.html", page), check::PageProblem::none);
  EXPECT_TRUE(check::write_story_page(io, host, "story.txt", false, facts, page));
  ASSERT_EQ(check::finish_page(page), check::PageProblem::none);
  const std::string& html = io.files["page.html"];
  EXPECT_NE(row_of(html, 6), "");
  EXPECT_NE(row_of(html, 7), "");
  for (const std::uint64_t gone : {1u, 2u, 3u, 4u, 5u, 8u, 9u}) {
    EXPECT_EQ(row_of(html, gone), "") << gone;
  }
  EXPECT_NE(html.find("<p class=\"limited\">The story is larger than a page can show whole: only "
                      "the sections with findings are shown.</p>"),
            std::string::npos);
  EXPECT_NE(html.find("<p class=\"limited\">4 sections without findings are left out.</p>"),
            std::string::npos);
}

// A page that would grow past its limit (a finding on every line) stops showing lines there: the
// sections after it show their findings alone, with their lines' numbers, so every link of the
// list on top still leads somewhere; and the list names only the first of many findings.
TEST(Page, StopsShowingLinesAtItsLimit) {
  FakeIo io;
  std::string story = "[story]\n";
  for (int k = 0; k < 40; ++k) story += "[s" + std::to_string(k) + "]\n; a note\n";
  io.files["story.txt"] = story;
  testing::FakeCheckHost host;
  host.io = &io;
  check::PageFacts facts;
  facts.name = "story.txt";
  facts.page_limit = 16 * 1024;
  facts.listed = 5;
  for (std::uint64_t line = 3; line <= 81; line += 2) {
    facts.findings.push_back({line, 1, check::Kind::comment_line, "a comment"});
  }
  check::PageFile page;
  ASSERT_EQ(check::open_page(io, host, "page.html", page), check::PageProblem::none);
  EXPECT_TRUE(check::write_story_page(io, host, "story.txt", false, facts, page));
  ASSERT_EQ(check::finish_page(page), check::PageProblem::none);
  const std::string& html = io.files["page.html"];
  const std::size_t cut = html.find("<p class=\"limited\">The page stops showing lines here, at "
                                    "64 MB: the sections after this show only their findings, "
                                    "each with its line's number; the report tells every one.</p>");
  ASSERT_NE(cut, std::string::npos);
  EXPECT_LT(cut, 16u * 1024);  // it stops by the limit
  EXPECT_NE(row_of(html, 3), "");
  EXPECT_EQ(row_of(html, 81), "");
  EXPECT_NE(html.find("<tr class=\"f w\"><td class=\"n\">81</td><td class=\"w\" colspan=\"2\" "
                      "id=\"F39\">", cut),
            std::string::npos);
  expect_links_resolve(html);
  EXPECT_NE(html.find("<a href=\"#F4\">line 11</a>"), std::string::npos);
  EXPECT_EQ(html.find("<a href=\"#F5\">"), std::string::npos);
  EXPECT_NE(html.find("<p>… and 35 more findings, each on its line below.</p>"), std::string::npos);
}

// The same for a translation beside its original: a section with no finding and no drift goes.
TEST(Page, LargePairShowsOnlyTheSectionsWithFindingsOrDrifts) {
  const auto section = [](const char* header, std::uint64_t line,
                          std::vector<std::string> texts) {
    check::SectionOutline s;
    s.header = header;
    s.line = line;
    for (const std::string& t : texts) {
      s.entries.push_back({++line, 0, 0, 0, false, s.texts.size(),
                           static_cast<std::uint32_t>(t.size())});
      s.texts += t;
    }
    return s;
  };
  const check::SectionOutline a = section("[a]", 2, {"one", "two"});
  const check::SectionOutline b = section("[b]", 5, {"three", "four"});
  const check::SectionOutline c = section("[c]", 8, {"five"});
  const check::SectionOutline ta = section("[a]", 2, {"uno", "dos"});
  const check::SectionOutline tb = section("[b]", 5, {"tres cuatro"});
  const check::SectionOutline tc = section("[c]", 7, {"cinco"});
  FakeIo io;
  testing::FakeCheckHost host;
  host.io = &io;
  check::PageFacts facts;
  facts.name = "story.txt";
  facts.original = "original.txt";
  facts.whole = false;
  facts.findings.push_back({8, 1, check::Kind::markup_differs, "markup"});
  check::PageFile page;
  ASSERT_EQ(check::open_page(io, host, "page.html", page), check::PageProblem::none);
  const auto compare = [&](const check::SectionView& view) {
    const check::Pairing same[] = {{check::Step::one_one, 0, 0}, {check::Step::one_one, 1, 1}};
    const check::Pairing merged[] = {{check::Step::merge, 0, 0}};
    const check::Pairing one[] = {{check::Step::one_one, 0, 0}};
    view(&a, ta, same);
    view(&b, tb, merged);
    view(&c, tc, one);
    return true;
  };
  EXPECT_TRUE(check::write_pair_page(host, facts, page, false, false, compare));
  ASSERT_EQ(check::finish_page(page), check::PageProblem::none);
  const std::string& html = io.files["page.html"];
  EXPECT_EQ(html.find("uno"), std::string::npos);    // [a]: no finding, no drift
  EXPECT_NE(html.find("tres cuatro"), std::string::npos);  // [b] drifts
  EXPECT_NE(html.find("cinco"), std::string::npos);  // [c] has a finding
  EXPECT_NE(html.find("<p class=\"limited\">1 section without findings is left out.</p>"),
            std::string::npos);
}

// The page takes FILE's place whole, or leaves it as it was.
TEST(Page, IsWrittenWholeOrNotAtAll) {
  const std::string story = "[story]\n[c]\na\n";
  {
    SCOPED_TRACE("an old page is replaced; a file already at the first name it tries is kept");
    PageRun r;
    r.io.files["story.txt"] = story;
    r.io.files["page.html"] = "old";
    r.io.files["page.html.part"] = "someone's";
    r.run = run_check(r.io, {"--html=page.html"});
    EXPECT_EQ(r.run.status, 0);
    EXPECT_EQ(r.io.files["page.html"].substr(0, 15), "<!DOCTYPE html>");
    EXPECT_EQ(r.io.files["page.html.part"], "someone's");
    EXPECT_EQ(r.io.files.count("page.html.1.part"), 0u);
  }
  {
    SCOPED_TRACE("a failed write leaves the old page");
    PageRun r;
    r.io.files["story.txt"] = story;
    r.io.files["page.html"] = "old";
    r.io.fail_write_at = 1000;
    r.run = run_check(r.io, {"--html=page.html"});
    EXPECT_EQ(r.run.status, 2);
    EXPECT_EQ(r.io.files["page.html"], "old");
    EXPECT_EQ(r.io.files.size(), 2u);
  }
  {
    SCOPED_TRACE("a page that is the story under another name");
    PageRun r;
    r.io.files["story.txt"] = story;
    r.io.links["page.html"] = "story.txt";
    r.run = run_check(r.io, {"--html=page.html"});
    EXPECT_EQ(r.run.status, 2);
    EXPECT_EQ(r.io.files["story.txt"], story);
    EXPECT_EQ(r.io.files.size(), 1u);
  }
  {
    SCOPED_TRACE("a story that cannot be opened makes no page");
    PageRun r;
    r.run = run_check(r.io, {"--html=page.html", "gone.txt"});
    EXPECT_EQ(r.run.status, 2);
    EXPECT_TRUE(r.io.files.empty());
  }
}

}  // namespace
}  // namespace story2ini
