#include "check/like/alignment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace story2ini::check {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// How likely each step is before the lengths are looked at, as costs (-log of the probability).
struct StepShape {
  Step step;
  int from_original;
  int from_translation;
  double prior;
};
constexpr StepShape kShapes[] = {
    {Step::one_one, 1, 1, 0.89}, {Step::merge, 2, 1, 0.0445}, {Step::split, 1, 2, 0.0445},
    {Step::dropped, 1, 0, 0.02}, {Step::added, 0, 1, 0.02},
};

// Variance of a translation's length per character of the original, as measured on sentence
// pairs of unrelated languages.
constexpr double kVariance = 6.8;

// -log P(|Z| >= x) for a standard normal Z, from a table (the alignment asks for it millions of
// times on a large story): steps of 1/16 up to 12, the asymptotic form beyond.
double tail_cost(double x) {
  constexpr int kSteps = 16;
  constexpr int kEnd = 12 * kSteps;
  static const std::array<double, kEnd + 2> table = [] {
    std::array<double, kEnd + 2> t{};
    for (int k = 0; k <= kEnd + 1; ++k) {
      t[static_cast<std::size_t>(k)] = -std::log(std::erfc(k / double{kSteps} / std::sqrt(2.0)));
    }
    return t;
  }();
  const double at = x * kSteps;
  if (at >= kEnd) return x * x / 2 + std::log(x * std::sqrt(3.14159265358979 / 2));
  const auto k = static_cast<std::size_t>(at);
  const double f = at - static_cast<double>(k);
  return table[k] * (1 - f) + table[k + 1] * f;
}

// One or two entries of a side, as a step takes them. For the original's, what their length
// predicts of the translation's.
struct Side {
  double characters = 0;
  double expected = 0;  // characters * ratio
  double spread = 0;    // one deviation of the translation's length
  std::uint64_t anchors = 0;
  bool quoted = false;
  bool blank = false;
};

Side side(std::span<const EntryOutline> entries, std::size_t from, int count, double ratio) {
  Side s;
  for (int k = 0; k < count; ++k) {
    const EntryOutline& e = entries[from + static_cast<std::size_t>(k)];
    s.characters += e.characters;
    s.anchors += e.anchors;
    s.quoted = s.quoted || e.quoted;
    s.blank = k == 0 ? e.blank : s.blank && e.blank;
  }
  s.expected = s.characters * ratio;
  s.spread = std::sqrt(kVariance * ratio * (std::max(s.characters, 1.0)));
  return s;
}

// The sides every step can take, worked out once (each is asked for by every step of a band's
// width of cells): [0] one entry from each place, [1] two.
struct Sides {
  std::vector<Side> one;
  std::vector<Side> two;
  const Side& at(std::size_t from, int count) const { return count == 1 ? one[from] : two[from]; }
};

Sides sides_of(std::span<const EntryOutline> entries, double ratio) {
  Sides s;
  s.one.reserve(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) s.one.push_back(side(entries, k, 1, ratio));
  for (std::size_t k = 0; k + 1 < entries.size(); ++k) s.two.push_back(side(entries, k, 2, ratio));
  return s;
}

// Each step's prior as a cost, worked out once: a large story asks for it millions of times.
double prior_cost(const StepShape& shape) {
  static const std::array<double, std::size(kShapes)> costs = [] {
    std::array<double, std::size(kShapes)> c{};
    for (std::size_t k = 0; k < c.size(); ++k) c[k] = -std::log(kShapes[k].prior);
    return c;
  }();
  return costs[static_cast<std::size_t>(&shape - kShapes)];
}

double step_cost(const StepShape& shape, double prior, const Side& o, const Side& t) {
  double cost = prior;
  // A line with no counterpart has no length to compare: its cost is its prior's alone (a
  // length cost here made the alignment take a dropped or added line for a merge or a split of
  // its neighbour: measured with bench/like/accuracy.py).
  if (shape.from_original == 0 || shape.from_translation == 0) return cost;
  // How far the translation's length is from what the original's predicts, in deviations.
  const double delta = std::fabs(t.characters - o.expected) / o.spread;
  cost += tail_cost(delta);
  if (shape.from_original > 0 && shape.from_translation > 0) {
    // What both sides keep, since the order of runs does not matter in the sums.
    if (o.anchors != 0 && o.anchors == t.anchors) cost -= 4.0;
    if (o.anchors != 0 && t.anchors != 0 && o.anchors != t.anchors) cost += 2.0;
    if ((o.anchors == 0) != (t.anchors == 0)) cost += 1.0;
    cost += o.quoted == t.quoted ? -0.5 : 1.0;
    if (t.blank && !o.blank) cost += 6.0;
  }
  return cost;
}

// Cell (i, x) of the band: row i, x cells from the row's first (see align_entries).
std::size_t band_cell(std::size_t i, std::ptrdiff_t x, std::ptrdiff_t width) {
  return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) * width + x);
}

