/*
 * Keeps a fixed table of host paths that a signal handler unlinks before the process dies of that
 * signal. Normal code fills and clears the slots; the handler only reads them, so it needs no lock
 * or allocation.
 */
#include "platform/signal_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "platform/console_output.h"

namespace platform {

namespace {

constexpr int kSlots = 64;
constexpr size_t kPathMax = 4096;

// A slot's path is complete before `used` is set, so the handler never
// reads a half-written one.
struct Slot {
  char path[kPathMax];
  volatile sig_atomic_t used;
};
Slot slots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// The signal being handled stays blocked until the handler returns; the raised one is delivered
// then, with the default action, so the parent sees a death by signal.
void on_signal(int sig) {
  ConsoleOutput::write_pending_from_signal();
  for (Slot& s : slots)
    if (s.used) ::unlink(s.path);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

void remove_on_signal(const std::string& host_path) {
  // The longest path kept is 4095 bytes, which leaves room for the null.
  if (host_path.empty() || host_path.size() >= kPathMax) return;
  for (Slot& s : slots) {
    if (s.used) continue;
    std::memcpy(s.path, host_path.c_str(), host_path.size() + 1);
    s.used = 1;
    return;
  }
}

void keep_on_signal(const std::string& host_path) {
  for (Slot& s : slots)
    if (s.used && host_path == s.path) s.used = 0;
}

void install_signal_cleanup() {
  for (int sig : kSignals) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
  }
}

}  // namespace platform
