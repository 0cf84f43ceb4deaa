// The reason a host error number gives, for the messages of quor: the
// run-time error text RTEMSG shows, begun in lower case ("file not found",
// "file access denied", "disk write error").
#pragma once

#include <string>

#include "platform/host.h"

namespace quor {

std::string reason_of(platform::ErrorCode code);

// True when the error says the process ran out of something of its own
// (open files, memory) rather than that the file is at fault: such an
// error stops a build, since skipping the file would lose it silently.
bool is_exhaustion(platform::ErrorCode code);

// The message for such an error, naming the resource and what raises it.
std::string exhaustion_reason(platform::ErrorCode code);

}  // namespace quor
