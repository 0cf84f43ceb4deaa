#include "platform/background_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/exit_signals.h"

namespace platform {

BackgroundSync& BackgroundSync::instance() {
  // Never destroyed: the thread may be inside a sync when the process ends.
  static BackgroundSync* syncer = new BackgroundSync;
  return *syncer;
}

void BackgroundSync::request(int fd, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (waiting_.count(path) != 0) return;
  int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return;  // no descriptor to spare: the final sync does it all
  waiting_.emplace(path, copy);
  if (!started_) {
    started_ = true;
    SignalsBlockedInNewThreads blocked;
    for (int i = 0; i < kThreads; ++i) std::thread([this] { run(); }).detach();
  }
  wake_.notify_one();
}

int BackgroundSync::take_error(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = errors_.find(path);
  if (found == errors_.end()) return 0;
  int e = found->second;
  errors_.erase(found);
  return e;
}

void BackgroundSync::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // The first file waiting that no other thread is syncing now.
    auto next = waiting_.end();
    wake_.wait(lock, [this, &next] {
      next = waiting_.begin();
      while (next != waiting_.end() && syncing_.count(next->first) != 0) ++next;
      return next != waiting_.end();
    });
    std::string path = next->first;
    int fd = next->second;
    waiting_.erase(next);
    syncing_.insert(path);
    lock.unlock();
    int e = ::fdatasync(fd) == 0 ? 0 : errno;
    ::close(fd);
    lock.lock();
    syncing_.erase(path);
    // A file system that keeps no such promise is not a failure.
    if (e != 0 && e != EINVAL && e != EROFS && e != ENOTSUP) errors_.emplace(path, e);
    // A request for this file that came while it was synced may be taken now.
    if (waiting_.count(path) != 0) wake_.notify_one();
  }
}

}  // namespace platform
