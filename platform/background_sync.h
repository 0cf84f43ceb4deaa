// Syncs the data of files being written while the program goes on writing
// them, so that the sync that makes a new file durable before it is renamed
// into place finds little left to do. On a disk whose cache is flushed by
// the sync (most virtual disks), the final sync of a large file otherwise
// waits for all of it at once.
//
// A few threads for the process, so that the files of a textbase are synced
// side by side (a file by one thread at a time), started on the first
// request and never stopped: they take no signals, and the requests they
// hold are their own duplicates of the files' descriptors, so a file may be
// closed at any time.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace platform {

class BackgroundSync {
 public:
  // The process's one syncer.
  static BackgroundSync& instance();

  // Asks for the data of the open file `fd` (at host path `path`) to be
  // synced soon. A request for a file that is already waiting is dropped.
  void request(int fd, const std::string& path);
  // The errno of the first background sync of `path` that failed, 0 when
  // none did; the error is forgotten once told.
  int take_error(const std::string& path);

 private:
  BackgroundSync() = default;
  void run();

  static constexpr int kThreads = 3;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::string, int> waiting_;  // path -> duplicate descriptor
  std::map<std::string, int> errors_;   // path -> errno
  std::set<std::string> syncing_;       // paths being synced now
  bool started_ = false;
};

}  // namespace platform
