#include "check/checks/meant_check.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "check/checks/lookalikes.h"
#include "check/reader/reader_view.h"

namespace story2ini::check::checking {
namespace {

// Lines in full-width or Japanese brackets that may mean a section: only those whose name fits
// the way two of the story's sections or more are named, and that no section has itself (then it
// is a tag, a speaker's or a cue's).
bool needs_pattern(const Meant& m) {
  return m.kind == Kind::japanese_brackets || m.kind == Kind::fullwidth_header ||
         (m.kind == Kind::blank_before_bracket && m.wide_brackets);
}

bool section_meant(const NamePatterns& patterns, const ReaderSection& reader,
                   std::string_view inside, bool sjis) {
  return patterns.fits(inside, sjis) && reader.folded_named_at(folded(inside, sjis)) == 0;
}

Finding meant_finding(const Meant& meant, std::uint64_t line, std::int32_t number,
                      std::string_view section) {
  Finding f;
  f.kind = meant.kind;
  f.line = line;
  f.first = number;
  f.texts.section = section;
  f.wide_space = meant.wide_space;
  f.wide_brackets = meant.wide_brackets;
  f.texts.quoted = meant.quoted;
  f.texts.header = meant.header;
  f.texts.name = meant.inside;
  return f;
}

}  // namespace

// What a section's name tells of what the writer meant: a full-width space the reader keeps, or
// a stage direction in brackets amid a chapter, which takes the chapter's later entries.
void section_name_meant(CheckState& s, std::string_view name) {
  const WalkStep& st = step(s);
  const NameLook look = name_look(name, s.sjis);
  if (look == NameLook::plain) {
    // "chapter２": a game asks for the name in ASCII.
    if (const std::string plain = ascii_form(name, s.sjis); !plain.empty()) {
      Finding f = at_line(s, Kind::wide_letters_in_name);
      f.texts.section = st.header.text;
      f.texts.name = plain;
      emit(s, f);
    }
    return;
  }
  if (look == NameLook::wide_blank_end) {
    Finding f = at_line(s, Kind::wide_blank_in_name);
    f.texts.section = st.header.text;
    emit(s, f);
    return;
  }
  if (s.section_entries == 0 || st.label_before.empty()) return;
  Finding f = at_line(s, Kind::note_section);
  f.texts.section = st.header.text;
  f.texts.into = st.label_before;
  f.wide_space = look == NameLook::note_space;
  emit(s, f);
}


// What the writer meant by an entry line's look; a bracketed line whose name fits no pattern of
// the names so far waits for the second reading.
void entry_meant(CheckState& s, std::string_view t, std::int32_t number) {
  std::optional<Meant> meant = meant_by(t, s.sjis);
  if (!meant) return;
  if (needs_pattern(*meant) && !section_meant(s.patterns, s.walk->reader, meant->inside, s.sjis)) {
    if (std::string stem = name_stem(meant->inside, s.sjis); !stem.empty()) {
      s.meant_stems.insert(std::move(stem));
    }
    // A line in full-width brackets is an entry all the same, which a note says.
    if (meant->kind == Kind::fullwidth_header) emit(s, at_entry(s, Kind::fullwidth_bracket, number));
    return;
  }
  Finding f = meant_finding(*meant, step(s).line, number, step(s).section);
  (s.sjis || meant->code < 0x80 ? f.code : f.code_point) = meant->code;
  emit(s, f);
}

// Bracketed lines whose name fits a pattern only the story's later sections make: a second walk
// finds them, with the entry numbers and sections the first one gave. Only a story that has such
// a line pays for it, and only a disk file can be read again (from a pipe, a section counts only
// when it comes before the line).
void sections_meant_later(CheckState& s, Io& io, const char* name) {
  const bool needed = std::any_of(s.meant_stems.begin(), s.meant_stems.end(),
                                  [&](const std::string& stem) { return s.patterns.fits_stem(stem); });
  if (!needed) return;
  const auto again = std::make_unique_for_overwrite<StoryWalk>();
  if (!open_walk(io, name, *again)) return;
  read_as_utf8(*again, !s.sjis);
  NamePatterns then;  // the names before the line, as the first walk knew them there
  const bool disk = again->in.kind == FileKind::disk;
  while (disk && next_step(*again) == WalkStatus::step) {
    const WalkStep& st = again->step;
    if (st.header_part) continue;
    if (st.kind == PieceKind::section && st.header.whole && st.header.closed) {
      then.add(reader_trim(st.header.name), s.sjis);
    }
    if (st.kind != PieceKind::entry || st.continuation) continue;
    const std::optional<Meant> meant = entry_lookalike(st.text, s.sjis);
    if (!meant || !needs_pattern(*meant)) continue;
    if (!section_meant(s.patterns, s.walk->reader, meant->inside, s.sjis) ||
        section_meant(then, again->reader, meant->inside, s.sjis)) {
      continue;
    }
    emit(s, meant_finding(*meant, st.line, st.number, st.section));
  }
  close_walk(*again);
}

// "第3章" among "第一章" and "第二章": known once every name is.
void other_number_forms(CheckState& s) {
  for (const OtherForm& o : s.patterns.other_forms(s.sjis)) {
    Finding f;
    f.kind = Kind::other_number_form;
    f.line = o.line;
    f.texts.section = o.header;
    f.texts.name = o.expected;
    emit(s, f);
  }
}

}  // namespace story2ini::check::checking
