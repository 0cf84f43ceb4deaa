// One print job on the host: the printer destination opened, the report
// written whole, and the destination closed. A destination is a file path,
// appended to, or "|command", whose standard input gets the report (its
// own output is discarded, since it would land on the viewer's screen) and
// which is waited for. Every byte reaches the destination unchanged.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/host.h"

namespace platform {

// The destination LPT1 stands for: QUOR_LPT1, or the file LPT1.PRN in the
// current directory when that is unset.
inline constexpr std::string_view kDefaultPrinter = "LPT1.PRN";

// Runs one job to `destination` (as QUOR_LPT1 gives it). The result names
// the destination (the file as given, or the command's first word) and,
// when the report was not delivered, the reason: the system's text for a
// failed open, write or close ("Permission denied"); "exit status N" for a
// command that ended with N, except the shell's own 127 and 126 ("command
// not found", "command cannot be run"); "killed by signal N"; or "stopped
// reading the report" for a command that ended well without taking it all.
// With `guard_links` (the default LPT1.PRN, which no one named) a file
// path is opened as a file of a textbase is: never through a symbolic link
// owned by another user, and only a regular file.
// A command is waited for with `keys` watched (when given): Esc or Ctrl-C
// ends the command (its whole process group, asked with SIGTERM, then
// SIGKILL after a second) and the result is `cancelled`; other keys are
// dropped. `watch.stalled` is called once when the command has taken
// nothing of the report, or not ended, for watch.stall_ms.
PrintResult print_job(std::string_view destination, std::span<const uint8_t> report, bool guard_links = false,
                      Keyboard* keys = nullptr, const PrintWatch& watch = {});

}  // namespace platform
