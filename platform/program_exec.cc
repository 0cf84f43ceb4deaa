/*
 * Replaces the running program with another from the same folder, located through /proc/self/exe,
 * so neither PATH nor the current directory matters.
 */
#include "platform/program_exec.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

std::string own_program_folder() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  // readlink writes no terminating NUL, so the length comes from n.
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string exec_sibling(std::string_view program, const std::vector<std::string>& args) {
  std::string folder = own_program_folder();
  if (folder.empty()) return "cannot find the folder of the running program";
  std::string path = folder + "/" + std::string(program);
  std::vector<char*> argv;
  std::string name(program);
  argv.push_back(name.data());
  // argv points into these strings, so they must stay unchanged until execv.
  std::vector<std::string> copies(args);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A successful execv discards unflushed stdio buffers.
  std::fflush(stdout);
  ::execv(path.c_str(), argv.data());
  // Reached only when execv fails.
  return path + ": " + std::strerror(errno);
}

}  // namespace platform
