#include "textbase/pending_files.h"

namespace textbase {

std::string PendingFiles::add(const std::string& final_name) {
  // What a run killed outright left beside this file goes first.
  rt_.host.remove_stale_temps(final_name);
  Entry e{final_name, rt_.host.temp_name_for(final_name), {}};
  e.removal = rt_.host.exit_plan().remove_file(rt_.host.host_path_of(e.temp_name));
  entries_.push_back(std::move(e));
  return entries_.back().temp_name;
}

platform::ErrorCode PendingFiles::commit() {
  // Every new file is on the disk before the first one replaces an old one.
  for (const Entry& e : entries_) {
    platform::ErrorCode d = rt_.host.make_durable(e.temp_name);
    if (d != platform::kOk) {
      discard();
      return d;
    }
  }
  platform::SignalHold hold(rt_.host);
  platform::ErrorCode first = platform::kOk;
  size_t done = 0;
  for (; done < entries_.size(); ++done) {
    first = rt_.host.rename(entries_[done].temp_name, entries_[done].final_name);
    if (first != platform::kOk) break;
    entries_[done].removal.cancel();
  }
  // The renames themselves reach the disk (each folder's entries).
  for (size_t i = 0; i < done; ++i) {
    platform::ErrorCode d = rt_.host.make_durable(entries_[i].final_name);
    if (first == platform::kOk) first = d;
  }
  entries_.erase(entries_.begin(), entries_.begin() + static_cast<long>(done));
  discard();
  return first;
}

void PendingFiles::discard() {
  for (Entry& e : entries_) {
    rt_.host.remove(e.temp_name);
    e.removal.cancel();
  }
  entries_.clear();
}

}  // namespace textbase
