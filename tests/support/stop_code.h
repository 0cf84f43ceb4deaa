// Running a routine of a program in-process until it stops: the test host
// ends a program by throwing TestExit with the exit code.
#pragma once

#include <functional>

#include "platform/test_host.h"

namespace testsupport {

// What `run` gives when it returns instead of stopping the program.
inline constexpr int kDidNotStop = -2;

// The exit code with which `run` ends the program; kDidNotStop when it
// returns.
inline int stop_code(const std::function<void()>& run) {
  try {
    run();
  } catch (const platform::TestExit& e) {
    return e.code;
  }
  return kDidNotStop;
}

}  // namespace testsupport
