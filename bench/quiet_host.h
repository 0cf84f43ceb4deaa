// Hosts for the benchmarks: the real host with the programs' screen output
// thrown away, so that a benchmark measures the work and not the terminal,
// and the same host counting its file reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/posix_host.h"

namespace benchsupport {

class QuietHost : public platform::PosixHost {
 public:
  void out(std::string_view) override {}
  bool out_is_terminal() override { return false; }
};

class CountingHost : public QuietHost {
 public:
  platform::ErrorCode read(platform::Handle h, void* buf, size_t bytes, size_t& done) override {
    ++reads;
    return PosixHost::read(h, buf, bytes, done);
  }
  int64_t reads = 0;
};

}  // namespace benchsupport
