// The console text of a library stop, read back by the hosts of the quor
// commands (which keep the libraries' console to themselves): the stop's
// line, "*ERROR* " and its message or "Runtime error N at SSSS:OOOO.", and
// for a run-time error on a file the "File: NAME" line after it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace quor {

class StopText {
 public:
  // Takes what a library wrote to the console.
  void feed(std::string_view text);
  // Called with each line as it is ended, until set to nothing.
  void set_listener(std::function<void(const std::string&)> f) { listener_ = std::move(f); }

  // The run-time error number of the stop, 0 for an error stop.
  platform::ErrorCode runtime_error() const;
  // The file a run-time error stop named, "" when none.
  const std::string& file() const { return file_; }
  // The error stop's message, or the reason of a run-time error ("file
  // not found"); "stopped" when the stop said nothing.
  std::string reason() const;

 private:
  const std::string& stop_line() const { return stop_line_.empty() ? line_ : stop_line_; }

  std::string line_;       // the line being written
  std::string stop_line_;  // the last line that began a stop's message
  std::string file_;       // the file a run-time error stop named
  std::function<void(const std::string&)> listener_;
};

}  // namespace quor
