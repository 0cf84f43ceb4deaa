#include "quor/build_host.h"

#include <cstdlib>

#include "quor/reasons.h"

namespace quor {

std::string BuildHost::stop_reason(const std::string& line) {
  constexpr std::string_view kError = "*ERROR* ";
  constexpr std::string_view kRuntime = "Runtime error ";
  if (line.compare(0, kError.size(), kError) == 0) return line.substr(kError.size());
  if (line.compare(0, kRuntime.size(), kRuntime) == 0)
    return reason_of(static_cast<platform::ErrorCode>(std::atoi(line.c_str() + kRuntime.size())));
  return line.empty() ? std::string("stopped") : line;
}

void BuildHost::out(std::string_view text) {
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!line_.empty()) last_line_ = line_;
      line_.clear();
    } else {
      line_.push_back(c);
    }
  }
}

void BuildHost::terminate(int code) {
  if (code != 0) {
    if (before_stop_) before_stop_();
    std::string message = "quor build: ";
    if (!subject_.empty()) message += subject_ + ": ";
    message += stop_reason(line_.empty() ? last_line_ : line_) + "\n";
    inner_.err(message);
  }
  inner_.terminate(code == 0 ? 0 : 1);
  std::abort();  // terminate never returns
}

}  // namespace quor