// The cheapest path, from the corner back to the start, each cell's step in the order of the
// entries.
std::vector<Pairing> path_back(const std::vector<double>& cost,
                               const std::vector<unsigned char>& from,
                               const std::vector<std::ptrdiff_t>& first, std::ptrdiff_t width,
                               std::size_t n, std::size_t m) {
  std::vector<Pairing> path;
  std::size_t i = n;
  std::size_t j = m;
  while (i > 0 || j > 0) {
    const std::size_t at = band_cell(i, static_cast<std::ptrdiff_t>(j) - first[i], width);
    if (cost[at] == kInfinity) break;  // cannot happen: the band reaches the corner
    const StepShape& shape = kShapes[from[at]];
    i -= static_cast<std::size_t>(shape.from_original);
    j -= static_cast<std::size_t>(shape.from_translation);
    path.push_back({shape.step, i, j});
  }
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

std::vector<Pairing> align_entries(std::span<const EntryOutline> original,
                                   std::span<const EntryOutline> translation, double ratio) {
  const std::size_t n = original.size();
  const std::size_t m = translation.size();

  // Cell (i, j): the first i entries of the original and j of the translation paired. Only j
  // within `band` of the diagonal is kept: row i holds j from first[i] on, `width` of them (a
  // row may start before 0 or end past m: those cells are never reached).
  const std::size_t gap = n > m ? n - m : m - n;
  // The true path leaves the diagonal by the difference of the counts and a slip or two more
  // (the first drift is named the same with 1 or 4 more: bench/like/accuracy.py; each more
  // costs two cells of every row).
  const std::size_t band = gap + 2;
  const auto width = static_cast<std::ptrdiff_t>(2 * band + 1);
  std::vector<std::ptrdiff_t> first(n + 1, -static_cast<std::ptrdiff_t>(band));
  for (std::size_t i = 0; i <= n && n > 0; ++i) {
    first[i] = static_cast<std::ptrdiff_t>(i * m / n) - static_cast<std::ptrdiff_t>(band);
  }
  const auto cell = [width](std::size_t i, std::ptrdiff_t x) { return band_cell(i, x, width); };
  const Sides from_o = sides_of(original, ratio);
  const Sides from_t = sides_of(translation, ratio);
  const Side nothing;  // what a step that takes no entry of a side takes
  std::array<double, std::size(kShapes)> priors{};
  for (std::size_t k = 0; k < priors.size(); ++k) priors[k] = prior_cost(kShapes[k]);
  std::vector<double> cost((n + 1) * static_cast<std::size_t>(width), kInfinity);
  std::vector<unsigned char> from(cost.size(), 0);
  cost[cell(0, -first[0])] = 0;
  // Row by row, and in each row step by step in the order of kShapes (the first of equal costs
  // wins, as cell by cell): a step's earlier cell is in an earlier row, or for an added line
  // the cell before in this row, which every step has reached by then.
  for (std::size_t i = 0; i <= n; ++i) {
    const std::ptrdiff_t x_low = std::max<std::ptrdiff_t>(0, -first[i]);
    const std::ptrdiff_t x_high =
        std::min<std::ptrdiff_t>(width - 1, static_cast<std::ptrdiff_t>(m) - first[i]);
    double* here = &cost[cell(i, 0)];
    unsigned char* here_from = &from[cell(i, 0)];
    for (unsigned k = 0; k < std::size(kShapes); ++k) {
      const StepShape& shape = kShapes[k];
      const auto di = static_cast<std::size_t>(shape.from_original);
      const auto dj = static_cast<std::ptrdiff_t>(shape.from_translation);
      if (i < di) continue;
      const double* earlier = &cost[cell(i - di, 0)];
      // Cell x of this row comes from cell x + shift of the earlier one.
      const std::ptrdiff_t shift = first[i] - first[i - di] - dj;
      const std::ptrdiff_t low = std::max(x_low, -shift);
      const std::ptrdiff_t high = std::min(x_high, width - 1 - shift);
      const Side& o = di == 0 ? nothing : from_o.at(i - di, shape.from_original);
      // An empty line typed in place of an entry: the entry after it in the translation has
      // one before it where the original's has none. Only a tie-break: an empty line added
      // where nothing was dropped changes no number, and weighed more it drew the guess onto
      // itself from a dropped line nearby (bench/like/accuracy.py, "empty 2 before a drop":
      // 28 % named within one entry at 5, 92 % at 1).
      const bool empty_in_original = i < n && original[i].after_empty_line;
      for (std::ptrdiff_t x = low; x <= high; ++x) {
        const double before = earlier[x + shift];
        if (before == kInfinity) continue;  // out of reach, or before the start
        const auto j = static_cast<std::size_t>(first[i] + x);
        const Side& t = dj == 0 ? nothing : from_t.at(j - static_cast<std::size_t>(dj),
                                                       shape.from_translation);
        double c2 = before + step_cost(shape, priors[k], o, t);
        if (shape.step == Step::dropped && j < m && translation[j].after_empty_line &&
            !empty_in_original) {
          c2 -= 1.0;
        }
        if (c2 < here[x]) {
          here[x] = c2;
          here_from[x] = static_cast<unsigned char>(k);
        }
      }
    }
  }
  return path_back(cost, from, first, width, n, m);
}

}  // namespace story2ini::check
