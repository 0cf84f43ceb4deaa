#include "quor/source_paths.h"

#include <unistd.h>

#include <cerrno>

#include <vector>

namespace quor {

std::string current_folder() {
  std::vector<char> buf(4096);
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) return std::string(buf.data());
    if (errno != ERANGE || buf.size() > (size_t{1} << 20)) return {};
    buf.resize(buf.size() * 2);
  }
}

namespace {

std::string absolute(std::string_view path, std::string_view folder) {
  if (path.starts_with('/') || folder.empty()) return std::string(path);
  std::string out(folder);
  if (!out.ends_with('/')) out.push_back('/');
  // "./x" as named from the folder is "x" there.
  while (path.starts_with("./")) path.remove_prefix(2);
  out.append(path);
  return out;
}

}  // namespace

std::string shown_path(std::string_view path, std::string_view folder, std::string_view here) {
  if (folder == here) return std::string(path);
  std::string full = absolute(path, folder);
  std::string prefix(here);
  if (!prefix.ends_with('/')) prefix.push_back('/');
  if (!here.empty() && full.starts_with(prefix)) return full.substr(prefix.size());
  return full;
}

std::string open_path(std::string_view path, std::string_view folder, std::string_view here) {
  if (folder == here) return std::string(path);
  return absolute(path, folder);
}

}  // namespace quor
