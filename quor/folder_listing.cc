#include "quor/folder_listing.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>

#include "platform/threads.h"

namespace quor {

std::string path_in(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

void sort_entries(std::vector<platform::FolderEntry>& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const platform::FolderEntry& a, const platform::FolderEntry& b) { return a.name < b.name; });
}

namespace {

// The folders still to list, shared by the listing threads. A thread takes
// one, lists it without the lock, and queues the folders it holds.
class TreeLister {
 public:
  TreeLister(platform::Host& host, FolderListings& listings) : host_(host), listings_(listings) {}

  // Queues a folder not listed or queued before (called under the lock,
  // or before the threads start).
  void add(const std::string& path, const platform::FolderEntry& e) {
    if (listings_.count(id_of(e)) || !claimed_.insert(id_of(e)).second) return;
    queue_.push_back(Job{path, id_of(e)});
  }

  // Lists the folder queued first, if any, on its own; true when that
  // queued more.
  bool list_one() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (queue_.empty()) return false;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    list(job, lock);
    return !queue_.empty();
  }

  // Lists folders until none is queued and none is being listed, or one
  // thread's listing failed (no memory): the others then stop too, and the
  // failure is raised on the caller (run_side_by_side).
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] { return failed_ || !queue_.empty() || busy_ == 0; });
      if (failed_ || queue_.empty()) return;
      Job job = std::move(queue_.front());
      queue_.pop_front();
      ++busy_;
      lock.unlock();
      try {
        list(job, lock);
      } catch (...) {
        if (!lock.owns_lock()) lock.lock();
        failed_ = true;
        --busy_;
        ready_.notify_all();
        throw;
      }
      --busy_;
      ready_.notify_all();
    }
  }

 private:
  struct Job {
    std::string path;
    FileId id;
  };
  // Lists the folder of `job` without the lock, then queues its folders
  // under it; ends with the lock held.
  void list(const Job& job, std::unique_lock<std::mutex>& lock) {
    FolderListing listing;
    listing.code = host_.list_folder(job.path, listing.entries);
    if (listing.code == platform::kOk) sort_entries(listing.entries);
    lock.lock();
    for (const platform::FolderEntry& child : listing.entries)
      if (child.kind == platform::FolderEntry::Kind::Folder && !child.foreign_link && !child.name.empty() &&
          child.name[0] != '.')
        add(path_in(job.path, child.name), child);
    listings_[job.id] = std::move(listing);
  }

  platform::Host& host_;
  FolderListings& listings_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> queue_;
  std::set<FileId> claimed_;  // every folder queued so far
  int busy_ = 0;              // threads listing a folder now
  bool failed_ = false;       // a listing ended by a failure
};

}  // namespace

void list_tree(platform::Host& host, const std::string& path, const platform::FolderEntry& top, int threads,
               FolderListings& listings) {
  TreeLister lister(host, listings);
  lister.add(path, top);
  // The top folder first, on this thread alone: a folder without folders in
  // it (the most common) is listed without starting a thread.
  if (!lister.list_one()) return;
  platform::run_side_by_side(threads, [&lister](int) { lister.run(); });
}

}  // namespace quor
