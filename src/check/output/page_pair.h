#pragma once

#include <functional>

#include "check/like/likeness.h"
#include "check/output/page.h"

namespace story2ini::check {

// The whole page of a translation beside its original, in two columns, from `compare`, which
// runs the comparison once more and shows it each section; false when it cannot.
bool write_pair_page(CheckHost& host, const PageFacts& facts, PageFile& page, bool original_utf8,
                     bool translation_utf8,
                     const std::function<bool(const SectionView&)>& compare);

}  // namespace story2ini::check
