// The host the batch commands (find, terms, info) hand to the textbase and
// query libraries. It passes every call on to the real host, with two
// differences that turn the libraries' stops into what a Unix command says:
//
//   - what the libraries write to the console never reaches standard
//     output, where the command's own answers go (they write only the text
//     of their stops when no screen is open);
//   - a stop (platform/stop.h) ends the process with exit code 2
//     after one line on standard error: "quor COMMAND: " and the error
//     stop's message, or for a run-time error stop the file it named, the
//     reason and the number ("BASE.QUI: file not found (run-time error 2)").
//
// A run-time error 100 raised because a file does not fit the rest of its
// set (Stop::damaged: a record number outside its file) is said as
// "damaged: it does not match the rest of the textbase".
#pragma once

#include <string>
#include <string_view>

#include "platform/forwarding_host.h"

namespace quor {

class BatchHost : public platform::ForwardingHost {
 public:
  BatchHost(platform::Host& inner, std::string_view command) : ForwardingHost(inner), command_(command) {}

  // The line a stop writes to standard error, without "quor COMMAND: ".
  static std::string stop_message(const platform::Stop& stop);

  // The libraries write to the console only their stops' text when no
  // screen is open: the stop itself comes as a value, so the text is not kept.
  void out(std::string_view) override {}
  bool out_is_terminal() override { return false; }
  [[noreturn]] void stop(const platform::Stop& stop) override;

 private:
  std::string command_;
};

}  // namespace quor
