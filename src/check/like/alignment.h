#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "check/like/outline.h"

namespace story2ini::check {

// How the entries of a section of a translation pair with those of the original's section: a
// path of steps, each taking 0, 1 or 2 entries from either side.
enum class Step {
  one_one,  // one entry for one
  merge,    // one entry of the translation holds two of the original's
  split,    // two of the translation hold one of the original's
  dropped,  // an entry of the original with no counterpart
  added,    // an entry of the translation with no counterpart
};

struct Pairing {
  Step step;
  std::size_t original;     // the first entry of the original this step takes
  std::size_t translation;  // the first entry of the translation
};

// The likeliest path by the entries' lengths (`ratio`: the translation's characters per
// character of the original, learnt from the stories), with what both sides keep (numbers,
// markup, quotation marks) as anchors: dynamic programming over 1-1, 2-1, 1-2, 1-0 and 0-1
// steps, kept to a band around the diagonal, so that a section of n entries costs about n times the
// band.
std::vector<Pairing> align_entries(std::span<const EntryOutline> original,
                                   std::span<const EntryOutline> translation, double ratio);

}  // namespace story2ini::check
