// The two questions every program of the package answers before it does
// anything else: `--help` (or `-h`) and `--version`, asked as the first
// parameter. The answer goes to standard output, the program ends with exit
// code 0, and no file is opened or made. Any other first parameter, and
// these words anywhere but first, are left to the program as before.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace textbase {

// The package version, from the build (QUOR_VERSION).
std::string_view package_version();

// "quorconv (QUOR Desk) 2.0c"
std::string version_line(std::string_view program);

enum class InfoRequest { kNone, kUsage, kVersion };

// What the first parameter asks for.
InfoRequest info_request(std::span<const std::string> args);

// The usage of a DOS program: its banner line, an empty line and its
// syntax message, one line each.
std::string usage_text(std::string_view banner, std::string_view syntax);

// Answers an info request: the usage text, or the version line of
// `program`, written through the host. Returns true when it answered, and
// the caller then ends with exit code 0.
bool answer_info_request(platform::Host& host, std::span<const std::string> args, std::string_view program,
                         std::string_view usage);

}  // namespace textbase
