// The reason a host error number gives, for the messages of quor: the
// run-time error text RTEMSG shows, begun in lower case ("file not found",
// "file access denied", "disk write error").
#pragma once

#include <string>

#include "platform/host.h"

namespace quor {

std::string reason_of(platform::ErrorCode code);

}  // namespace quor
