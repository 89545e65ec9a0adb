#include "check/findings/result.h"

#include <algorithm>
#include <utility>

#include "check/findings/finding_table.h"

namespace story2ini::check {
namespace {

// Findings are held for their order up to about this many bytes; past it they go on as found.
constexpr std::size_t kHeldBytes = std::size_t{16} * 1024 * 1024;

// The story's texts a finding quotes, each a view into the walk's buffers until it is kept.
constexpr std::size_t kTexts = 8;
std::array<std::string_view*, kTexts> texts_of(Finding& f) {
  StoryTexts<std::string_view>& t = f.texts;
  return {&t.section, &t.header, &t.key, &t.name, &t.into, &t.after, &t.quoted, &f.other.file};
}

std::uint64_t order_line(const Finding& f) { return about_whole_file(f.kind) ? 0 : f.line; }

}  // namespace

int exit_status(const FileResult& r) {
  if (!r.opened || r.read_failed || r.count(Severity::error) > 0) return 2;
  return r.count(Severity::warning) > 0 ? 1 : 0;
}

Finding read_failure(bool original) {
  Finding f;
  f.kind = Kind::read_failed;
  f.original = original;
  return f;
}

Policy::Policy(ResultSink& sink, const PolicyOptions& options, FileResult& result)
    : sink_(sink), options_(options), result_(result) {}

void Policy::story_encoding(bool utf8) {
  result_.utf8 = utf8;
  sink_.story_encoding(utf8);
}

void Policy::finding(const Finding& f) {
  const auto k = static_cast<std::size_t>(f.kind);
  if (options_.ignored[k]) {
    ++result_.ignored;
    return;
  }
  const KindRow& row = row_of(f.kind);
  ++result_.counts[static_cast<std::size_t>(row.severity)];
  if (!sink_.wants_findings()) return;
  if (options_.capped && row.repeats.en != nullptr && shown_[k] == row.repeats.shown) {
    ++result_.left_out[k];
    return;
  }
  ++shown_[k];
  if (streaming_ && !held_) {
    sink_.finding(f);
    return;
  }
  keep(f);
  if (texts_.size() + held_findings_.size() * sizeof(Held) >= kHeldBytes && !held_) {
    release();
    streaming_ = true;
  }
}

void Policy::keep(const Finding& f) {
  Held h{f, texts_.size(), {}};
  std::size_t i = 0;
  // The bytes go into `texts_`, which may move as it grows: only their lengths are kept here.
  for (std::string_view* text : texts_of(h.finding)) {
    texts_.append(text->data(), text->size());
    h.sizes[i++] = text->size();
    *text = {};
  }
  held_findings_.push_back(h);
}

void Policy::release() {
  if (held_) return;
  std::stable_sort(held_findings_.begin(), held_findings_.end(), [](const Held& a, const Held& b) {
    return order_line(a.finding) < order_line(b.finding);
  });
  for (Held& h : held_findings_) {
    std::size_t at = h.at;
    std::size_t i = 0;
    for (std::string_view* text : texts_of(h.finding)) {
      *text = std::string_view(texts_).substr(at, h.sizes[i]);
      at += h.sizes[i++];
    }
    sink_.finding(h.finding);
  }
  held_findings_.clear();
  texts_.clear();
}

}  // namespace story2ini::check
