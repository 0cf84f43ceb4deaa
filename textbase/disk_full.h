// The end of a run whose write the disk could not take in full: a full
// disk, a quota, or a file that reached the process's size limit. The
// program has written its own warning line first, as it always did; then
// this error stop ("*ERROR* Disk full writing <name>", exit code 1) ends
// the run, so a broken file never replaces a good one. The exit plan
// removes the run's temporary files; work files are the caller's to remove
// before the call (remove_work_files).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/dos_names.h"
#include "textbase/runtime.h"

namespace textbase {

// Removes those of the files that exist (no failure is reported: the stop
// that follows says what went wrong).
inline void remove_work_files(Runtime& rt, std::span<const std::string> names) {
  for (const std::string& name : names)
    if (EXISTS(rt, name)) rt.host.remove(name);
}

[[noreturn]] inline void disk_full_stop(Runtime& rt, std::string_view name) {
  ERRORSTOP(rt, "Disk full writing " + std::string(name));
}

// The name a user knows a file by: a temporary name (BASE.EXT.~<pid>.<x>,
// Host::temp_name_for) without its temporary part.
inline std::string final_name_of(std::string_view name) { return platform::name_without_temp_part(name); }

// For a program whose short writes end with an error line of their own
// (QUORSORT's "*ERROR* BIOFLUSHQUL: ..."): the line "Disk full writing
// <name>" first, then that error stop unchanged.
[[noreturn]] inline void disk_full_stop(Runtime& rt, std::string_view name, std::string_view error) {
  writeln(rt, "Disk full writing " + final_name_of(name));
  ERRORSTOP(rt, error);
}

}  // namespace textbase
