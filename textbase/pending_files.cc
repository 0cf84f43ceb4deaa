#include "textbase/pending_files.h"

#include <algorithm>

namespace textbase {

namespace {

// The drive and folder of a file name as given ("" for the current one).
std::string folder_part(const std::string& name) {
  size_t end = name.find_last_of("\\/:");
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

}  // namespace

std::string PendingFiles::add(const std::string& final_name) {
  // What a run killed outright left beside this file goes first.
  rt_.host.remove_stale_temps(final_name);
  Entry e{final_name, rt_.host.temp_name_for(final_name), {}};
  rt_.host.will_keep(e.temp_name);
  e.removal = rt_.host.exit_plan().remove_file(rt_.host.host_path_of(e.temp_name));
  entries_.push_back(std::move(e));
  return entries_.back().temp_name;
}

platform::ErrorCode PendingFiles::commit() {
  // Every new file is on the disk before the first one replaces an old one.
  std::vector<std::string> temp_names;
  for (const Entry& e : entries_) temp_names.push_back(e.temp_name);
  platform::ErrorCode d = rt_.host.make_all_data_durable(temp_names);
  if (d != platform::kOk) {
    discard();
    return d;
  }
  platform::SignalHold hold(rt_.host);
  // Each old file keeps a second name until every new one is in place, so
  // that a rename that fails part-way can put the old set back whole.
  struct OldFile {
    bool existed = true;
    std::string kept;  // the second name; "" when none could be made
  };
  std::vector<OldFile> old(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    std::string kept = rt_.host.temp_name_for(entries_[i].final_name);
    platform::ErrorCode e = rt_.host.link(entries_[i].final_name, kept);
    old[i].existed = e != platform::kFileNotFound && e != platform::kPathNotFound;
    if (e == platform::kOk) old[i].kept = kept;
  }
  platform::ErrorCode first = platform::kOk;
  size_t done = 0;
  for (; done < entries_.size(); ++done) {
    first = rt_.host.rename(entries_[done].temp_name, entries_[done].final_name);
    if (first != platform::kOk) break;
    entries_[done].removal.cancel();
  }
  if (first != platform::kOk) {
    // Back to the old set: each file put in place gives way to the old one,
    // or goes when there was none.
    for (size_t i = 0; i < done; ++i) {
      if (!old[i].kept.empty()) {
        if (rt_.host.rename(old[i].kept, entries_[i].final_name) == platform::kOk) old[i].kept.clear();
      } else if (!old[i].existed) {
        rt_.host.remove(entries_[i].final_name);
      }
    }
  }
  // The renames themselves reach the disk: each folder's entries, once
  // for a folder (the files' data went before the renames).
  std::vector<std::string> synced;
  for (size_t i = 0; i < done; ++i) {
    std::string folder = folder_part(entries_[i].final_name);
    if (std::find(synced.begin(), synced.end(), folder) != synced.end()) continue;
    synced.push_back(folder);
    platform::ErrorCode d = rt_.host.make_entries_durable(entries_[i].final_name);
    if (first == platform::kOk) first = d;
  }
  for (const OldFile& o : old)
    if (!o.kept.empty()) rt_.host.remove(o.kept);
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
