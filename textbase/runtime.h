// The run state every textbase program shares: the host, the file mode,
// the run timer and the stop path. What a stop must do on the way out
// (restore the terminal, save what must not be lost, remove temporary
// files) is registered in the host's exit plan (platform/exit_plan.h). A program's own state struct holds one
// Runtime; every routine that may stop the program takes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <optional>

#include "platform/host.h"
#include "platform/record_file.h"
#include "platform/text_file.h"
#include "textbase/limits.h"
#include "textbase/timer.h"

namespace textbase {

// The place in the program a stop comes from: file and line of the call,
// filled in by default arguments (works with every compiler the build uses).
struct CallSite {
  const char* file;
  unsigned line;
  static constexpr CallSite here(const char* f = __builtin_FILE(), unsigned l = __builtin_LINE()) {
    return CallSite{f, l};
  }
};

// The mode in which the next record or untyped file is opened.
enum class FileMode { ReadOnly = 0, ReadWrite = 2 };

struct Runtime {
  explicit Runtime(platform::Host& h) : host(h) {}

  platform::Host& host;
  FileMode file_mode = FileMode::ReadWrite;
  RunTimer timer;
  // The limits of the run (textbase/limits.h): set by a caller that runs a
  // program in-process, else read from QUOR_LIMITS by LIMITS at start.
  std::optional<Limits> limits;

  platform::OpenMode open_mode() const {
    return file_mode == FileMode::ReadOnly ? platform::OpenMode::ReadOnly : platform::OpenMode::ReadWrite;
  }
};

// Console output of the utilities.
void write(Runtime& rt, std::string_view text);
void writeln(Runtime& rt, std::string_view text = {});
// Clears the screen when standard output is a terminal; nothing otherwise.
void clear_screen(Runtime& rt);
// A short tone: the BEL byte, sent only to a terminal.
void BEEP(Runtime& rt);

// The error stop: a Stop of kind Error handed to the host
// (platform/stop.h). The DOS programs run the exit plan, then write
// "*ERROR* " and the message and end with exit code 1. Control bytes of
// the message (from a name or a file line) show as '?'.
[[noreturn]] void ERRORSTOP(Runtime& rt, std::string_view message);

// The run-time error stop: a Stop of kind RuntimeError handed to the host.
// The DOS programs run the exit plan, then write "Runtime error N at
// SSSS:OOOO." and end with exit code N.
// The location is derived from the call site, so it is the same for one
// place in the program on every run.
[[noreturn]] void runtime_error_stop(Runtime& rt, platform::ErrorCode code,
                                     CallSite where = CallSite::here());
// The same stop for an operation on a file: the line is followed by one
// more, "File: " and the file's name as the program formed it (control
// bytes shown as '?'). An empty name gives the plain stop.
[[noreturn]] void runtime_error_stop(Runtime& rt, platform::ErrorCode code, std::string_view file,
                                     CallSite where = CallSite::here());

// Run-time error 100 (disk read error) for a file whose contents do not fit
// the rest of its set: a record number outside it, fewer bytes than its
// records need. No call failed; the stop says so (Stop::damaged), and the
// DOS programs write it as any run-time error 100 on the file.
[[noreturn]] void damaged_file_stop(Runtime& rt, std::string_view file, CallSite where = CallSite::here());

// The location text SSSS:OOOO of a call site.
std::string location_text(const CallSite& where);

// Every file operation's outcome is tested right after it: a failure is the
// run-time error stop at the caller's place.
inline void check(Runtime& rt, platform::ErrorCode code,
                  CallSite where = CallSite::here()) {
  if (code != platform::kOk) runtime_error_stop(rt, code, where);
}
// The checks of an operation on a file: a failure's stop names the file.
// Pass the file whose operation gave `code`: check(rt, f.open(...), f).
inline void check(Runtime& rt, platform::ErrorCode code, std::string_view file,
                  CallSite where = CallSite::here()) {
  if (code != platform::kOk) runtime_error_stop(rt, code, file, where);
}
// A record read past the end of its file is a file that does not fit its
// set (damaged_file_stop).
inline void check(Runtime& rt, platform::ErrorCode code, const platform::RecordFile& file,
                  CallSite where = CallSite::here()) {
  if (code == platform::kDiskRead && file.read_past_end()) damaged_file_stop(rt, file.name(), where);
  if (code != platform::kOk) runtime_error_stop(rt, code, file.name(), where);
}
inline void check(Runtime& rt, platform::ErrorCode code, const platform::TextReader& file,
                  CallSite where = CallSite::here()) {
  if (code != platform::kOk) runtime_error_stop(rt, code, file.name(), where);
}
inline void check(Runtime& rt, platform::ErrorCode code, const platform::TextWriter& file,
                  CallSite where = CallSite::here()) {
  if (code != platform::kOk) runtime_error_stop(rt, code, file.name(), where);
}

// SETREADONLY / SETREADWRITE: the file mode of the next opens.
inline void SETREADONLY(Runtime& rt) { rt.file_mode = FileMode::ReadOnly; }
inline void SETREADWRITE(Runtime& rt) { rt.file_mode = FileMode::ReadWrite; }

// True when a directory search for the name (wildcards allowed) with the
// file attribute mask finds an entry; directories never count.
bool EXISTS(Runtime& rt, std::string_view name);

}  // namespace textbase
