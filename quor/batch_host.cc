#include "quor/batch_host.h"

#include <cstdlib>

#include "platform/cp437.h"
#include "quor/reasons.h"

namespace quor {

std::string BatchHost::stop_message(const platform::Stop& stop) {
  if (stop.kind == platform::Stop::Kind::Error) return platform::printable_name(stop.message);
  const std::string reason =
      stop.damaged ? std::string("damaged: it does not match the rest of the textbase") : reason_of(stop.number);
  const std::string file = platform::printable_name(stop.file);
  std::string text = file.empty() ? reason : file + ": " + reason;
  return text + " (run-time error " + std::to_string(stop.number) + ")";
}

void BatchHost::stop(const platform::Stop& stop) {
  inner().run_exit_plan();
  inner().err("quor " + command_ + ": " + stop_message(stop) + "\n");
  inner().terminate(2);
  std::abort();  // terminate never returns
}

}  // namespace quor
