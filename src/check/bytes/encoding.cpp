#include "check/bytes/encoding.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "check/bytes/cp932.h"
#include "story_rules.h"
#include "textfile/byte_runs.h"

namespace story2ini::check {
namespace {

// A file is UTF-16 when zero bytes fill most of its even or most of its odd places: looked at
// over its start, which is enough for any text and keeps a huge file's survey short.
constexpr std::size_t kUtf16Window = std::size_t{64} * 1024;
constexpr std::size_t kSurveyBlock = std::size_t{128} * 1024;

// ASCII runs are skipped eight bytes at a time: most of any script is ASCII.
std::size_t ascii_prefix(const unsigned char* bytes, std::size_t size) {
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    if (word & 0x8080808080808080u) break;
  }
  while (i < size && bytes[i] < 0x80) ++i;
  return i;
}

// Each byte's part in code page 932, looked up rather than compared: the scan runs over every
// byte of every entry.
enum ByteClass : unsigned char { kPlain, kClosing, kZero, kCR, kLead, kInvalid };

constexpr std::array<unsigned char, 256> byte_classes() {
  std::array<unsigned char, 256> t{};
  for (unsigned b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    t[b] = c == ']'            ? kClosing
           : c == 0            ? kZero
           : c == '\r'         ? kCR
           : is_sjis_lead(c)   ? kLead
           : is_sjis_single(c) ? kPlain
                               : kInvalid;
  }
  return t;
}

constexpr std::array<unsigned char, 256> kClass = byte_classes();

// How many bytes from `i` on are plain ASCII (no "]", zero byte or CR), counted 16 at a time
// where the processor has SSE2; the last 16 bytes of a run that long are looked at in one go too
// (they overlap bytes already known plain), else the byte loop takes over near the end.
#if STORY2INI_SSE2
// The bytes of a 16-byte block that end a plain ASCII run, one bit each.
int odd_bytes(const unsigned char* block) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
  const __m128i odd = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(']')), _mm_cmpeq_epi8(v, _mm_setzero_si128())),
      _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
  return _mm_movemask_epi8(v) | _mm_movemask_epi8(odd);
}
#endif

std::size_t plain_ascii_run(const unsigned char* bytes, std::size_t i, std::size_t size) {
  const std::size_t start = i;
#if STORY2INI_SSE2
  for (; i + 16 <= size; i += 16) {
    if (const int mask = odd_bytes(bytes + i); mask != 0)
      return i - start + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
  }
  if (i < size && size - start >= 16) {
    const int mask = odd_bytes(bytes + size - 16);
    if (mask == 0) return size - start;
    return size - 16 - start +
           static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < size && bytes[i] < 0x80 && kClass[bytes[i]] == kPlain; ++i) {
  }
  return i - start;
}

// How far a character that needs no more than a look moves the scan, by its first two bytes as
// one 16-bit load reads them (in the machine's byte order): 2 for a pair that reads back as
// itself, 1 for a byte that is a character by itself and none of "]", a zero byte or a CR; 0 for
// anything else, which is looked at byte by byte. One load and one test per character, Japanese
// or ASCII alike.
const std::array<std::uint8_t, 65536>& plain_steps() {
  static_assert(std::endian::native == std::endian::little ||
                std::endian::native == std::endian::big);
  constexpr bool kLittle = std::endian::native == std::endian::little;
  static const std::array<std::uint8_t, 65536> table = [] {
    std::array<std::uint8_t, 65536> t{};
    // A byte that leads no pair moves the scan the same whatever follows it: whole rows at once.
    std::array<std::uint8_t, 256> alone{};
    for (unsigned first = 0; first < 256; ++first) alone[first] = kClass[first] == kPlain ? 1 : 0;
    for (unsigned k = 0; k < 256; ++k) {
      if (kLittle) {
        std::memcpy(t.data() + (k << 8), alone.data(), alone.size());
      } else {
        std::memset(t.data() + (k << 8), alone[k], 256);
      }
    }
    for (unsigned first = 0; first < 256; ++first) {
      if (kClass[first] != kLead) continue;
      for (unsigned second = 0; second < 256; ++second) {
        const unsigned at = kLittle ? second << 8 | first : first << 8 | second;
        t[at] =
            cp932_plain_pair(static_cast<unsigned char>(first), static_cast<unsigned char>(second))
                ? 2
                : 0;
      }
    }
    return t;
  }();
  return table;
}

