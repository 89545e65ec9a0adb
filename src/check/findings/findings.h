#pragma once

#include <cstdint>
#include <string_view>

#include "check/bytes/check_host.h"

namespace story2ini::check {

// What story2ini-check can tell a writer about a script. Errors: the game cannot read what
// story2ini writes, or the file is no story at all. Warnings: the game reads something other than
// what the writer may think. Notes: story2ini's rules at work where a writer may not expect them.
enum class Severity { note, warning, error };

// Every kind has one row in the table of findings (finding_table.cpp): its code, severity and
// words.
enum class Kind {
  // errors about the file, not its story: they cannot be ignored
  cannot_open,           // the file cannot be opened
  read_failed,           // reading it failed part-way
  // errors
  no_marker,             // no line is exactly "[story]": the whole file is header
  utf16,                 // the file is UTF-16
  continuation_section,  // a long line's later piece starts with "[" and becomes a section
  long_section_header,   // a section header of 1000 bytes or more: the next record is glued on
  unclosed_section,      // no "]" that an INI reader sees
  duplicate_section,     // a section name used before (as an INI reader compares names)
  half_character,        // an entry line ends in the first half of a two-byte character
  cr_section,            // a lone CR starts a section header line for an INI reader
  cr_key,                // a lone CR starts a line whose key is a later entry's number
  bom_not_utf8,          // a UTF-8 byte-order mark on a file that is not UTF-8 throughout
  long_line_split,       // a line of 1000 bytes or more whose cuts split characters
  ctrl_z,                // a Ctrl-Z with story text after it
  text_after_bracket,    // text after "]": the line is a section header, the text no entry
  header_unclosed,       // a header-part line starting with "[" that an INI reader does not close
  utf8_no_mark,          // the whole file is UTF-8 without a byte-order mark: read as Shift_JIS
  bom_hides_marker,      // "[story]" on line 1 behind a byte-order mark: no story at all
  zero_byte_in_name,     // a zero byte in a section name leaves a name that no game asks for
  unexplained,           // the model of the reader reads an entry back otherwise, and no other
                         // finding says why: never meant to be seen
  section_missing,       // --like: a section of the original that the translation lacks
  entry_count_differs,   // --like: a section with another number of entries than the original's
  key_missing,           // --like: a header-part key of the original that the translation lacks
  zero_byte,             // a zero byte in an entry: the game shows its opening quote
  lone_cr,               // a CR in an entry: the same
  section_cut,           // --like: a line the translator added starts a section of its own, and
                         // the entries after it are lost from the section it ends
  // warnings
  marker_lookalike,      // looks like "[story]" but is not exactly it
  marker_glued,          // "[story]" as the tail of a long header line
  long_line,             // a line of 1000 bytes or more, cut into several entries
  invalid_sjis,          // a byte or pair that is no character of code page 932
  utf8_bom,              // the file starts with a UTF-8 byte-order mark
  header_cr,             // a lone CR in a header-part line or a section header: the line is split
  fullwidth_header,      // "［name］" alone on a line: meant as a section, it is an entry
  blank_before_bracket,  // a blank before "[" makes the line an entry
  comment_line,          // a line starting with ";" or "//" in the story: an entry, not a comment
  japanese_brackets,     // "【name】" alone on a line, a section's name inside: an entry
  wide_spaces_only,      // a line of blanks with a full-width space: an empty message shown
  section_added,         // --like: a section that the original lacks
  markup_differs,        // --like: an entry without the markup of its original
  key_added,             // --like: a header-part key that the original lacks
  header_line_lost,      // a header-part line the reader keeps as a key no game asks for
  story_before_marker,   // lines of story text behind a header-part section: no entries
  stray_before_bracket,  // a character the writer does not see before "[": an entry
  numbered_line,         // a line already numbered as story.ini's records ("0 = text")
  note_section,          // a section header that looks like a stage direction amid a chapter
  wide_blank_in_name,    // a section name that starts or ends with a full-width space
  wide_letters_in_name,  // full-width letters or digits in an otherwise ASCII section name
  other_number_form,     // a section name that writes its number otherwise than its pattern's
  // notes
  line_999,            // a line of exactly 999 bytes: an extra blank line follows its entry
  fullwidth_bracket,   // a line starting with a full-width bracket is an entry
  blanks_only,         // a line of ASCII blanks only is an entry, not a blank line
  blanks_in_brackets,  // blanks inside the brackets are no part of the name
  empty_section_name,  // "[]"
  second_code,         // a character code page 932 has twice: read back as its other code
  hash_line,           // a line starting with "#" and a blank: an entry, not a note
  section_order,       // --like: sections in another order than the original's
  drift_begins,        // --like: where a section's entries stop pairing one to one
  comment_after_bracket,  // "[name] ; note": the reader ignores what follows "]"
  lines_swapped,          // --like: an entry and the next hold each other's numbers and markup
};

inline constexpr int kKindCount = static_cast<int>(Kind::lines_swapped) + 1;

// How the entries of a translation stop pairing one to one with the original's.
enum class Drift {
  merge,    // one entry holds two of the original's
  split,    // two entries hold one of the original's
  dropped,  // an entry of the original has no counterpart
  dropped_at_end,  // the same, after the section's last entry
  added,    // an entry has no counterpart in the original
  blank,    // an empty line stands where the original has an entry
};

// Why an INI reader sees no closing "]" in a section header.
enum class Unclosed {
  no_bracket,  // there is none
  cr_before,   // a lone CR ends the reader's line before it
  lead_byte,   // a lead byte takes it as its second half
};

// How a header-part line is lost to the game.
enum class LostLine {
  none,
  no_equals,    // no "=" at all: a key with no value
  wide_equals,  // a full-width "＝" where "=" was meant
  wide_blank,   // a key that starts or ends with a full-width space, which the reader keeps
};

// The story's own bytes that a finding quotes (no line end in any of them), or, once made fit
// to show, their text. Each kind uses the ones its words need.
template <typename Text>
struct StoryTexts {
  // The section header line the finding is in; "[story]" behind the marker before any section
  // header; empty in the header part.
  Text section;
  Text header;  // cr_section, text_after_bracket: "[name]" as the reader sees it;
                // stray_before_bracket: the header that was meant;
                // story_before_marker: the header-part section the lines are in
  Text key;     // cr_key: the key the reader takes; header_line_lost: the key the writer meant
  Text name;    // blanks_in_brackets: the name the reader finds; a section meant in other
                // brackets: its name; wide_letters_in_name: the name in ASCII
  Text into;    // unclosed_section: the section (as written) the reader puts its entries in
  Text after;   // text_after_bracket: what follows the "]"
  Text quoted;  // japanese_brackets: the bracketed name; comment_line: what starts the comment;
                // zero_byte, lone_cr: the entry's text before it;
                // second_code: the character; section_missing: the translation's section in
                // the missing one's place
};

// A line of a story: of this one (`file` empty), or of another.
struct LinePlace {
  std::string_view file;
  std::uint64_t line = 0;
};

inline constexpr std::uint64_t kNoOffset = ~std::uint64_t{0};

// One finding: the facts its words are made of, recorded where the walk knows them. Numbers that
// a kind does not use stay 0.
struct Finding {
  Kind kind = Kind::no_marker;
  std::uint64_t line = 0;         // 1-based; 0 for the file as a whole
  std::uint64_t column = 0;       // 1-based byte in the line; 0 for the line as a whole
  std::uint64_t char_column = 0;  // the same in characters (a two-byte character is one)
  StoryTexts<std::string_view> texts;
  std::int32_t first = 0;  // entry numbers: the entry, or a long line's first and last
  std::int32_t last = 0;
  std::uint64_t pieces = 0;       // entries a long line becomes; the piece that starts with "["
  bool blank_after = false;       // a long line's LF comes out as a blank line of its own
  std::uint64_t bytes = 0;        // a long line's length
  std::uint64_t lines = 0;        // lines left out after a Ctrl-Z
  LinePlace other;                // duplicate_section: the first use of the name; --like: the
                                  // original's line
  std::uint64_t other_last = 0;   // drift_begins, a merge: the original's second line
  std::uint64_t count = 0;        // --like: the translation's entries or markup runs;
                                  // story_before_marker: the lines; cr_section, cr_key: the
                                  // lone CRs of the line, all of which its advice takes out
  std::uint64_t other_count = 0;  // and the original's
  std::uint64_t more = 0;         // drift_begins: later places in the section that drift too
  Drift drift = Drift::merge;
  unsigned code = 0;       // a byte, or a pair as lead << 8 | second byte
  unsigned read_back = 0;  // second_code: the pair the reader gives back
  unsigned differs = 0;    // marker_lookalike: the MarkerDifference bits
  Unclosed unclosed = Unclosed::no_bracket;
  bool wide_space = false;  // blank_before_bracket: a full-width space among the blanks;
                            // note_section: a full-width space (else a full-width colon)
  bool glued_next = false;  // continuation_section: the piece goes out with no line break
  bool wide_brackets = false;  // blank_before_bracket: full-width brackets after the blanks
  bool second_marker = false;  // duplicate_section: a second [story], the first the marker
  bool cr_only = false;        // no_marker: the reader sees [story] after a lone CR (on
                               // `other.line`): the file's lines end in CR alone
  LostLine lost = LostLine::none;  // header_line_lost
  unsigned code_point = 0;  // stray_before_bracket in UTF-8: the character, instead of `code`
  bool saved_as_utf8 = false;  // section_missing: the name in its place is its own, saved as
                               // UTF-8 without a mark
  bool translation = false;  // long_line: FILE is a translation compared with its original
  bool wide_markup = false;  // markup_differs: the original's runs, typed in full width
  bool closes = false;      // zero_byte, lone_cr: a quote before it closes the opening one, and
                            // texts.quoted is what the game shows between them
  bool nothing = false;     // unexplained: the game finds no key of the entry's number in a
                            // section of its name (texts.quoted: what it reads instead, if known)
  // cannot_open: why, whether the file was named on the command line (else story.txt in the
  // current folder was looked for) and whether the system lets a story be dropped onto the
  // program; read_failed: whether the file is the original a translation is compared with.
  OpenProblem open_problem = OpenProblem::other;
  bool named = false;
  bool drop = false;
  bool original = false;
  // The file's bytes before the finding's line, where the check knew them as it found it
  // (kNoOffset otherwise): with the column, its byte offset in the file.
  std::uint64_t line_start = kNoOffset;
};

// Ways a line that looks like the marker differs from it.
enum MarkerDifference : unsigned {
  kOtherCase = 1u << 0,
  kBlankBefore = 1u << 1,
  kBlankAfter = 1u << 2,
  kBlankInside = 1u << 3,
  kWideBrackets = 1u << 4,
  kByteOrderMark = 1u << 5,
  kNoLineEnd = 1u << 6,
  kWideLetters = 1u << 7,
  kCarriageReturn = 1u << 8,
};

// What the checker hands on while it reads: its findings, and every entry line with its place in
// story.ini.
class Listener {
 public:
  virtual ~Listener() = default;
  // Comes first: whether the story's text is read as UTF-8 (otherwise as code page 932).
  virtual void story_encoding(bool /*utf8*/) {}
  virtual void finding(const Finding& f) = 0;
  // `spoiled_at`: the line of the finding that says an INI reader cannot give this entry back as
  // written although its own line is clean (its section's header, a CR on an earlier line), or 0.
  virtual void entry(std::uint64_t line, std::string_view section, std::int32_t number,
                     std::uint64_t spoiled_at) = 0;
  // Whether it is told of every entry (a report without --list is not): asked once, before the
  // walk, since a story has many.
  virtual bool wants_entries() const { return true; }
  // An entry that the model of the reader reads back otherwise than written (`nothing`: it finds
  // no key of its number in a section of its name; else `value`, when known), as the walk meets
  // it: told only where wanted (the page shows it), which is asked once, before the walk.
  virtual void read_otherwise(std::uint64_t /*line*/, std::int32_t /*number*/, bool /*nothing*/,
                              std::string_view /*value*/, bool /*value_known*/) {}
  virtual bool wants_read_otherwise() const { return false; }
  // A line whose first piece starts a section (the marker's included), as the walk meets it:
  // told only where wanted (the page lays its blocks out by them), asked once, before the walk.
  virtual void section_starts(std::uint64_t /*line*/) {}
  virtual bool wants_section_starts() const { return false; }
};

}  // namespace story2ini::check
