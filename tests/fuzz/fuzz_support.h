// Shared by the fuzz targets: a private working folder, and running a piece
// of a program on a test host (its stops taken with tests/support/stop_code.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// A folder of this process, created on first use (in /dev/shm when there
// is one and TMPDIR is not set) and removed when the process ends
// normally. The current folder is left alone: the fuzzing engine reads its
// corpus by relative paths.
const std::string& work_dir();

// Writes `size` bytes to `name` in the working folder; gives its full path.
std::string put_file(const std::string& name, const uint8_t* data, size_t size);

// Full path of `name` in the working folder.
std::string path_of(const std::string& name);

}  // namespace fuzzsupport
