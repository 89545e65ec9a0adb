#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "check/output/page.h"
#include "check/walk/walk.h"

namespace story2ini::check {
namespace {

// A cut line's pieces are shown up to this many; the last one is always shown.
constexpr std::size_t kShownPieces = 10;

constexpr PageWord kIniHeading{"In story.ini", "story.ini では"};
constexpr PageWord kCopiedWord{"header part: copied", "ヘッダー部分: そのまま書き写す"};
constexpr PageWord kMarkerWord{"[story]: the story begins", "[story]: ここから物語"};
constexpr PageWord kSectionWord{"section header {}", "セクション見出し {}"};
constexpr PageWord kBlankWord{"blank line", "空行"};
constexpr PageWord kCutWord{"cut every 999 bytes into {} pieces:", "999 バイトごとに {} 個に切られる:"};
constexpr PageWord kMorePiecesWord{"… {} more …", "…（ほか {} 個）…"};
constexpr PageWord kReadsWord{"the game shows: {}", "ゲームに出るもの: {}"};
constexpr PageWord kReadsOtherWord{"the game shows other text", "ゲームには別の文が出ます"};
constexpr PageWord kNothingWord{"the game finds nothing for it", "ゲームには何も見つかりません"};
constexpr PageWord kSpoiledWord{"not read back as written: see line {}",
                                "書いたとおりには読めません: {} 行目を参照"};
constexpr PageWord kMoreBytesWord{"… {} more bytes", "…（残り {} バイト）"};
constexpr PageWord kNumberedWord{"{} {}", "{} の {}"};

// The page of one story as the walk goes: a row per line, a section's rows held until the
// section ends (a limited page drops a section without findings).
struct StoryPage {
  CheckHost& host;
  const PageFacts& facts;
  PageFile& page;
  bool utf8 = false;
  FindingCursor findings;
  std::size_t next_read = 0;  // in facts.reads
  std::string colgroup;
  SectionRows section;  // the section in hand
  PageTally tally;
  bool in_story = false;  // past the header part
  // The block in hand has its rows made (else only its findings are told, or nothing).
  bool building = true;
  std::size_t next_start = 0;  // in facts.section_starts: the first after the block in hand
  std::string last_section;
  std::string last_label;
  // The line in hand.
  std::uint64_t line = 0;
  std::string text;
  std::uint64_t bytes = 0;  // all of its bytes, shown or not
  std::string cell;         // what story.ini makes of it, piece by piece
  std::string last_piece;
  std::uint64_t pieces = 0;
  const char* row_class = "";
  bool lf = false;  // its last piece so far ended with an LF

