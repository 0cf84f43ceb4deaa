// Syncs the data of files being written while the program goes on writing
// them, so that the sync that makes a new file durable before it is renamed
// into place finds little left to do. On a disk whose cache is flushed by
// the sync (most virtual disks), the final sync of a large file otherwise
// waits for all of it at once.
//
// A file closed after its last write is synced once more at once (its
// final sync), and the sync that makes it durable before its rename only
// waits for that one instead of flushing the disk again: the files' last
// data goes to the disk while the program finishes its other files.
//
// A few threads for the process, so that the files of a textbase are synced
// side by side (a file by one thread at a time), started on the first
// request and never stopped: they take no signals, and the requests they
// hold are their own duplicates of the files' descriptors, so a file may be
// closed at any time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <functional>

namespace platform {

class BackgroundSync {
 public:
  // The process's one syncer.
  static BackgroundSync& instance();

  // A syncer of its own, whose syncs are `sync` (the errno of a sync of a
  // descriptor, 0 when it succeeded): for tests. Its threads live on with
  // the process, so it must too.
  explicit BackgroundSync(std::function<int(int fd)> sync);

  // Asks for the data of the open file `fd` (at host path `path`) to be
  // synced soon. A request for a file that is already waiting is dropped.
  void request(int fd, const std::string& path);
  // Asks for the final sync of the open file `fd` at `path`, which is about
  // to be closed and not written again.
  void request_final(int fd, const std::string& path);
  // Waits for the final sync of `path` and forgets it. False when there is
  // none to wait for: none was asked for, or the file was opened for
  // writing since (forget_final); the caller syncs the file itself. A final
  // sync that failed is told by take_error.
  bool wait_final(const std::string& path);
  // True when a final sync of `path` is asked for or done, not yet waited for.
  bool has_final(const std::string& path);
  // True when the final sync of `path` asked for last has ended (and is not
  // yet waited for).
  bool final_done(const std::string& path);
  // The file at `path` is written again: a final sync asked for before no
  // longer covers it.
  void forget_final(const std::string& path);
  // A file may be written again whose path is not known: every final sync
  // asked for so far is forgotten.
  void forget_all_finals();
  // The errno of the first background sync of `path` that failed, 0 when
  // none did; the error is forgotten once told.
  int take_error(const std::string& path);
  // For the tests' fault host: the next background sync of `path` ends
  // with errno `err` (as a disk that lost a write) instead of asking the
  // disk.
  void fail_next(const std::string& path, int err);

 private:
  BackgroundSync();
  void start_threads();  // with the mutex held
  void run();

  static constexpr int kThreads = 3;

  struct Request {
    int fd;             // a duplicate descriptor of the file
    uint64_t final = 0;  // the number of the final sync it is; 0: not one
  };
  // A final sync asked for: its number (a file closed, made again and
  // closed again while its first final sync runs has two), and whether it
  // has ended.
  struct Final {
    uint64_t number;
    bool done = false;
  };

  std::mutex mutex_;
  std::condition_variable wake_, final_done_;
  std::map<std::string, Request> waiting_;  // by path
  std::map<std::string, int> errors_;   // path -> errno
  std::set<std::string> syncing_;       // paths being synced now
  // The last final sync asked for of each path, not yet waited for.
  std::map<std::string, Final> finals_;
  uint64_t finals_asked_ = 0;  // the number of the last final sync asked for
  const std::function<int(int fd)> sync_;
  std::atomic<bool> any_final_{false};  // finals_ is not empty
  std::map<std::string, int> fail_next_;  // path -> errno, for fail_next
  bool started_ = false;
  int threads_ = 0;  // threads running; with none, no final sync is taken on
};

}  // namespace platform
