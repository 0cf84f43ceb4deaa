// The program's threads, every one started here. Three shapes of work:
//
//   - Thread: one thread owned by an object (a writer, a timer, a job
//     whose result is taken later), joined by its owner;
//   - OrderedPool: jobs run side by side on a fixed set of threads, their
//     results taken back in the order the jobs were given; OrderedWindow,
//     the same over a numbered run of items read ahead at most a window
//     past the one taken (a bounded read-ahead);
//   - start_for_process: a thread that serves the whole process (the
//     background syncer), never joined.
//
// Rules every one of them keeps:
//   - a new thread takes no signals: they stay with the program's own
//     thread, whose handlers expect them there (new_thread_signal_set);
//   - a stop raised on a worker (ERRORSTOP, a run-time error) never ends
//     the program from there: it is caught as a value (catch_stop) and
//     raised again on the owning thread when that takes the job's result,
//     in the order the jobs were given; so is any exception (out of memory);
//   - with no thread to spare (threads == 0, or none could be started), the
//     work runs on the owner's thread, with the same results in the same
//     order: a small input never pays for threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/stop.h"

namespace platform {

// Threads the machine runs at once (at least 1).
int hardware_threads();

// What a piece of work ended with, other than returning: a stop or an
// exception, kept to be raised again on the thread that owns the work.
class Outcome {
 public:
  // Runs `work`, keeping what it raises.
  template <typename Work>
  void run(Work&& work) {
    try {
      stop_ = catch_stop(std::forward<Work>(work));
    } catch (...) {
      error_ = std::current_exception();
    }
  }
  bool failed() const { return stop_.has_value() || error_ != nullptr; }
  // Raises on the calling thread what the work raised; nothing if it returned.
  void raise() const {
    if (stop_) stop_->raise_again();
    if (error_) std::rethrow_exception(error_);
  }

 private:
  std::optional<CaughtStop> stop_;
  std::exception_ptr error_;
};

// One thread owned by an object. Destroying it waits for the body to end
// (what the body raised is then dropped); join() waits and raises it.
class Thread {
 public:
  Thread() = default;
  // Starts `body` on a thread of its own. Throws std::system_error when no
  // thread can be started (see start).
  explicit Thread(std::function<void()> body);
  Thread(Thread&& other) noexcept;
  Thread& operator=(Thread&& other) noexcept;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  ~Thread() { wait(); }

  // Starts `body` on a thread of its own; false when none can be started
  // (the body is not run). The thread must not be running.
  bool start(std::function<void()> body);
  bool running() const { return started_; }
  // Waits for the body to end, then raises on this thread what it raised.
  void join();
  // Waits for the body to end; what it raised is dropped.
  void wait();

 private:
  pthread_t thread_{};
  bool started_ = false;  // thread_ runs and is not yet joined
  std::shared_ptr<Outcome> outcome_;
};

// Starts `body` on a thread that serves the process to its end: never
// joined, so it must hold nothing a static destructor takes away. False
// when no thread can be started.
bool start_for_process(std::function<void()> body);

// Runs body(0) to body(n - 1) side by side: body(0) on the calling thread,
// the others on threads of their own (on the calling thread, after body(0),
// those for which no thread can be started). Returns once all have ended,
// raising then the first failure in the order of the numbers.
void run_side_by_side(int n, const std::function<void(int)>& body);

// Jobs run side by side on a fixed set of threads, their results taken back
// on the calling thread in the order the jobs were given. A job receives
// the number of the thread that runs it (0 to threads - 1), so that each
// thread can keep state of its own. With no threads, a job runs on the
// calling thread when it is given (as thread 0).
template <typename R>
class OrderedPool {
 public:
  explicit OrderedPool(int threads) { start_threads(threads); }
  OrderedPool(const OrderedPool&) = delete;
  OrderedPool& operator=(const OrderedPool&) = delete;
  // Jobs not yet started are dropped; running ones are waited for.
  ~OrderedPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
      queue_.clear();
    }
    work_ready_.notify_all();
    threads_.clear();
  }

  // Threads running the jobs (0: each job runs when given).
  int threads() const { return static_cast<int>(threads_.size()); }

  // Brings the threads up to `threads` (fewer when no more can be
  // started): the jobs given from now on run on them. Called by the owner.
  void start_threads(int threads) {
    for (int i = static_cast<int>(threads_.size()); i < threads; ++i) {
      Thread t;
      if (!t.start([this, i] { work(i); })) break;
      threads_.push_back(std::move(t));
    }
  }

  void submit(std::function<R(int thread)> job) {
    auto slot = std::make_shared<Slot>();
    slot->job = std::move(job);
    if (threads_.empty()) {
      run(*slot, 0);
      std::lock_guard<std::mutex> lock(mutex_);
      order_.push_back(std::move(slot));
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      order_.push_back(slot);
      queue_.push_back(slot);
    }
    work_ready_.notify_one();
  }

  // Jobs given and not yet taken.
  size_t pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return order_.size();
  }

  // True when the oldest job not yet taken has finished.
  bool front_ready() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !order_.empty() && order_.front()->done;
  }

  // The result of the oldest job not yet taken, waiting for it. A job that
  // stopped or ended by an exception raises it here. Asking with no job
  // pending is a fault of the caller (std::logic_error).
  R take() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (order_.empty()) throw std::logic_error("OrderedPool::take with no job pending");
    done_.wait(lock, [this] { return order_.front()->done; });
    std::shared_ptr<Slot> slot = std::move(order_.front());
    order_.pop_front();
    lock.unlock();
    slot->outcome.raise();
    return std::move(slot->result);
  }

 private:
  struct Slot {
    std::function<R(int)> job;
    R result{};
    Outcome outcome;
    bool done = false;
  };

  static void run(Slot& slot, int thread) {
    slot.outcome.run([&] { slot.result = slot.job(thread); });
    // What the job holds is let go here, not on the thread that takes it.
    slot.job = nullptr;
    slot.done = true;
  }

  void work(int thread) {
    for (;;) {
      std::shared_ptr<Slot> slot;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_ready_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        if (queue_.empty()) return;
        slot = queue_.front();
        queue_.pop_front();
      }
      slot->outcome.run([&] { slot->result = slot->job(thread); });
      slot->job = nullptr;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        slot->done = true;
      }
      done_.notify_all();
    }
  }

  mutable std::mutex mutex_;
  std::condition_variable work_ready_, done_;
  std::deque<std::shared_ptr<Slot>> order_;  // every job not yet taken, in the order given
  std::deque<std::shared_ptr<Slot>> queue_;  // jobs not yet started
  bool closing_ = false;
  std::vector<Thread> threads_;  // last: they end before what they use goes
};

