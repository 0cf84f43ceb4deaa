#include "textbase/runtime.h"

#include <cstdio>

#include "platform/dos_names.h"
#include "platform/stop.h"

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
  platform::raise_stop(rt.host, platform::Stop::error(std::string(message)));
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

// A stop names a file as the user knows it: a file written under a
// temporary name until it is put in place is named by its final name.
void runtime_error_stop(Runtime& rt, platform::ErrorCode code, std::string_view file, CallSite where) {
  platform::raise_stop(rt.host, platform::Stop::runtime_error(code, location_text(where),
                                                              std::string(platform::name_without_temp_part(file))));
}

void damaged_file_stop(Runtime& rt, std::string_view file, CallSite where) {
  platform::Stop stop = platform::Stop::runtime_error(platform::kDiskRead, location_text(where),
                                                      std::string(platform::name_without_temp_part(file)));
  stop.damaged = true;
  platform::raise_stop(rt.host, stop);
}

bool EXISTS(Runtime& rt, std::string_view name) {
  return rt.host.file_listed(name);
}

}  // namespace textbase
