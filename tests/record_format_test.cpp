/*
 * Checks that a numbered entry is written as number, space, equals sign, space, quoted text and
 * LF, and that entry numbers advance with a defined wrap. The formatter returns the whole record's
 * length even when only part fits, so a caller can add up what it has stored and call again from
 * that offset. Each call stores at most capacity less one bytes and then a zero byte. Destinations
 * are filled with '#' beforehand, so a stray write shows up as a changed byte.
 */
#include "textfile/record_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace story2ini {
namespace {

using namespace std::string_literals;

TEST(RecordFormat, FormatsNumberSeparatorTextAndEnding) {
  struct Case {
    std::int32_t number;
    std::string text;
    std::string record;
  };
  // The numbers sit on both sides of each change in digit count up to three digits, and at both
  // ends of the 32-bit range. Quotes, percent signs and backslashes in the text go out unescaped,
  // and a zero byte inside it is kept because the text's length is passed separately.
  const Case cases[] = {
      {0, "Hello", "0 = \"Hello\"\n"},
      {9, "a", "9 = \"a\"\n"},
      {10, "a", "10 = \"a\"\n"},
      {99, "a", "99 = \"a\"\n"},
      {100, "a", "100 = \"a\"\n"},
      {101, "a", "101 = \"a\"\n"},
      {12, "", "12 = \"\"\n"},
      {-1, "x", "-1 = \"x\"\n"},
      {INT32_MAX, "x", "2147483647 = \"x\"\n"},
      {INT32_MIN, "x", "-2147483648 = \"x\"\n"},
      {1000000, "y", "1000000 = \"y\"\n"},
      {7, "%d %s % \\n \" \"", "7 = \"%d %s % \\n \" \"\"\n"},
      {3, "a\0b"s, "3 = \"a\0b\"\n"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    char dest[1000];
    std::memset(dest, '#', sizeof dest);
    const std::size_t n = format_record(dest, sizeof dest, c.number, c.text.data(), c.text.size());
    EXPECT_EQ(n, c.record.size());
    EXPECT_EQ(std::string(dest, n), c.record);
    EXPECT_EQ(dest[n], '\0');
    // The byte after the terminator is still the filler, so exactly one zero byte follows the
    // record.
    EXPECT_EQ(dest[n + 1], '#');
  }
}

// A record too long for its destination comes out in turns that join up to the whole record,
// and no turn writes past the destination.
TEST(RecordFormat, LongRecordsComeOutInTurnsWithinTheDestination) {
  const std::string text = std::string(999, 't');
  for (std::int32_t number : {0, -2147483647 - 1, 123}) {
    char whole[2000];
    const std::size_t length = format_record(whole, sizeof whole, number, text.data(), text.size());
    for (std::size_t capacity :
         {std::size_t{1000}, std::size_t{2}, std::size_t{5}, std::size_t{13}}) {
      SCOPED_TRACE(std::to_string(number) + " in " + std::to_string(capacity));
      std::string joined;
      std::vector<char> dest(capacity + 1, '#');
      // This ends because even capacity 2 stores one byte a turn. For number 0 the record is 5 +
      // 999 + 2 = 1006 bytes, so capacity 1000 takes two turns, of 999 and 7 bytes.
      while (joined.size() < length) {
        EXPECT_EQ(
            format_record(dest.data(), capacity, number, text.data(), text.size(), joined.size()),
            length);
        const std::size_t stored = std::min(length - joined.size(), capacity - 1);
        EXPECT_EQ(dest[stored], '\0');
        EXPECT_EQ(dest[capacity], '#');
        joined.append(dest.data(), stored);
      }
      EXPECT_EQ(joined, std::string(whole, length));
    }
  }
}

// Whatever the offset and however close the record comes to the destination's end, the stored
// bytes are the record's from that offset on, as many as fit before the zero byte, and not one
// byte is written past the destination.
TEST(RecordFormat, StoresFromAnyOffsetUpToTheLastByteOfTheDestination) {
  struct Case {
    const char* name;
    std::int32_t number;
    std::size_t text_size;
    std::size_t capacity;
    std::size_t from;
  };
  // The longest number has 11 characters, so 12 bytes of text give 11 + 4 + 12 + 2 = 29, which
  // just fits in 30 with the zero byte; with 13 the final LF is cut off.
  const Case cases[] = {
      {"short record from offset 1", 5, 3, 100, 1},
      {"short record from its last byte", 5, 3, 100, 9},
      {"longest number, record one byte short of the capacity", INT32_MIN, 12, 30, 0},
      {"longest number, record as long as the capacity", INT32_MIN, 13, 30, 0},
      {"longest number, record one byte longer than the capacity", INT32_MIN, 14, 30, 0},
      {"one-digit number, record one byte short of the capacity", 7, 22, 30, 0},
      {"one-digit number, record as long as the capacity", 7, 23, 30, 0},
      {"two-digit number, from offset 1 of a record longer than the capacity", 42, 40, 30, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text(c.text_size, 't');
    char whole[200];
    const std::size_t length =
        format_record(whole, sizeof whole, c.number, text.data(), text.size());
    std::vector<char> dest(c.capacity + 8, '#');
    EXPECT_EQ(format_record(dest.data(), c.capacity, c.number, text.data(), text.size(), c.from),
              length);
    const std::size_t stored = std::min(length - c.from, c.capacity - 1);
    EXPECT_EQ(std::string(dest.data(), stored), std::string(whole + c.from, stored));
    EXPECT_EQ(dest[stored], '\0');
    // Bytes between the zero byte and the capacity are not checked here, only those beyond the
    // capacity.
    for (std::size_t i = c.capacity; i < dest.size(); ++i) EXPECT_EQ(dest[i], '#') << i;
  }
}

// Adding one to the largest signed value is undefined in C++, so the wrap is pinned here
// explicitly.
TEST(RecordFormat, EntryNumberWrapsToTheSmallestAfterTheLargest) {
  EXPECT_EQ(next_entry_number(0), 1);
  EXPECT_EQ(next_entry_number(-1), 0);
  EXPECT_EQ(next_entry_number(INT32_MAX), INT32_MIN);
  EXPECT_EQ(next_entry_number(INT32_MIN), INT32_MIN + 1);
}

}  // namespace
}  // namespace story2ini
