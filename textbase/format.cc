#include "textbase/format.h"

#include <cmath>
#include <cstdio>

namespace textbase {

std::string int_field(long long value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

std::string real_field(double value, int width, int decimals) {
  if (!std::isfinite(value)) value = 0;
  if (decimals < 0) decimals = 0;
  // The digits of the magnitude, 25 places beyond those shown: far below the
  // spacing of doubles near any value that can sit half-way, so the digit
  // after the last one shown decides the rounding. Half-way rounds away
  // from zero (0.25 shows as 0.3), as the programs' Write statements did;
  // printf alone would round an exact half to even.
  const int places = decimals + 25;
  const double magnitude = std::fabs(value);
  // One formatting into a buffer on the stack; a value too long for it is
  // formatted again into one of its size.
  char buffer[128];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*f", places, magnitude);
  std::string digits;
  if (length >= 0 && static_cast<size_t>(length) < sizeof buffer) {
    digits.assign(buffer, static_cast<size_t>(length));
  } else {
    digits.assign(static_cast<size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(digits.data(), digits.size() + 1, "%.*f", places, magnitude);
  }
  size_t point = digits.find('.');
  bool up = digits[point + 1 + static_cast<size_t>(decimals)] >= '5';
  std::string s = digits.substr(0, decimals > 0 ? point + 1 + static_cast<size_t>(decimals) : point);
  if (up) {
    size_t i = s.size();
    for (;;) {
      if (i == 0) {
        s.insert(0, 1, '1');
        break;
      }
      --i;
      if (s[i] == '.') continue;
      if (s[i] == '9') {
        s[i] = '0';
        continue;
      }
      ++s[i];
      break;
    }
  }
  // A negative value that rounds to zero prints without its sign.
  if (std::signbit(value) && s.find_first_not_of("0.") != std::string::npos) s.insert(0, 1, '-');
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

}  // namespace textbase
