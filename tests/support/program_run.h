// Test support: running a built program as a subprocess on a fixture
// folder, and temporary folders that clean up after themselves.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
  int exit_code = -1;   // the exit code, or 128 + signal number
  std::string output;   // standard output (standard error is appended after it)
};

struct RunOptions {
  std::string cwd;                                // empty: the current folder
  std::map<std::string, std::string> env;         // added to (or replacing in) the environment
  std::vector<std::string> unset_env;             // removed from the environment
  std::string stdin_text;                         // fed to standard input
};

// Runs `program` (a path) with `args` and no shell, waits for it.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// Path of a built program: QUOR_BIN_DIR/name.
std::string bin(const std::string& name);

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Makes the current folder `dir` for the life of the object (in-process tests).
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::string& dir);
  ~ScopedChdir();

 private:
  std::string old_;
};

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
std::vector<std::string> list_dir(const std::string& dir);  // sorted names

// Replaces every "Realtime clock: 12.3 seconds." style number so outputs
// can be compared: each run of digits, '.' included, after `prefix` up to the
// next space becomes "#".
std::string normalise_after(std::string text, const std::string& prefix);

}  // namespace testsupport
