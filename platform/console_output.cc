#include "platform/console_output.h"

#include <unistd.h>

#include <cstring>

#include "platform/write_fully.h"

namespace platform {

namespace {

// The first object constructed takes this place; a later one finds it taken and stays
// unregistered.
std::atomic<ConsoleOutput*> registered{nullptr};

}  // namespace

void ConsoleOutput::claim() {
  bool free = false;
  while (!claimed_.compare_exchange_weak(free, true, std::memory_order_acquire)) free = false;
}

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
  timer_.wait();
  ConsoleOutput* self = this;
  registered.compare_exchange_strong(self, nullptr);
}

void ConsoleOutput::write_out_locked() {
  claim();
  size_t n = size_.load();
  if (n > 0) write_fully(fd_, text_.data(), n);
  size_.store(0);
  release();
  deadline_set_ = false;
}

void ConsoleOutput::append(std::string_view text) {
  // An empty text (a writeln with none) may carry no data pointer at all.
  if (text.empty()) return;
  bool start_timer = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (size_.load() + text.size() > kCapacity) write_out_locked();
    if (text.size() > kCapacity) {
      claim();
      write_fully(fd_, text.data(), text.size());
      release();
      return;
    }
    claim();
    std::memcpy(text_.data() + size_.load(), text.data(), text.size());
    size_.store(size_.load() + text.size());
    release();
    const auto now = std::chrono::steady_clock::now();
    if (deadline_set_ && now >= deadline_) {
      write_out_locked();
      return;
    }
    if (!deadline_set_) {
      deadline_set_ = true;
      deadline_ = now + latency_;
      start_timer = timer_allowed_ && !timer_.running();
      if (timer_.running()) wake_.notify_one();
    }
    // With no thread to spare, the text waits for the next append or flush.
    if (start_timer) timer_.start([this] { keep_time(); });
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
  if (!c) return;
  // Left alone while another writer has it: the text is on its way already,
  // or being added to (and then not whole).
  bool free = false;
  if (!c->claimed_.compare_exchange_strong(free, true, std::memory_order_acquire)) return;
  size_t n = c->size_.load();
  if (n > 0 && n <= kCapacity) write_fully(c->fd_, c->text_.data(), n);
  c->size_.store(0);
  c->release();
}

}  // namespace platform
