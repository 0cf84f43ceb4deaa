#include "textbase/runtime.h"

#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"

namespace textbase {

void write(Runtime& rt, std::string_view text) { rt.host.out(text); }

void writeln(Runtime& rt, std::string_view text) {
  rt.host.out(text);
  rt.host.out("\n");
}

void clear_screen(Runtime& rt) {
  if (rt.host.out_is_terminal()) rt.host.out("\x1b[H\x1b[2J");
}

void BEEP(Runtime& rt) {
  if (rt.host.out_is_terminal()) rt.host.out("\a");
}

void ERRORSTOP(Runtime& rt, std::string_view message) {
  rt.host.run_exit_plan();
  rt.host.out("*ERROR* ");
  // A message may carry a name or a line from a file: its control bytes
  // are shown as '?', never sent to the terminal as commands.
  rt.host.out(platform::printable_name(message));
  rt.host.out("\n");
  rt.host.terminate(1);
  std::abort();  // terminate never returns
}

std::string location_text(const CallSite& where) {
  // FNV-1a of the file's base name gives the segment, the line the offset.
  std::string_view file = where.file;
  size_t slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  uint32_t h = 2166136261u;
  for (char c : file) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  unsigned segment = (h ^ (h >> 16)) & 0xFFFF;
  unsigned offset = where.line & 0xFFFF;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X:%04X", segment, offset);
  return buf;
}

void runtime_error_stop(Runtime& rt, platform::ErrorCode code, CallSite where) {
  runtime_error_stop(rt, code, std::string_view(), where);
}

void runtime_error_stop(Runtime& rt, platform::ErrorCode code, std::string_view file, CallSite where) {
  // Copied first: the name may belong to something the stop lets go.
  const std::string shown = platform::printable_name(file);
  rt.host.run_exit_plan();
  rt.host.out("Runtime error " + std::to_string(code) + " at " + location_text(where) + ".\n");
  // The number alone leaves the user guessing which file of a set failed.
  if (!shown.empty()) rt.host.out("File: " + shown + "\n");
  rt.host.terminate(code);
  std::abort();
}

bool EXISTS(Runtime& rt, std::string_view name) {
  return rt.host.file_listed(name);
}

}  // namespace textbase
