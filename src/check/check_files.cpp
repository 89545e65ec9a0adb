#include "check/check_files.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "check/check_main.h"
#include "check/bytes/encoding.h"
#include "check/like/likeness.h"
#include "check/like/outline.h"
#include "check/output/page_pair.h"
#include "check/output/report.h"
#include "check/checks/story_check.h"

namespace story2ini::check {

const char kStandardInput[] = "-";

namespace {

// A translation and its original, as --like compares them beside the walk.
struct Comparison {
  std::string original_path;  // the original's file, as opened
  std::string original_name;  // the comparison's findings quote it: it lives as long as they do
  std::unique_ptr<OutlineReader> original;
  EncodingSurvey original_survey;
  EncodingSurvey translation_survey;  // the walk takes it: the translation is surveyed once
  bool original_failed = false;
  std::uint64_t original_bytes = 0;  // as its outline read them
  Likeness likeness;
};

// How a story is read for the comparison, beside the other: its encoding, and its names as
// characters where the other story is UTF-8 with a mark and this one is not UTF-8 (the game then
// reads each in its own encoding, and finds a section by its characters).
void set_reading(OutlineReader& r, const EncodingSurvey& own, const EncodingSurvey& other,
                 CheckHost& host) {
  const bool utf8 = own.utf8;
  r.marked = own.utf8 && own.utf8_bom;
  r.as_characters = [&host, utf8](std::string_view bytes) { return host.story_text(bytes, utf8); };
  r.names_as_characters = !own.utf8 && other.utf8 && other.utf8_bom;
}

// The E001 finding for `name`.
Finding not_opened(CheckHost& host, const char* name, bool named) {
  Finding f;
  f.kind = Kind::cannot_open;
  f.open_problem = host.why_not_opened(name);
  f.named = named;
  f.drop = host.takes_dropped_files();
  return f;
}

// Surveys both stories (each read more than once, which a pipe cannot give) and opens the
// original: an exit status when they cannot be compared, told before anything else.
std::optional<int> prepare_comparison(Io& io, CheckHost& host, const char* name,
                                      const std::string& shown, Language language,
                                      ResultSink& sink, Comparison& c) {
  const bool ja = language == Language::japanese;
  const char* like = c.original_path.c_str();
  c.original_name = host.argument_text(c.original_path);
  EncodingSurvey& original_survey = c.original_survey;
  host.at_once([&] { original_survey = survey_encoding(io, like); },
               [&] { c.translation_survey = survey_encoding(io, name); });
  // A file that cannot be opened is told later, the original first.
  for (const EncodingSurvey* survey : {&original_survey, &c.translation_survey}) {
    if (!survey->opened) break;
    if (!survey->pipe) continue;
    host.write("story2ini-check: " +
               std::string(ja ? "--like はそれぞれの台本を何度か読むので、パイプからは読めま"
                                "せん。いったんファイルに保存してください: "
                              : "--like reads each story more than once, which a pipe "
                                "cannot give; save it to a file first: ") +
               (survey == &original_survey ? host.argument_text(like) : shown) + "\n");
    return kErrors;
  }
  c.original = std::make_unique<OutlineReader>();
  set_reading(*c.original, original_survey, c.translation_survey, host);
  if (!open_outline(io, like, original_survey.utf8, *c.original)) {
    sink.other_file(c.original_name, not_opened(host, like, true));
    return kErrors;
  }
  return std::nullopt;
}

// The comparison of the translation with its original, section by section (each shown to
// `view`, when there is one).
void compare(Io& io, CheckHost& host, const char* name, bool list, Comparison& c,
             const SectionView* view = nullptr) {
  const auto translation = std::make_unique<OutlineReader>();
  set_reading(*translation, c.translation_survey, c.original_survey, host);
  const auto names_as = [](const OutlineReader& r) {
    return r.names_as_characters ? r.as_characters : AsCharacters();
  };
  std::optional<std::unordered_set<std::string>> names[2];
  const char* like = c.original_path.c_str();
  const auto original_names = [&]() -> const std::unordered_set<std::string>& {
    if (!names[0]) {
      names[0] = section_names(io, like, c.original->utf8, c.original_failed,
                               names_as(*c.original));
    }
    return *names[0];
  };
  // A failure to read the translation is the walk's to tell.
  bool translation_failed = false;
  const bool utf8 = c.translation_survey.utf8;
  const auto translation_names = [&]() -> const std::unordered_set<std::string>& {
    if (!names[1]) {
      names[1] = section_names(io, name, utf8, translation_failed, names_as(*translation));
    }
    return *names[1];
  };
  if (open_outline(io, name, utf8, *translation)) {
    c.likeness = compare_stories(*c.original, *translation, original_names, translation_names,
                                 c.original_name, list && view == nullptr, view);
    close_outline(*translation);
  }
  close_outline(*c.original);
  c.original_bytes = c.original->bytes;
  c.original_failed = c.original_failed || c.original->read_failed;
}

// The comparison once more, for the page: the surveys of the first are known.
bool compare_again(Io& io, CheckHost& host, const char* name, const Comparison& first,
                   const SectionView& view) {
  Comparison c;
  c.original_path = first.original_path;
  c.original_name = first.original_name;
  c.original_survey = first.original_survey;
  c.translation_survey = first.translation_survey;
  c.original = std::make_unique<OutlineReader>();
  set_reading(*c.original, c.original_survey, c.translation_survey, host);
  if (!open_outline(io, c.original_path.c_str(), c.original_survey.utf8, *c.original)) {
    return false;
  }
  compare(io, host, name, false, c, &view);
  return !c.original_failed;
}

// The page, once the report is done: `status` unless it cannot be written.
// `size`: the story's bytes as the check read them.
int write_page(Io& io, CheckHost& host, const CheckOptions& o, const char* name,
               const Comparison& c, PageRun& page, const std::string& shown_name,
               std::uint64_t size, int status) {
  PageFacts& facts = page.facts;
  facts.name = shown_name;
  if (o.like != nullptr) {
    facts.original = c.original_name;
    size += c.original_bytes;
  }
  facts.whole = size <= kWholePageLimit;
  const auto rows = [&](PageFile& file) {
    if (o.like == nullptr) {
      return write_story_page(io, host, name, page.utf8, facts, file);
    }
    return write_pair_page(host, facts, file, c.original_survey.utf8, c.translation_survey.utf8,
                           [&](const SectionView& view) {
                             return compare_again(io, host, name, c, view);
                           });
  };
  return make_page(io, host, page, host.argument_text(o.html), rows, status);
}

}  // namespace

std::string shown_name(CheckHost& host, const char* name) {
  return name == kStandardInput ? std::string("-") : host.argument_text(name);
}

const char* opened_name(CheckHost& host, const char* name) {
  return name == kStandardInput ? host.standard_input_name() : name;
}

std::string original_of(const CheckOptions& o, const char* name) {
  if (!o.like_folder) return o.like;
  std::string_view file = name;
  const std::size_t slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  std::string path = o.like;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path + std::string(file);
}

int check_file(Io& io, CheckHost& host, const CheckOptions& o, Language language,
               const char* name, bool named, ResultSink& sink, PageRun* page,
               std::vector<FileResult>& results) {
  FileResult& r = results.emplace_back();
  r.name = shown_name(host, name);
  const char* opened = opened_name(host, name);
  sink.begin_file(r.name);
  if (opened == nullptr) {
    r.not_opened = not_opened(host, name, named);
    sink.end_file(r);
    return kErrors;
  }
  Comparison c;
  if (o.like != nullptr) {
    c.original_path = original_of(o, name);
    if (std::optional<int> status =
            prepare_comparison(io, host, opened, r.name, language, sink, c)) {
      r.opened = false;
      return *status;
    }
    sink.compare_with(&c.likeness.pairs, c.original_name);
  }
  // The cap on repeats keeps the text forms short; JSON and SARIF carry every finding.
  Policy policy(sink, {o.ignored, !o.all && o.output == OutputForm::text}, r);
  CheckSummary s;
  const auto walk = [&] {
    s = check_story(io, opened, policy,
                    o.like != nullptr ? &c.translation_survey : nullptr);
  };
  if (o.like == nullptr) {
    walk();
  } else if (o.list) {
    // Each entry's line shows its pair: the comparison comes first.
    compare(io, host, opened, true, c);
    if (!c.original_failed) walk();
  } else {
    // The walk and the comparison read at the same time; the result waits until the comparison
    // is known to stand.
    policy.hold(true);
    host.at_once([&] { compare(io, host, opened, false, c); }, walk);
    policy.hold(false);
  }
  if (o.like != nullptr) sink.compare_with(nullptr, {});
  if (c.original_failed) {
    // What the walk found goes unsaid: nothing is compared.
    policy.hold(true);
    sink.other_file(c.original_name, read_failure(true));
    return kErrors;
  }
  r.opened = s.opened;
  r.read_failed = s.read_failed;
  r.sections = s.sections;
  r.entries = s.entries;
  if (!s.opened) {
    r.not_opened = not_opened(host, opened, named);
    sink.end_file(r);
    return kErrors;
  }
  for (const Finding& f : c.likeness.findings) policy.finding(f);
  policy.release();
  sink.end_file(r);
  if (page == nullptr) return exit_status(r);
  page->facts.summary = r.name + ": " + summary_line(r, language);
  left_out_words(r, language, page->facts);
  page->facts.language = language;
  page->utf8 = r.utf8;
  return write_page(io, host, o, opened, c, *page, r.name, s.bytes, exit_status(r));
}

}  // namespace story2ini::check
