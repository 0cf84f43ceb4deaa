#include "textbase/pending_files.h"

namespace textbase {

std::string PendingFiles::add(const std::string& final_name) {
  Entry e{final_name, rt_.host.temp_name_for(final_name), {}};
  e.removal = rt_.host.exit_plan().remove_file(rt_.host.host_path_of(e.temp_name));
  entries_.push_back(std::move(e));
  return entries_.back().temp_name;
}

platform::ErrorCode PendingFiles::commit() {
  platform::SignalHold hold(rt_.host);
  for (size_t i = 0; i < entries_.size(); ++i) {
    platform::ErrorCode e = rt_.host.rename(entries_[i].temp_name, entries_[i].final_name);
    if (e != platform::kOk) {
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<long>(i));
      discard();
      return e;
    }
    entries_[i].removal.cancel();
  }
  entries_.clear();
  return platform::kOk;
}

void PendingFiles::discard() {
  for (Entry& e : entries_) {
    rt_.host.remove(e.temp_name);
    e.removal.cancel();
  }
  entries_.clear();
}

}  // namespace textbase