  StoryPage(CheckHost& h, const PageFacts& f, PageFile& p) : host(h), facts(f), page(p) {
    findings.facts = &facts;
  }
};

const std::string& label_of(StoryPage& p, std::string_view section) {
  if (section != p.last_section || p.last_label.empty()) {
    p.last_section.assign(section);
    p.last_label = html(p.host.story_text(section, p.utf8));
  }
  return p.last_label;
}

// The header part is no section.
void end_section(StoryPage& p) {
  end_block(p.page, p.facts, p.colgroup, p.in_story, p.section, p.tally);
}

// What the check's model of the reader said of the entry `st`, if it reads it back otherwise.
const ShownRead* read_of(StoryPage& p, const WalkStep& st) {
  const std::vector<ShownRead>& reads = p.facts.reads;
  while (p.next_read < reads.size() && reads[p.next_read].line < st.line) ++p.next_read;
  if (p.next_read < reads.size() && reads[p.next_read].line == st.line &&
      reads[p.next_read].number == st.number) {
    return &reads[p.next_read++];
  }
  return nullptr;
}

// What story.ini makes of one piece, and what the game reads of it where that is not its text,
// appended to `out`.
void piece_words(StoryPage& p, const WalkStep& st, std::string& out) {
  const Language l = p.facts.language;
  if (st.marker) {
    out += word(kMarkerWord, l);
  } else if (st.header_part) {
    out += word(kCopiedWord, l);
  } else if (st.kind == PieceKind::section) {
    append_with_value(out, word(kSectionWord, l), label_of(p, st.section));
  } else if (st.kind == PieceKind::blank) {
    out += word(kBlankWord, l);
  } else {
    char number[16];
    const std::string_view n(number, static_cast<std::size_t>(
                                         std::to_chars(number, number + sizeof number, st.number).ptr -
                                         number));
    append_with_value(out, word(kNumberedWord, l), label_of(p, st.section), n);
    const ShownRead* r = read_of(p, st);
    if (r != nullptr && r->nothing) {
      out += "<div class=\"g\">";
      out += word(kNothingWord, l);
      out += "</div>";
    } else if (r != nullptr && r->known) {
      out += "<div class=\"g\">" +
             with_value(word(kReadsWord, l), html(p.host.story_text(r->value, p.utf8))) + "</div>";
    } else if (r != nullptr) {
      out += "<div class=\"g\">";
      out += word(kReadsOtherWord, l);
      out += "</div>";
    }
    if (st.spoiled_at > 0) {
      const std::string at = std::to_string(st.spoiled_at);
      out += "<div class=\"m\">" +
             with_value(word(kSpoiledWord, l), "<a href=\"#L" + at + "\">" + at + "</a>") +
             "</div>";
    }
  }
}

void take_piece(StoryPage& p, const WalkStep& st) {
  if (p.pieces == 0) {
    p.row_class = st.header_part && !st.marker       ? "hp"
                  : st.marker || st.kind == PieceKind::section ? "sec"
                  : st.kind == PieceKind::blank      ? "blank"
                                                     : "entry";
  }
  // The first pieces go into the cell; of the rest, only the last is kept.
  std::string& into = p.pieces < kShownPieces ? p.cell : p.last_piece;
  if (p.pieces >= kShownPieces) into.clear();
  into += "<div>";
  piece_words(p, st, into);
  into += "</div>";
  ++p.pieces;
  p.lf = st.lf;
  p.bytes += st.text.size();
  if (p.text.size() < kShownLineBytes) {
    p.text.append(st.text.substr(0, kShownLineBytes - p.text.size()));
  }
}

void end_line(StoryPage& p) {
  if (p.pieces == 0) return;
  const Language l = p.facts.language;
  // The reader has dropped the CR of a CR LF line end already: a CR left at the end is the
  // story's own, which the game meets, and the page shows it.
  p.findings.before(p.line, 3, p.section);
  std::string& out = p.section.rows;
  const bool found = p.findings.on_line(p.line);
  char number[24];
  const std::string_view n(
      number, static_cast<std::size_t>(std::to_chars(number, number + sizeof number, p.line).ptr -
                                       number));
  out += "<tr id=\"L";
  out += n;
  out += "\" class=\"";
  out += p.row_class;
  if (found) out += " found";
  out += "\"><td class=\"n\"><a href=\"#L";
  out += n;
  out += "\">";
  out += n;
  out += "</a></td><td class=\"t\">";
  append_story_html(p.host, out, p.text, p.utf8);
  const std::uint64_t hidden = p.bytes - p.text.size();
  if (hidden > 0) {
    out += "<span class=\"m\">" + with_value(word(kMoreBytesWord, l), std::to_string(hidden)) +
           "</span>";
  }
  out += "</td><td class=\"i\">";
  if (p.pieces > 1) {
    out += "<div class=\"m\">" + with_value(word(kCutWord, l), std::to_string(p.pieces)) + "</div>";
  }
  out += p.cell;
  if (p.pieces > kShownPieces) {
    if (p.pieces > kShownPieces + 1) {
      out += "<div class=\"m\">" +
             with_value(word(kMorePiecesWord, l), std::to_string(p.pieces - kShownPieces - 1)) +
             "</div>";
    }
    out += p.last_piece;
  }
  out += "</td></tr>\n";
  p.findings.on(p.line, 3, p.section);
  // Rows past the page's size are given up as they come: only the findings stand for them.
  if (p.page.size + out.size() > p.facts.page_limit) {
    out.clear();
    out.shrink_to_fit();
    p.section.lines = true;
    p.section.no_rows = true;
    p.building = false;
  }
  p.text.clear();
  p.cell.clear();
  p.last_piece.clear();
  p.bytes = 0;
  p.pieces = 0;
}

// Whether the block that starts on `line` (the header part: line 1) has its rows made: every
// block of a whole page up to the page's size, else only a block with findings. The blocks'
// first lines are known from the check, which saw them first.
bool rows_wanted(StoryPage& p, std::uint64_t line) {
  const std::vector<std::uint64_t>& starts = p.facts.section_starts;
  while (p.next_start < starts.size() && starts[p.next_start] <= line) ++p.next_start;
  if (p.tally.cut > 0) return false;
  if (p.facts.whole) return true;
  const std::uint64_t end = p.next_start < starts.size() ? starts[p.next_start] : kNoLine;
  const std::vector<ShownFinding>& found = p.facts.findings;
  const auto at = std::lower_bound(found.begin() + static_cast<std::ptrdiff_t>(p.findings.next),
                                   found.end(), line,
                                   [](const ShownFinding& f, std::uint64_t l) { return f.line < l; });
  return at != found.end() && at->line < end;
}

// A line of a block whose rows are not made: its findings only, in their place.
void findings_only(StoryPage& p, std::uint64_t line) {
  p.section.lines = true;
  p.section.no_rows = true;
  p.findings.before(line, 3, p.section);
  p.findings.on(line, 3, p.section);
}

}  // namespace

bool write_story_page(Io& io, CheckHost& host, const char* story, bool utf8,
                      const PageFacts& facts, PageFile& page) {
  const auto walk = std::make_unique_for_overwrite<StoryWalk>();
  StoryWalk& w = *walk;
  if (!open_walk(io, story, w)) return false;
  read_as_utf8(w, utf8);
  // The check has told every byte that is no character: the page needs only the pieces.
  w.scan_entries = false;
  const auto p = std::make_unique<StoryPage>(host, facts, page);
  p->utf8 = utf8;
  const Language l = facts.language;
  std::string start;
  const std::vector<std::string> headings{"", html(facts.name), word(kIniHeading, l)};
  p->colgroup = columns(headings);
  page_start(facts, headings, start);
  put(page, start);
  WalkStatus status = next_step(w);
  for (; status == WalkStatus::step; status = next_step(w)) {
    const WalkStep& st = w.step;
    if (st.line != p->line) {
      end_line(*p);
      p->line = st.line;
      if (st.marker || (!st.header_part && st.kind == PieceKind::section && !st.continuation)) {
        end_section(*p);
        p->in_story = true;
        p->building = rows_wanted(*p, st.line);
      } else if (st.line == 1) {
        p->building = rows_wanted(*p, 1);
      }
      if (!p->building) findings_only(*p, st.line);
    }
    if (p->building) take_piece(*p, st);
  }
  end_line(*p);
  p->findings.before(kNoLine, 3, p->section);
  end_section(*p);
  std::string end;
  page_end(facts, p->tally, end);
  put(page, end);
  close_walk(w);
  return status == WalkStatus::end;
}

}  // namespace story2ini::check
