#include "check/findings/finding_table.h"

#include <array>
#include <iterator>
#include <string_view>

#include "check/findings/finding_rows_errors.h"
#include "check/findings/finding_rows_others.h"

namespace story2ini::check {
namespace {

// This file is UTF-8, and so must be the program's strings: a build that reads or stores it
// otherwise fails here instead of printing mojibake.
static_assert(std::string_view("警告") == "\xE8\xAD\xA6\xE5\x91\x8A");

// Every kind, in the order of Kind: its code (E for errors, W for warnings, N for notes; a code
// once given is never given to another kind), its severity, what its repeats are called when
// they are counted instead of shown, and its words in English and in Japanese. The words are
// templates: {name} stands for a fact of the finding, {name?yes|no} for one of two texts as a
// fact holds or not (see fill_in in finding_words.cpp). The rows stand in finding_rows_errors.h
// and finding_rows_others.h, joined here in the order of Kind.
constexpr std::array<KindRow, kKindCount> joined_rows() {
  std::array<KindRow, kKindCount> rows{};
  std::size_t n = 0;
  for (const KindRow& r : kErrorRows) rows[n++] = r;
  for (const KindRow& r : kOtherRows) rows[n++] = r;
  return rows;
}
static_assert(std::size(kErrorRows) + std::size(kOtherRows) == static_cast<std::size_t>(kKindCount),
              "one row per kind");
constexpr std::array<KindRow, kKindCount> kRows = joined_rows();

constexpr bool rows_in_order() {
  for (int k = 0; k < kKindCount; ++k) {
    if (kRows[static_cast<std::size_t>(k)].kind != static_cast<Kind>(k)) return false;
  }
  return true;
}
static_assert(rows_in_order(), "one row per kind, in the order of Kind");

}  // namespace

std::span<const KindRow> finding_table() { return kRows; }

const KindRow& row_of(Kind kind) { return kRows[static_cast<std::size_t>(kind)]; }

bool about_whole_file(Kind kind) {
  return kind == Kind::no_marker || kind == Kind::utf16 || kind == Kind::bom_not_utf8 ||
         kind == Kind::utf8_no_mark || kind == Kind::bom_hides_marker || kind == Kind::utf8_bom;
}

}  // namespace story2ini::check
