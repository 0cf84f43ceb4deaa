// The end of a run whose write the disk could not take in full: a full
// disk, a quota, or a file that reached the process's size limit. The
// program has written its own warning line first, as it always did; then
// this error stop ("*ERROR* Disk full writing <name>", exit code 1) ends
// the run, so a broken file never replaces a good one. The stop hooks
// remove the run's temporary files; work files are the caller's to remove
// before the call.
#pragma once

#include <string>
#include <string_view>

#include "textbase/runtime.h"

namespace textbase {

[[noreturn]] inline void disk_full_stop(Runtime& rt, std::string_view name) {
  ERRORSTOP(rt, "Disk full writing " + std::string(name));
}

}  // namespace textbase
