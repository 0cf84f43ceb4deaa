#include "platform/exit_signals.h"

#include <signal.h>

#include <cerrno>

#include "platform/console_output.h"
#include "platform/terminal.h"

namespace platform {

namespace {

constexpr int kEndSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGPIPE, SIGALRM,
                               SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
constexpr int kJobSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kMaxSignal = 65;

// Static storage: the handlers reach it without allocation.
ExitPlan g_plan;
bool g_installed = false;
int g_hold_depth = 0;
sigset_t g_mask_before_hold;
struct sigaction g_job_before[kMaxSignal];
bool g_job_installed[kMaxSignal];

bool is_crash(int sig) {
  for (int c : kCrashSignals)
    if (c == sig) return true;
  return false;
}

// Every catchable signal but the crash signals (and the debugger's trap).
void held_signal_set(sigset_t& set) {
  sigfillset(&set);
  for (int sig : kCrashSignals) sigdelset(&set, sig);
  sigdelset(&set, SIGTRAP);
}

void end_signal_set(sigset_t& set) {
  sigemptyset(&set);
  for (int sig : kEndSignals) sigaddset(&set, sig);
}

void unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

extern "C" void on_end_signal(int sig) {
  const bool crash = is_crash(sig);
  // Console text the program wrote before the signal is not lost.
  if (!crash) ConsoleOutput::write_pending_from_signal();
  g_plan.run(crash ? ExitCause::Crash : ExitCause::Signal);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  unblock(sig);
  raise(sig);
}

extern "C" void on_stop_signal(int) {
  int saved_errno = errno;
  TerminalStop stop = terminal_before_stop();
  struct sigaction dfl {}, ours {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &ours);
  unblock(SIGTSTP);
  raise(SIGTSTP);
  // Continued: back to the state before the stop.
  sigaction(SIGTSTP, &ours, nullptr);
  terminal_after_stop(stop);
  errno = saved_errno;
}

extern "C" void on_continue(int) {
  int saved_errno = errno;
  terminal_continued();
  errno = saved_errno;
}

extern "C" void on_resize(int) {
  int saved_errno = errno;
  terminal_resized();
  errno = saved_errno;
}

// A signal the caller chose to ignore (nohup, a job-control shell) stays
// ignored: no handler replaces it.
bool ignored(int sig) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0) return true;
  return old.sa_handler == SIG_IGN && !(old.sa_flags & SA_SIGINFO);
}

// Puts the plan's handler on `sig` and reads the one before in the same
// call; a signal that was ignored gets its ignoring back.
void take_over(int sig, const struct sigaction& sa) {
  struct sigaction old {};
  if (sigaction(sig, &sa, &old) != 0) return;
  if (old.sa_handler == SIG_IGN && !(old.sa_flags & SA_SIGINFO)) sigaction(sig, &old, nullptr);
}

void install_end_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_end_signal;
  // Another end signal waits while the plan runs; it finds the plan done.
  end_signal_set(sa.sa_mask);
  // The end signals wait while the handlers go in: one sent to an ignored
  // signal in the moment before its ignoring is put back is dropped with
  // it, never handled.
  sigset_t before;
  sigprocmask(SIG_BLOCK, &sa.sa_mask, &before);
  for (int sig : kEndSignals) take_over(sig, sa);
  for (int sig : kCrashSignals) take_over(sig, sa);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void install_job(int sig, void (*handler)(int)) {
  if (g_job_installed[sig] || ignored(sig)) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  if (sigaction(sig, &sa, &g_job_before[sig]) == 0) g_job_installed[sig] = true;
}

}  // namespace

ExitPlan& process_exit_plan() {
  if (!g_installed) {
    g_installed = true;
    install_end_handlers();
  }
  return g_plan;
}

void run_process_exit_plan() {
  hold_signals();
  process_exit_plan().run(ExitCause::Stop);
  release_signals();
}

void hold_signals() {
  if (g_hold_depth++ > 0) return;
  sigset_t set;
  held_signal_set(set);
  sigprocmask(SIG_BLOCK, &set, &g_mask_before_hold);
}

void release_signals() {
  if (g_hold_depth == 0 || --g_hold_depth > 0) return;
  sigprocmask(SIG_SETMASK, &g_mask_before_hold, nullptr);
}

void install_job_control(bool watch_resize) {
  install_job(SIGTSTP, on_stop_signal);
  install_job(SIGCONT, on_continue);
  if (watch_resize) install_job(SIGWINCH, on_resize);
}

void remove_job_control() {
  for (int sig : kJobSignals)
    if (g_job_installed[sig]) {
      sigaction(sig, &g_job_before[sig], nullptr);
      g_job_installed[sig] = false;
    }
}

void ignore_file_size_signal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

void new_thread_signal_set(sigset_t& set) { held_signal_set(set); }

// A new thread inherits the mask of the thread that starts it.
SignalsBlockedInNewThreads::SignalsBlockedInNewThreads() {
  sigset_t set;
  held_signal_set(set);
  pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

SignalsBlockedInNewThreads::~SignalsBlockedInNewThreads() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

BrokenPipeIgnored::BrokenPipeIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &saved_);
}

BrokenPipeIgnored::~BrokenPipeIgnored() { sigaction(SIGPIPE, &saved_, nullptr); }

}  // namespace platform
