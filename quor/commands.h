// The subcommands of quor, the package's front door. Each takes the words
// after its own name and the host, prints what it has to say and returns the
// exit code: 0 success, 1 a failure or nothing found (as each one says), 2 a
// usage error (a one-line error and the usage on stderr).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace quor {

inline constexpr std::string_view kVersion = QUOR_VERSION;  // from the build

using Args = std::span<const std::string>;

int build_main(platform::Host& host, Args args);  // quor build BASE PATH...
int find_main(platform::Host& host, Args args);   // quor find BASE QUERY...
int terms_main(platform::Host& host, Args args);  // quor terms BASE [PREFIX]
int info_main(platform::Host& host, Args args);   // quor info BASE
int view_main(platform::Host& host, Args args);   // quor view BASE [OPTIONS]

}  // namespace quor
