/*
 * Gathers text in text_ under mutex_ and writes it when the buffer would overflow, when the
 * deadline of the oldest text passes, or on a flush. append() sets the deadline and keep_time(),
 * on the helper thread, watches it. The signal path cannot take the mutex, so it goes by the
 * atomics busy_, size_ and registered instead.
 */
#include "platform/console_output.h"

#include <unistd.h>

#include <cstring>

#include "platform/exit_signals.h"
#include "platform/write_fully.h"

namespace platform {

namespace {

// The first object constructed takes this place; a later one finds it taken and stays
// unregistered.
std::atomic<ConsoleOutput*> registered{nullptr};

// Marks the buffer as being changed for the time of a scope, so that a
// signal handler leaves it alone.
class Busy {
 public:
  explicit Busy(std::atomic<bool>& flag) : flag_(flag) { flag_.store(true); }
  // The flag is no counter, so these scopes must not nest: the inner one's end would clear it too
  // early.
  ~Busy() { flag_.store(false); }

 private:
  std::atomic<bool>& flag_;
};

}  // namespace

ConsoleOutput::ConsoleOutput(int fd, std::chrono::milliseconds latency) : fd_(fd), latency_(latency) {
  ConsoleOutput* none = nullptr;
  registered.compare_exchange_strong(none, this);
}

ConsoleOutput::~ConsoleOutput() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    write_out_locked();
  }
  wake_.notify_all();
  // Joined after the lock is released, since keep_time() needs the mutex to see stopping_ and
  // return.
  if (timer_.joinable()) timer_.join();
  ConsoleOutput* self = this;
  registered.compare_exchange_strong(self, nullptr);
}

void ConsoleOutput::write_out_locked() {
  Busy busy(busy_);
  size_t n = size_.load();
  if (n > 0) write_fully(fd_, text_.data(), n);
  size_.store(0);
  deadline_set_ = false;
}

void ConsoleOutput::append(std::string_view text) {
  // An empty text (a writeln with none) may carry no data pointer at all.
  if (text.empty()) return;
  bool start_timer = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // With 8000 bytes waiting, 300 more would make 8300, over 8192, so the 8000 go out first. This
    // also keeps the order for a text too large for the buffer, written directly below.
    if (size_.load() + text.size() > kCapacity) write_out_locked();
    if (text.size() > kCapacity) {
      Busy busy(busy_);
      write_fully(fd_, text.data(), text.size());
      return;
    }
    {
      Busy busy(busy_);
      std::memcpy(text_.data() + size_.load(), text.data(), text.size());
      size_.store(size_.load() + text.size());
    }
    const auto now = std::chrono::steady_clock::now();
    if (deadline_set_ && now >= deadline_) {
      write_out_locked();
      return;
    }
    if (!deadline_set_) {
      deadline_set_ = true;
      deadline_ = now + latency_;
      start_timer = timer_allowed_ && !timer_.joinable();
      // A helper already running may be waiting with no deadline at all, and has to wake to see
      // this one.
      if (timer_.joinable()) wake_.notify_one();
    }
    if (start_timer) {
      // The helper thread takes no signal: they stay with the program's
      // own thread, whose handlers expect them there.
      SignalsBlockedInNewThreads blocked;
      timer_ = std::thread([this] { keep_time(); });
    }
  }
}

void ConsoleOutput::keep_time() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (!deadline_set_) {
      wake_.wait(lock);
      continue;
    }
    // The deadline is checked again after the wait, because a flush may have cleared it or a later
    // append replaced it meanwhile.
    if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && deadline_set_ &&
        std::chrono::steady_clock::now() >= deadline_)
      write_out_locked();
  }
}

void ConsoleOutput::flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  write_out_locked();
}

void ConsoleOutput::flush_registered() {
  if (ConsoleOutput* c = registered.load()) c->flush();
}

void ConsoleOutput::write_pending_from_signal() {
  ConsoleOutput* c = registered.load();
  // The interrupted thread may be halfway through a change or a write, so a busy buffer is left
  // alone.
  if (!c || c->busy_.load()) return;
  size_t n = c->size_.load();
  if (n > 0 && n <= kCapacity) write_fully(c->fd_, c->text_.data(), n);
  c->size_.store(0);
}

}  // namespace platform
