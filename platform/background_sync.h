// Syncs the data of files being written while the program goes on writing
// them, so that the sync that makes a new file durable before it is renamed
// into place finds little left to do. On a disk whose cache is flushed by
// the sync (most virtual disks), the final sync of a large file otherwise
// waits for all of it at once.
//
// One thread for the process, started on the first request and never
// stopped: it takes no signals, and the requests it holds are its own
// duplicates of the files' descriptors, so a file may be closed at any time.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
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

  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::string, int> waiting_;  // path -> duplicate descriptor
  std::map<std::string, int> errors_;   // path -> errno
  bool started_ = false;
};

}  // namespace platform
