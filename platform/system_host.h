// The host a program runs on outside the tests: the operating system's
// files, streams and clock (posix_host.h), with the keyboard given (null:
// standard input read as the BIOS would). Without the console timer, plain
// console text waits for the next text, a wait for a key, a screen write or
// the end (a program whose every line is followed by one, as the viewer's).
#pragma once

#include <memory>

#include "platform/host.h"

namespace platform {

std::unique_ptr<Host> make_system_host(Keyboard* keyboard = nullptr, bool console_timer = true);

}  // namespace platform
