/*
 * Builds the report's text, in two forms and two languages, and hands it to the host in large
 * pieces. The free functions make single strings, while Report keeps the state between calls: two
 * buffers, the entry count and the last section's label. Plain --list lines go into a raw buffer
 * and the rest into a string; text() joins them, so output keeps the order of the calls. A file's
 * findings and entries come between begin_file and end_file, and end_run adds the total over
 * several files.
 */
#include "check/output/report.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "check/bytes/escaped_text.h"
#include "check/findings/finding_table.h"

namespace story2ini::check {
namespace {

// Every text a finding quotes from the story (a section's header line, a key, what follows a "]")
// is cut to this many characters: enough to tell texts apart, short enough to keep a finding on
// one line.
constexpr std::size_t kShownSectionChars = 40;

// An entry's line of --list is made in a buffer of this size, when it fits.
constexpr std::size_t kEntryLineRoom = 512;

// The report is collected and handed to the system in pieces of about this size.
constexpr std::size_t kReportChunk = std::size_t{64} * 1024;

// Control bytes would move the cursor or end the line: they are shown as \xNN.
std::string shown(std::string_view utf8) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // Continuation bytes (10xxxxxx) are not counted, so the cut falls before the first byte of the
    // 41st character and never inside one. For E3 81 82 only E3 counts. A text of exactly 40
    // characters gets no ellipsis.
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

// The msvc form puts the code before the words, the other form puts it in brackets after them. The
// line end is included.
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

// No line end is added. Ignored findings do not count as problems: with none but ignored ones, the
// text still says no problems were found and gives their number. One section, 12 entries, 2
// warnings and 1 note give "1 section, 12 entries; 0 errors, 2 warnings, 1 note".
std::string summary_line(const FileResult& r, Language language) {
  const std::uint64_t errors = r.count(Severity::error);
  const std::uint64_t warnings = r.count(Severity::warning);
  const std::uint64_t notes = r.count(Severity::note);
  const std::uint64_t ignored = r.ignored;
  const bool none = errors + warnings + notes == 0;
  if (language == Language::japanese) {
    const std::string counted = "セクション " + std::to_string(r.sections) + " 個、エントリ " +
                                std::to_string(r.entries) + " 個。";
    if (none && ignored > 0) {
      return counted + "問題は見つかりませんでした（無視した指摘 " + std::to_string(ignored) +
             " 件）。";
    }
    if (none) return counted + "問題は見つかりませんでした。";
    return counted + "エラー " + std::to_string(errors) + " 件、警告 " + std::to_string(warnings) +
           " 件、備考 " + std::to_string(notes) + " 件" +
           (ignored > 0 ? "、無視した指摘 " + std::to_string(ignored) + " 件" : "");
  }
  const auto counted = [](std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  const std::string head =
      counted(r.sections, "section", "sections") + ", " + counted(r.entries, "entry", "entries");
  const std::string also = ignored > 0 ? "; " + std::to_string(ignored) + " ignored" : "";
  if (none) return head + "; no problems found" + also;
  return head + "; " + counted(errors, "error", "errors") + ", " +
         counted(warnings, "warning", "warnings") + ", " + counted(notes, "note", "notes") + also;
}

Report::Report(CheckHost& host, ReportOptions options, std::string name)
    : host_(host), options_(std::move(options)), name_(std::move(name)) {}

// The entry count restarts because the pairs are looked up by an entry's position in its file. The
// label is dropped because it was made under the utf8_ of its time. Text not yet flushed stays in
// the buffers.
void Report::begin_file(const std::string& name) {
  name_ = name;
  entries_ = 0;
  have_label_ = false;
}

// The conversion comes first because shown() counts characters by their UTF-8 lead bytes.
std::string shown_story_text(CheckHost& host, std::string_view bytes, bool utf8) {
  return bytes.empty() ? std::string() : shown(host.story_text(bytes, utf8));
}

// The values are matched by position, so their order must follow the fields of ShownTexts.
ShownTexts shown_texts(CheckHost& host, const StoryTexts<std::string_view>& t, bool utf8) {
  return {shown_story_text(host, t.section, utf8), shown_story_text(host, t.header, utf8),
          shown_story_text(host, t.key, utf8),     shown_story_text(host, t.name, utf8),
          shown_story_text(host, t.into, utf8),    shown_story_text(host, t.after, utf8),
          shown_story_text(host, t.quoted, utf8)};
}

std::string Report::words(const Finding& f) {
  return describe(f, shown_texts(host_, f.texts, utf8_), options_.language);
}

void Report::finding(const Finding& f) {
  const KindRow& row = row_of(f.kind);
  std::string said = words(f);
  if (options_.page != nullptr) {
    options_.page->push_back({about_whole_file(f.kind) ? 0 : f.line, f.char_column, f.kind, said});
    if (options_.list) return;
  }
  const bool msvc = options_.form == ReportForm::msvc;
  text() += finding_line(options_.form, name_, f.line, msvc ? f.char_column : f.column,
                        row.severity, row.code, said);
  if (text_.size() >= kReportChunk) flush();
}

void Report::entry(std::uint64_t line, std::string_view section, std::int32_t number,
                   std::uint64_t spoiled_at) {
  if (!options_.list) return;
  // A line per entry of the story, made in place and appended at once: a story has many.
  const std::string& shown_section = label(section);
  const std::size_t fixed = name_.size() + shown_section.size();
  // The 48 bytes cover what is not name or label: at most 20 digits for the line, 11 characters
  // for the number and 6 for punctuation, spaces and the line end, 37 in all. Lines with a pair or
  // a spoiled note have no such bound and take the slower path.
  if (fixed + 48 <= kEntryLineRoom && options_.pairs == nullptr && spoiled_at == 0) {
    // Nearly every line: made where it goes, in the buffer of lines not yet handed on.
    if (!raw_) raw_ = std::make_unique<char[]>(kReportChunk + kEntryLineRoom);
    const bool msvc = options_.form == ReportForm::msvc;
    char* at = std::copy(name_.begin(), name_.end(), raw_.get() + raw_used_);
    *at++ = msvc ? '(' : ':';
    at = std::to_chars(at, at + 20, line).ptr;
    if (msvc) *at++ = ')';
    *at++ = ':';
    *at++ = ' ';
    at = std::copy(shown_section.begin(), shown_section.end(), at);
    *at++ = ' ';
    at = std::to_chars(at, at + 12, number).ptr;
    *at++ = '\n';
    raw_used_ = static_cast<std::size_t>(at - raw_.get());
    // Flushing here keeps raw_used_ below kReportChunk before each line, so the extra
    // kEntryLineRoom always holds the next one.
    if (raw_used_ >= kReportChunk) flush();
    return;
  }
  text() += place(options_.form, name_, line, 0) + " " + shown_section + " " +
            std::to_string(number);
  if (options_.pairs != nullptr) {
    // "~ original.txt:38", "~ original.txt(38+39)" for a merge, "~ -" for no counterpart.
    const PairedLines p =
        entries_ < options_.pairs->size() ? (*options_.pairs)[entries_] : PairedLines{};
    // Counted only when there are pairs, which the quick path never handles; entries must
    // therefore arrive in the order of the pairs. One past their end gets a default PairedLines.
    ++entries_;
    text() += " ~ ";
    if (p.first == 0) {
      text() += "-";
    } else {
      const std::string lines =
          std::to_string(p.first) + (p.second > 0 ? "+" + std::to_string(p.second) : "");
      text() += options_.form == ReportForm::msvc ? options_.original + "(" + lines + ")"
                                                 : options_.original + ":" + lines;
    }
  }
  if (spoiled_at > 0) {
    text() += options_.language == Language::japanese
                 ? "（書いたとおりには読めません: " + std::to_string(spoiled_at) + " 行目を参照）"
                 : " (not read back as written: see line " + std::to_string(spoiled_at) + ")";
  }
  text() += "\n";
  if (text_.size() >= kReportChunk) flush();
}

// The name is the caller's, not name_, and the finding's own line and column are left out.
void Report::other_file(const std::string& name, const Finding& f) {
  text() += finding_line(options_.form, name, 0, 0, severity_of(f.kind), code_of(f.kind), words(f));
  flush();
}

// A file that did not open gets its failure and no summary. One whose reading failed midway gets
// the failure and, outside --list, still the summary of what was counted.
void Report::end_file(const FileResult& r) {
  if (!r.opened) {
    other_file(r.name, r.not_opened);
    return;
  }
  if (r.read_failed) other_file(r.name, read_failure(false));
  if (!options_.list) {
    for (int k = 0; k < kKindCount; ++k) {
      const std::uint64_t n = r.left_out[static_cast<std::size_t>(k)];
      if (n > 0) line(name_ + ": " + left_out(static_cast<Kind>(k), n, options_.language));
    }
    line(name_ + ": " + summary_line(r, options_.language));
  }
  flush();
}

void Report::end_run(const std::vector<FileResult>& files) {
  // With a single file the total would only repeat its summary.
  if (files.size() < 2 || options_.list) return;
  FileResult total;
  std::uint64_t unread = 0;
  for (const FileResult& r : files) {
    total.sections += r.sections;
    total.entries += r.entries;
    total.ignored += r.ignored;
    for (std::size_t s = 0; s < total.counts.size(); ++s) total.counts[s] += r.counts[s];
    if (!r.opened || r.read_failed) ++unread;
  }
  const bool ja = options_.language == Language::japanese;
  std::string text = ja ? "合計（ファイル " + std::to_string(files.size()) + " 個）: "
                        : "total of " + std::to_string(files.size()) + " files: ";
  text += summary_line(total, options_.language);
  if (unread > 0) {
    // The Japanese summary ends in "。" when no problems were found but not when it ends in counts,
    // so the stop is added only where it is missing.
    text += ja ? std::string(text.ends_with("。") ? "" : "。") + "読めなかったファイル " +
                     std::to_string(unread) + " 個"
               : "; " + std::to_string(unread) + (unread == 1 ? " file" : " files") +
                     " could not be read";
  }
  line(text);
  flush();
}

void Report::line(std::string_view words) {
  std::string& out = text();
  out += words;
  if (words.empty() || words.back() != '\n') out += "\n";
}

void Report::flush() {
  // Called for its effect: lines still in the raw buffer move into text_ before the test for
  // empty.
  text();
  if (text_.empty()) return;
  host_.write(text_);
  text_.clear();
}

// Whatever appends to text_ must come through here first; otherwise the new text would land ahead
// of older lines still waiting in the raw buffer.
std::string& Report::text() {
  if (raw_used_ > 0) {
    text_.append(raw_.get(), raw_used_);
    raw_used_ = 0;
  }
  return text_;
}

// Entries of one section usually follow each other, so the last label is kept instead of
// converting the name each time. have_label_ tells an empty section name from no label yet. The
// reference holds the new label's text after the next call with another section.
const std::string& Report::label(std::string_view section) {
  const bool same = have_label_ && section.size() == last_section_.size() &&
                    std::memcmp(section.data(), last_section_.data(), section.size()) == 0;
  if (!same) {
    last_section_.assign(section);
    last_label_ = shown(host_.story_text(section, utf8_));
    have_label_ = true;
  }
  return last_label_;
}

}  // namespace story2ini::check
