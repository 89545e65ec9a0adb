// story2ini-check on any story: no crash and no read out of bounds (the sanitizers watch), every
// finding's line and column within the file, one listed entry per record, no file written
// without --html, and no entry that the model of the reader reads back otherwise left to the
// finding of last resort: the fuzzer looks for the combinations of the reader's rules that no
// finding explains yet. With --html, the same report, and a page whose every element is the
// page's own: no byte of the story makes one.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "check/checks/story_check.h"
#include "support/fake_check_host.h"
#include "support/fake_io.h"

namespace {

using story2ini::testing::FakeIo;

void require(bool ok) {
  if (!ok) std::abort();
}

class Bounds final : public story2ini::check::Listener {
 public:
  explicit Bounds(const std::string& story) {
    for (const char c : story) lines_ += c == '\n';
  }
  void finding(const story2ini::check::Finding& f) override {
    require(f.line <= lines_ + 1);
    require(f.column <= 1 + longest_);
  }
  void entry(std::uint64_t line, std::string_view, std::int32_t,
             std::uint64_t spoiled_at) override {
    require(spoiled_at <= line);
    require(line >= 1 && line <= lines_ + 1);
    ++entries;
  }
  std::uint64_t entries = 0;
  std::uint64_t longest_ = 0;

 private:
  std::uint64_t lines_ = 0;
};

// Every "<" of the page opens or closes one of the page's own elements.
bool only_own_elements(std::string_view page) {
  static const std::set<std::string_view> own = {
      "!DOCTYPE", "html", "head", "meta", "title", "style", "body",  "h1",  "h2", "p",
      "label",    "input", "ol",  "li",   "a",     "span",  "table", "colgroup", "col",
      "thead",    "tbody", "tr",  "th",   "td",    "div",   "dl",    "dt",  "dd"};
  for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
    std::size_t name = at + 1;
    if (name < page.size() && page[name] == '/') ++name;
    std::size_t end = name;
    while (end < page.size() && page[end] != ' ' && page[end] != '>') ++end;
    if (!own.contains(page.substr(name, end - name))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string story(reinterpret_cast<const char*>(data), size);
  FakeIo io;
  io.files["story.txt"] = story;
  Bounds bounds(story);
  bounds.longest_ = size;
  const story2ini::check::CheckSummary s = story2ini::check::check_story(io, "story.txt", bounds);
  require(s.opened && !s.read_failed);
  require(bounds.entries == s.entries);
  require(s.unexplained == 0);
  require(io.files.size() == 1 && io.files["story.txt"] == story);
  require(io.all_closed());

  for (const auto language :
       {story2ini::check::Language::english, story2ini::check::Language::japanese}) {
    FakeIo again;
    again.files["story.txt"] = story;
    const auto r = story2ini::testing::run_check(again, {}, language);
    require(r.status >= 0 && r.status <= 2 && !r.report.empty());
    require(again.files.size() == 1);
    const auto paged = story2ini::testing::run_check(again, {"--html=page.html"}, language);
    require(paged.status == r.status && paged.report == r.report);
    require(again.files.size() == 2 && again.files["story.txt"] == story);
    const std::string& page = again.files["page.html"];
    require(page.starts_with("<!DOCTYPE html>") && page.ends_with("</body></html>\n"));
    require(only_own_elements(page));
    again.files.erase("page.html");
    const auto listed = story2ini::testing::run_check(again, {"--list"}, language);
    require(listed.status == r.status);
  }
  return 0;
}
