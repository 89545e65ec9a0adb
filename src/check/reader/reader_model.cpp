#include "check/reader/reader_model.h"

#include "check/bytes/cp932.h"
#include "check/bytes/encoding.h"
#include "check/reader/reader_view.h"

namespace story2ini::check {
namespace {

// Of a line, the reader keeps this much as it is; past it only what can still change what the
// line does is followed. A name or a key that long is none a game asks for (a game asks for
// names of story.txt's header lines, which are cut at 999 bytes, and for entry numbers).
constexpr std::size_t kLineKept = std::size_t{64} * 1024;

// The first `c` in `t` that is a character of its own (not the second half of a pair), or kNone.
std::size_t find_character(std::string_view t, char c, bool sjis) {
  if (!sjis) return t.find(c);
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (sjis_pair_at(t, i)) {
      ++i;
    } else if (t[i] == c) {
      return i;
    }
  }
  return kNone;
}

// A byte that is a character of its own and ends no line.
constexpr bool plain_byte(char c, bool sjis) {
  const auto b = static_cast<unsigned char>(c);
  return b != '\r' && b != '\n' && !(sjis && is_sjis_lead(b));
}

// Where the last character of `t` starts (kNone for no character).
std::size_t last_character(std::string_view t, bool sjis) {
  if (!sjis) return t.empty() ? kNone : t.size() - 1;
  std::size_t i = 0;
  std::size_t last = kNone;
  while (i < t.size()) {
    last = i;
    i += sjis_pair_at(t, i) ? std::size_t{2} : std::size_t{1};
  }
  return last;
}

// Whether the last byte of `t` is a character of its own.
bool ends_in_single(std::string_view t, bool sjis) {
  return !t.empty() && last_character(t, sjis) == t.size() - 1;
}

// A name or a key as a game asks for it: a C string, cut at its first zero byte, which the
// reader trims. With code page 932 a lead byte that ends it stands for nothing: the reader drops
// it (in the file, a lead byte before a zero byte is a character of its own: measured).
std::string_view asked_name(std::string_view name, bool sjis) {
  name = name.substr(0, name.find('\0'));
  if (sjis && ends_in_single(name, true) && is_sjis_lead(static_cast<unsigned char>(name.back()))) {
    name.remove_suffix(1);
  }
  return reader_trim(name);
}

}  // namespace

bool value_in_quotes(std::string_view value, bool sjis) {
  value = value.substr(0, value.find('\0'));
  return value.size() >= 2 && value.front() == '"' && value.back() == '"' &&
         ends_in_single(value, sjis);
}

std::string read_back_value(std::string_view value, bool sjis, bool& known) {
  known = true;
  // The value is cut at a zero byte before its quotes come off: "a\0b" gives "a.
  if (value_in_quotes(value, sjis)) {
    value = value.substr(0, value.find('\0'));
    value = value.substr(1, value.size() - 2);
  } else {
    value = value.substr(0, value.find('\0'));
  }
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto b = static_cast<unsigned char>(value[i]);
    if (!sjis) {
      if (b >= 0x80) known = false;
      out += value[i];
    } else if (is_sjis_lead(b)) {
      const unsigned code =
          sjis_pair_at(value, i) ? cp932_read_back(b, static_cast<unsigned char>(value[i + 1]))
                                 : 0x8145u;
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFFu);
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

ReaderModel::ReaderModel(bool keep_values) : keep_values_(keep_values) {
  line_.reserve(1024);
  // Keys before the first section header are in a section of no name: a game that asks for a
  // name of blanks only (the reader trims it) finds them, and no later section of that name.
  names_.emplace(std::string(), 0);
  section_askable_ = true;
}

void ReaderModel::take_byte_order_mark(std::string_view& bytes) {
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    sjis_ = false;
    bytes.remove_prefix(kUtf8Bom.size());
  } else if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    utf16_ = true;
  }
}

