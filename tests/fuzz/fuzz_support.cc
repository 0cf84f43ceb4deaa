#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzzsupport {

namespace {

// A memory file system when the machine has one and TMPDIR names no other
// place: the targets write their files on every input, and a disk file
// system that flushes a truncated file on close makes that the slowest
// part of a run.
std::filesystem::path scratch_root() {
  std::error_code ec;
  if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

void remove_work_dir();

}  // namespace

const std::string& work_dir() {
  // Never destroyed, so that it is still there when the folder is removed
  // at the end.
  static const std::string* dir = [] {
    std::string tmpl = (scratch_root() / "quor-fuzz-XXXXXX").string();
    char* made = ::mkdtemp(tmpl.data());
    if (!made) std::abort();
    std::atexit(remove_work_dir);
    return new std::string(made);
  }();
  return *dir;
}

namespace {

// At a normal end (the fuzzing engine's time limit, the replay of a
// corpus) the folder goes; after a crash it stays for a look.
void remove_work_dir() {
  std::error_code ec;
  std::filesystem::remove_all(work_dir(), ec);
}

}  // namespace

std::string path_of(const std::string& name) { return work_dir() + "/" + name; }

std::string put_file(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = path_of(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

}  // namespace fuzzsupport
