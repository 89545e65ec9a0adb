/*
 * Judges how bytes are encoded: two scanners take a text piece by piece, and a survey reads a
 * whole disk file in blocks. What a piece leaves unfinished, a lead byte or part of a UTF-8
 * character, waits in a state object, so one such object must go with one text, its pieces in
 * order. survey_encoding runs scan_utf8 over its blocks and marks its result known only after
 * reading to the end.
 */
#include "check/encoding.h"

#include <cstring>
#include <memory>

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
    // memcpy reads the word at any alignment. The mask tests the top bit of all eight bytes at
    // once; on a hit, the loop below finds the exact byte.
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    if (word & 0x8080808080808080u) break;
  }
  while (i < size && bytes[i] < 0x80) ++i;
  return i;
}

}  // namespace

SjisScan scan_sjis(const unsigned char* bytes, std::size_t size, SjisState& state) {
  SjisScan scan;
  std::size_t i = 0;
  // A lead byte ended the last piece. If bytes[0] completes the pair, scanning starts behind it,
  // so a trail byte equal to ']' is not taken for a bracket.
  if (state.lead_pending && size > 0) {
    state.lead_pending = false;
    if (!is_sjis_trail(bytes[0])) {
      // The lead byte was no character; this byte is read again by itself.
    } else {
      i = 1;
    }
  }
  while (i < size) {
    const std::size_t run = ascii_prefix(bytes + i, size - i);
    // Only ASCII runs are searched: 0x5D can also be the second byte of a pair, and pairs are
    // skipped whole below.
    if (const void* close = std::memchr(bytes + i, ']', run)) {
      const auto* last = static_cast<const unsigned char*>(close);
      // The last "]" of the run, not the first.
      for (const unsigned char* p = bytes + i + run; p-- > last;) {
        if (*p == ']') {
          scan.last_closing = static_cast<std::size_t>(p - bytes);
          break;
        }
      }
    }
    i += run;
    if (i == size) break;
    const unsigned char b = bytes[i];
    if (is_sjis_lead(b)) {
      if (i + 1 == size) {
        state.lead_pending = true;
        break;
      }
      if (is_sjis_trail(bytes[i + 1])) {
        i += 2;
        continue;
      }
      if (scan.first_invalid == kNone) scan.first_invalid = i;
      ++i;
      continue;
    }
    if (!is_sjis_single(b) && scan.first_invalid == kNone) scan.first_invalid = i;
    ++i;
  }
  return scan;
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
    // 0xC0 and 0xC1 could only begin overlong forms. A narrowed low or high holds for the next
    // byte alone and shuts out overlong forms, surrogates and values above U+10FFFF.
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

EncodingSurvey survey_encoding(Io& io, const char* name) {
  EncodingSurvey survey;
  FileHandle file = kNoFile;
  FileKind kind = FileKind::disk;
  if (!io.open_read(name, file, kind)) return survey;
  if (kind != FileKind::disk) {
    io.close(file);
    return survey;
  }
  const std::unique_ptr<unsigned char[]> block(new unsigned char[kSurveyBlock]);
  Utf8State utf8;
  std::uint64_t zeros[2] = {0, 0};
  std::uint64_t at = 0;
  bool ok = true;
  for (;;) {
    const IoResult r = io.read(file, reinterpret_cast<char*>(block.get()), kSurveyBlock);
    if (r.status == IoStatus::interrupted) continue;
    if (r.status != IoStatus::ok) {
      ok = false;
      break;
    }
    if (r.count == 0) break;
    const unsigned char* b = block.get();
    std::size_t n = r.count;
    if (at == 0) {
      survey.utf16 = n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF));
      survey.utf8_bom = n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
    }
    // i counts from the start of the file, so even and odd places stay right after a read of odd
    // length.
    for (std::uint64_t i = at; i < at + n && i < kUtf16Window; ++i) {
      if (b[i - at] == 0) ++zeros[i % 2];
    }
    if (!survey.has_ctrl_z) {
      // The mark itself is not scanned, or it would set non_ascii for a file that is plain ASCII
      // behind it.
      std::size_t skip = at == 0 && survey.utf8_bom ? 3 : 0;
      std::size_t text = n;
      if (const void* z = std::memchr(b, 0x1A, n)) {
        text = static_cast<std::size_t>(static_cast<const unsigned char*>(z) - b);
        survey.has_ctrl_z = true;
        survey.ctrl_z = at + text;
      }
      if (skip > text) skip = text;
      scan_utf8(b + skip, text - skip, utf8);
    }
    at += n;
  }
  io.close(file);
  if (!ok) return EncodingSurvey{};
  survey.known = true;
  survey.size = at;
  // "Hello" in UTF-16 without a mark has 10 bytes, so 5 pairs, and 5 zeros on one side: 5 * 2 > 5
  // makes it UTF-16.
  const std::uint64_t pairs = (at < kUtf16Window ? at : kUtf16Window) / 2;
  if (pairs >= 2 && (zeros[0] * 2 > pairs || zeros[1] * 2 > pairs)) survey.utf16 = true;
  // A character cut off at the end leaves due above 0 and rules UTF-8 out; so does a text of ASCII
  // alone.
  survey.utf8 = utf8.valid && utf8.due == 0 && utf8.non_ascii;
  return survey;
}

}  // namespace story2ini::check
