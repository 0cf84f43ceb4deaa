/*
 * Answers the help and version questions by classifying the first argument and then writing the
 * matching text through the host. The returned flag tells the caller whether anything was written,
 * so the program can end or carry on.
 */
#include "textbase/program_info.h"

#ifndef QUOR_VERSION
#error "QUOR_VERSION is set by the build"
#endif

namespace textbase {

std::string_view package_version() { return QUOR_VERSION; }

std::string version_line(std::string_view program) {
  return std::string(program) + " (QUOR Desk) " + std::string(package_version());
}

InfoRequest info_request(std::span<const std::string> args) {
  // Tested before args[0], since indexing an empty span is undefined.
  if (args.empty()) return InfoRequest::kNone;
  if (args[0] == "--help" || args[0] == "-h") return InfoRequest::kUsage;
  if (args[0] == "--version") return InfoRequest::kVersion;
  return InfoRequest::kNone;
}

std::string usage_text(std::string_view banner, std::string_view syntax) {
  return std::string(banner) + "\n\n" + std::string(syntax) + "\n";
}

bool answer_info_request(platform::Host& host, std::span<const std::string> args, std::string_view program,
                         std::string_view usage) {
  switch (info_request(args)) {
    case InfoRequest::kNone:
      return false;
    case InfoRequest::kUsage:
      host.out(usage);
      return true;
    case InfoRequest::kVersion:
      // The version line has no newline of its own, unlike the result of usage_text.
      host.out(version_line(program) + "\n");
      return true;
  }
  return false;
}

}  // namespace textbase
