/*
 * Pairs each work file's name with its removal in the exit plan, so that dropping an entry here
 * also drops the planned removal.
 */
#include "textbase/transient_files.h"

namespace textbase {

void TransientFiles::hold(const std::string& name) {
  held_.push_back({name, rt_.host.exit_plan().remove_file(rt_.host.host_path_of(name))});
}

platform::ErrorCode TransientFiles::remove(const std::string& name) {
  // A name that is not held is still deleted below.
  for (size_t i = 0; i < held_.size(); ++i) {
    if (held_[i].name != name) continue;
    held_.erase(held_.begin() + static_cast<long>(i));
    break;
  }
  return EXISTS(rt_, name) ? rt_.host.remove(name) : platform::kOk;
}

void TransientFiles::release_all() { held_.clear(); }

void TransientFiles::remove_all() {
  for (const Entry& e : held_) rt_.host.remove(e.name);
  held_.clear();
}

}  // namespace textbase
