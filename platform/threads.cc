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

namespace {

void* run_body(void* body) {
  std::unique_ptr<std::function<void()>> own(static_cast<std::function<void()>*>(body));
  (*own)();
  return nullptr;
}

// Starts `body` on a new thread that begins with the signals of
// new_thread_signal_set blocked (a detached one when `id` is null); false
// when none can be started, `body` not run.
bool start_thread(std::function<void()>&& body, pthread_t* id) {
  pthread_attr_t attr;
  if (::pthread_attr_init(&attr) != 0) return false;
  sigset_t set;
  new_thread_signal_set(set);
  bool ok = ::pthread_attr_setsigmask_np(&attr, &set) == 0 &&
            (id || ::pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0);
  if (ok) {
    auto* own = new std::function<void()>(std::move(body));
    pthread_t detached;
    ok = ::pthread_create(id ? id : &detached, &attr, run_body, own) == 0;
    if (!ok) delete own;
  }
  ::pthread_attr_destroy(&attr);
  return ok;
}

}  // namespace

Thread::Thread(std::function<void()> body) {
  if (!start(std::move(body))) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

Thread::Thread(Thread&& other) noexcept
    : thread_(other.thread_), started_(other.started_), outcome_(std::move(other.outcome_)) {
  other.started_ = false;
}

Thread& Thread::operator=(Thread&& other) noexcept {
  if (this != &other) {
    wait();
    thread_ = other.thread_;
    started_ = other.started_;
    other.started_ = false;
    outcome_ = std::move(other.outcome_);
  }
  return *this;
}

bool Thread::start(std::function<void()> body) {
  wait();
  auto outcome = std::make_shared<Outcome>();
  if (!start_thread([outcome, body = std::move(body)]() mutable { outcome->run(body); }, &thread_)) return false;
  started_ = true;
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
  if (!started_) return;
  ::pthread_join(thread_, nullptr);
  started_ = false;
}

bool start_for_process(std::function<void()> body) { return start_thread(std::move(body), nullptr); }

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
