#include "textbase/pending_files.h"

#include "platform/signal_cleanup.h"

namespace textbase {

PendingFiles::PendingFiles(Runtime& rt) : rt_(rt) {
  rt.stop_hooks.push_back([this] { discard(); });
}

std::string PendingFiles::add(const std::string& final_name) {
  Entry e{final_name, rt_.host.temp_name_for(final_name), {}};
  e.host_path = rt_.host.host_path_of(e.temp_name);
  platform::remove_on_signal(e.host_path);
  entries_.push_back(e);
  return e.temp_name;
}

platform::ErrorCode PendingFiles::commit() {
  platform::ErrorCode first = platform::kOk;
  for (size_t i = 0; i < entries_.size(); ++i) {
    platform::ErrorCode e = rt_.host.rename(entries_[i].temp_name, entries_[i].final_name);
    if (e == platform::kOk) platform::keep_on_signal(entries_[i].host_path);
    if (e != platform::kOk) {
      first = e;
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<long>(i));
      discard();
      return first;
    }
  }
  entries_.clear();
  return first;
}

void PendingFiles::discard() {
  for (const Entry& e : entries_) {
    rt_.host.remove(e.temp_name);
    platform::keep_on_signal(e.host_path);
  }
  entries_.clear();
}

}  // namespace textbase