void ReaderModel::feed(std::string_view bytes) {
  if (!fed_) {
    fed_ = true;
    take_byte_order_mark(bytes);
  }
  if (utf16_) return;
  if (!sjis_ && keep_values_) {
    scan_utf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), utf8_);
  }
  std::size_t i = 0;
  if (lead_ != 0 && !bytes.empty()) {
    const char pair[2] = {lead_, bytes[0]};
    lead_ = 0;
    if (pair[1] != '\0') {
      add(std::string_view(pair, 2));
      i = 1;
    } else {
      add(std::string_view(pair, 1));
    }
  }
  for (; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // A run of bytes that are characters of their own, no line end among them, goes in at once.
    std::size_t run = i;
    while (run < bytes.size() && plain_byte(bytes[run], sjis_)) ++run;
    if (run > i + 1 && started_ && !overflow_ && line_.size() + (run - i) <= kLineKept) {
      line_.append(bytes.substr(i, run - i));
      i = run - 1;
      continue;
    }
    if (sjis_ && is_sjis_lead(static_cast<unsigned char>(c))) {
      if (i + 1 == bytes.size()) {
        lead_ = c;
      } else if (bytes[i + 1] != '\0') {
        add(bytes.substr(i, 2));
        ++i;
      } else {
        add(bytes.substr(i, 1));
      }
    } else if (c == '\r' || c == '\n') {
      end_line();
    } else {
      add(bytes.substr(i, 1));
    }
  }
  // A line left open (a header's piece with no line end) takes the next record onto it.
  if (started_ || lead_ != 0) in_step_ = false;
}

void ReaderModel::add(std::string_view character) {
  const bool single = character.size() == 1;
  if (!started_) {
    if (single && is_reader_space(character[0])) return;
    started_ = true;
  }
  if (!overflow_) {
    if (line_.size() + character.size() <= kLineKept) {
      line_ += character;
      return;
    }
    overflow_ = true;
  }
  if (!single) {
    key_goes_on_ = key_goes_on_ || !equals_later_;
  } else if (character[0] == ']') {
    closes_later_ = true;
    key_goes_on_ = key_goes_on_ || !equals_later_;
  } else if (character[0] == '=') {
    equals_later_ = true;
  } else if (!equals_later_ && !is_reader_space(character[0])) {
    key_goes_on_ = true;
  }
}

void ReaderModel::end_line() {
  if (lead_ != 0) {
    // A lead byte with no byte after it in the file stands alone.
    const char alone = lead_;
    lead_ = 0;
    add(std::string_view(&alone, 1));
  }
  if (started_) {
    ++lines_;
    in_step_ = false;
    read_line(line_);
  }
  line_.clear();
  started_ = overflow_ = closes_later_ = equals_later_ = key_goes_on_ = false;
}

void ReaderModel::read_line(std::string_view t) {
  if (!overflow_) t = reader_trim(t);
  if (t[0] == '[') {
    // What past the limit cuts nothing a game can ask for: a zero byte kept cuts it.
    const bool cut_short = t.find('\0') != kNone;
    if (closes_later_) {
      section_line(t.substr(1), !cut_short);
      return;
    }
    const ReaderHeader h = read_header(t, sjis_);
    if (h.closed) {
      section_line(h.name, false);
      return;
    }
  }
  const std::size_t equals = find_character(t, '=', sjis_);
  if (equals != kNone) {
    key_line(t.substr(0, equals), reader_trim(t.substr(equals + 1)), !overflow_, true);
    return;
  }
  // A key past the limit is too long to spell a number, unless a zero byte kept cuts it.
  if (overflow_ && key_goes_on_ && t.find('\0') == kNone) {
    key_line({}, {}, false, equals_later_);
    return;
  }
  key_line(t, {}, false, equals_later_);
}

void ReaderModel::keep_keys() {
  // A section's number is below the size of the vector it indexes: the file holds a line for
  // each, far fewer than a size_t counts (its 32 bits too).
  if (section_askable_ && section_ < first_next_key_.max_size()) {
    const auto at = static_cast<std::size_t>(section_);
    if (first_next_key_.size() <= at) first_next_key_.resize(at + 1, -1);
    first_next_key_[at] = next_key_;
    if (!extra_keys_.empty()) first_extra_keys_[section_] = extra_keys_;
    if (!valueless_keys_.empty()) first_valueless_keys_[section_] = valueless_keys_;
  }
  valueless_keys_.clear();
}

bool ReaderModel::reads_a_text(std::uint64_t section, std::int32_t number) const {
  if (section == section_) {
    // The section in hand may take more keys: only a key with no "=" is a certain answer.
    return valueless_keys_.count(number) == 0;
  }
  if (section >= first_next_key_.size()) return true;
  const std::int64_t next_key = first_next_key_[static_cast<std::size_t>(section)];
  if (next_key < 0) return true;
  const auto in = [&](const auto& sets) {
    const auto found = sets.find(section);
    return found != sets.end() && found->second.count(number) != 0;
  };
  const bool key = (number >= 0 && number < next_key) || in(first_extra_keys_);
  return key && !in(first_valueless_keys_);
}

