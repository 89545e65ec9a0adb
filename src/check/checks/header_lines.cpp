#include "check/checks/header_lines.h"

#include "check/bytes/cp932.h"
#include "check/bytes/encoding.h"
#include "check/checks/lookalikes.h"
#include "check/reader/reader_view.h"

namespace story2ini::check {
namespace {

// Findings held for the marker, at most (a header part with more lost lines than this is story
// text, which one finding tells); a run of lost lines keeps as many line numbers, and counts on.
constexpr std::size_t kKept = 256;

// The offset of the first full-width "＝" that is a character of its own, or kNone.
std::size_t wide_equals_at(std::string_view t, bool sjis) {
  if (!sjis) return t.find("\xEF\xBC\x9D");
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (!sjis_pair_at(t, i)) continue;
    if (t[i] == '\x81' && t[i + 1] == '\x81') return i;
    ++i;
  }
  return kNone;
}

// Whether `key` ends in a full-width space that is a character of its own.
bool ends_in_wide_space(std::string_view key, bool sjis) {
  if (!sjis) return key.size() >= 3 && wide_space_at(key.substr(key.size() - 3)) == 3;
  std::size_t last = kNone;
  for (std::size_t i = 0; i < key.size(); i += sjis_pair_at(key, i) ? 2u : 1u) last = i;
  return last != kNone && wide_space_at(key.substr(last)) == 2;
}

bool comment(std::string_view t) {
  return t[0] == ';' || t[0] == '#' || t.substr(0, 2) == "//";
}

}  // namespace

LostLine lost_line(std::string_view trimmed, bool has_equals, bool sjis, std::string_view& key) {
  if (trimmed.empty() || comment(trimmed) || blanks_only(trimmed)) return LostLine::none;
  if (!has_equals) {
    const std::size_t wide = wide_equals_at(trimmed, sjis);
    key = wide == kNone ? trimmed : reader_trim(trimmed.substr(0, wide));
    return wide == kNone ? LostLine::no_equals : LostLine::wide_equals;
  }
  key = reader_trim(trimmed.substr(0, trimmed.find('=')));
  if (wide_space_at(key) > 0 || ends_in_wide_space(key, sjis)) return LostLine::wide_blank;
  return LostLine::none;
}

void HeaderLines::section(std::string_view label) {
  settle();
  label_.assign(label);
  has_key_ = false;
}

void HeaderLines::key() {
  has_key_ = true;
  // A section with keys is settings: its lost lines are slips, each told.
  for (Held& h : run_) hold(std::move(h));
  run_.clear();
  run_count_ = 0;
}

void HeaderLines::lost(std::uint64_t line, LostLine how, std::string_view key_meant) {
  // A line meant as a key makes its section settings, however it was typed.
  if (how != LostLine::no_equals) key();
  Held h{Kind::header_line_lost, line, how, std::string(key_meant)};
  if (label_.empty() || has_key_) {
    hold(std::move(h));
    return;
  }
  if (run_.size() < kKept) run_.push_back(std::move(h));
  ++run_count_;
}

void HeaderLines::hold(Held h) {
  if (held_.size() < kKept) held_.push_back(std::move(h));
}

void HeaderLines::settle() {
  if (run_count_ >= 2 && !told_misplaced_) {
    told_misplaced_ = true;
    hold({Kind::story_before_marker, run_.front().line, LostLine::none, label_, run_count_});
  } else if (run_count_ == 1 && !told_misplaced_) {
    hold(std::move(run_.front()));
  }
  // After the story's start has been told, later text before the marker is the same mistake.
  run_.clear();
  run_count_ = 0;
}

void HeaderLines::end(bool marker) {
  settle();
  for (const Held& h : marker ? held_ : std::vector<Held>{}) {
    Finding f;
    f.kind = h.kind;
    f.line = h.line;
    f.lost = h.how;
    f.count = h.count;
    (h.kind == Kind::story_before_marker ? f.texts.header : f.texts.key) = h.text;
    emit_(f);
  }
  held_.clear();
}

}  // namespace story2ini::check
