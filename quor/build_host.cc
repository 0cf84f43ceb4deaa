/*
 * Reports short writes as errors and words the final message of a build that stops.
 */
#include "quor/build_host.h"

#include <cstdlib>

namespace quor {

platform::ErrorCode BuildHost::write(platform::Handle h, const void* b, size_t n, size_t& d) {
  platform::ErrorCode code = inner().write(h, b, n, d);
  // A write of 4096 bytes that stores 1000 and reports success comes back as kDiskWrite, with d
  // still 1000.
  if (code == platform::kOk && d < n) return platform::kDiskWrite;
  return code;
}

void BuildHost::terminate(int code) {
  if (code != 0) {
    if (before_stop_) before_stop_();
    std::string message = "quor build: ";
    // A subject set by the build wins over the file named in the stop text.
    const std::string& subject = subject_.empty() ? stop_.file() : subject_;
    if (!subject.empty()) message += subject + ": ";
    message += stop_.reason() + "\n";
    inner().err(message);
  }
  inner().terminate(code == 0 ? 0 : 1);
  std::abort();  // terminate never returns
}

}  // namespace quor