// The step of the character at `bytes`, which has a byte after it.
inline unsigned plain_step(const std::uint8_t* steps, const unsigned char* bytes) {
  std::uint16_t at = 0;
  std::memcpy(&at, bytes, 2);
  return steps[at];
}

// A lead byte and the byte after it, which is not a zero byte.
void take_pair(SjisScan& scan, std::size_t at, unsigned char lead, unsigned char trail) {
  const Cp932Pair pair = cp932_pair(lead, trail);
  if (pair == Cp932Pair::character) return;
  const unsigned code = static_cast<unsigned>(lead) << 8 | trail;
  if (pair == Cp932Pair::second_code) {
    if (scan.first_second == kNone) {
      scan.first_second = at;
      scan.second_code = code;
    }
  } else if (scan.first_invalid == kNone) {
    scan.first_invalid = at;
    scan.invalid_code = code;
  }
}

void take_invalid(SjisScan& scan, std::size_t at, unsigned char b) {
  if (scan.first_invalid != kNone) return;
  scan.first_invalid = at;
  scan.invalid_code = b;
}

}  // namespace

bool ends_in_lead_byte(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (sjis_pair_at(text, i)) {
      i += 2;
    } else if (i + 1 == text.size() && is_sjis_lead(static_cast<unsigned char>(text[i]))) {
      return true;
    } else {
      ++i;
    }
  }
  return false;
}

// One character that plain_steps leaves to a closer look, at `i` (or a last byte): where the
// scan goes on.
std::size_t odd_character(const unsigned char* bytes, std::size_t i, std::size_t size,
                          SjisScan& scan, SjisState& state) {
  const unsigned char b = bytes[i];
  switch (kClass[b]) {
    case kLead:
      if (i + 1 == size) {
        state.lead_pending = true;
        state.lead = b;
        return size;
      }
      if (bytes[i + 1] != 0) {
        take_pair(scan, i, b, bytes[i + 1]);
        return i + 2;
      }
      take_invalid(scan, i, b);  // the zero byte after it is looked at next
      break;
    case kClosing:
      scan.last_closing = i;
      break;
    case kZero:
      if (scan.first_zero == kNone) scan.first_zero = i;
      break;
    case kCR:
      if (scan.first_cr == kNone) scan.first_cr = i;
      break;
    case kInvalid:
      take_invalid(scan, i, b);
      break;
    default:
      break;
  }
  return i + 1;
}

SjisScan scan_sjis(const unsigned char* bytes, std::size_t size, SjisState& state) {
  SjisScan scan;
  scan_sjis(bytes, size, state, scan);
  return scan;
}

void scan_sjis(const unsigned char* bytes, std::size_t size, SjisState& state, SjisScan& scan) {
  scan = SjisScan{};
  std::size_t i = 0;
  // A lead byte left from the run before takes this run's first byte, if it can.
  if (state.lead_pending && size > 0) {
    state.lead_pending = false;
    if (bytes[0] != 0) {
      take_pair(scan, 0, state.lead, bytes[0]);
      i = 1;
    } else {
      take_invalid(scan, 0, state.lead);
    }
  }
  const std::uint8_t* const steps = plain_steps().data();
  while (i < size) {
    i += plain_ascii_run(bytes, i, size);
    // Character by character through Japanese text and the ASCII between its characters.
    // Four characters for each test of the room left: each moves the scan by two at most.
    for (;;) {
      if (i + 7 < size) {
        unsigned step = plain_step(steps, bytes + i);
        if (step == 0) break;
        i += step;
        if ((step = plain_step(steps, bytes + i)) == 0) break;
        i += step;
        if ((step = plain_step(steps, bytes + i)) == 0) break;
        i += step;
        if ((step = plain_step(steps, bytes + i)) == 0) break;
        i += step;
      } else {
        if (i + 1 >= size) {
          // A line's last byte, nearly always a character of its own.
          if (i < size && kClass[bytes[i]] == kPlain) ++i;
          break;
        }
        const unsigned step = plain_step(steps, bytes + i);
        if (step == 0) break;
        i += step;
      }
    }
    if (i < size) i = odd_character(bytes, i, size, scan, state);
  }
}

