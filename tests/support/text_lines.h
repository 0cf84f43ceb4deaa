// Lines of text as the screen, print and report tests build them.
#pragma once

#include <cstdio>
#include <string>

namespace testsupport {

// `s` as a full line of 80 columns: padded with spaces, or cut.
inline std::string pad80(std::string s) {
  s.resize(80, ' ');
  return s;
}

// Line n (1-based) of the one document of the harbour log textbase: every
// line cites HARBOUR.
inline std::string harbour_log_line(int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Harbour log entry %02d: the tide came in.", n);
  return buf;
}

}  // namespace testsupport
