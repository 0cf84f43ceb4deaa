// Every signal handler of the programs is installed here and nowhere else.
//
// The end signals (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM,
// SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF) and the crash signals
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS) run the process's exit
// plan and then end the process as the signal would have: the default
// disposition is put back and the signal raised again, so the exit status
// is the signal's. A signal that was ignored when the handlers were
// installed stays ignored. The terminal's job control (SIGTSTP, SIGCONT,
// SIGWINCH) is installed while a terminal is armed.
#pragma once

#include <signal.h>

#include "platform/exit_plan.h"

namespace platform {

// The exit plan of this process. The first call installs the handlers of
// the end and crash signals.
ExitPlan& process_exit_plan();

// Runs the process plan for a stop of the program's own, with the signals
// held, so that a signal meanwhile neither cuts an action short
// nor runs one twice (it takes effect afterwards).
void run_process_exit_plan();

// Holds every catchable signal but the crash signals until the matching
// release: a signal that arrives in between takes effect at the last
// release. Nests.
void hold_signals();
void release_signals();

// While it lives, every thread the calling thread starts begins with the
// signals hold_signals holds blocked, and a worker keeps them so. A signal
// sent to the process then goes to the thread that runs the program, never
// to a worker, so a hold on that thread keeps it off and the exit plan runs
// beside nothing the program is doing. Every worker thread is started under
// one.
// The signals a new thread begins with blocked: every one that
// hold_signals holds (all but those of a fault in the thread itself).
// Given to the thread as it is made, so that its maker's mask is not
// changed and put back around each start.
void new_thread_signal_set(sigset_t& set);

class SignalsBlockedInNewThreads {
 public:
  SignalsBlockedInNewThreads();
  ~SignalsBlockedInNewThreads();
  SignalsBlockedInNewThreads(const SignalsBlockedInNewThreads&) = delete;
  SignalsBlockedInNewThreads& operator=(const SignalsBlockedInNewThreads&) = delete;

 private:
  sigset_t saved_{};
};

// SIGTSTP gives the terminal back before the process stops and takes it
// again when continued; SIGCONT and (with `watch_resize`) SIGWINCH request
// a redraw (terminal.h). remove_job_control() puts back what was there.
void install_job_control(bool watch_resize);
void remove_job_control();

// SIGXFSZ ignored: a write past the process's file size limit comes back
// short (a full disk) instead of ending the process.
void ignore_file_size_signal();

// While it lives, a write to a closed pipe fails (EPIPE) instead of ending
// the process (a print command that ends early must not end the viewer);
// the disposition found comes back afterwards.
class BrokenPipeIgnored {
 public:
  BrokenPipeIgnored();
  ~BrokenPipeIgnored();
  BrokenPipeIgnored(const BrokenPipeIgnored&) = delete;
  BrokenPipeIgnored& operator=(const BrokenPipeIgnored&) = delete;

 private:
  struct sigaction saved_ {};
};

}  // namespace platform
