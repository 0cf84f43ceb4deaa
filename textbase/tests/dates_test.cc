/*
 * Pins the calendar routines to literal results: weekday numbers, month and day names,
 * fixed-layout stamps and long date texts. Weekdays run from 0 for Sunday to 6 for Saturday. Where
 * a routine reports through the host or reads its clock, a TestHost stands in, so the output and
 * the time are fixed.
 */
#include <gtest/gtest.h>

#include "platform/test_host.h"
#include "textbase/dates.h"

namespace textbase {
namespace {

// The rule counts 1900 and 2100 as leap years: 28 February 1900 is 3 and 1 March is 5, two days
// on, because a 29 February lies between them.
TEST(Dates, WeekdaysKeepTheStoredLeapRule) {
  platform::TestHost host;
  struct Case {
    int y, m, d, weekday;
  } cases[] = {
      {1992, 1, 5, 0},  {2000, 2, 29, 2}, {2000, 3, 1, 3},  {1980, 1, 1, 2},  {2026, 12, 20, 0},
      {1900, 2, 28, 3}, {1900, 3, 1, 5},  // Gregorian 1 March 1900 is a Thursday: one day later here
      {2100, 3, 1, 2},                    // likewise Monday in the Gregorian calendar
      {1992, 9, 30, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(DATEU(host, c.y, c.m, c.d), c.weekday) << c.y << "-" << c.m << "-" << c.d;
  EXPECT_EQ(host.output, "");
  EXPECT_EQ(JAN1DOW(1992), 3);
  EXPECT_EQ(JAN1DOW(2000), 6);
  // A month out of range writes its message and returns; a stop would throw out of the test.
  DATEU(host, 1992, 13, 1);
  EXPECT_EQ(host.output, "*** DATEU *** Invalid month# ***\n");
}

TEST(Dates, NamesAndAbbreviations) {
  EXPECT_EQ(MONTHNAME(1), "January");
  EXPECT_EQ(MONTHNAME(0), "*** INVALID MONTH# ***");
  EXPECT_EQ(DAYNAME(6), "Saturday");
  EXPECT_EQ(DAYNAME(7), "*** INVALID DAY# ***");
  EXPECT_EQ(MONTHABBR(9), "SEP");
  EXPECT_EQ(MONTHABBR(13), "***");
  EXPECT_EQ(DAYABBR(3), "WED");
  EXPECT_EQ(DAYABBR(7), "***");
}

TEST(Dates, Stamps) {
  EXPECT_EQ(CLOCKSTAMP(1992, 1, 5, 0, 13, 4, 59, 12), "MC 1992 JAN 05 SUN 13:04:59.120 EST");
  EXPECT_EQ(CLOCKSTAMP(1992, 1, 5, 0, 13, 4, 59, 5), "MC 1992 JAN 05 SUN 13:04:59.050 EST");
  EXPECT_EQ(CLOCKSTAMP(1992, 1, 5, 0, 13, 4, 59, 0), "MC 1992 JAN 05 SUN 13:04:59.000 EST");
  EXPECT_EQ(FILESTAMP(33u << 16), "MC 1980 JAN 01 TUE 00:00:00.000 EST");
  // Date word above, time word below: 12 is years since 1980, and 29 counts two-second units,
  // hence 58 seconds.
  uint32_t packed = static_cast<uint32_t>((12 << 9 | 1 << 5 | 5) << 16 | (13 << 11 | 4 << 5 | 29));
  EXPECT_EQ(FILESTAMP(packed), "MC 1992 JAN 05 SUN 13:04:58.000 EST");
  EXPECT_EQ(FILESTAMP(packed).substr(3, 11), "1992 JAN 05");
}

TEST(Dates, DateTexts) {
  DateTimeText t = DATETEXT(1992, 1, 5, 0, 13, 4, 59, 12);
  EXPECT_EQ(t.date, "Sunday, January 05, 1992");
  EXPECT_EQ(t.time, "13:04:59");
  DateTimeText longest = DATETEXT(1992, 9, 30, 3, 1, 2, 3, 0);
  EXPECT_EQ(longest.date, "Wednesday, September 30, 1992");
  EXPECT_EQ(longest.date.size(), 29u);
  EXPECT_EQ(longest.time, "01:02:03");
  platform::TestHost host;
  host.clock = {2026, 12, 20, 0, 9, 5, 7, 0};
  EXPECT_EQ(NOWTEXT(host).date, "Sunday, December 20, 2026");
}

}  // namespace
}  // namespace textbase
