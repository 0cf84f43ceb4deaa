// English date and time texts: the creation date of a textbase on the
// status screen and the date line of a printed report. DATEU adds the leap
// day in every year divisible by 4, also 1800, 1900 and 2100; stored dates
// were always computed so, and it is kept.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"

namespace textbase {

std::string MONTHNAME(int month);
std::string DAYNAME(int weekday);
std::string MONTHABBR(int month);
std::string DAYABBR(int weekday);
std::string CLOCKSTAMP(int year, int month, int day, int weekday, int hour, int minute, int second,
                       int hundredths);
std::string FILESTAMP(uint32_t packed);

struct DateTimeText {
  std::string date;  // "Sunday, January 05, 1992"
  std::string time;  // "13:04:59"
};
DateTimeText DATETEXT(int year, int month, int day, int weekday, int hour, int minute, int second,
                      int hundredths);
DateTimeText NOWTEXT(platform::Host& host);

int JAN1DOW(int year);
// The weekday 0 (Sunday) to 6. A month outside 1 to 12 writes its message
// line to `host` and counts no days before the month.
int DATEU(platform::Host& host, int year, int month, int day);

}  // namespace textbase
