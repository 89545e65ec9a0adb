#include "textfile/byte_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace story2ini {
namespace {

// Inputs of every length up to a few chunks, with LFs sparse, dense and at chunk edges.
std::vector<std::string> samples() {
  std::mt19937 rng(5);
  std::vector<std::string> out;
  for (std::size_t n = 0; n < 140; ++n) {
    for (int density : {0, 1, 8, 50}) {
      std::string s(n, 'x');
      for (char& c : s) {
        const auto r = rng() % 100;
        // Besides LFs: bytes one bit away from an LF and bytes that borrow in a word-wide search.
        static const char kOthers[] = {'\r', '\x0B', '\x09', '\x8A', '\0', '\x01', 'x', '\xFF'};
        c = static_cast<int>(r) < density ? '\n' : kOthers[r % sizeof kOthers];
      }
      out.push_back(s);
    }
  }
  for (std::size_t at : {15u, 16u, 31u, 32u, 33u, 63u, 64u}) {
    std::string s(80, 'y');
    s[at] = '\n';
    out.push_back(s);
  }
  return out;
}

struct Way {
  const char* name;
  std::size_t (*copy_through_lf)(char*, std::size_t, const char*, std::size_t);
};

const Way kWays[] = {
    {"plain", copy_through_lf_plain},
#if STORY2INI_SSE2
    {"vector", copy_through_lf_vector},
#endif
};

// The source is sized exactly as each function may read it, so that the sanitizer sees any read
// past it. The destination's room may hold garbage after the run; the guard bytes behind the
// room must be untouched, which any build sees.
TEST(ByteRuns, EveryWayCopiesThroughTheFirstLfWithinBounds) {
  for (const std::string& s : samples()) {
    if (s.empty()) continue;
    const std::size_t lf = s.find('\n');
    const std::size_t expected = lf == std::string::npos ? s.size() : lf + 1;
    for (const Way& way : kWays) {
      for (std::size_t room : {s.size(), s.size() + 31, s.size() + 40}) {
        SCOPED_TRACE(std::string(way.name) + ", length " + std::to_string(s.size()) + ", room " +
                     std::to_string(room));
        std::vector<char> from(s.begin(), s.end());
        from.resize(s.size() + kRunSlack, '\n');  // looked at, never taken
        constexpr std::size_t kGuard = 32;
        std::vector<char> to(room + kGuard, '#');
        ASSERT_EQ(way.copy_through_lf(to.data(), room, from.data(), s.size()), expected);
        EXPECT_EQ(std::string(to.data(), expected), s.substr(0, expected));
        EXPECT_EQ(std::string(to.data() + room, kGuard), std::string(kGuard, '#'));
      }
    }
  }
}

TEST(ByteRuns, TurnsEachLfIntoCrLf) {
  for (const std::string& s : samples()) {
    std::string expected;
    for (char c : s) {
      if (c == '\n') expected += '\r';
      expected += c;
    }
    SCOPED_TRACE("length " + std::to_string(s.size()));
    std::vector<char> from(s.begin(), s.end());
    std::vector<char> to(2 * s.size());
    const std::size_t n = translate_line_ends(from.data(), from.size(), to.data());
    EXPECT_EQ(std::string(to.data(), n), expected);
  }
}

}  // namespace
}  // namespace story2ini
