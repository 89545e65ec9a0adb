#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "check/bytes/encoding.h"

namespace story2ini::check {

// What an INI reader on Windows makes of story.ini, fed with its bytes in order, as story2ini
// writes them: the one place where the checker decides what a game reads back. The findings only
// explain what it decides.
//
// The reader (measured under wine, code page 932): the file is read as code page 932 unless it
// starts with a UTF-8 byte-order mark; a CR or an LF ends a line, unless a lead byte takes it as
// its second half (a lead byte takes any byte but a zero byte). Each line is trimmed; one that
// starts with "[" and has a "]" of its own after it starts a section named by what is between,
// anything else is a key, up to its first "=" (the whole line without one). A game finds the
// first section of a name (ASCII letters without regard to case, two codes of one character as
// one) and in it the first key of a name; the value is trimmed, and quotes around it are taken
// off. What comes back is code page 932 again.
//
// Memory grows with the names of sections and with the keys a section can hold twice (keys that
// are not the entries story2ini numbers in order), not with the story. The common entry costs
// nothing: see entry_in_step.

// What a game reads back for an entry.
struct ReadBack {
  enum What {
    exact,    // its text
    other,    // other bytes: `value` when the reader read them from the entry's own line
    nothing,  // no key of its number in a section of its name, so far
  } what = exact;
  bool value_known = false;
  std::string value;
};

class ReaderModel {
 public:
  // `keep_values`: every key's value is kept, so that read_back can answer for any section and
  // key once the whole file is fed (tests compare it with the reader itself).
  explicit ReaderModel(bool keep_values = false);

  // story.ini's next bytes.
  void feed(std::string_view bytes);

  // An entry's record, fed: what the game reads back when it asks for section `asked` (between
  // the brackets of the header line the entry is under, as story.txt has it) and key `number`.
  ReadBack entry(std::string_view asked, std::int32_t number, std::string_view text,
                 std::string_view record);

  // The entry's record needs no reading when the last entry read back exactly, nothing but blank
  // lines came since, and its text can change nothing for the reader (the caller knows, from a
  // scan as code page 932: no CR, zero byte, lead byte at its end, or byte that reads back
  // otherwise). Never so when the reader reads the file as UTF-8. Then the entry reads
  // back exactly and is taken as fed; false, and nothing changes, otherwise.
  bool entry_in_step(std::int32_t number) {
    if (!in_step_ || number != next_key_) return false;
    ++next_key_;
    return true;
  }

  // Between two lines of the file, the first bytes fed.
  bool at_line_start() const { return fed_ && !started_ && lead_ == 0; }

  // A section header of story2ini's was fed, under which the game asks for section `asked`:
  // when the reader has just started that section, as the first of its name, the entries that
  // follow it need no reading (entry_in_step).
  void section_written(std::string_view asked);

  // With keep_values, after the whole file: what a game reads for `section` and `key` (as a game
  // asks, with C strings), or nullopt-like: `found` false.
  struct Answer {
    // False for a file the reader reads as UTF-8 that is no valid UTF-8: how the reader takes its
    // odd bytes is not modelled (the check never asks: such a file has its finding about the
    // whole file, which covers every entry).
    bool modelled = true;
    bool found = false;
    bool value_known = false;
    std::string value;
  };
  Answer read_back(std::string_view section, std::string_view key) const;

  // The reader reads the file as UTF-16: nothing it reads is modelled.
  bool utf16() const { return utf16_; }
  // Pairs bytes as code page 932: no UTF-8 byte-order mark starts the file.
  bool sjis() const { return sjis_; }

 private:
  void take_byte_order_mark(std::string_view& bytes);
  void add(std::string_view character);
  void end_line();
  void read_line(std::string_view t);
  void section_line(std::string_view name, bool too_long);
  void key_line(std::string_view key, std::string_view value, bool value_known, bool has_value);
  bool has_key(std::int32_t number) const;
  void add_key(std::int32_t number);
  // The section in hand has ended: its keys are kept if it is the first of its name.
  void keep_keys();
  // Whether the game reads a text for key `number` in `section`, the first of its name (it may
  // be the one in hand); false when it gets its default, as for no key.
  bool reads_a_text(std::uint64_t section, std::int32_t number) const;

  bool keep_values_;
  Utf8State utf8_;  // keep_values: the file read as UTF-8 so far
  bool sjis_ = true;
  bool utf16_ = false;
  bool fed_ = false;
  char lead_ = 0;  // a lead byte fed last, waiting for its second half, or 0
  // The line being read: its bytes without the blanks before its first character, up to a limit
  // past which only what can still matter is followed.
  std::string line_;
  bool started_ = false;
  bool overflow_ = false;
  bool closes_later_ = false;     // a "]" of its own past the limit
  bool equals_later_ = false;     // an "=" past the limit
  bool key_goes_on_ = false;      // something not blank past the limit before any "="
  // The section the reader is in.
  std::uint64_t section_ = 0;     // 0 before any; each section another number
  std::string section_name_;      // its name as written
  std::string section_fold_;      // and as the reader compares names
  bool section_askable_ = false;  // a game can find it: the first of its name, its name short
  std::unordered_map<std::string, std::uint64_t> names_;  // folded name -> its first section
  // Its keys that spell entry numbers: 0 up to next_key_, and the others. (in_step_ is set only
  // while there are no others.)
  std::int64_t next_key_ = 0;
  std::unordered_set<std::int32_t> extra_keys_;
  // Of them, those whose first line has no "=": the game gets its default for them, as for no
  // key (rare).
  std::unordered_set<std::int32_t> valueless_keys_;
  // The same for the first section of each name, once it has ended (the game reads no other of
  // that name): next_key_ by section (-1: not kept), the rest only where there is any.
  std::vector<std::int64_t> first_next_key_;
  std::unordered_map<std::uint64_t, std::unordered_set<std::int32_t>> first_extra_keys_;
  std::unordered_map<std::uint64_t, std::unordered_set<std::int32_t>> first_valueless_keys_;
  bool in_step_ = false;
  std::uint64_t sections_ = 0;
  std::uint64_t lines_ = 0;  // lines read that are not blank
  // The line read by entry(): the first line to end while its record is fed.
  std::string ask_fold_;
  bool capturing_ = false;
  bool captured_ = false;
  bool captured_key_ = false;       // the line is a key of the entry's number, new in its section
  bool captured_in_section_ = false;  // in the section the game asks for
  bool captured_value_known_ = false;
  std::string captured_fold_;
  std::int32_t capture_number_ = 0;
  std::string captured_value_;
  // keep_values: section -> key (folded) -> value, for the first section of each name.
  std::map<std::uint64_t, std::unordered_map<std::string, Answer>> values_;
};

// The value a game gets for a value as the reader has it in its line (trimmed; quotes still on).
// `known` is false when the reader reads the file as UTF-8 and the value is not ASCII: code page
// 932's bytes for it are not modelled.
std::string read_back_value(std::string_view value, bool sjis, bool& known);
// Whether the reader takes the quotes off `value` (up to a zero byte): it starts and ends with
// one, and the last is no second half of a character.
bool value_in_quotes(std::string_view value, bool sjis);

}  // namespace story2ini::check
