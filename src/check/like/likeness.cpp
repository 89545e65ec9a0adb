#include "check/like/likeness.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "check/like/alignment.h"

namespace story2ini::check {
namespace {

struct Comparison {
  const OutlineReader& original;
  const OutlineReader& translation;
  const std::string& name;
  bool list;  // --list: every entry's pair is kept
  const SectionView* view;
  Likeness out;

  std::string_view keep(std::string_view text) { return out.texts.emplace_back(text); }
  // The original's bytes as the report shows the translation's: as characters where the
  // translation is read as UTF-8 and the original is not.
  std::string_view keep_original(std::string_view bytes) {
    if (translation.utf8 && !original.utf8 && original.as_characters) {
      return keep(original.as_characters(bytes));
    }
    return keep(bytes);
  }

  // `section`: a SectionOutline or a NamedSection, whose header the finding names.
  template <typename Section>
  Finding at(Kind kind, std::uint64_t line, const Section& section, std::uint64_t other) {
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
  if (p.translation >= translation.entries.size()) {
    // Past the last entry: told on that one, as what comes after it.
    return translation.entries.empty() ? Drift::dropped : Drift::dropped_at_end;
  }
  return translation.entries[p.translation].after_empty_line ? Drift::blank : Drift::dropped;
}

// Neighbouring pairs before the first drift whose numbers and markup cross: the translation has
// the two lines in the other order. Only where each side's two differ and none is without them,
// so that a clean translation, whose entries keep their own, never gets it.
void tell_swaps(Comparison& c, const SectionOutline& o, const SectionOutline& t,
                const std::vector<Pairing>& path, const Pairing* first_drift) {
  const Pairing* end = first_drift != nullptr ? first_drift : path.data() + path.size();
  for (const Pairing* p = path.data(); p + 1 < end; ++p) {
    const EntryOutline& a = o.entries[p->original];
    const EntryOutline& b = o.entries[p->original + 1];
    const EntryOutline& x = t.entries[p->translation];
    const EntryOutline& y = t.entries[p->translation + 1];
    if (a.anchors == 0 || b.anchors == 0 || a.anchors == b.anchors || x.anchors != b.anchors ||
        y.anchors != a.anchors) {
      continue;
    }
    Finding f = c.at(Kind::lines_swapped, x.line, t, a.line);
    f.first = static_cast<std::int32_t>(p->translation);
    f.last = f.first + 1;
    f.other_last = b.line;
    c.out.findings.push_back(f);
    ++p;  // a pair is told once
  }
}

// The finding on a pair of entries (one to one) whose markup differs.
Finding markup_finding(Comparison& c, const SectionOutline& o, const SectionOutline& t,
                       const Pairing& p) {
  const EntryOutline& a = o.entries[p.original];
  Finding f = c.at(Kind::markup_differs, t.entries[p.translation].line, t, a.line);
  f.first = static_cast<std::int32_t>(p.translation);
  const std::string_view text = entry_text(t, p.translation);
  f.count = marks_of(text, c.translation.utf8).markup_runs;
  f.other_count = marks_of(entry_text(o, p.original), c.original.utf8).markup_runs;
  // Typed with the IME on: the original's runs are there in full width.
  f.wide_markup = a.markup != 0 && marks_of(text, c.translation.utf8, true).markup == a.markup;
  return f;
}

// The entries of one pair of sections: --list's pairs, markup kept, and, where the counts differ,
// where the drift begins. Where the counts are the same, no guess about a drift is made: a guess
// must never turn a clean translation into a finding.
void compare_entries(Comparison& c, SectionOutline& o, SectionOutline& t, double ratio) {
  // The same counts: entry for entry, as the game pairs them by number; no guess is made.
  std::vector<Pairing> path;
  if (o.entries.size() == t.entries.size()) {
    for (std::size_t k = 0; k < o.entries.size(); ++k) path.push_back({Step::one_one, k, k});
  } else {
    complete_marks(o, c.original.utf8);
    complete_marks(t, c.translation.utf8);
    path = align_entries(o.entries, t.entries, ratio);
  }
  if (c.view != nullptr) (*c.view)(&o, t, path);
  const Pairing* first_drift = nullptr;
  std::uint64_t more = 0;
  std::vector<Finding> markup;  // on pairs before the first drift
  const std::size_t first_pair = c.out.pairs.size();
  if (c.list) c.out.pairs.resize(first_pair + t.entries.size());
  for (const Pairing& p : path) {
    const auto pair = [&](std::size_t k, PairedLines lines) {
      if (c.list) c.out.pairs[first_pair + k] = lines;
    };
    switch (p.step) {
      case Step::one_one: {
        const EntryOutline& a = o.entries[p.original];
        const EntryOutline& b = t.entries[p.translation];
        pair(p.translation, {a.line, 0});
        // After a drift the pairs are a guess: markup is compared only where they are not.
        if (first_drift == nullptr && a.markup != b.markup) {
          markup.push_back(markup_finding(c, o, t, p));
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
  tell_swaps(c, o, t, path, first_drift);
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

// What pairing names needs of a section once it is read, and all that is held of every one:
// its header as written, its name, its line.
struct NamedSection {
  std::string header;
  std::string name;
  std::uint64_t line = 0;
};

// Sections paired by name, as the game finds them (the first of a name): the original's as they
// come (only their headers kept), and each of the translation's paired as it comes.
struct SectionPairs {
  // A deque: the names stay where they are as it grows, for `by_name` to point into.
  std::deque<NamedSection> original;
  std::deque<NamedSection> translation;
  std::unordered_map<std::string_view, std::size_t> by_name;
  std::vector<bool> paired;        // for each of the original's
  std::vector<std::size_t> pairs;  // for each of the translation's: the original's (npos: none)
  std::vector<bool> cut;           // for each of the translation's: it cuts the one before short
};

// Returns whether it is the first of its name.
bool add_original(SectionPairs& p, const SectionOutline& o) {
  p.original.push_back({o.header, o.name, o.line});
  p.paired.push_back(false);
  return p.by_name.emplace(p.original.back().name, p.original.size() - 1).second;
}

// The original's section that `t` pairs with (npos: none).
std::size_t pair_translation(SectionPairs& p, const SectionOutline& t) {
  p.translation.push_back({t.header, t.name, t.line});
  p.pairs.push_back(std::string::npos);
  p.cut.push_back(false);
  const auto found = p.by_name.find(t.name);
  if (found == p.by_name.end() || p.paired[found->second]) return std::string::npos;
  const std::size_t k = found->second;
  p.paired[k] = true;
  p.pairs.back() = k;
  return k;
}

// Sections in another order: the fewest whose move explains it, one note each. The others keep
// the longest order the two stories share (of its kind, the one whose sections come first in the
// translation), so a section moved to the front is the one named, not all those after it.
void tell_moved(Comparison& c, const SectionPairs& p) {
  std::vector<std::size_t> at;  // the translation's paired sections, in its order
  for (std::size_t k = 0; k < p.pairs.size(); ++k) {
    if (p.pairs[k] != std::string::npos) at.push_back(k);
  }
  // For each, the longest run in the original's order that starts with it: found from the end.
  std::vector<std::size_t> longest(at.size());
  std::vector<std::size_t> heads;  // by length - 1: the latest original's index such a run starts at
  for (std::size_t k = at.size(); k-- > 0;) {
    const std::size_t o = p.pairs[at[k]];
    const auto place = std::lower_bound(heads.begin(), heads.end(), o, std::greater<>());
    longest[k] = static_cast<std::size_t>(place - heads.begin()) + 1;
    if (place == heads.end()) {
      heads.push_back(o);
    } else {
      *place = o;
    }
  }
  std::vector<Finding> moved;
  std::size_t wanted = heads.size();
  std::size_t after = 0;
  bool any = false;
  for (std::size_t k = 0; k < at.size(); ++k) {
    const std::size_t o = p.pairs[at[k]];
    if (wanted > 0 && longest[k] == wanted && (!any || o > after)) {
      after = o;
      any = true;
      --wanted;
      continue;
    }
    const NamedSection& t = p.translation[at[k]];
    moved.push_back(c.at(Kind::section_order, t.line, t, p.original[o].line));
  }
  // Before the others: on a header line, the order comes before what its entries show.
  c.out.findings.insert(c.out.findings.begin(), moved.begin(), moved.end());
}

// Whether `t` is `o`'s very name in a translation saved as UTF-8 without a mark, which the game
// reads as Shift_JIS: the encoding, not a translation, is why they differ.
bool same_saved_as_utf8(const Comparison& c, const NamedSection& o, const NamedSection& t) {
  return c.translation.utf8 && !c.translation.marked && !c.original.utf8 &&
         c.original.as_characters && c.original.as_characters(o.name) == t.name;
}

// What does not pair, once both sides are read. A section of the original the translation
// lacks is told on the section of the translation that stands in its place (the same place in
// the order, paired with none), if there is one.
void tell_unpaired(Comparison& c, const SectionPairs& p) {
  std::vector<bool> stands_in(p.translation.size(), false);
  for (std::size_t k = 0; k < p.original.size(); ++k) {
    if (p.paired[k]) continue;
    const NamedSection& o = p.original[k];
    const bool in_place = k < p.translation.size() && p.pairs[k] == std::string::npos &&
                          !p.cut[k] && !stands_in[k];
    Finding f = c.at(Kind::section_missing, in_place ? p.translation[k].line : 1, o, o.line);
    f.texts.section = c.keep_original(o.header);
    if (in_place) {
      stands_in[k] = true;
      f.texts.quoted = c.keep(p.translation[k].header);
      f.saved_as_utf8 = same_saved_as_utf8(c, o, p.translation[k]);
    }
    c.out.findings.push_back(f);
  }
  for (std::size_t k = 0; k < p.translation.size(); ++k) {
    if (p.pairs[k] != std::string::npos || stands_in[k] || p.cut[k]) continue;
    const NamedSection& t = p.translation[k];
    // A name the original has, used twice here: the check's E106 says all there is to say.
    if (p.by_name.contains(t.name)) continue;
    c.out.findings.push_back(c.at(Kind::section_added, t.line, t, 0));
  }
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
    const SectionOutline& section = c.original.header_sections[k.section];
    Finding f = c.at(Kind::key_missing, line_of[k.section], section, k.line);
    f.texts.section = c.keep_original(section.header);
    f.texts.key = c.keep_original(k.key);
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

// A pair of sections whose comparison waits for the translation's next section, which may be a
// line the translator added ("[TN: umbrella = kasa]") that the game takes for a section header.
// With it, the two languages' ratio of lengths, from the sections compared so far: one drifted
// section hardly moves it once a few are read.
struct Pending {
  bool any = false;
  SectionOutline original;
  SectionOutline translation;
  double characters[2] = {0, 0};  // of the sections compared: the original's, the translation's

  // The ratio with the pair's lengths (and `more`'s, a section that may belong to it).
  double ratio_with(const SectionOutline* more) const {
    double o = characters[0];
    double t = characters[1];
    for (const EntryOutline& e : original.entries) o += e.characters;
    for (const EntryOutline& e : translation.entries) t += e.characters;
    if (more != nullptr) {
      for (const EntryOutline& e : more->entries) t += e.characters;
    }
    return o > 0 && t > 0 ? t / o : 1.0;
  }

  // Compares the pair, if there is one; the room of its original's section goes to `spare`.
  void compare(Comparison& c, std::vector<SectionOutline>& spare) {
    if (!any) return;
    any = false;
    const double ratio = ratio_with(nullptr);
    for (const EntryOutline& e : original.entries) characters[0] += e.characters;
    for (const EntryOutline& e : translation.entries) characters[1] += e.characters;
    compare_entries(c, original, translation, ratio);
    spare.push_back(std::move(original));
  }
};

// `a`'s entries and then `b`'s, as one section named as `a`.
void join_sections(const SectionOutline& a, const SectionOutline& b, SectionOutline& out) {
  out.header = a.header;
  out.name = a.name;
  out.line = a.line;
  out.entries = a.entries;
  out.texts = a.texts;
  const std::size_t base = a.texts.size();
  out.texts.append(b.texts);
  for (EntryOutline e : b.entries) {
    e.begin += base;
    out.entries.push_back(e);
  }
}

// Whether `next`, a section the original lacks, holds just the entries that `p`'s section lacks,
// so that the two pair one to one with the original's across it: the line that starts it cut
// that section short, and its entries belong there. If so, they are joined in `p` and it is told
// on that line (unless that line is the section's own header, split by a lone CR, which the
// check tells).
bool join_cut(Comparison& c, Pending& p, const SectionOutline& next, SectionOutline& joined) {
  const std::size_t has = p.translation.entries.size();
  const std::size_t wants = p.original.entries.size();
  if (!p.any || has >= wants || next.entries.size() != wants - has) return false;
  const double ratio = p.ratio_with(&next);
  join_sections(p.translation, next, joined);
  complete_marks(joined, c.translation.utf8);
  complete_marks(p.original, c.original.utf8);
  for (const Pairing& step : align_entries(p.original.entries, joined.entries, ratio)) {
    if (step.step != Step::one_one) return false;
  }
  if (next.line != p.translation.line) {
    Finding f = c.at(Kind::section_cut, next.line, p.translation, p.original.line);
    f.texts.quoted = c.keep(next.header);
    f.count = next.entries.size();
    c.out.findings.push_back(f);
  }
  std::swap(p.translation, joined);
  return true;
}

}  // namespace

Likeness compare_stories(
    OutlineReader& original, OutlineReader& translation,
    const std::function<const std::unordered_set<std::string>&()>& original_names,
    const std::function<const std::unordered_set<std::string>&()>& translation_names,
    const std::string& original_name, bool list, const SectionView* view) {
  Comparison c{original, translation, original_name, list, view, {}};
  SectionPairs header;
  for (const SectionOutline& o : original.header_sections) add_original(header, o);
  for (const SectionOutline& t : translation.header_sections) pair_translation(header, t);
  tell_moved(c, header);
  tell_unpaired(c, header);
  compare_keys(c, header.pairs);

  // The story's sections, one pair at a time. The original is read on only as far as the
  // translation's next section needs: its next section, the likeliest, and further only for a
  // name the original has further on. A section read past is held only when the translation
  // names it somewhere (a moved section, held till it comes); one it lacks is not kept.
  SectionPairs story;
  std::unordered_map<std::size_t, SectionOutline> held;
  std::vector<SectionOutline> spare;  // the room of sections compared, used again
  SectionOutline ahead;
  // `wanted`: the name looked for (null: the translation is read to its end).
  const auto read_original = [&](const std::string* wanted) {
    if (!next_section(original, ahead)) return false;
    const std::size_t k = story.original.size();
    if (add_original(story, ahead) && wanted != nullptr &&
        (ahead.name == *wanted || translation_names().contains(ahead.name))) {
      SectionOutline kept;
      if (!spare.empty()) {
        kept = std::move(spare.back());
        spare.pop_back();
      }
      std::swap(kept, ahead);
      held.emplace(k, std::move(kept));
    }
    return true;
  };
  Pending pending;
  SectionOutline joined;
  SectionOutline t;
  while (next_section(translation, t)) {
    if (!story.by_name.contains(t.name) && read_original(&t.name) &&
        !story.by_name.contains(t.name) && original_names().contains(t.name)) {
      while (read_original(&t.name) && !story.by_name.contains(t.name)) {
      }
    }
    const std::size_t k = pair_translation(story, t);
    if (k == std::string::npos && !story.by_name.contains(t.name) &&
        join_cut(c, pending, t, joined)) {
      story.cut.back() = true;
      continue;
    }
    pending.compare(c, spare);
    const auto o = held.find(k);
    if (o == held.end()) {
      if (list) c.out.pairs.resize(c.out.pairs.size() + t.entries.size());
      if (view != nullptr) (*view)(nullptr, t, {});
      continue;
    }
    pending.original = std::move(o->second);
    held.erase(o);
    std::swap(pending.translation, t);
    pending.any = true;
  }
  pending.compare(c, spare);
  held.clear();
  while (read_original(nullptr)) {
  }
  tell_moved(c, story);
  tell_unpaired(c, story);
  return std::move(c.out);
}

}  // namespace story2ini::check
