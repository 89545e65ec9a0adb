#include "check/likeness.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "check/alignment.h"

namespace story2ini::check {
namespace {

struct Comparison {
  const StoryOutline& original;
  const StoryOutline& translation;
  const std::string& name;
  Likeness out;

  std::string_view keep(std::string_view text) { return out.texts.emplace_back(text); }

  Finding at(Kind kind, std::uint64_t line, const SectionOutline& section, std::uint64_t other) {
    Finding f;
    f.kind = kind;
    f.line = line;
    f.texts.section = keep(section.header);
    f.other.file = name;
    f.other.line = other;
    return f;
  }
};

Drift drift_of(const Pairing& p, const SectionOutline& translation) {
  switch (p.step) {
    case Step::merge:
      return Drift::merge;
    case Step::split:
      return Drift::split;
    case Step::added:
      return Drift::added;
    case Step::one_one:
    case Step::dropped:
      break;
  }
  const bool empty_line = p.translation < translation.entries.size() &&
                          translation.entries[p.translation].after_empty_line;
  return empty_line ? Drift::blank : Drift::dropped;
}

// The entries of one pair of sections: --list's pairs, markup kept, and, where the counts differ,
// where the drift begins. Where the counts are the same, no guess about a drift is made: a guess
// must never turn a clean translation into a finding.
void compare_entries(Comparison& c, const SectionOutline& o, const SectionOutline& t,
                     std::size_t first_pair, double ratio) {
  // The same counts: entry for entry, as the game pairs them by number; no guess is made.
  std::vector<Pairing> path;
  if (o.entries.size() == t.entries.size()) {
    for (std::size_t k = 0; k < o.entries.size(); ++k) path.push_back({Step::one_one, k, k});
  } else {
    path = align_entries(o.entries, t.entries, ratio);
  }
  const Pairing* first_drift = nullptr;
  std::uint64_t more = 0;
  std::vector<Finding> markup;  // on pairs before the first drift
  for (const Pairing& p : path) {
    const auto pair = [&](std::size_t k, PairedLines lines) {
      if (first_pair + k < c.out.pairs.size()) c.out.pairs[first_pair + k] = lines;
    };
    switch (p.step) {
      case Step::one_one: {
        const EntryOutline& a = o.entries[p.original];
        const EntryOutline& b = t.entries[p.translation];
        pair(p.translation, {a.line, 0});
        // After a drift the pairs are a guess: markup is compared only where they are not.
        if (first_drift == nullptr && a.markup != b.markup) {
          Finding f = c.at(Kind::markup_differs, b.line, t, a.line);
          f.first = static_cast<std::int32_t>(p.translation);
          f.count = b.markup_runs;
          f.other_count = a.markup_runs;
          markup.push_back(f);
        }
        continue;
      }
      case Step::merge:
        pair(p.translation, {o.entries[p.original].line, o.entries[p.original + 1].line});
        break;
      case Step::split:
        pair(p.translation, {o.entries[p.original].line, 0});
        pair(p.translation + 1, {o.entries[p.original].line, 0});
        break;
      case Step::added:  // no line of the original to show
      case Step::dropped:
        break;
    }
    if (first_drift == nullptr) {
      first_drift = &p;
    } else {
      ++more;
    }
  }
  // The place of a drift is named within an entry: the pair right before it may be part of it.
  if (first_drift != nullptr && !markup.empty() && first_drift != path.data() &&
      markup.back().line == t.entries[(first_drift - 1)->translation].line) {
    markup.pop_back();
  }
  c.out.findings.insert(c.out.findings.end(), markup.begin(), markup.end());
  if (o.entries.size() == t.entries.size()) return;
  Finding count = c.at(Kind::entry_count_differs, t.line, t, o.line);
  count.count = t.entries.size();
  count.other_count = o.entries.size();
  c.out.findings.push_back(count);
  if (first_drift == nullptr) return;
  const Pairing& p = *first_drift;
  // The place: the translation's entry where it begins (after a dropped one at the end, the
  // last); the original's entry beside it.
  const std::size_t j = p.translation < t.entries.size() ? p.translation : t.entries.size() - 1;
  const std::size_t i = p.original < o.entries.size() ? p.original : o.entries.size() - 1;
  Finding f = c.at(Kind::drift_begins, t.entries.empty() ? t.line : t.entries[j].line, t,
                   o.entries.empty() ? o.line : o.entries[i].line);
  f.drift = drift_of(p, t);
  if (f.drift == Drift::merge) f.other_last = o.entries[i + 1].line;
  f.more = more;
  c.out.findings.push_back(f);
}

// Pairs two lists of sections by name, as the game finds them (the first of a name), and tells
// what does not pair: `each(o, t, first_pair)` is called for every pair in the translation's
// order. Returns, for each section of the translation, the original's it pairs with (npos:
// none).
template <typename Each>
std::vector<std::size_t> pair_sections(Comparison& c, const std::vector<SectionOutline>& original,
                                       const std::vector<SectionOutline>& translation, Each each) {
  std::unordered_map<std::string, std::size_t> by_name;
  for (std::size_t k = 0; k < original.size(); ++k) by_name.emplace(original[k].name, k);
  std::vector<std::size_t> pairs(translation.size(), std::string::npos);
  std::vector<bool> paired(original.size(), false);
  std::size_t first_pair = 0;
  std::size_t latest = 0;  // the original's index of the last section paired in order
  bool any = false;
  for (std::size_t k = 0; k < translation.size(); ++k) {
    const SectionOutline& t = translation[k];
    const auto found = by_name.find(t.name);
    if (found != by_name.end() && !paired[found->second]) {
      const SectionOutline& o = original[found->second];
      paired[found->second] = true;
      pairs[k] = found->second;
      if (any && found->second < latest) {
        c.out.findings.push_back(c.at(Kind::section_order, t.line, t, o.line));
      } else {
        latest = found->second;
        any = true;
      }
      each(o, t, first_pair);
    }
    first_pair += t.entries.size();
  }
  // A section of the original the translation lacks: told on the section of the translation
  // that stands in its place (the same place in the order, paired with none), if there is one.
  std::vector<bool> stands_in(translation.size(), false);
  for (std::size_t k = 0; k < original.size(); ++k) {
    if (paired[k]) continue;
    const SectionOutline& o = original[k];
    const bool in_place = k < translation.size() && pairs[k] == std::string::npos && !stands_in[k];
    Finding f = c.at(Kind::section_missing, in_place ? translation[k].line : 1, o, o.line);
    if (in_place) {
      stands_in[k] = true;
      f.texts.quoted = c.keep(translation[k].header);
    }
    c.out.findings.push_back(f);
  }
  for (std::size_t k = 0; k < translation.size(); ++k) {
    if (pairs[k] != std::string::npos || stands_in[k]) continue;
    const SectionOutline& t = translation[k];
    c.out.findings.push_back(c.at(Kind::section_added, t.line, t, 0));
  }
  return pairs;
}

// The header part's keys, which a game asks for by section and name: the original's that the
// translation lacks, and the translation's that the original lacks, in sections that pair.
void compare_keys(Comparison& c, const std::vector<std::size_t>& sections) {
  const auto key_of = [](std::size_t section, const std::string& name) {
    return std::to_string(section) + '\x1F' + name;
  };
  std::unordered_map<std::string, const HeaderKey*> in_translation;
  for (const HeaderKey& k : c.translation.header_keys) {
    if (sections[k.section] != std::string::npos) {
      in_translation.emplace(key_of(sections[k.section], k.name), &k);
    }
  }
  std::unordered_map<std::string, const HeaderKey*> in_original;
  for (const HeaderKey& k : c.original.header_keys)
    in_original.emplace(key_of(k.section, k.name), &k);
  // Where a section of the original is in the translation: the line of its header there.
  std::vector<std::uint64_t> line_of(c.original.header_sections.size(), 1);
  for (std::size_t k = 0; k < sections.size(); ++k) {
    if (sections[k] != std::string::npos) {
      line_of[sections[k]] = std::max<std::uint64_t>(c.translation.header_sections[k].line, 1);
    }
  }
  std::vector<bool> section_paired(c.original.header_sections.size(), false);
  for (const std::size_t s : sections) {
    if (s != std::string::npos) section_paired[s] = true;
  }
  for (const HeaderKey& k : c.original.header_keys) {
    if (!section_paired[k.section] || in_translation.contains(key_of(k.section, k.name))) continue;
    Finding f =
        c.at(Kind::key_missing, line_of[k.section], c.original.header_sections[k.section], k.line);
    f.texts.key = c.keep(k.key);
    c.out.findings.push_back(f);
  }
  for (const HeaderKey& k : c.translation.header_keys) {
    const std::size_t s = sections[k.section];
    if (s == std::string::npos || in_original.contains(key_of(s, k.name))) continue;
    Finding f = c.at(Kind::key_added, k.line, c.translation.header_sections[k.section], 0);
    f.texts.key = c.keep(k.key);
    c.out.findings.push_back(f);
  }
}

}  // namespace

Likeness compare_stories(const StoryOutline& original, const StoryOutline& translation,
                         const std::string& original_name) {
  Comparison c{original, translation, original_name, {}};
  std::size_t entries = 0;
  for (const SectionOutline& s : translation.sections) entries += s.entries.size();
  c.out.pairs.assign(entries, {});
  // The two languages' ratio of lengths, from the whole of both stories: one drifted section
  // hardly moves it.
  double characters[2] = {0, 0};
  for (int side = 0; side < 2; ++side) {
    for (const SectionOutline& s : (side == 0 ? original : translation).sections) {
      for (const EntryOutline& e : s.entries) characters[side] += e.characters;
    }
  }
  const double ratio = characters[0] > 0 && characters[1] > 0 ? characters[1] / characters[0] : 1.0;
  const std::vector<std::size_t> header =
      pair_sections(c, original.header_sections, translation.header_sections,
                    [](const SectionOutline&, const SectionOutline&, std::size_t) {});
  compare_keys(c, header);
  pair_sections(c, original.sections, translation.sections,
                [&](const SectionOutline& o, const SectionOutline& t, std::size_t first_pair) {
                  compare_entries(c, o, t, first_pair, ratio);
                });
  return std::move(c.out);
}

}  // namespace story2ini::check
