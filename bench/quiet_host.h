// The real host with the programs' screen output thrown away, so that a
// benchmark measures the work and not the terminal.
#pragma once

#include <string_view>

#include "platform/posix_host.h"

namespace benchsupport {

class QuietHost : public platform::PosixHost {
 public:
  void out(std::string_view) override {}
  bool out_is_terminal() override { return false; }
};

}  // namespace benchsupport
