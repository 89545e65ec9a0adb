#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "check/like/alignment.h"
#include "check/findings/findings.h"
#include "check/findings/result.h"
#include "check/like/outline.h"

namespace story2ini::check {

// Where a translation drifts from its original: sections paired by name (the game looks them up
// by name), their entry counts, where their entries stop pairing one to one, and the markup each
// entry keeps. The original itself is not judged.

struct Likeness {
  std::vector<Finding> findings;
  // For every entry of the translation, in its order: the original's lines it pairs with.
  std::vector<PairedLines> pairs;
  // The texts the findings quote (a deque: they stay where they are as it grows).
  std::deque<std::string> texts;
};

// Each section of the translation as it is compared, in the translation's order: the original's
// section it pairs with (null: none), and how their entries pair (one to one where the counts
// are the same). A page (--html) is made of them.
using SectionView = std::function<void(const SectionOutline* original,
                                       const SectionOutline& translation,
                                       std::span<const Pairing> path)>;

// Reads both stories on from their header parts. `original_names`, `translation_names`: the
// names of all of each story's sections, asked for only when the two part ways (a look ahead:
// the original is then read ahead only for a section it has, and what is read past is kept
// only for a section the translation has); `original_name`: the original's name as the report
// shows it; `list`: keep every entry's pair; `view`: shown each section.
Likeness compare_stories(
    OutlineReader& original, OutlineReader& translation,
    const std::function<const std::unordered_set<std::string>&()>& original_names,
    const std::function<const std::unordered_set<std::string>&()>& translation_names,
    const std::string& original_name, bool list, const SectionView* view = nullptr);

}  // namespace story2ini::check
