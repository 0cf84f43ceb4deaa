// Running a routine of a program in-process until it stops. The test host
// ends a program (a stop, terminate, a keyboard script run out) by
// unwinding to here; tests take the end from these helpers and never catch
// it themselves.
#pragma once

#include <functional>
#include <optional>

#include "platform/stop.h"
#include "platform/test_host.h"

namespace testsupport {

// What the helpers give when the routine returns instead of ending the
// program.
inline constexpr int kDidNotStop = -2;

// How a routine run until it stopped ended.
struct Ending {
  int code = kDidNotStop;              // the exit code; kDidNotStop when it returned
  std::optional<platform::Stop> stop;  // the stop that ended it (none for terminate)
  bool ended() const { return code != kDidNotStop; }
};

// Runs `run` until the program ends.
inline Ending run_until_stop(const std::function<void()>& run) {
  try {
    run();
  } catch (const platform::TestExit& e) {
    return Ending{e.code, e.stop};
  }
  return Ending{};
}

// The exit code with which `run` ends the program; kDidNotStop when it
// returns.
inline int stop_code(const std::function<void()>& run) { return run_until_stop(run).code; }

// The exit code of a program's entry point: what it returns, or the code
// it ended the program with.
inline int exit_code_of(const std::function<int()>& run) {
  int code = 0;
  const Ending end = run_until_stop([&] { code = run(); });
  return end.ended() ? end.code : code;
}

}  // namespace testsupport