void ReaderModel::section_line(std::string_view name, bool too_long) {
  keep_keys();
  ++sections_;
  section_ = sections_;
  next_key_ = 0;
  extra_keys_.clear();
  section_askable_ = false;
  section_fold_.clear();
  section_name_.clear();
  if (too_long) return;
  section_name_.assign(name);
  section_fold_ = folded(name, sjis_);
  section_askable_ = names_.emplace(section_fold_, section_).second;
}

void ReaderModel::key_line(std::string_view key, std::string_view value, bool value_known,
                           bool has_value) {
  const std::string_view stored = stored_name(key);
  std::int32_t number = 0;
  const bool numbered = entry_number_of(stored, number);
  if (capturing_ && !captured_) {
    captured_ = true;
    captured_key_ = has_value && numbered && number == capture_number_ && !has_key(number);
    captured_in_section_ = section_askable_ && section_fold_ == ask_fold_;
    if (captured_key_) {
      bool known = false;
      captured_value_ = read_back_value(value, sjis_, known);
      captured_value_known_ = value_known && known;
    }
  }
  if (keep_values_ && section_askable_) {
    // A key without "=" has no value: the game gets what it gives as the default, as when there
    // is no such key; but the key is there, and a later one of its name is not read.
    Answer a;
    a.found = has_value;
    a.value = read_back_value(value, sjis_, a.value_known);
    a.value_known = a.value_known && value_known;
    values_[section_].emplace(folded(key, sjis_), std::move(a));
  }
  if (numbered && !has_value && !has_key(number)) valueless_keys_.insert(number);
  if (numbered) add_key(number);
}

bool ReaderModel::has_key(std::int32_t number) const {
  return (number >= 0 && number < next_key_) || extra_keys_.count(number) != 0;
}

void ReaderModel::add_key(std::int32_t number) {
  if (number != next_key_) {
    if (!has_key(number)) extra_keys_.insert(number);
    return;
  }
  ++next_key_;
  while (next_key_ <= INT32_MAX && extra_keys_.erase(static_cast<std::int32_t>(next_key_)) != 0) {
    ++next_key_;
  }
}

ReadBack ReaderModel::entry(std::string_view asked, std::int32_t number, std::string_view text,
                            std::string_view record) {
  ReadBack r;
  const std::string_view name = asked_name(asked, sjis_);
  ask_fold_ = folded(name, sjis_);
  capturing_ = true;
  captured_ = captured_key_ = captured_in_section_ = captured_value_known_ = false;
  capture_number_ = number;
  const std::uint64_t lines_before = lines_;
  feed(record);
  capturing_ = false;
  if (utf16_) {
    r.what = ReadBack::other;
  } else if (captured_in_section_ && captured_key_) {
    if (!captured_value_known_ || captured_value_ != text) {
      r.what = ReadBack::other;
      r.value_known = captured_value_known_;
      r.value = captured_value_;
    }
  } else {
    // The game reads the first section of the name it asks for, if there is one.
    const auto first = names_.find(ask_fold_);
    r.what = first != names_.end() && reads_a_text(first->second, number) ? ReadBack::other
                                                                          : ReadBack::nothing;
  }
  in_step_ = sjis_ && r.what == ReadBack::exact && lines_ == lines_before + 1 && lead_ == 0 &&
             !started_ && extra_keys_.empty();
  return r;
}

void ReaderModel::section_written(std::string_view asked) {
  in_step_ = sjis_ && !started_ && lead_ == 0 && section_askable_ && next_key_ == 0 &&
             extra_keys_.empty() &&
             ((asked == section_name_ && asked.find('\0') == kNone) ||
              folded(asked_name(asked, sjis_), sjis_) == section_fold_);
}

ReaderModel::Answer ReaderModel::read_back(std::string_view section, std::string_view key) const {
  if (!sjis_ && !utf8_.valid) {
    Answer unknown;
    unknown.modelled = false;
    return unknown;
  }
  const auto first = names_.find(folded(asked_name(section, sjis_), sjis_));
  if (first == names_.end()) return {};
  const auto keys = values_.find(first->second);
  if (keys == values_.end()) return {};
  const auto value = keys->second.find(folded(asked_name(key, sjis_), sjis_));
  return value == keys->second.end() ? Answer{} : value->second;
}

}  // namespace story2ini::check
