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

platform::ErrorCode BuildHost::write(platform::Handle h, const void* b, size_t n, size_t& d) {
  platform::ErrorCode code = inner_.write(h, b, n, d);
  if (code == platform::kOk && d < n) return platform::kDiskWrite;
  return code;
}

void BuildHost::out(std::string_view text) {
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      // A stop writes its line, then (for a run-time error) the file's name.
      if (line_.rfind("*ERROR* ", 0) == 0 || line_.rfind("Runtime error ", 0) == 0) stop_line_ = line_;
      if (line_.rfind("File: ", 0) == 0) stop_file_ = line_.substr(6);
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
    const std::string& subject = subject_.empty() ? stop_file_ : subject_;
    if (!subject.empty()) message += subject + ": ";
    message += stop_reason(stop_line_.empty() ? line_ : stop_line_) + "\n";
    inner_.err(message);
  }
  inner_.terminate(code == 0 ? 0 : 1);
  std::abort();  // terminate never returns
}

}  // namespace quor
