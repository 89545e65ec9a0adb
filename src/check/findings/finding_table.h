#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "check/bytes/check_host.h"
#include "check/findings/findings.h"

namespace story2ini::check {

// The table of findings: one row per kind, as a compiler keeps its diagnostics. The report, the
// cap on repeats and the codes in the manual pages all read it. Every text is UTF-8.

using ShownTexts = StoryTexts<std::string>;

// What a kind's findings are called when the report counts them instead of showing every one
// (a kind that one odd byte can repeat on every line); null for a kind that is always shown.
struct Repeats {
  const char* en = nullptr;
  const char* ja = nullptr;
  std::uint64_t shown = 20;  // of them, unless every finding is asked for
  bool spoils = true;        // the entries on their lines may not read back as written
};

struct KindRow {
  Kind kind;
  Severity severity;
  const char* code;  // the same in every language ("E105"), so that a team can talk about it
  Repeats repeats;
  // The words, with the finding's facts filled in where they stand as {name} (finding_words.cpp).
  const char* english;
  const char* japanese;
};

std::span<const KindRow> finding_table();
const KindRow& row_of(Kind kind);

inline Severity severity_of(Kind kind) { return row_of(kind).severity; }
inline const char* code_of(Kind kind) { return row_of(kind).code; }

// One finding as one sentence: what the game will see, and what to do (finding_words.cpp).
std::string describe(const Finding& f, const ShownTexts& texts, Language language);

// The line that stands for the `count` findings of `kind` the report leaves out.
std::string left_out(Kind kind, std::uint64_t count, Language language);

// The findings about the file as a whole, which cover every entry.
bool about_whole_file(Kind kind);

}  // namespace story2ini::check
