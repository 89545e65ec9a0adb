#include "check/reader/reader_section.h"

#include "check/reader/reader_view.h"
#include "story_rules.h"

namespace story2ini::check {

std::uint64_t ReaderSection::name_seen(std::string_view name, std::uint64_t line) {
  const auto [at, added] = names_.emplace(folded(name, sjis_), line);
  return added ? 0 : at->second;
}

void ReaderSection::starts(std::uint64_t misplaced_at, std::string_view label) {
  misplaced_at_ = misplaced_at;
  keys_.clear();
  label_.assign(label);
}

std::uint64_t ReaderSection::header(std::string_view name, std::string_view label,
                                    std::uint64_t line, bool in_story) {
  const std::uint64_t first = name_seen(name, line);
  // In the header part no entry follows that a hidden section could lose.
  starts(in_story && first != 0 ? line : 0, label);
  return first;
}

std::uint64_t ReaderSection::marker(std::uint64_t line) {
  const std::uint64_t first = name_seen(kStorySection.substr(1, kStorySection.size() - 2), line);
  starts(0, kStorySection);
  return first;
}

void ReaderSection::unwritten_header(std::string_view name, std::string_view label,
                                     std::uint64_t line) {
  // The result is dropped because the section is misplaced even under a new name, but the name
  // must be recorded so that a later header using it counts as hidden.
  name_seen(name, line);
  starts(line, label);
}

void ReaderSection::glued_marker(std::uint64_t line) {
  misplaced_at_ = line;
  keys_.clear();
}

std::uint64_t ReaderSection::spoiled_at(std::int32_t number) const {
  // A misplaced section spoils all its entries, so its line wins over that of a taken key.
  if (misplaced_at_ != 0 || keys_.empty()) return misplaced_at_;
  const auto taken = keys_.find(number);
  return taken == keys_.end() ? 0 : taken->second;
}

std::uint64_t ReaderSection::folded_named_at(const std::string& folded_name) const {
  const auto at = names_.find(folded_name);
  return at == names_.end() ? 0 : at->second;
}

}  // namespace story2ini::check
