/*
 * Gathers console text into lines, even when one arrives over several calls, and keeps the latest
 * stop line and file name for the queries to interpret.
 */
#include "quor/stop_text.h"

#include <cstdlib>

#include "quor/reasons.h"

namespace quor {

namespace {

constexpr std::string_view kError = "*ERROR* ";
constexpr std::string_view kRuntime = "Runtime error ";
constexpr std::string_view kFile = "File: ";

}  // namespace

void StopText::feed(std::string_view text) {
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      // A stop writes its line, then (for a run-time error) the file's name.
      if (line_.starts_with(kError) || line_.starts_with(kRuntime)) stop_line_ = line_;
      if (line_.starts_with(kFile)) file_ = line_.substr(kFile.size());
      // The second half of a CR LF pair ends an empty line, which the listener is not given.
      if (listener_ && !line_.empty()) listener_(line_);
      line_.clear();
    } else {
      line_.push_back(c);
    }
  }
}

platform::ErrorCode StopText::runtime_error() const {
  const std::string& line = stop_line();
  if (!line.starts_with(kRuntime)) return platform::kOk;
  // atoi ends at the first non-digit, so "Runtime error 203 at" gives 203.
  return static_cast<platform::ErrorCode>(std::atoi(line.c_str() + kRuntime.size()));
}

std::string StopText::reason() const {
  const std::string& line = stop_line();
  if (line.starts_with(kError)) return line.substr(kError.size());
  if (line.starts_with(kRuntime)) return reason_of(runtime_error());
  return line.empty() ? std::string("stopped") : line;
}

}  // namespace quor