// Items 0 to count - 1 made side by side and taken in order: each thread
// claims the next item, at most `ahead` items past the one the owner takes
// next, and the owner takes the results one after the other. make(i,
// thread) runs with the thread's number (0 to threads - 1), so each thread
// may keep state of its own. The threads wait on atomics, not on a lock, so
// a busy machine that deschedules one never holds up the others. With no
// threads, take(i) makes item i on the owner's thread (as thread 0), and
// threads may be started later for the items not yet taken.
template <typename R>
class OrderedWindow {
 public:
  using Make = std::function<R(size_t item, int thread)>;

  OrderedWindow(size_t count, int threads, size_t ahead, Make make)
      : make_(std::move(make)), slots_(count), ready_(new std::atomic<int>[count]()), ahead_(ahead < 1 ? 1 : ahead) {
    start_threads(threads);
  }
  OrderedWindow(const OrderedWindow&) = delete;
  OrderedWindow& operator=(const OrderedWindow&) = delete;
  // The threads stop at their next item.
  ~OrderedWindow() {
    stopping_.store(true);
    taken_.store(slots_.size() + ahead_);
    taken_.notify_all();
    threads_.clear();
  }

  // Starts up to `threads` threads (fewer when no more can be started)
  // when none runs yet: they make the items after those taken so far. For
  // an owner that learns from the first items whether the rest pay for
  // threads.
  void start_threads(int threads) {
    if (!threads_.empty()) return;
    for (int i = 0; i < threads; ++i) {
      Thread t;
      if (!t.start([this, i] { work(i); })) break;
      threads_.push_back(std::move(t));
    }
  }
  int threads() const { return static_cast<int>(threads_.size()); }

  // The result of item i, waiting for it; items are taken in order. An
  // item whose making stopped or failed raises that here.
  R take(size_t i) {
    if (threads_.empty()) {
      // Made here; threads started later begin after it.
      next_.store(i + 1);
      Slot& s = slots_[i];
      s.outcome.run([&] { s.result = make_(i, 0); });
    } else if (ready_[i].load() == 0) {
      // The threads held back by the window are woken before this one
      // waits, so that none waits for a wake that is not coming.
      taken_.notify_all();
      for (int r = ready_[i].load(); r == 0; r = ready_[i].load()) ready_[i].wait(0);
    }
    R out = std::move(slots_[i].result);
    Outcome outcome = std::move(slots_[i].outcome);
    taken_.store(i + 1);
    // The window moves on by one; the threads it holds back are woken a
    // few items at a time, not at every item (a wake is a call to the
    // system, and all of them wake to find room for one).
    if ((i + 1) % kWakeEvery == 0 || i + 1 == slots_.size()) taken_.notify_all();
    outcome.raise();
    return out;
  }

 private:
  struct Slot {
    R result{};
    Outcome outcome;
  };

  void work(int thread) {
    for (;;) {
      size_t i = next_.fetch_add(1);
      if (i >= slots_.size()) return;
      for (size_t t = taken_.load(); i >= t + ahead_; t = taken_.load()) taken_.wait(t);
      if (stopping_.load()) return;
      Slot& s = slots_[i];
      s.outcome.run([&] { s.result = make_(i, thread); });
      ready_[i].store(1);
      ready_[i].notify_one();
    }
  }

  // Items taken between two wakes of the threads the window holds back.
  static constexpr size_t kWakeEvery = 4;
  const Make make_;
  std::vector<Slot> slots_;
  std::unique_ptr<std::atomic<int>[]> ready_;
  const size_t ahead_;
  std::atomic<size_t> next_{0}, taken_{0};
  std::atomic<bool> stopping_{false};
  std::vector<Thread> threads_;  // last: they end before what they use goes
};

}  // namespace platform
