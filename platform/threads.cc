#include "platform/threads.h"

#include <system_error>

#include "platform/exit_signals.h"

namespace platform {

int hardware_threads() {
  // Asked once: the C++ library reads a file of the system each time.
  static const int n = [] {
    const unsigned found = std::thread::hardware_concurrency();
    return found == 0 ? 1 : static_cast<int>(found);
  }();
  return n;
}

Thread::Thread(std::function<void()> body) {
  if (!start(std::move(body))) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

Thread& Thread::operator=(Thread&& other) noexcept {
  if (this != &other) {
    wait();
    thread_ = std::move(other.thread_);
    outcome_ = std::move(other.outcome_);
  }
  return *this;
}

bool Thread::start(std::function<void()> body) {
  wait();
  auto outcome = std::make_shared<Outcome>();
  SignalsBlockedInNewThreads blocked;
  try {
    thread_ = std::thread([outcome, body = std::move(body)]() mutable { outcome->run(body); });
  } catch (const std::system_error&) {
    return false;
  }
  outcome_ = std::move(outcome);
  return true;
}

void Thread::join() {
  wait();
  if (outcome_) {
    std::shared_ptr<Outcome> outcome = std::move(outcome_);
    outcome->raise();
  }
}

void Thread::wait() {
  if (thread_.joinable()) thread_.join();
}

bool start_for_process(std::function<void()> body) {
  SignalsBlockedInNewThreads blocked;
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void run_side_by_side(int n, const std::function<void(int)>& body) {
  if (n <= 0) return;
  std::vector<Outcome> outcomes(static_cast<size_t>(n));
  std::vector<Thread> threads;
  std::vector<int> left;  // numbers no thread could be started for
  for (int i = 1; i < n; ++i) {
    Thread t;
    if (t.start([&outcomes, &body, i] { outcomes[static_cast<size_t>(i)].run([&] { body(i); }); }))
      threads.push_back(std::move(t));
    else
      left.push_back(i);
  }
  outcomes[0].run([&] { body(0); });
  for (int i : left) outcomes[static_cast<size_t>(i)].run([&] { body(i); });
  threads.clear();
  for (const Outcome& o : outcomes) o.raise();
}

}  // namespace platform
