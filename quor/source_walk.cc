#include "quor/source_walk.h"

#include <algorithm>

#include "conv/directory.h"
#include "platform/threads.h"
#include "quor/folder_listing.h"
#include "quor/reasons.h"

namespace quor {

namespace {

using platform::FolderEntry;

// Threads that list a tree's folders: listing is mostly the host looking at
// each entry, which gains little past a few threads.
int listing_threads() {
  return std::min(platform::hardware_threads(), 8);
}

class Walker {
 public:
  Walker(platform::Host& host, const std::set<FileId>& own, WalkResult& out, bool follow_all_links)
      : host_(host), own_(own), out_(out), follow_all_links_(follow_all_links) {}

  // A link of another user inside the tree is counted and named, not
  // followed: true when `e` is one.
  bool refuse_link(const std::string& path, const FolderEntry& e) {
    if (!e.foreign_link || follow_all_links_) return false;
    ++out_.skipped.foreign_links;
    out_.warnings.push_back(path + ": a symbolic link owned by another user");
    return true;
  }

  void take_file(const std::string& path, const FolderEntry& e) {
    if (own_.count(id_of(e))) return;
    out_.files.push_back(SourceFile{path, e.name, e.size, e.mtime_ns});
  }

  void walk_folder(const std::string& path, const FolderEntry& e) {
    if (!folders_.insert(id_of(e)).second) {
      ++out_.skipped.repeated_folders;
      return;
    }
    // The tree below a folder named on the command line is listed first,
    // side by side; a folder it does not hold is listed here.
    auto listed = listings_.find(id_of(e));
    FolderListing own_listing;
    if (listed == listings_.end()) {
      own_listing.code = host_.list_folder(path, own_listing.entries);
      // Byte order, as QUORCONV sorts its listing: the same tree gives the
      // same documents in the same order on every host.
      sort_entries(own_listing.entries);
    }
    const FolderListing& listing = listed == listings_.end() ? own_listing : listed->second;
    if (listing.code != platform::kOk) {
      if (is_exhaustion(listing.code) && fatal_.empty()) fatal_ = path + ": " + exhaustion_reason(listing.code);
      ++out_.skipped.unreadable;
      out_.warnings.push_back(path + ": " + reason_of(listing.code));
      return;
    }
    for (const FolderEntry& child : listing.entries) take_entry(path_in(path, child.name), child);
  }

  // Walks a folder named on the command line: its tree is listed on
  // several threads, then walked.
  void walk_tree(const std::string& path, const FolderEntry& e) {
    list_tree(host_, path, e, listing_threads(), listings_);
    walk_folder(path, e);
  }

  // The first error that must stop the build (the process ran out of open
  // files or memory while listing), "" when none.
  const std::string& fatal() const { return fatal_; }

  void take_entry(const std::string& path, const FolderEntry& e) {
    if (!e.name.empty() && e.name[0] == '.') {
      ++out_.skipped.hidden;
      return;
    }
    if (refuse_link(path, e)) return;
    switch (e.kind) {
      case FolderEntry::Kind::File: take_file(path, e); break;
      case FolderEntry::Kind::Folder: walk_folder(path, e); break;
      case FolderEntry::Kind::Broken: ++out_.skipped.broken_links; break;
      case FolderEntry::Kind::Other: ++out_.skipped.not_files; break;
    }
  }

 private:
  platform::Host& host_;
  const std::set<FileId>& own_;
  WalkResult& out_;
  const bool follow_all_links_;
  std::string fatal_;
  std::set<FileId> folders_;  // every folder walked so far
  FolderListings listings_;   // the folders of the trees named, listed
};

bool expand_pattern(platform::Host& host, Walker& walker, const std::string& pattern, const std::set<FileId>& own,
                    WalkResult& out, std::string& error) {
  std::vector<platform::FindEntry> found;
  if (host.find(pattern, platform::kAttrFiles, found) != platform::kOk) found.clear();
  if (found.empty()) {
    error = pattern + ": no file matches";
    return false;
  }
  conv::SORTDIR(found);
  std::string dir;
  char separator = '/';
  bool has_dir = conv::directory_of(pattern, dir, separator);
  for (const platform::FindEntry& f : found) {
    std::string path = has_dir ? dir + separator + f.name : f.name;
    FolderEntry e;
    if (host.path_entry(path, e) != platform::kOk) continue;
    if (own.count(id_of(e)) || walker.refuse_link(path, e)) continue;
    out.files.push_back(SourceFile{path, f.name, e.size, e.mtime_ns});
  }
  return true;
}

}  // namespace

bool is_pattern(std::string_view path) { return path.find_first_of("*?") != std::string_view::npos; }

bool walk_sources(platform::Host& host, const std::vector<std::string>& paths, const std::set<FileId>& own,
                  WalkResult& out, std::string& error, bool follow_all_links) {
  Walker walker(host, own, out, follow_all_links);
  for (const std::string& path : paths) {
    if (is_pattern(path)) {
      if (!expand_pattern(host, walker, path, own, out, error)) return false;
      continue;
    }
    FolderEntry e;
    platform::ErrorCode code = host.path_entry(path, e);
    if (code != platform::kOk || e.kind == FolderEntry::Kind::Broken) {
      error = path + ": " + (code == platform::kOk ? std::string("a link to nothing") : reason_of(code));
      return false;
    }
    // A PATH named on the command line is taken even when hidden: the user
    // asked for it.
    if (e.kind == FolderEntry::Kind::Folder)
      walker.walk_tree(path, e);
    else if (e.kind == FolderEntry::Kind::File)
      walker.take_file(path, e);
    else {
      error = path + ": not a file or folder";
      return false;
    }
    if (!walker.fatal().empty()) {
      error = walker.fatal();
      return false;
    }
  }
  return true;
}

}  // namespace quor
