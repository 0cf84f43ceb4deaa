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

// The name a user knows a file by: a temporary name (BASE.EXT.~<pid>.<x>,
// Host::temp_name_for) without its temporary part.
inline std::string final_name_of(std::string_view name) {
  return std::string(name.substr(0, name.find(".~")));
}

// For a program whose short writes end with an error line of their own
// (QUORSORT's "*ERROR* BIOFLUSHQUL: ..."): the line "Disk full writing
// <name>" first, then that error stop unchanged.
[[noreturn]] inline void disk_full_stop(Runtime& rt, std::string_view name, std::string_view error) {
  writeln(rt, "Disk full writing " + final_name_of(name));
  ERRORSTOP(rt, error);
}

}  // namespace textbase
