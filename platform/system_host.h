// The host a program runs on outside the tests: the operating system's
// files, streams and clock (posix_host.h), with the keyboard given (null:
// standard input read as the BIOS would).
#pragma once

#include <memory>

#include "platform/host.h"

namespace platform {

std::unique_ptr<Host> make_system_host(Keyboard* keyboard = nullptr);

}  // namespace platform
