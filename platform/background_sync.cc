#include "platform/background_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/threads.h"

namespace platform {

BackgroundSync& BackgroundSync::instance() {
  // Never destroyed: the thread may be inside a sync when the process ends.
  static BackgroundSync* syncer = new BackgroundSync;
  return *syncer;
}

BackgroundSync::BackgroundSync() : sync_([](int fd) { return ::fdatasync(fd) == 0 ? 0 : errno; }) {}

BackgroundSync::BackgroundSync(std::function<int(int fd)> sync) : sync_(std::move(sync)) {}

void BackgroundSync::request(int fd, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (waiting_.count(path) != 0) return;
  int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return;  // no descriptor to spare: the final sync does it all
  start_threads();
  if (threads_ == 0) {
    ::close(copy);
    return;
  }
  waiting_.emplace(path, Request{copy, false});
  wake_.notify_one();
}

void BackgroundSync::request_final(int fd, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  finals_.erase(path);
  // A request still waiting has not begun: taken after this, it syncs
  // everything written and is the final one.
  auto waiting = waiting_.find(path);
  if (waiting != waiting_.end()) {
    waiting->second.final = ++finals_asked_;
    finals_.emplace(path, Final{finals_asked_});
    any_final_.store(true, std::memory_order_release);
    return;
  }
  start_threads();
  if (threads_ == 0) return;  // the sync before the rename does it
  int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return;
  waiting_.emplace(path, Request{copy, ++finals_asked_});
  finals_.emplace(path, Final{finals_asked_});
  any_final_.store(true, std::memory_order_release);
  wake_.notify_one();
}

bool BackgroundSync::has_final(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return finals_.count(path) != 0;
}

bool BackgroundSync::final_done(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = finals_.find(path);
  return found != finals_.end() && found->second.done;
}

bool BackgroundSync::wait_final(const std::string& path) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (finals_.count(path) == 0) return false;
  final_done_.wait(lock, [&] {
    auto found = finals_.find(path);
    return found == finals_.end() || found->second.done;
  });
  // Gone while waited for: written again, so no longer final.
  return finals_.erase(path) != 0;
}

void BackgroundSync::forget_final(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto waiting = waiting_.find(path);
    if (waiting != waiting_.end()) waiting->second.final = 0;
    if (finals_.erase(path) == 0) return;
  }
  final_done_.notify_all();
}

void BackgroundSync::forget_all_finals() {
  if (!any_final_.load(std::memory_order_acquire)) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [path, request] : waiting_) request.final = 0;
    finals_.clear();
    any_final_.store(false, std::memory_order_release);
  }
  final_done_.notify_all();
}

void BackgroundSync::start_threads() {
  if (started_) return;
  started_ = true;
  // Fewer threads when no more can be started; with none, each final sync
  // is the program's own.
  for (int i = 0; i < kThreads && start_for_process([this] { run(); }); ++i) ++threads_;
}

void BackgroundSync::fail_next(const std::string& path, int err) {
  std::lock_guard<std::mutex> lock(mutex_);
  fail_next_[path] = err;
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
    const Request request = next->second;
    const int fd = request.fd;
    waiting_.erase(next);
    syncing_.insert(path);
    int e = 0;
    if (auto failing = fail_next_.find(path); failing != fail_next_.end()) {
      e = failing->second;
      fail_next_.erase(failing);
    }
    lock.unlock();
    if (e == 0) e = sync_(fd);
    ::close(fd);
    lock.lock();
    syncing_.erase(path);
    // A file system that keeps no such promise is not a failure.
    if (e != 0 && e != EINVAL && e != EROFS && e != ENOTSUP) errors_.emplace(path, e);
    // Done is the final sync this request was, not any later one of the
    // same path asked for while it ran.
    if (request.final != 0) {
      auto found = finals_.find(path);
      if (found != finals_.end() && found->second.number == request.final) {
        found->second.done = true;
        final_done_.notify_all();
      }
    }
    // A request for this file that came while it was synced may be taken now.
    if (waiting_.count(path) != 0) wake_.notify_one();
  }
}

}  // namespace platform
