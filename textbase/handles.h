// Raising the number of open files from the FILES= line of C:\CONFIG.SYS.
#pragma once

#include <string_view>

#include "textbase/runtime.h"

namespace textbase {

// The value of the first usable FILES= line of a CONFIG.SYS line, 0 if the
// line has none.
int files_value(std::string_view line);

// Reads C:\CONFIG.SYS (the built-in one when drive C: is not mapped) and asks
// the host for that many file handles. A missing file is the run-time error stop.
void SETHANDLES(Runtime& rt);

}  // namespace textbase
