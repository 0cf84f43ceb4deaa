// The files a build reads, from the PATHs of the command line, in order: a
// folder is walked recursively in name order, a file is taken as it is, and
// a PATH holding * or ? is a pattern of file names in one folder, expanded as
// QUORCONV expands its file pattern (DOS wildcards, any case, sorted by name,
// hidden files included).
//
// A walk skips what it should not read and counts it: hidden entries (names
// beginning with a dot), links that lead nowhere, folders already walked
// (a link back up the tree or to a folder seen before, so a loop of links
// ends), entries that are neither files nor folders, and symbolic links
// owned by another user than the one building and root (someone else's
// link in a shared folder must not pull a file the builder may read, such
// as a password file, into a textbase others may read), unless
// `follow_all_links`. A folder that
// cannot be listed is skipped with a warning. The files of the textbase
// being built (`own`) are never taken.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace quor {

struct SourceFile {
  std::string path;  // the name to open
  std::string name;  // its last component, from which the document is named
  uint64_t size = 0;
  int64_t mtime_ns = 0;
};

struct WalkSkips {
  int64_t hidden = 0;
  int64_t broken_links = 0;
  int64_t repeated_folders = 0;  // link loops and folders reached twice
  int64_t not_files = 0;         // devices, pipes, sockets
  int64_t unreadable = 0;        // folders that could not be listed
  int64_t foreign_links = 0;     // links of other users, not followed
};

// A file or folder by its identity on the host.
using FileId = std::pair<uint64_t, uint64_t>;  // device, inode

// The identity of what a folder entry leads to.
inline FileId id_of(const platform::FolderEntry& e) { return FileId{e.device, e.inode}; }

struct WalkResult {
  std::vector<SourceFile> files;
  WalkSkips skipped;
  std::vector<std::string> warnings;  // "PATH: reason", for what a walk had to leave out
};

// Expands `paths` into `out`. A PATH that names nothing, or a pattern that
// matches no file, is an error: false, with `error` set to "PATH: reason".
bool walk_sources(platform::Host& host, const std::vector<std::string>& paths, const std::set<FileId>& own,
                  WalkResult& out, std::string& error, bool follow_all_links = false);

// True when the PATH is a pattern (holds * or ?).
bool is_pattern(std::string_view path);

}  // namespace quor
