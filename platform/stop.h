// A stop of a program as a value: what the error stop (ERRORSTOP) or the
// run-time error stop found, handed whole to the host (Host::stop), which
// ends the program its own way. The DOS programs' host writes the console
// text the programs have always written (console_text); quor's hosts say
// the same facts in a line of their own, without reading any console text
// back.
//
// A stop met on a worker thread never ends the program from there: inside
// catch_stop the stop comes back to the job's caller as a value, which the
// thread that owns the work raises again (raise_stop) when it takes that
// job's result, in the order the jobs were given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace platform {

class Host;

struct Stop {
  enum class Kind : uint8_t {
    Error,         // ERRORSTOP: "*ERROR* " and the message, exit code 1
    RuntimeError,  // "Runtime error N at SSSS:OOOO.", exit code N
  };
  Kind kind = Kind::Error;
  uint16_t number = 0;   // the run-time error number; 0 for an error stop
  std::string file;      // the file the failed operation worked on, as the user knows it; "" none
  std::string message;   // the error stop's message
  std::string location;  // SSSS:OOOO, the place in the program of a run-time error
  // A run-time error raised because a file's contents do not fit the rest
  // of its set (a record number outside the file, a file shorter than its
  // records say), not because a call of the host failed.
  bool damaged = false;

  int exit_code() const { return kind == Kind::Error ? 1 : number; }

  static Stop error(std::string message) {
    Stop s;
    s.message = std::move(message);
    return s;
  }
  static Stop runtime_error(uint16_t number, std::string location, std::string file = {}) {
    Stop s;
    s.kind = Kind::RuntimeError;
    s.number = number;
    s.location = std::move(location);
    s.file = std::move(file);
    return s;
  }
};

// The console text of a stop as the DOS programs write it: "*ERROR* " and
// the message, or "Runtime error N at SSSS:OOOO." and, when a file is
// named, "File: " and its name; each line ended by "\n". Control bytes of
// the message and the name show as '?'.
std::string console_text(const Stop& stop);

// Ends the program with the stop: the host's stop, or, on a thread running
// inside catch_stop, a hand-over to that thread's caller.
[[noreturn]] void raise_stop(Host& host, const Stop& stop);

// A stop met inside catch_stop: the value and the host it was raised on.
struct CaughtStop {
  Host* host;
  Stop stop;
  // Raises the stop again, on the calling thread (the work's owner).
  [[noreturn]] void raise_again() const { raise_stop(*host, stop); }
};

namespace detail {
// Thrown by raise_stop inside catch_stop, caught there and nowhere else.
struct StopHandOver {
  CaughtStop caught;
};
// Depth of catch_stop on this thread.
int& catch_depth();
}  // namespace detail

// Runs `job`; a stop raised inside it (on this thread) ends the job and
// comes back as the value instead of ending the program. A job that
// returns gives nothing.
template <typename Job>
std::optional<CaughtStop> catch_stop(Job&& job) {
  int& depth = detail::catch_depth();
  ++depth;
  try {
    std::forward<Job>(job)();
  } catch (detail::StopHandOver& h) {
    --depth;
    return std::move(h.caught);
  } catch (...) {
    --depth;
    throw;
  }
  --depth;
  return std::nullopt;
}

}  // namespace platform
