#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace story2ini::check {

// The section an INI reader is in while it reads story.ini line by line, and the section names it
// has seen. Every way a line of story.ini can start a section for the reader is one transition
// here, so that the check, the second reading and the comparison all follow one reader.
class ReaderSection {
 public:
  // How the reader pairs bytes: code page 932 (the default) or UTF-8.
  void read_as_sjis(bool sjis) { sjis_ = sjis; }

  // A header the writer wrote as a line of its own: the header part's, or a story section's.
  // Gives the line that named it first, or 0 when the name is new; a name seen before hides this
  // section from the game, so its entries are not where the game looks for them.
  std::uint64_t header(std::string_view name, std::string_view label, std::uint64_t line,
                       bool in_story);
  // A header-part header whose name is too long for a game to ask for.
  void long_header(std::string_view label) { starts(0, label); }
  // The marker: the reader's "[story]" section.
  std::uint64_t marker(std::uint64_t line);
  // A header the writer did not write as one: after a lone CR, glued onto a long header's first
  // piece, or a long line's later piece. The reader starts it, but the game does not look there.
  void unwritten_header(std::string_view name, std::string_view label, std::uint64_t line);
  // The marker as the tail of a long header-part line: story2ini starts the story, the reader has
  // no [story] section, and what follows is not where the game looks.
  void glued_marker(std::uint64_t line);
  // A line of story.ini the reader does not take for what the writer meant (an unclosed header,
  // a long header with the next record glued on): it goes on with the section before, where the
  // game does not look for what follows.
  void misplace_from(std::uint64_t line) { misplaced_at_ = line; }
  // A key after a lone CR that spells entry number `number`: the reader's first key of that name
  // in its section, so a later entry of that number is hidden.
  void key(std::int32_t number, std::uint64_t line) { keys_.emplace(number, line); }

  // The line of the finding that says an entry numbered `number`, read now, is not read back as
  // written though its own line is clean; 0 when it is.
  std::uint64_t spoiled_at(std::int32_t number) const;
  // "[chapter1]" as the reader sees the header of its current section; empty before any.
  std::string_view label() const { return label_; }
  // The line that first named a section of this folded name (as the reader compares names), or
  // 0.
  std::uint64_t folded_named_at(const std::string& folded_name) const;
  bool sjis() const { return sjis_; }

 private:
  std::uint64_t name_seen(std::string_view name, std::uint64_t line);
  void starts(std::uint64_t misplaced_at, std::string_view label);

  bool sjis_ = true;
  std::uint64_t misplaced_at_ = 0;
  std::unordered_map<std::int32_t, std::uint64_t> keys_;
  std::string label_;
  std::unordered_map<std::string, std::uint64_t> names_;  // folded name -> its first line
};

}  // namespace story2ini::check
