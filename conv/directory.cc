#include "conv/directory.h"

#include <algorithm>

namespace conv {

bool directory_of(std::string_view file_pattern, std::string& dir, char& separator) {
  size_t last = file_pattern.find_last_of("\\/");
  if (last == std::string_view::npos) return false;
  dir = std::string(file_pattern.substr(0, last));
  separator = file_pattern[last];
  return true;
}

void DIRPATH(ConvState& s) {
  if (!directory_of(s.file_pattern, s.dir, s.separator))
    textbase::ERRORSTOP(s.rt, "Pathspec must contain at least 1 backslash");
}

void SORTDIR(DirList& list) {
  // Names in one directory are distinct, so any sound sort gives the one
  // order; std::string compares its bytes as unsigned values.
  std::sort(list.begin(), list.end(),
            [](const platform::FindEntry& a, const platform::FindEntry& b) { return a.name < b.name; });
}

void DIR(ConvState& s) {
  s.dir_list.clear();
  const platform::ErrorCode found = s.rt.host.find(s.file_pattern, platform::kAttrFiles, s.dir_list);
  // Nothing found (the folder missing included) is an empty list; any other
  // failure of the search is the run-time error stop naming the pattern.
  if (found == platform::kFileNotFound || found == platform::kPathNotFound) s.dir_list.clear();
  else if (found != platform::kOk) textbase::runtime_error_stop(s.rt, found, s.file_pattern);
  // The DOS limits list at most 1500 entries, in the order the host gives
  // them; the large limits list every file.
  const size_t cap = s.limits.directory_entries;
  if (cap != 0) {
    if (s.dir_list.size() > cap) s.dir_list.resize(cap);
    if (s.dir_list.size() == cap)
      textbase::writeln(s.rt, "*DIR* Directory list too large for core; list incomplete");
  }
  // The separator is tested only after the search, so a file pattern
  // without one fails in this way also when nothing matches it.
  DIRPATH(s);
  if (!s.dir_list.empty()) SORTDIR(s.dir_list);
}

}  // namespace conv
