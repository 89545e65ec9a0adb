#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "check/walk/walk.h"
#include "platform/io.h"

namespace story2ini::check {

// A story as a translator's comparison needs it: its sections as the game finds them (by name)
// and, for each entry, what an alignment of two languages can go by. Read with story2ini's own
// reader and rules, so that the entries are story.ini's records.

// What every entry has from its reading: its length and its markup, which every pair of entries
// is compared by, and where its text is kept in its section's.
struct EntryOutline {
  std::uint64_t line = 0;         // its line in the story (a long line's pieces share one)
  std::uint32_t characters = 0;   // its length in characters (a two-byte character is one)
  std::uint64_t markup = 0;       // the runs the game interprets (%name%, {0}, <w=3>, \n), as a
                                  // sum that does not depend on their order; 0: none
  std::uint64_t anchors = 0;      // numbers and markup it holds, the same way; 0: none
  bool after_empty_line = false;  // an empty line comes right before it
  std::size_t begin = 0;          // its text in SectionOutline::texts
  std::uint32_t size = 0;
  // Worked out only for a section that an alignment needs (complete_marks):
  bool blank = false;         // blanks and full-width spaces only: an empty message
  bool quoted = false;  // dialogue: it opens with a quotation mark
};

struct SectionOutline {
  std::string header;  // the header line as written ("[chapter1]")
  std::string name;    // its name as the game asks for it, folded as the reader compares names
  std::uint64_t line = 0;
  std::vector<EntryOutline> entries;
  std::string texts;  // its entries' texts, one after the other
};

// A key of the header part, which a game asks for by its section and its name.
struct HeaderKey {
  std::size_t section = 0;  // in StoryOutline::header_sections
  std::string name;         // folded as the reader compares keys
  std::string key;          // as written
  std::uint64_t line = 0;
};

// A story's bytes as characters (UTF-8), as it is read: what a name of one story is, beside a
// name of the other saved in another encoding.
using AsCharacters = std::function<std::string(std::string_view)>;

// A story read one section at a time, so that a comparison holds no more of it than the section
// in hand: its header part (read when it is opened: the reader's sections, the first named by
// nothing and holding the keys above the first header, and their keys), then its sections, the
// marker's own "[story]" first when there is one.
struct OutlineReader {
  std::unique_ptr<StoryWalk> walk = std::make_unique_for_overwrite<StoryWalk>();
  std::uint64_t bytes = 0;  // of the story, as far as it was read, once closed
  bool utf8 = false;  // read as UTF-8 (else as code page 932)
  bool marked = false;  // UTF-8 with a byte-order mark, which the game reads as UTF-8
  AsCharacters as_characters;  // set before it is opened
  // Names (folded) kept as characters, not bytes: the other story is in another encoding that
  // the game reads as such (UTF-8 with a mark), so the game finds a section by its characters.
  bool names_as_characters = false;
  bool read_failed = false;
  bool names_only = false;  // sections without their entries: what a look ahead needs
  std::vector<SectionOutline> header_sections;
  std::vector<HeaderKey> header_keys;
  // The section begun and not yet handed out (its header read, its entries still to come).
  bool section_begun = false;
  SectionOutline next;
  // Sections a header line starts after the one in `next` (a lone CR in it starts more for the
  // reader), handed out after it with no entries of their own but the last.
  std::vector<SectionOutline> queued;
  std::size_t queued_at = 0;
  bool empty_line = false;
};

// Opens `name` through `io` and reads its header part; false when it cannot be opened. `utf8`:
// its text is UTF-8 (the encoding survey says so).
bool open_outline(Io& io, const char* name, bool utf8, OutlineReader& r);
// The next section with its entries into `out`; false after the last.
bool next_section(OutlineReader& r, SectionOutline& out);
void close_outline(OutlineReader& r);

// The names of all of a story's sections, as a comparison finds them, from a reading of their
// headers alone; `read_failed` set when reading fails part-way.
std::unordered_set<std::string> section_names(Io& io, const char* name, bool utf8,
                                              bool& read_failed,
                                              const AsCharacters& as_characters = {});

// The runs of one entry's text the game interprets, and the numbers in it, as the outline keeps
// them (exposed for the tests).
struct TextMarks {
  std::uint64_t markup = 0;
  std::uint32_t markup_runs = 0;
  std::uint64_t anchors = 0;
  std::uint32_t characters = 0;
  bool blank = false;
  bool quoted = false;
};
// `wide`: full-width forms of ASCII read as the ASCII ones, which the game does not do; only to
// tell that markup was typed in full width.
TextMarks marks_of(std::string_view text, bool utf8, bool wide = false);

// What every entry needs, read fast: its length in characters and its markup, the same as
// marks_of gives.
struct QuickMarks {
  std::uint32_t characters = 0;
  std::uint64_t markup = 0;
  std::uint64_t anchors = 0;
};
QuickMarks quick_marks(std::string_view text, bool utf8);

// The text of entry `k` of `s`.
std::string_view entry_text(const SectionOutline& s, std::size_t k);
// The rest of the marks of every entry of `s`, which an alignment goes by.
void complete_marks(SectionOutline& s, bool utf8);

}  // namespace story2ini::check
