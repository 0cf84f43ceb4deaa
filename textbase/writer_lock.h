// One writer at a time per textbase: a program that replaces the files of a
// textbase (or writes its work files) takes the base's lock for its whole
// run before it touches any of them (platform/base_lock.h). A second
// writer of the same base waits for the first to end, after one line on
// standard error that names the base and the holder:
//   QUORCONV: BOOKS is being written by quorsort, process 1234; waiting until it is done
// With no other writer nothing is said and the run is as before.
#pragma once

#include <string_view>

#include "textbase/fileset.h"
#include "textbase/runtime.h"

namespace textbase {

// `program` begins the waiting line ("QUORCONV", "quor build").
void LOCKBASE(Runtime& rt, const FileNames& names, std::string_view program);

}  // namespace textbase
