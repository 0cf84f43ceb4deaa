#include "quor/build_host.h"

#include <cstdlib>

#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "quor/reasons.h"

namespace quor {

platform::ErrorCode BuildHost::write(platform::Handle h, const void* b, size_t n, size_t& d) {
  platform::ErrorCode code = inner().write(h, b, n, d);
  // A write of 4096 bytes that stores 1000 and reports success comes back as kDiskWrite, with d
  // still 1000.
  if (code == platform::kOk && d < n) return platform::kDiskWrite;
  return code;
}

void BuildHost::out(std::string_view text) {
  if (!listener_) return;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!line_.empty()) listener_(line_);
      line_.clear();
    } else {
      line_.push_back(c);
    }
  }
}

void BuildHost::stop(const platform::Stop& stop) {
  inner().run_exit_plan();
  if (before_stop_) before_stop_();
  std::string message = "quor build: ";
  // The file as the user knows it, never the temporary name it is written under.
  const std::string subject =
      platform::printable_name(platform::name_without_temp_part(subject_.empty() ? stop.file : subject_));
  if (!subject.empty()) message += subject + ": ";
  message += stop.kind == platform::Stop::Kind::Error ? platform::printable_name(stop.message) : reason_of(stop.number);
  inner().err(message + "\n");
  inner().terminate(1);
  std::abort();  // terminate never returns
}

}  // namespace quor