void scan_utf8(const unsigned char* bytes, std::size_t size, Utf8State& state) {
  std::size_t i = 0;
  while (i < size && state.valid) {
    if (state.due == 0) {
      i += ascii_prefix(bytes + i, size - i);
      if (i == size) break;
    }
    const unsigned char b = bytes[i++];
    if (state.due > 0) {
      if (b < state.low || b > state.high) {
        state.valid = false;
        break;
      }
      --state.due;
      state.low = 0x80;
      state.high = 0xBF;
      continue;
    }
    state.non_ascii = true;
    if (b >= 0xC2 && b <= 0xDF) {
      state.due = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      state.due = 2;
      if (b == 0xE0) state.low = 0xA0;
      if (b == 0xED) state.high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      state.due = 3;
      if (b == 0xF0) state.low = 0x90;
      if (b == 0xF4) state.high = 0x8F;
    } else {
      state.valid = false;
    }
  }
}

namespace {

// Behind a Ctrl-Z: the lines that hold more than blanks, line ends and further Ctrl-Zs.
// `text_after`: the line read so far holds text (a line goes on from one block to the next).
void count_lines_after_ctrl_z(const unsigned char* b, std::size_t n, EncodingSurvey& survey,
                              bool& text_after) {
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = b[i];
    if (c == '\n') {
      survey.lines_after_ctrl_z += text_after ? 1 : 0;
      text_after = false;
    } else if (c != ' ' && c != '\t' && c != '\r' && c != 0x1A) {
      text_after = true;
    }
  }
}

}  // namespace

namespace {

// A survey as its blocks come.
struct SurveyReading {
  EncodingSurvey survey;
  Utf8State utf8;
  std::uint64_t zeros[2] = {0, 0};
  bool text_after = false;  // the line behind a Ctrl-Z read so far holds text
  std::uint64_t at = 0;     // bytes surveyed so far
  bool marker_line = false;  // a line "[story]" in the window where zero bytes are counted
};

// A line that is exactly the marker among the first bytes of the file: text that is no UTF-16.
bool has_marker_line(std::string_view b, bool at_start) {
  for (std::size_t i = b.find(kStorySection); i != std::string_view::npos;
       i = b.find(kStorySection, i + 1)) {
    const bool starts = i == 0 ? at_start : b[i - 1] == '\n';
    const std::string_view after = b.substr(i + kStorySection.size());
    if (starts && (after.substr(0, 1) == "\n" || after.substr(0, 2) == "\r\n")) return true;
  }
  return false;
}

void survey_block(SurveyReading& s, const unsigned char* b, std::size_t n) {
  EncodingSurvey& survey = s.survey;
  if (s.at == 0) {
    survey.utf16 = n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF));
    survey.utf8_bom = n >= 3 && std::string_view(reinterpret_cast<const char*>(b), 3) == kUtf8Bom;
  }
  for (std::uint64_t i = s.at; i < s.at + n && i < kUtf16Window; ++i) {
    if (b[i - s.at] == 0) ++s.zeros[i % 2];
  }
  if (s.at < kUtf16Window && !s.marker_line) {
    s.marker_line = has_marker_line(std::string_view(reinterpret_cast<const char*>(b), n), s.at == 0);
  }
  std::size_t after = 0;  // where the bytes behind a Ctrl-Z start in this block
  if (!survey.has_ctrl_z) {
    // The mark's bytes are no Ctrl-Z, so the text before one is never shorter than the mark.
    const std::size_t skip = s.at == 0 && survey.utf8_bom ? 3 : 0;
    std::size_t text = n;
    if (const void* z = std::memchr(b, 0x1A, n)) {
      text = static_cast<std::size_t>(static_cast<const unsigned char*>(z) - b);
      survey.has_ctrl_z = true;
      after = text + 1;
    }
    scan_utf8(b + skip, text - skip, s.utf8);
    if (!survey.has_ctrl_z) after = n;
  }
  count_lines_after_ctrl_z(b + after, n - after, survey, s.text_after);
  s.at += n;
}

