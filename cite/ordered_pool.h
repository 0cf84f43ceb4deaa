// Jobs run side by side on a fixed set of threads, their results taken back
// on the calling thread in the order the jobs were given. A job receives
// the number of the thread that runs it (0 to threads - 1), so that each
// thread can keep state of its own. A job must not stop the program: it
// reports failures in its result, and the caller acts on them in order.
// The threads take no signals: those reach the calling thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/exit_signals.h"

namespace cite {

template <typename R>
class OrderedPool {
 public:
  explicit OrderedPool(int threads) {
    platform::SignalsBlockedInNewThreads blocked;
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { work(i); });
  }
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
    for (std::thread& t : threads_) t.join();
  }

  void submit(std::function<R(int thread)> job) {
    auto slot = std::make_shared<Slot>();
    slot->job = std::move(job);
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
  // ended by an exception passes it on here.
  R take() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return order_.front()->done; });
    std::shared_ptr<Slot> slot = order_.front();
    order_.pop_front();
    lock.unlock();
    if (slot->error) std::rethrow_exception(slot->error);
    return std::move(slot->result);
  }

 private:
  struct Slot {
    std::function<R(int)> job;
    R result{};
    std::exception_ptr error;
    bool done = false;
  };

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
      try {
        slot->result = slot->job(thread);
      } catch (...) {
        slot->error = std::current_exception();
      }
      // What the job holds is let go here, not on the thread that takes it.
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
  std::vector<std::thread> threads_;
};

}  // namespace cite
