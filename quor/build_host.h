// The host the libraries of QUORCONV, QUORCITE and QUORSORT see when quor
// build runs them in-process: everything passes to the real host except the
// console. Their screen reports are not shown (quor build writes its own),
// and their stops (platform/stop.h) become one line on standard error that
// names the file being worked on and the reason:
//   quor build: notes/a.txt: Maximum of 65535 lines per document exceeded.
//   quor build: KDOC.QUT: disk write error
// The exit code of every stop is 1. A short write is an error, never a
// warning: a textbase missing records is not a complete build.
#pragma once

#include <functional>
#include <string>

#include "platform/forwarding_host.h"

namespace quor {

class BuildHost : public platform::ForwardingHost {
 public:
  explicit BuildHost(platform::Host& inner) : ForwardingHost(inner) {}

  // The file named in a stop's message: the one being read or written.
  void set_subject(std::string subject) { subject_ = std::move(subject); }
  const std::string& subject() const { return subject_; }
  // Called with each line the libraries write to the console (they report
  // their progress so), until set to nothing.
  void set_console_listener(std::function<void(const std::string&)> f) { listener_ = std::move(f); }
  // Called before a stop's message is written (the progress line is erased).
  void set_before_stop(std::function<void()> f) { before_stop_ = std::move(f); }

  // A write that comes back short (a full disk) is a failed write here: the
  // utilities warn and go on without the records, a build stops.
  platform::ErrorCode write(platform::Handle h, const void* b, size_t n, size_t& d) override;
  void out(std::string_view text) override;
  bool out_is_terminal() override { return false; }
  // "quor build: ", the subject (or the file the stop names) and the
  // reason, on standard error; exit code 1.
  [[noreturn]] void stop(const platform::Stop& stop) override;

 private:
  std::string subject_;
  std::string line_;  // the console line being written
  std::function<void(const std::string&)> listener_;
  std::function<void()> before_stop_;
};

}  // namespace quor
