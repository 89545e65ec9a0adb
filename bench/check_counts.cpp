// What story2ini-check's findings are worth against its model of the INI reader, over many
// stories: how many entries it finds, how many fall to the finding of last resort (none should),
// and how many the model reads back exactly that an error, a warning or a --list mark still
// calls spoiled (false alarms, to be seen falling).
//
// Usage: check_counts STORY...
#include <cstdint>
#include <cstdio>

#include "check/checks/story_check.h"
#include "platform/io.h"

namespace {

class Quiet final : public story2ini::check::Listener {
 public:
  void finding(const story2ini::check::Finding&) override {}
  void entry(std::uint64_t, std::string_view, std::int32_t, std::uint64_t) override {}
  bool wants_entries() const override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t stories = 0, entries = 0, unexplained = 0, false_alarms = 0;
  std::uint64_t with_false_alarms = 0;
  for (int i = 1; i < argc; ++i) {
    Quiet quiet;
    const story2ini::check::CheckSummary s =
        story2ini::check::check_story(story2ini::system_io(), argv[i], quiet);
    if (!s.opened) continue;
    ++stories;
    entries += s.entries;
    unexplained += s.unexplained;
    false_alarms += s.false_alarms;
    with_false_alarms += s.false_alarms > 0;
    if (s.unexplained > 0) std::printf("last resort: %s\n", argv[i]);
  }
  std::printf("%llu stories, %llu entries: %llu left to the finding of last resort, %llu false "
              "alarms (in %llu stories)\n",
              static_cast<unsigned long long>(stories), static_cast<unsigned long long>(entries),
              static_cast<unsigned long long>(unexplained),
              static_cast<unsigned long long>(false_alarms),
              static_cast<unsigned long long>(with_false_alarms));
  return unexplained == 0 ? 0 : 1;
}
