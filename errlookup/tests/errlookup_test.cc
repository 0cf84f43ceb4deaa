/*
 * Checks the number parser, the 16-bit narrowing and the message table by calling them directly,
 * without running the program. Most tests walk a local table of cases and print the input on a
 * mismatch, so a new case is usually one more row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string_view>

#include "errlookup/error_text.h"
#include "errlookup/parse_number.h"

namespace errlookup {
namespace {

struct ParseCase {
  std::string_view text;
  std::optional<int32_t> value;
};

// The long row of zeros ending in 65538 shows that the limit applies to the value and not to the
// count of digits: leading zeros keep the magnitude at 0.
TEST(ParseNumber, AcceptsDecimalAndHexWithSignAndLeadingSpaces) {
  const ParseCase cases[] = {
      {"2", 2},
      {"0", 0},
      {"00214", 214},
      {"+7", 7},
      {"-2", -2},
      {"   5", 5},
      {" -$10", -16},
      {"$67", 103},
      {"$ff", 255},
      {"$aB", 171},
      {"+$1", 1},
      {"2147483647", 2147483647},
      {"-2147483647", -2147483647},
      {"$7FFFFFFF", 0x7FFFFFFF},
      {"-$7fffffff", -0x7FFFFFFF},
      {"0000000000000000000065538", 65538},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(parse_number(c.text), c.value) << '"' << c.text << '"';
  }
}

// Spaces are skipped only before the sign, so "- 2", "$ 1" and "5 " all fail, and a tab is not a
// space here. "FF" fails because letters count as digits only after "$".
TEST(ParseNumber, RejectsMalformedText) {
  const std::string_view bad[] = {
      "", " ", "+", "-", "$", "-$", "+-2", "--2", "12X", "5 ", "5\n", "\t5",
      "$G", "0x10", "$-5", "1.0", "1e3", "- 2", "$ 1", "FF",
  };
  for (std::string_view text : bad) {
    EXPECT_EQ(parse_number(text), std::nullopt) << '"' << text << '"';
  }
}

// "$7FFFFFFF0" has a valid prefix that is exactly the limit, so it is the ninth digit that must be
// refused. -2147483648 would fit an int32_t but is refused too, since the limit is on the
// magnitude.
TEST(ParseNumber, RejectsMagnitudeBeyond31Bits) {
  const std::string_view too_big[] = {
      "2147483648", "-2147483648", "4294967296", "$80000000", "-$80000000",
      "$FFFFFFFF", "$100000000", "99999999999999999999999999",
      "$7FFFFFFF0",
  };
  for (std::string_view text : too_big) {
    EXPECT_EQ(parse_number(text), std::nullopt) << '"' << text << '"';
  }
}

// 65538 is 0x10002, so 2 is left; 32768 is 0x8000, whose top bit makes it -32768.
TEST(LowSixteenSigned, KeepsLow16BitsAsSigned) {
  const std::pair<int32_t, int16_t> cases[] = {
      {2, 2},          {65538, 2},  {65536, 0}, {32767, 32767},
      {32768, -32768}, {65535, -1}, {-2, -2},   {-65534, 2},
      {0x7FFFFFFF, -1},
  };
  for (auto [value, low] : cases) EXPECT_EQ(low_16_signed(value), low) << value;
}

TEST(ErrorText, TableHoldsFortyFiveDistinctShortEntries) {
  auto table = error_table();
  ASSERT_EQ(table.size(), 45u);
  std::set<int> numbers;
  for (const ErrorEntry& e : table) {
    // The insert reports false for a number already seen. A duplicate would be unreachable, as the
    // lookup stops at the first match.
    EXPECT_TRUE(numbers.insert(e.number).second) << int{e.number};
    EXPECT_LE(e.message.size(), 36u) << e.message;
  }
  EXPECT_EQ(table.front().number, 1);
  EXPECT_EQ(table.back().number, 214);
}

// Takes numbers from each group, then the gaps, the values just outside the table and the lowest
// int16_t.
TEST(ErrorText, LooksUpEachGroupAndRejectsOthers) {
  const std::pair<int16_t, std::string_view> cases[] = {
      {1, "Invalid function number"},
      {2, "File not found"},
      {17, "Cannot rename across drives"},
      {103, "File not open"},
      {155, "Bad drive request structure length"},
      {162, "Hardware failure"},
      {200, "Division by zero"},
      {214, "Collection overflow error"},
      {7, kInvalidErrorText},
      {99, kInvalidErrorText},
      {215, kInvalidErrorText},
      {255, kInvalidErrorText},
      {0, kInvalidErrorText},
      // Never truncated to 8 bits: 258 and -254 share their low byte with 2.
      {258, kInvalidErrorText},
      {-254, kInvalidErrorText},
      {-2, kInvalidErrorText},
      {-32768, kInvalidErrorText},
  };
  for (auto [n, text] : cases) EXPECT_EQ(ERRORTEXT(n), text) << n;
}

}  // namespace
}  // namespace errlookup
