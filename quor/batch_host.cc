/*
 * Builds a batch command's closing line from the captured console text and ends the process
 * through the real host.
 */
#include "quor/batch_host.h"

#include <cstdlib>

namespace quor {

std::string BatchHost::stop_message() const {
  const platform::ErrorCode n = stop_.runtime_error();
  if (n == platform::kOk) return stop_.reason();
  std::string reason = stop_.reason();
  // The rewording needs call_failed_ to be false, so a read that really failed keeps its own
  // reason.
  if (!call_failed_ && n == platform::kDiskRead) reason = "damaged: it does not match the rest of the textbase";
  std::string text = stop_.file().empty() ? reason : stop_.file() + ": " + reason;
  return text + " (run-time error " + std::to_string(n) + ")";
}

void BatchHost::terminate(int code) {
  if (code != 0) {
    inner().err("quor " + command_ + ": " + stop_message() + "\n");
    code = 2;
  }
  inner().terminate(code);
  std::abort();  // terminate never returns
}

}  // namespace quor
