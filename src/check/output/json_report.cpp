/*
 * Writes findings as JSON in two forms: JsonReport gives one object to a line, SarifReport a
 * single SARIF document. Both take words and facts from finding_json(), collect output in text_
 * and hand it to the host once it reaches kChunk or a flush is due. begin_file() sets the file
 * that later findings belong to, so it comes before them, and end_file() follows them. A SARIF
 * document is opened by the constructor and closed by end_run(), so it is complete only after that
 * call.
 */
#include "check/output/json_report.h"

#include "check/findings/code_about.h"
#include "check/findings/finding_table.h"
#include "check/output/report.h"

#ifndef STORY2INI_VERSION
// Used when the build defines no version. A definition has to be a string, as json_string() takes
// it.
#define STORY2INI_VERSION "unknown"
#endif

namespace story2ini::check {
namespace {

// The output is handed to the system in pieces of about this size.
constexpr std::size_t kChunk = std::size_t{64} * 1024;

// The same words serve as SARIF levels, which have exactly these spellings for the three
// severities.
const char* severity_word(Severity s) {
  return s == Severity::error ? "error" : s == Severity::warning ? "warning" : "note";
}

// A finding about the file as a whole, not one of its lines.
bool about_file(const Finding& f) {
  return f.line == 0 || f.kind == Kind::cannot_open || f.kind == Kind::read_failed ||
         about_whole_file(f.kind);
}

std::string number_or_null(std::uint64_t n, bool known) {
  return known ? std::to_string(n) : std::string("null");
}

void member(std::string& out, std::string_view name, const std::string& value) {
  // The comma depends on out holding more than its opening brace, so out must start as "{" and
  // nothing else. value goes in as it stands: text has to pass through json_string() first.
  if (out.size() > 1) out += ',';
  out += json_string(name);
  out += ':';
  out += value;
}

// The facts a finding's words are filled from, those it has: numbers that are not 0, texts that
// are not empty (whole, as UTF-8), flags that hold.
std::string facts_of(CheckHost& host, const Finding& f, bool utf8) {
  std::string out = "{";
  const auto count = [&](std::string_view name, std::uint64_t n) {
    if (n != 0) member(out, name, std::to_string(n));
  };
  // Takes a signed number so that a negative one prints as it is; through count() -1 would become
  // 18446744073709551615.
  const auto entry = [&](std::string_view name, std::int32_t n) {
    if (n != 0) member(out, name, std::to_string(n));
  };
  const auto text = [&](std::string_view name, std::string_view bytes) {
    // The bytes are in the story's encoding and become UTF-8 before they are escaped, because
    // json_string() does not convert.
    if (!bytes.empty()) member(out, name, json_string(host.story_text(bytes, utf8)));
  };
  const auto flag = [&](std::string_view name, bool holds) {
    if (holds) member(out, name, "true");
  };
  entry("first", f.first);
  entry("last", f.last);
  count("pieces", f.pieces);
  count("bytes", f.bytes);
  count("lines", f.lines);
  count("count", f.count);
  count("other_count", f.other_count);
  count("more", f.more);
  count("byte", f.code);
  count("read_back", f.read_back);
  count("code_point", f.code_point);
  // A file name is written without story_text(), as it is not text from the story.
  if (!f.other.file.empty()) member(out, "other_file", json_string(f.other.file));
  count("other_line", f.other.line);
  count("other_last", f.other_last);
  text("section", f.texts.section);
  text("header", f.texts.header);
  text("key", f.texts.key);
  text("name", f.texts.name);
  text("into", f.texts.into);
  text("after", f.texts.after);
  text("quoted", f.texts.quoted);
  flag("nothing", f.nothing);
  flag("blank_after", f.blank_after);
  flag("named", f.named);
  flag("original", f.original);
  return out + "}";
}

// Where a finding is: its line (1 for the file as a whole), its column in bytes and in
// characters (null for a line as a whole), and its byte offset in the file where it is known
// (the file as a whole: 0).
void place_members(std::string& out, const Finding& f) {
  const bool whole_file = about_file(f);
  const std::uint64_t line = whole_file ? 1 : f.line;
  const bool column = !whole_file && f.column > 0;
  const bool known = whole_file || f.line_start != kNoOffset;
  // Columns count from 1: a line starting at byte 100 with column 5 gives 104, and without a
  // column 100. If line_start is kNoOffset the sum means nothing, and known turns it into null
  // below.
  const std::uint64_t offset = whole_file ? 0 : f.line_start + (column ? f.column - 1 : 0);
  member(out, "line", std::to_string(line));
  member(out, "column", number_or_null(f.column, column));
  member(out, "character_column", number_or_null(f.char_column, column && f.char_column > 0));
  // The end repeats the start, so a finding marks a point and not a stretch of text.
  member(out, "end_line", std::to_string(line));
  member(out, "end_column", number_or_null(f.column, column));
  member(out, "offset", number_or_null(offset, known));
  member(out, "end_offset", number_or_null(offset, known));
}

}  // namespace

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Without the cast, a byte of 0x80 or more could be negative where char is signed, and would
    // be taken for a control character.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      static const char digits[] = "0123456789abcdef";
      out += "\\u00";
      out += digits[b >> 4];
      out += digits[b & 15u];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Shared by both reports, so a finding has the same message and facts in each.
FindingJson finding_json(CheckHost& host, const Finding& f, bool utf8, Language language) {
  return {describe(f, shown_texts(host, f.texts, utf8), language), facts_of(host, f, utf8)};
}

JsonReport::JsonReport(CheckHost& host, Language language, bool list)
    : host_(host), language_(language), list_(list) {}

// The entry count starts again, since entry() uses it as an index into the pairs of the current
// file.
void JsonReport::begin_file(const std::string& name) {
  name_ = name;
  entries_ = 0;
}

// Takes the name as a parameter because other_file() reports on a file other than name_. The
// object is built whole before it joins text_, so a flush does not split a line.
void JsonReport::object(const std::string& name, const Finding& f) {
  const KindRow& row = row_of(f.kind);
  const FindingJson j = finding_json(host_, f, utf8_, language_);
  std::string out = "{";
  member(out, "type", "\"finding\"");
  member(out, "file", json_string(name));
  member(out, "code", json_string(row.code));
  member(out, "severity", json_string(severity_word(row.severity)));
  place_members(out, f);
  member(out, "message", json_string(j.words));
  member(out, "facts", j.facts);
  text_ += out + "}\n";
  if (text_.size() >= kChunk) flush();
}

void JsonReport::finding(const Finding& f) { object(name_, f); }

void JsonReport::compare_with(const std::vector<PairedLines>* pairs,
                              const std::string& original) {
  // Keeps the pointer, not a copy: the vector must live and stay in place as long as entry() is
  // called. Null turns the comparison members off.
  pairs_ = pairs;
  original_ = original;
}

void JsonReport::entry(std::uint64_t line, std::string_view section, std::int32_t number,
                       std::uint64_t spoiled_at) {
  std::string out = "{";
  member(out, "type", "\"entry\"");
  member(out, "file", json_string(name_));
  member(out, "line", std::to_string(line));
  member(out, "section", json_string(host_.story_text(section, utf8_)));
  member(out, "number", std::to_string(number));
  // Lines count from 1, so 0 means that nothing spoils the entry, and null is written.
  member(out, "spoiled_at", number_or_null(spoiled_at, spoiled_at > 0));
  if (pairs_ != nullptr) {
    // Entries are matched to pairs by order alone, so entry() must be called once for each entry,
    // in the order of the pairs. An index past the end takes an empty pair.
    const PairedLines p = entries_ < pairs_->size() ? (*pairs_)[entries_] : PairedLines{};
    ++entries_;
    member(out, "original", json_string(original_));
    std::string lines = "[";
    if (p.first > 0) lines += std::to_string(p.first);
    if (p.second > 0) lines += "," + std::to_string(p.second);
    member(out, "original_lines", lines + "]");
  }
  text_ += out + "}\n";
  if (text_.size() >= kChunk) flush();
}

void JsonReport::other_file(const std::string& name, const Finding& f) {
  object(name, f);
  flush();
}

void JsonReport::end_file(const FileResult& r) {
  // Failures to open or read are findings too, written before the summary and also when only a
  // list is wanted.
  if (!r.opened) object(r.name, r.not_opened);
  if (r.read_failed) object(r.name, read_failure(false));
  if (list_) {
    flush();
    return;
  }
  std::string out = "{";
  member(out, "type", "\"summary\"");
  member(out, "file", json_string(r.name));
  member(out, "opened", r.opened ? "true" : "false");
  member(out, "read_failed", r.read_failed ? "true" : "false");
  member(out, "sections", std::to_string(r.sections));
  member(out, "entries", std::to_string(r.entries));
  member(out, "errors", std::to_string(r.count(Severity::error)));
  member(out, "warnings", std::to_string(r.count(Severity::warning)));
  member(out, "notes", std::to_string(r.count(Severity::note)));
  member(out, "ignored", std::to_string(r.ignored));
  member(out, "exit_status", std::to_string(exit_status(r)));
  text_ += out + "}\n";
  flush();
}

void JsonReport::flush() {
  // Nothing pending means no call to the host, so flushing twice does no harm.
  if (text_.empty()) return;
  host_.write(text_);
  text_.clear();
}

// Writes the head of the document up to the open results array; result() fills that array, and
// end_run() closes it.
SarifReport::SarifReport(CheckHost& host, Language language) : host_(host), language_(language) {
  text_ =
      "{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"version\":\"2.1.0\","
      "\"runs\":[{\"tool\":{\"driver\":{\"name\":\"story2ini-check\",\"version\":" +
      json_string(STORY2INI_VERSION) + ",\"rules\":[";
  bool first = true;
  // The rules are written in table order, and result() refers to them by position.
  for (const KindRow& row : finding_table()) {
    const char* about = about_code(row.code, language);
    std::string rule = "{";
    member(rule, "id", json_string(row.code));
    member(rule, "shortDescription",
           "{\"text\":" + json_string(about != nullptr ? about : row.code) + "}");
    const char* level = row.severity == Severity::note ? "note" : severity_word(row.severity);
    member(rule, "defaultConfiguration", std::string("{\"level\":\"") + level + "\"}");
    text_ += (first ? "" : ",") + rule + "}";
    first = false;
  }
  // Declares that columns count code points, which is why result() uses char_column and not the
  // byte column.
  text_ += "]}},\"columnKind\":\"unicodeCodePoints\",\"results\":[";
}

// Returns the file's index, adding the name when it is new. Entries are not removed or reordered,
// so an index already written into a result still holds at the end; a reference would not survive
// the push_back().
std::size_t SarifReport::artifact(const std::string& name) {
  for (std::size_t i = 0; i < artifacts_.size(); ++i) {
    if (artifacts_[i].name == name) return i;
  }
  artifacts_.push_back({name, false, false});
  return artifacts_.size() - 1;
}

void SarifReport::begin_file(const std::string& name) { file_ = artifact(name); }

void SarifReport::result(std::size_t file, const Finding& f) {
  const KindRow& row = row_of(f.kind);
  const FindingJson j = finding_json(host_, f, utf8_, language_);
  const bool whole_file = about_file(f);
  std::string region = "{\"startLine\":" + std::to_string(whole_file ? 1 : f.line);
  // A column is given only if its character count is known too; otherwise the region covers the
  // line alone.
  if (!whole_file && f.column > 0 && f.char_column > 0) {
    region += ",\"startColumn\":" + std::to_string(f.char_column);
  }
  if (whole_file) {
    region += ",\"byteOffset\":0";
  } else if (f.line_start != kNoOffset) {
    // The same sum as in place_members(); the two have to change together.
    region += ",\"byteOffset\":" + std::to_string(f.line_start + (f.column > 0 ? f.column - 1 : 0));
  }
  region += "}";
  const Artifact& a = artifacts_[file];
  std::string location = "{\"index\":" + std::to_string(file);
  // "-" is standard input, which has no address, so its location holds just the index.
  if (a.name != "-") location += ",\"uri\":" + json_string(artifact_uri(a.name));
  location += "}";
  // The flag spans the whole run, because the results of all files share one array.
  std::string out = first_result_ ? "{" : ",{";
  first_result_ = false;
  out += "\"ruleId\":" + json_string(row.code);
  // The value of Kind serves as the position in the rules array, so finding_table() must list its
  // rows in the order of Kind: value 3 points to the fourth rule.
  out += ",\"ruleIndex\":" + std::to_string(static_cast<int>(f.kind));
  out += std::string(",\"level\":\"") + severity_word(row.severity) + "\"";
  out += ",\"message\":{\"text\":" + json_string(j.words) + "}";
  out += ",\"locations\":[{\"physicalLocation\":{\"artifactLocation\":" + location +
         ",\"region\":" + region + "}}]";
  out += ",\"properties\":{\"facts\":" + j.facts + "}}";
  text_ += out;
  if (text_.size() >= kChunk) flush();
}

void SarifReport::finding(const Finding& f) {
  artifacts_[file_].utf8 = utf8_;
  artifacts_[file_].known = true;
  result(file_, f);
}

void SarifReport::other_file(const std::string& name, const Finding& f) {
  // A file seen only here keeps known false, and end_run() then leaves out its encoding.
  result(artifact(name), f);
}

void SarifReport::end_file(const FileResult& r) {
  // The reference stays valid through the calls below, since result() does not add artifacts.
  Artifact& a = artifacts_[file_];
  a.utf8 = r.utf8;
  a.known = r.opened;
  if (!r.opened) result(file_, r.not_opened);
  if (r.read_failed) result(file_, read_failure(false));
}

// Has to come last: the artifacts are listed by index only now, when no more files can join, and
// the closing brackets end the array, the run and the document.
void SarifReport::end_run(const std::vector<FileResult>& files) {
  (void)files;
  text_ += "],\"artifacts\":[";
  for (std::size_t i = 0; i < artifacts_.size(); ++i) {
    const Artifact& a = artifacts_[i];
    std::string out = i == 0 ? "{" : ",{";
    if (a.name == "-") {
      out += "\"location\":{\"description\":{\"text\":\"standard input\"}}";
    } else {
      out += "\"location\":{\"uri\":" + json_string(artifact_uri(a.name)) + "}";
    }
    if (a.known) out += std::string(",\"encoding\":\"") + (a.utf8 ? "utf-8" : "shift_jis") + "\"";
    text_ += out + "}";
  }
  text_ += "]}]}\n";
  flush();
}

void SarifReport::flush() {
  if (text_.empty()) return;
  host_.write(text_);
  text_.clear();
}

std::string artifact_uri(std::string_view name) {
  // A path as a URI reference: "/" between its parts, and every byte but the unreserved ones
  // and "/" percent-encoded; an absolute path becomes a file: URI.
  std::string path(name);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  const bool drive = path.size() > 1 && path[1] == ':';
  std::string out = drive ? "file:///" : !path.empty() && path[0] == '/' ? "file://" : "";
  static const char digits[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    const auto b = static_cast<unsigned char>(c);
    // A colon stays plain only after a drive letter. Elsewhere it is encoded, "ab:c" becoming
    // "ab%3Ac", or the part before it could be read as a URI scheme.
    const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/' ||
                       (c == ':' && i == 1 && drive);
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += digits[b >> 4];
      out += digits[b & 15u];
    }
  }
  return out;
}

}  // namespace story2ini::check
