#include <memory>
#include <string>
#include <string_view>

#include "check/output/page_pair.h"

namespace story2ini::check {
namespace {

constexpr PageWord kNotInOriginalWord{"not in the original", "原文にないセクション"};
constexpr PageWord kLineOfWord{"line {}", "{} 行目"};

constexpr std::size_t kColumns = 4;

// The page of a translation beside its original as the comparison goes, section by section;
// a section's rows are held until it ends (a limited page drops a section with no finding and
// no drift).
struct PairPage {
  CheckHost& host;
  const PageFacts& facts;
  PageFile& page;
  bool original_utf8 = false;
  bool translation_utf8 = false;
  FindingCursor findings;
  std::string colgroup;
  SectionRows section;  // the section in hand
  PageTally tally;
  std::uint64_t last_anchor = 0;  // the translation's last line that has its anchor

  PairPage(CheckHost& h, const PageFacts& f, PageFile& p) : host(h), facts(f), page(p) {
    findings.facts = &facts;
  }
};

void end_section(PairPage& p) {
  end_block(p.page, p.facts, p.colgroup, true, p.section, p.tally);
}

// The findings before `line`, and then those on it, into the section's rows.
void findings_before(PairPage& p, std::uint64_t line) {
  p.findings.before(line, kColumns, p.section);
}
void findings_on(PairPage& p, std::uint64_t line) { p.findings.on(line, kColumns, p.section); }

// An entry's text as the page shows it (the reader has dropped the CR of a CR LF line end: a CR
// left at its end is the story's own, which the game meets).
std::string entry_html(PairPage& p, const SectionOutline& s, std::size_t k, bool utf8) {
  std::string_view text = entry_text(s, k);
  if (text.size() > kShownLineBytes) text = text.substr(0, kShownLineBytes);
  std::string out;
  append_story_html(p.host, out, text, utf8);
  return out;
}

// The two cells of an entry: its line and its text; `rows` > 1 spans a merge or a split.
std::string cells(PairPage& p, const SectionOutline& s, std::size_t k, bool original, int rows) {
  const std::string span = rows > 1 ? " rowspan=\"" + std::to_string(rows) + "\"" : "";
  const std::uint64_t line = s.entries[k].line;
  const std::string n = std::to_string(line);
  std::string out = "<td class=\"n\"" + span;
  if (!original && line != p.last_anchor) {
    out += " id=\"L" + n + "\"";
    p.last_anchor = line;
  }
  out += ">" + n + "</td><td class=\"t\"" + span + ">";
  out += entry_html(p, s, k, original ? p.original_utf8 : p.translation_utf8);
  return out + "</td>";
}

std::string row_start(PairPage& p, bool drift, std::uint64_t line) {
  const bool found = line != 0 && p.findings.on_line(line);
  std::string out = "<tr class=\"p";
  if (drift) out += " drift";
  if (found) out += " found";
  return out + "\">";
}

constexpr std::string_view kNone = "<td class=\"none\" colspan=\"2\"></td>";

// The rows of one step of the pairing.
void step_rows(PairPage& p, const SectionOutline& o, const SectionOutline& t, const Pairing& s,
               bool drift) {
  const std::uint64_t first_line =
      s.step == Step::dropped ? 0 : t.entries[s.translation].line;
  if (first_line != 0) findings_before(p, first_line);
  std::string& out = p.section.rows;
  switch (s.step) {
    case Step::one_one:
      out += row_start(p, drift, first_line) + cells(p, o, s.original, true, 1) +
             cells(p, t, s.translation, false, 1) + "</tr>\n";
      break;
    case Step::merge:
      out += row_start(p, drift, first_line) + cells(p, o, s.original, true, 1) +
             cells(p, t, s.translation, false, 2) + "</tr>\n";
      out += row_start(p, drift, 0) + cells(p, o, s.original + 1, true, 1) + "</tr>\n";
      break;
    case Step::split:
      out += row_start(p, drift, first_line) + cells(p, o, s.original, true, 2) +
             cells(p, t, s.translation, false, 1) + "</tr>\n";
      out += row_start(p, drift, t.entries[s.translation + 1].line) +
             cells(p, t, s.translation + 1, false, 1) + "</tr>\n";
      break;
    case Step::dropped:
      out += row_start(p, drift, 0) + cells(p, o, s.original, true, 1) + std::string(kNone) +
             "</tr>\n";
      break;
    case Step::added:
      out += row_start(p, drift, first_line) + std::string(kNone) +
             cells(p, t, s.translation, false, 1) + "</tr>\n";
      break;
  }
  if (first_line != 0) findings_on(p, first_line);
  if (s.step == Step::split) findings_on(p, t.entries[s.translation + 1].line);
}

std::string heading_cell(PairPage& p, const SectionOutline* s, bool utf8) {
  const Language l = p.facts.language;
  if (s == nullptr) {
    return "<th colspan=\"2\" class=\"none\">" + std::string(word(kNotInOriginalWord, l)) +
           "</th>";
  }
  return "<th colspan=\"2\">" + html(p.host.story_text(s->header, utf8)) + " <span class=\"m\">" +
         with_value(word(kLineOfWord, l), std::to_string(s->line)) + "</span></th>";
}

void section_rows(PairPage& p, const SectionOutline* o, const SectionOutline& t,
                  std::span<const Pairing> path) {
  end_section(p);
  findings_before(p, t.line);
  std::string id;
  if (t.line != p.last_anchor) {
    id = " id=\"L" + std::to_string(t.line) + "\"";
    p.last_anchor = t.line;
  }
  p.section.rows += "<tr class=\"head\"" + id + ">" + heading_cell(p, o, p.original_utf8) +
            heading_cell(p, &t, p.translation_utf8) + "</tr>\n";
  findings_on(p, t.line);
  bool drift = false;
  if (o == nullptr) {
    for (std::size_t k = 0; k < t.entries.size(); ++k) {
      step_rows(p, t, t, {Step::added, 0, k}, false);
    }
    p.section.keep = true;
    return;
  }
  for (const Pairing& s : path) {
    drift = drift || s.step != Step::one_one;
    step_rows(p, *o, t, s, drift);
  }
  if (drift) p.section.keep = true;
}

}  // namespace

bool write_pair_page(CheckHost& host, const PageFacts& facts, PageFile& page, bool original_utf8,
                     bool translation_utf8,
                     const std::function<bool(const SectionView&)>& compare) {
  const auto p = std::make_unique<PairPage>(host, facts, page);
  p->original_utf8 = original_utf8;
  p->translation_utf8 = translation_utf8;
  std::string start;
  const std::vector<std::string> headings{"", html(facts.original), "", html(facts.name)};
  p->colgroup = columns(headings);
  page_start(facts, headings, start);
  put(page, start);
  const SectionView view = [&](const SectionOutline* o, const SectionOutline& t,
                               std::span<const Pairing> path) { section_rows(*p, o, t, path); };
  const bool compared = compare(view);
  p->findings.before(kNoLine, kColumns, p->section);
  end_section(*p);
  std::string end;
  page_end(facts, p->tally, end);
  put(page, end);
  return compared;
}

}  // namespace story2ini::check
