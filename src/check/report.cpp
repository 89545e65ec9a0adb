#include "check/report.h"

#include <algorithm>
#include <utility>

#include "check/coverage.h"
#include "check/escaped_text.h"
#include "check/finding_table.h"

namespace story2ini::check {
namespace {

// Every text a finding quotes from the story (a section's header line, a key, what follows a "]")
// is cut to this many characters: enough to tell texts apart, short enough to keep a finding on
// one line.
constexpr std::size_t kShownSectionChars = 40;

// The report is collected and handed to the system in pieces of about this size.
constexpr std::size_t kReportChunk = std::size_t{64} * 1024;

// Findings are held for their order up to this many bytes of report.
constexpr std::size_t kHeldReport = std::size_t{8} * 1024 * 1024;

// Control bytes would move the cursor or end the line: they are shown as \xNN.
std::string shown(std::string_view utf8) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if ((b & 0xC0) != 0x80 && ++chars > kShownSectionChars) {
      out += "…";
      break;
    }
    if (b < 0x20 || b == 0x7F) {
      append_escaped(out, b);
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

}  // namespace

std::string place(ReportForm form, const std::string& name, std::uint64_t line,
                  std::uint64_t column) {
  std::string s = name;
  if (form == ReportForm::msvc) {
    if (line > 0) {
      s += "(" + std::to_string(line);
      if (column > 0) s += "," + std::to_string(column);
      s += ")";
    }
  } else {
    if (line > 0) s += ":" + std::to_string(line);
    if (column > 0) s += ":" + std::to_string(column);
  }
  return s + ":";
}

std::string finding_line(ReportForm form, const std::string& name, std::uint64_t line,
                         std::uint64_t column, Severity severity, std::string_view code,
                         const std::string& words) {
  const char* word = severity == Severity::error     ? "error"
                     : severity == Severity::warning ? "warning"
                     : form == ReportForm::msvc      ? "info"
                                                     : "note";
  if (form == ReportForm::msvc) {
    return place(form, name, line, column) + " " + word + " " + std::string(code) + ": " + words +
           "\n";
  }
  return place(form, name, line, column) + " " + word + ": " + words + " [" + std::string(code) +
         "]\n";
}

Report::Report(CheckHost& host, ReportOptions options, std::string name)
    : host_(host), options_(std::move(options)), name_(std::move(name)) {}

std::string Report::shown_story_text(std::string_view bytes) {
  return bytes.empty() ? std::string() : shown(host_.story_text(bytes, utf8_));
}

void Report::finding(const Finding& f) {
  const KindRow& row = row_of(f.kind);
  if (options_.ignored[static_cast<std::size_t>(f.kind)]) {
    ++ignored_;
    return;
  }
  ++counts_[static_cast<int>(row.severity)];
  if (options_.list && options_.page == nullptr) return;
  const auto k = static_cast<int>(f.kind);
  // Findings that one odd byte can repeat on every line (a file in another encoding, a binary
  // file) are shown a few times per kind, unless --all is given; the rest are counted.
  if (!options_.all && row.repeats.en != nullptr && shown_[k]++ == row.repeats.shown) {
    --shown_[k];
    ++left_out_[k];
    return;
  }
  const StoryTexts<std::string_view>& t = f.texts;
  const ShownTexts texts{label(t.section),          shown_story_text(t.header),
                         shown_story_text(t.key),   shown_story_text(t.name),
                         shown_story_text(t.into),  shown_story_text(t.after),
                         shown_story_text(t.quoted)};
  std::string words = describe(f, texts, options_.language);
  if (options_.page != nullptr) {
    options_.page->push_back({about_whole_file(f.kind) ? 0 : f.line, f.char_column, f.kind, words});
    if (options_.list) return;
  }
  const bool msvc = options_.form == ReportForm::msvc;
  std::string told = finding_line(options_.form, name_, f.line, msvc ? f.char_column : f.column,
                                  row.severity, row.code, words);
  if (streaming_) {
    text_ += told;
    if (text_.size() >= kReportChunk) flush();
    return;
  }
  held_bytes_ += told.size();
  held_findings_.push_back({about_whole_file(f.kind) ? 0 : f.line, std::move(told)});
  if (held_bytes_ >= kHeldReport) {
    drain();
    streaming_ = true;
    flush();
  }
}

void Report::drain() {
  std::vector<Held> held = std::move(held_findings_);
  held_findings_.clear();
  held_bytes_ = 0;
  std::stable_sort(held.begin(), held.end(),
                   [](const Held& a, const Held& b) { return a.line < b.line; });
  for (const Held& h : held) {
    text_ += h.text;
    if (text_.size() >= kReportChunk) flush();
  }
}

void Report::entry(std::uint64_t line, std::string_view section, std::int32_t number,
                   std::uint64_t spoiled_at) {
  if (!options_.list) return;
  text_ += place(options_.form, name_, line, 0) + " ";
  text_ += label(section);
  text_ += " " + std::to_string(number);
  if (options_.pairs != nullptr) {
    // "~ original.txt:38", "~ original.txt(38+39)" for a merge, "~ -" for no counterpart.
    const PairedLines p =
        entries_ < options_.pairs->size() ? (*options_.pairs)[entries_] : PairedLines{};
    ++entries_;
    text_ += " ~ ";
    if (p.first == 0) {
      text_ += "-";
    } else {
      const std::string lines =
          std::to_string(p.first) + (p.second > 0 ? "+" + std::to_string(p.second) : "");
      text_ += options_.form == ReportForm::msvc ? options_.original + "(" + lines + ")"
                                                 : options_.original + ":" + lines;
    }
  }
  if (spoiled_at > 0) {
    text_ += options_.language == Language::japanese
                 ? "（書いたとおりには読めません: " + std::to_string(spoiled_at) + " 行目を参照）"
                 : " (not read back as written: see line " + std::to_string(spoiled_at) + ")";
  }
  text_ += "\n";
  if (text_.size() >= kReportChunk) flush();
}

void Report::left_out_lines() {
  drain();
  for (int k = 0; k < kKindCount; ++k) {
    if (left_out_[k] == 0) continue;
    line(name_ + ": " + left_out(static_cast<Kind>(k), left_out_[k], options_.language));
  }
}

void Report::line(std::string_view text) {
  drain();
  text_ += text;
  if (text.empty() || text.back() != '\n') text_ += "\n";
}

void Report::flush() {
  if (held_) return;
  if (!held_findings_.empty()) drain();
  if (text_.empty()) return;
  host_.write(text_);
  text_.clear();
}

const std::string& Report::label(std::string_view section) {
  if (section != last_section_ || !have_label_) {
    last_section_.assign(section);
    last_label_ = shown(host_.story_text(section, utf8_));
    have_label_ = true;
  }
  return last_label_;
}

}  // namespace story2ini::check
