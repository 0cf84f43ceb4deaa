/*
 * Builds changed copies of the input and leaves the original alone. Only the space character is
 * trimmed or removed, so tabs and line ends stay.
 */
#include "textbase/strings.h"

namespace textbase {

std::string TRIMLEFT(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return std::string(s.substr(i));
}

std::string TRIMRIGHT(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

// Inner spaces stay, and text of spaces alone becomes empty.
std::string TRIM(std::string_view s) { return TRIMLEFT(TRIMRIGHT(s)); }

std::string NOBLANKS(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c != ' ') r.push_back(c);
  return r;
}

std::string UPPERCASE(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = upper_letter(c);
  return r;
}

char LOWERLETTER(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace textbase
