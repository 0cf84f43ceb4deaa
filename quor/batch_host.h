// The host the batch commands (find, terms, info) hand to the textbase and
// query libraries. It passes every call on to the real host, with two
// differences that turn the libraries' stops into what a Unix command says:
//
//   - what the libraries write to the console is taken as a diagnostic (they
//     write only stop messages when no screen is open), so it is kept and
//     never reaches standard output, where the command's own answers go;
//   - a stop (any exit code other than 0) ends the process with exit code 2
//     after one line on standard error: "quor COMMAND: " and the error
//     stop's message, or for a run-time error stop the file it named, the
//     reason and the number ("BASE.QUI: file not found (run-time error 2)").
//
// A record number outside its file (a textbase whose files do not belong
// together) stops with run-time error 100 although no call failed; that
// reason is said as "damaged: it does not match the rest of the textbase".
#pragma once

#include <string>
#include <string_view>

#include "platform/forwarding_host.h"
#include "quor/stop_text.h"

namespace quor {

class BatchHost : public platform::ForwardingHost {
 public:
  BatchHost(platform::Host& inner, std::string_view command) : ForwardingHost(inner), command_(command) {}

  // The line a stop writes to standard error, without "quor COMMAND: ".
  std::string stop_message() const;

  platform::ErrorCode open(std::string_view name, platform::OpenMode mode, platform::Handle& out) override {
    return noted(inner().open(name, mode, out));
  }
  platform::ErrorCode read(platform::Handle h, void* buf, size_t bytes, size_t& done) override {
    return noted(inner().read(h, buf, bytes, done));
  }
  platform::ErrorCode seek(platform::Handle h, uint64_t offset) override { return noted(inner().seek(h, offset)); }
  platform::ErrorCode file_size(platform::Handle h, uint64_t& bytes) override {
    return noted(inner().file_size(h, bytes));
  }
  void out(std::string_view text) override { stop_.feed(text); }
  bool out_is_terminal() override { return false; }
  [[noreturn]] void terminate(int code) override;

 private:
  platform::ErrorCode noted(platform::ErrorCode code) {
    if (code != platform::kOk) call_failed_ = true;
    return code;
  }

  std::string command_;
  StopText stop_;            // what the libraries wrote to the console
  bool call_failed_ = false; // some call of the real host failed
};

}  // namespace quor
