/*
 * Turns dates and times into fixed-layout text and works out weekdays, numbered 0 for Sunday to 6
 * for Saturday throughout. FILESTAMP unpacks a file's stamp, derives the weekday from JAN1DOW and
 * the days before the month, and hands the parts to CLOCKSTAMP; NOWTEXT passes the host's clock
 * reading to DATETEXT. Out-of-range months and weekdays give marker text instead of indexing past
 * the name tables.
 */
#include "textbase/dates.h"

#include <array>
#include <cstdio>

#include "textbase/strings.h"

namespace textbase {

namespace {

constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",
                                                 "May",     "June",     "July",      "August",
                                                 "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
// Days of a common year that precede each month; the weekday sums add the leap day themselves.
constexpr std::array<int, 12> kDaysBefore = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Right-aligned in two characters, a leading space turned to "0".
std::string two(int v) {
  // The width is a minimum: 5 gives "05", while 123 keeps its three digits.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", v);
  std::string s = buf;
  if (s[0] == ' ') s[0] = '0';
  return s;
}

std::string year4(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%4d", v);
  return buf;
}

}  // namespace

std::string MONTHNAME(int month) {
  return month >= 1 && month <= 12 ? kMonths[month - 1] : "*** INVALID MONTH# ***";
}

std::string DAYNAME(int weekday) {
  return weekday >= 0 && weekday <= 6 ? kDays[weekday] : "*** INVALID DAY# ***";
}

std::string MONTHABBR(int month) {
  return month >= 1 && month <= 12 ? UPPERCASE(MONTHNAME(month).substr(0, 3)) : "***";
}

std::string DAYABBR(int weekday) {
  return weekday >= 0 && weekday <= 6 ? UPPERCASE(DAYNAME(weekday).substr(0, 3)) : "***";
}

std::string CLOCKSTAMP(int year, int month, int day, int weekday, int hour, int minute, int second,
                       int hundredths) {
  char frac[16];
  // Hundredths become three-digit thousandths: 5 gives " 50" and then "050", and 0 gives "000".
  std::snprintf(frac, sizeof frac, "%3d", hundredths * 10);
  std::string f = frac;
  for (size_t i = 0; i < 2 && i < f.size(); ++i)
    if (f[i] == ' ') f[i] = '0';
  std::string s = "MC " + year4(year) + " " + MONTHABBR(month) + " " + two(day) + " " + DAYABBR(weekday) +
                  " " + two(hour) + ":" + two(minute) + ":" + two(second) + "." + f + " EST";
  // With values in range the text is exactly 35 characters, as in "MC 2024 MAR 15 FRI 09:05:07.050
  // EST"; the cut acts only on longer fields.
  if (s.size() > 35) s.resize(35);
  return s;
}

std::string FILESTAMP(uint32_t packed) {
  // The high half holds the date (7 bits of years since 1980, 4 of month, 5 of day) and the low
  // half the time, whose seconds are stored in steps of two.
  uint16_t date = static_cast<uint16_t>(packed >> 16), time = static_cast<uint16_t>(packed & 0xFFFF);
  int year = (date >> 9) + 1980, month = (date >> 5) & 15, day = date & 31;
  int hour = time >> 11, minute = (time >> 5) & 63, second = (time & 31) * 2;
  // DATEU may write its message line; a file stamp never has a bad month
  // when it comes from the host, so no host is needed for the message here.
  int j = JAN1DOW(year);
  int d = month >= 1 && month <= 12 ? kDaysBefore[month - 1] : 0;
  if (year % 4 == 0 && month > 2) d += 1;
  // For 15 March 2024, j is 1 and d is 59 + 1, so 1 + 60 + 15 - 1 = 75 and 75 % 7 = 5, Friday.
  // Adding 7 keeps a negative sum, possible with day 0, in the range 0 to 6.
  int weekday = ((j + d + day - 1) % 7 + 7) % 7;
  return CLOCKSTAMP(year, month, day, weekday, hour, minute, second, 0);
}

DateTimeText DATETEXT(int year, int month, int day, int weekday, int hour, int minute, int second, int) {
  DateTimeText t;
  t.date = DAYNAME(weekday) + ", " + MONTHNAME(month) + " " + two(day) + ", " + std::to_string(year);
  // The longest valid date, such as "Wednesday, September 15, 2024", is exactly 29 characters.
  if (t.date.size() > 29) t.date.resize(29);
  t.time = two(hour) + ":" + two(minute) + ":" + two(second);
  return t;
}

DateTimeText NOWTEXT(platform::Host& host) {
  // Date and time come from a single reading, so they cannot fall on either side of midnight.
  platform::DateTime n = host.now();
  return DATETEXT(n.year, n.month, n.day, n.weekday, n.hour, n.minute, n.second, n.hundredths);
}

// For 2024: 2024 + 506 + 4 = 2534, less 3 for the centuries, plus 1 for the 400 years, plus 3
// makes 2535, and 2535 % 7 = 1, a Monday.
int JAN1DOW(int year) {
  int v = year + (year + 3) / 4 + 4;
  if (year > 1800) v -= (year - 1701) / 100;
  v += (year - 1601) / 400;
  if (year > 1752) v += 3;
  return v % 7;
}

// An invalid month writes the message but does not stop the call, which still returns a number
// from 0 to 6.
int DATEU(platform::Host& host, int year, int month, int day) {
  int j = JAN1DOW(year);
  int d = 0;
  if (month >= 1 && month <= 12)
    d = kDaysBefore[month - 1];
  else
    host.out("*** DATEU *** Invalid month# ***\n");
  if (year % 4 == 0 && month > 2) d += 1;
  return ((j + d + day - 1) % 7 + 7) % 7;
}

}  // namespace textbase