// `cut`: the bytes end where the reading stopped, maybe inside a character.
EncodingSurvey finish_survey(SurveyReading& s, bool cut) {
  EncodingSurvey& survey = s.survey;
  survey.known = true;
  if (s.text_after) ++survey.lines_after_ctrl_z;
  const std::uint64_t pairs = (s.at < kUtf16Window ? s.at : kUtf16Window) / 2;
  // Without a mark the reader reads the bytes as code page 932 all the same: a file of mostly
  // zero bytes is UTF-16 only when no line of it is the marker (then its zero bytes are told line
  // by line, as they are read).
  if (pairs >= 2 && (s.zeros[0] * 2 > pairs || s.zeros[1] * 2 > pairs) && !s.marker_line) {
    survey.utf16 = true;
  }
  survey.utf8_valid = s.utf8.valid && (cut || s.utf8.due == 0);
  survey.utf8 = survey.utf8_valid && s.utf8.non_ascii;
  return survey;
}

}  // namespace

EncodingSurvey survey_encoding(Io& io, const char* name, bool whole) {
  SurveyReading s;
  FileHandle file = kNoFile;
  FileKind kind = FileKind::disk;
  if (!io.open_read(name, file, kind)) return s.survey;
  s.survey.opened = true;
  if (kind != FileKind::disk) {
    s.survey.pipe = true;
    io.close(file);
    return s.survey;
  }
  // Zeroed, so that no test of the first bytes of a short file can see an earlier read's bytes.
  const std::unique_ptr<unsigned char[]> block(new unsigned char[kSurveyBlock]());
  bool ok = true;
  for (;;) {
    const IoResult r = read_retrying(io, file, reinterpret_cast<char*>(block.get()), kSurveyBlock);
    if (r.status != IoStatus::ok) {
      ok = false;
      break;
    }
    if (r.count == 0) break;
    survey_block(s, block.get(), r.count);
    // Once the text is known to be no UTF-8 and the UTF-16 window is behind, the rest could
    // only tell where a Ctrl-Z is, which the reading of the story finds by itself: so a story
    // that is no UTF-8 is read once, not twice.
    if (!whole && !s.utf8.valid && s.at >= kUtf16Window && !s.survey.has_ctrl_z) {
      s.survey.partial = true;
      break;
    }
  }
  io.close(file);
  if (!ok) {
    EncodingSurvey failed;
    failed.opened = true;
    return failed;
  }
  return finish_survey(s, false);
}

EncodingSurvey survey_first_block(std::string_view bytes) {
  SurveyReading s;
  s.survey.opened = true;
  s.survey.pipe = true;
  survey_block(s, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  EncodingSurvey survey = finish_survey(s, true);
  survey.partial = true;  // what comes later is not known
  return survey;
}

std::size_t wide_alnum_at(std::string_view s, char& ascii) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.size() >= 3 && b(0) == 0xEF && b(1) == 0xBC && b(2) >= 0x90 && b(2) <= 0x99) {
    ascii = static_cast<char>('0' + (b(2) - 0x90));
    return 3;
  }
  if (s.size() >= 3 && b(0) == 0xEF && b(1) == 0xBC && b(2) >= 0xA1 && b(2) <= 0xBA) {
    ascii = static_cast<char>('A' + (b(2) - 0xA1));
    return 3;
  }
  if (s.size() >= 3 && b(0) == 0xEF && b(1) == 0xBD && b(2) >= 0x81 && b(2) <= 0x9A) {
    ascii = static_cast<char>('a' + (b(2) - 0x81));
    return 3;
  }
  if (s.size() >= 2 && b(0) == 0x82 && b(1) >= 0x4F && b(1) <= 0x58) {
    ascii = static_cast<char>('0' + (b(1) - 0x4F));
    return 2;
  }
  if (s.size() >= 2 && b(0) == 0x82 && b(1) >= 0x60 && b(1) <= 0x79) {
    ascii = static_cast<char>('A' + (b(1) - 0x60));
    return 2;
  }
  if (s.size() >= 2 && b(0) == 0x82 && b(1) >= 0x81 && b(1) <= 0x9A) {
    ascii = static_cast<char>('a' + (b(1) - 0x81));
    return 2;
  }
  return 0;
}

}  // namespace story2ini::check
