// Starting another program of the package in place of this process: the
// one installed (or built) in the same folder as the running program, so
// that `quor view` opens the quorview that belongs to it, not whichever one
// the PATH finds first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folder of the running program's file; "" when it cannot be found.
std::string own_program_folder();

// Replaces this process with `program` from own_program_folder(), given
// `args` (the program name not included). Returns only when it could not
// be started, with the reason ("No such file or directory").
std::string exec_sibling(std::string_view program, const std::vector<std::string>& args);

}  // namespace platform
