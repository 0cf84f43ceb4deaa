#include "platform/stop.h"

#include <cstdlib>

#include "platform/cp437.h"
#include "platform/host.h"

namespace platform {

std::string console_text(const Stop& stop) {
  if (stop.kind == Stop::Kind::Error) return "*ERROR* " + printable_name(stop.message) + "\n";
  std::string text = "Runtime error " + std::to_string(stop.number) + " at " + stop.location + ".\n";
  // The number alone leaves the user guessing which file of a set failed.
  if (!stop.file.empty()) text += "File: " + printable_name(stop.file) + "\n";
  return text;
}

namespace detail {
int& catch_depth() {
  thread_local int depth = 0;
  return depth;
}
}  // namespace detail

void raise_stop(Host& host, const Stop& stop) {
  if (detail::catch_depth() > 0) throw detail::StopHandOver{CaughtStop{&host, stop}};
  host.stop(stop);
  std::abort();  // a host's stop never returns
}

void Host::stop(const Stop& stop) {
  run_exit_plan();
  out(console_text(stop));
  terminate(stop.exit_code());
  std::abort();  // terminate never returns
}

}  // namespace platform
