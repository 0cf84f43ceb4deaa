/*
 * Feeds configuration lines to files_value until one yields a nonzero number, then passes that to
 * the host as its handle limit.
 */
#include "textbase/handles.h"

#include "platform/text_file.h"
#include "textbase/strings.h"

namespace textbase {

int files_value(std::string_view raw) {
  std::string line = UPPERCASE(NOBLANKS(raw));
  if (line.find("FILES=") == std::string::npos) return 0;
  // The (at most three) characters after the first '=' read as a number.
  std::string digits = line.substr(line.find('=') + 1, 3);
  if (digits.empty()) return 0;
  int n = 0;
  for (char c : digits) {
    // One character that is not a digit voids the whole value: 20X gives 0, not 20.
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

void SETHANDLES(Runtime& rt) {
  FileMode saved = rt.file_mode;
  SETREADONLY(rt);
  platform::TextReader config(rt.host);
  if (rt.host.drive_mapped('C'))
    check(rt, config.open("C:\\CONFIG.SYS"), config);
  else
    config.open_text(platform::kBuiltinConfigSys);
  int n = 0;
  for (;;) {
    std::string line;
    check(rt, config.read_line(line), config);
    n = files_value(line);
    bool at_end = false;
    check(rt, config.eof(at_end), config);
    // Zero means keep looking, so FILES=0 is passed over; with no usable line the host is given 0.
    if (n != 0 || at_end) break;
  }
  check(rt, config.close(), config);
  rt.file_mode = saved;
  rt.host.set_handle_limit(n);
}

}  // namespace textbase
