// The listings of a whole folder tree, made on several threads at once: a
// walk of a large tree spends its time listing folders (each entry is looked
// at on the host), and the folders are independent of one another. The walk
// itself then runs over the listings in memory, in name order, exactly as
// it would over the host, so that what it takes and skips is unchanged.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "quor/source_walk.h"

namespace quor {

// One folder's entries, sorted by name in byte order, or the error that
// listing it gave.
struct FolderListing {
  platform::ErrorCode code = platform::kOk;
  std::vector<platform::FolderEntry> entries;
};

// Folders by their identity: a folder reached by two paths is listed once.
using FolderListings = std::map<FileId, FolderListing>;

// `name` inside `folder`, with one separator between them.
std::string path_in(std::string_view folder, std::string_view name);

// Sorts a folder's entries by name in byte order, the order of a walk.
void sort_entries(std::vector<platform::FolderEntry>& entries);

// Lists the folder `path` (whose entry is `top`) and every folder below it
// that a walk would enter (not hidden, not yet in `listings`), on up to
// `threads` threads, adding them to `listings`.
void list_tree(platform::Host& host, const std::string& path, const platform::FolderEntry& top, int threads,
               FolderListings& listings);

}  // namespace quor
