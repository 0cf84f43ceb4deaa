// The exit plan: its order, its tokens, once only, and how a signal runs it
// and then ends the process.
#include "platform/exit_plan.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/exit_signals.h"
#include "platform/system_host.h"
#include "platform/test_host.h"
#include "tests/support/program_run.h"

namespace platform {
namespace {

using testsupport::file_exists;
using testsupport::list_dir;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

void fill(PreparedFile& f, std::string_view text) {
  std::memcpy(f.bytes().data(), text.data(), text.size());
  f.set_length(text.size());
}

TEST(ExitPlan, RunsWhatIsPendingInOrderOnceAndTokensTakeActionsOut) {
  TempDir dir;
  TestHost host;
  for (const char* name : {"A.TMP", "B.TMP", "C.TMP"}) write_file(dir / name, "x");
  PreparedFile quc(16);
  ASSERT_TRUE(quc.set_paths(dir / "Q.TMP", dir / "Q.QUC"));
  fill(quc, "ABCD");
  ExitPlan& plan = host.exit_plan();
  ExitToken a = plan.remove_file(dir / "A.TMP");
  ExitToken q = plan.write_file(quc);
  ExitToken t = plan.restore_terminal();
  ExitToken b = plan.remove_file(dir / "B.TMP");
  {
    ExitToken c = plan.remove_file(dir / "C.TMP");  // gone with its scope
  }
  b.cancel();
  EXPECT_EQ(plan.pending(), 3);
  EXPECT_FALSE(plan.remove_file("").pending());  // an empty path is not kept
  host.run_exit_plan();
  EXPECT_EQ(host.exit_steps,
            (std::vector<std::string>{"remove " + (dir / "A.TMP"), "write " + (dir / "Q.QUC"), "restore terminal"}));
  EXPECT_EQ(list_dir(dir.path()), (std::vector<std::string>{"B.TMP", "C.TMP", "Q.QUC"}));
  EXPECT_EQ(read_file(dir / "Q.QUC"), "ABCD");
  EXPECT_FALSE(a.pending());
  // Once: a second run runs only what was registered since.
  ExitToken later = plan.remove_file(dir / "B.TMP");
  host.run_exit_plan();
  EXPECT_EQ(host.exit_steps.back(), "remove " + (dir / "B.TMP"));
  EXPECT_EQ(host.exit_steps.size(), 4u);
  EXPECT_EQ(host.exit_runs, 2);
}

TEST(ExitPlan, APreparedFileIsSkippedWhenHeldEmptyOrForACrashAndAFailedWriteKeepsTheOldFile) {
  TempDir dir;
  write_file(dir / "Q.QUC", "old");
  PreparedFile quc(8);
  ASSERT_TRUE(quc.set_paths(dir / "Q.TMP", dir / "Q.QUC"));
  fill(quc, "new!");
  struct Case {
    const char* what;
    void (*arrange)(PreparedFile&);
    ExitCause cause;
  } cases[] = {
      {"crash", [](PreparedFile&) {}, ExitCause::Crash},
      {"held", [](PreparedFile& f) { f.hold(true); }, ExitCause::Signal},
      {"empty", [](PreparedFile& f) { f.set_length(0); }, ExitCause::Stop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto plan = std::make_unique<ExitPlan>();
    c.arrange(quc);
    ExitToken t = plan->write_file(quc);
    plan->run(c.cause);
    EXPECT_EQ(read_file(dir / "Q.QUC"), "old");
    quc.hold(false);
    fill(quc, "new!");
  }
  // The temporary file cannot be made (its folder is missing): the old file stays.
  ASSERT_TRUE(quc.set_paths(dir / "gone/Q.TMP", dir / "Q.QUC"));
  auto plan = std::make_unique<ExitPlan>();
  ExitToken t = plan->write_file(quc);
  plan->run(ExitCause::Stop);
  EXPECT_EQ(read_file(dir / "Q.QUC"), "old");
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"Q.QUC"});
  EXPECT_FALSE(quc.set_paths("", dir / "Q.QUC"));
}

// How a child ended, and the files left in its folder.
struct Ended {
  int status = 0;
  std::vector<std::string> files;
};

Ended run_child(const TempDir& dir, void (*body)(const TempDir&)) {
  pid_t pid = ::fork();
  if (pid == 0) {
    struct rlimit no_core {0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    body(dir);
    ::_exit(0);
  }
  Ended e;
  ::waitpid(pid, &e.status, 0);
  e.files = list_dir(dir.path());
  return e;
}

// The plan of a real run: a temporary file to remove and a list to save.
struct RunPlan {
  std::unique_ptr<PreparedFile> quc;
  ExitToken save, removal;

  explicit RunPlan(const TempDir& dir) {
    write_file(dir / "X.TMP", "half");
    quc = std::make_unique<PreparedFile>(8);
    quc->set_paths(dir / "Q.TMP", dir / "Q.QUC");
    fill(*quc, "list");
    save = process_exit_plan().write_file(*quc);
    removal = process_exit_plan().remove_file(dir / "X.TMP");
  }
};

TEST(ExitSignals, AnEndSignalRunsThePlanAndEndsTheProcessWithTheSignal) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    static int g_sig;
    g_sig = sig;
    Ended e = run_child(dir, [](const TempDir& d) {
      RunPlan plan(d);
      ::raise(g_sig);
    });
    ASSERT_TRUE(WIFSIGNALED(e.status));
    EXPECT_EQ(WTERMSIG(e.status), sig);
    EXPECT_EQ(e.files, std::vector<std::string>{"Q.QUC"});
    EXPECT_EQ(read_file(dir / "Q.QUC"), "list");
  }
}

TEST(ExitSignals, ACrashRemovesButWritesNothing) {
  TempDir dir;
  Ended e = run_child(dir, [](const TempDir& d) {
    // A sanitizer's own handler would take the signal first.
    ::signal(SIGABRT, SIG_DFL);
    RunPlan plan(d);
    std::abort();
  });
  ASSERT_TRUE(WIFSIGNALED(e.status));
  EXPECT_EQ(WTERMSIG(e.status), SIGABRT);
  EXPECT_TRUE(e.files.empty());
}

TEST(ExitSignals, AnIgnoredSignalStaysIgnoredAndAHeldOneWaitsForTheRelease) {
  TempDir dir;
  Ended ignored = run_child(dir, [](const TempDir& d) {
    ::signal(SIGHUP, SIG_IGN);
    RunPlan plan(d);
    ::raise(SIGHUP);
    plan.save.cancel();
    plan.removal.cancel();
    ::_exit(7);
  });
  ASSERT_TRUE(WIFEXITED(ignored.status));
  EXPECT_EQ(WEXITSTATUS(ignored.status), 7);
  EXPECT_EQ(ignored.files, std::vector<std::string>{"X.TMP"});

  TempDir dir2;
  Ended held = run_child(dir2, [](const TempDir& d) {
    std::unique_ptr<Host> host = make_system_host();
    RunPlan plan(d);
    {
      SignalHold hold(*host);
      SignalHold inner(*host);
      ::raise(SIGTERM);
      // Still running: the rename sequence finishes first.
      write_file(d / "DONE", "");
    }
    ::_exit(0);  // not reached: the release ends the process
  });
  ASSERT_TRUE(WIFSIGNALED(held.status));
  EXPECT_EQ(WTERMSIG(held.status), SIGTERM);
  EXPECT_EQ(held.files, (std::vector<std::string>{"DONE", "Q.QUC"}));
}

// A signal sent to the process goes to a thread that does not block it:
// while the program holds the signals, a worker thread must not take one,
// or the plan would run beside the sequence the hold protects.
TEST(ExitSignals, AWorkerThreadNeverTakesASignalTheProgramHolds) {
  TempDir dir;
  Ended e = run_child(dir, [](const TempDir& d) {
    std::unique_ptr<Host> host = make_system_host();
    RunPlan plan(d);
    static std::atomic<bool> started{false};
    std::thread worker;
    {
      SignalsBlockedInNewThreads blocked;
      worker = std::thread([] {
        started = true;
        for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      });
    }
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    {
      SignalHold hold(*host);
      ::kill(::getpid(), SIGTERM);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      write_file(d / "DONE", "");
    }
    ::_exit(0);  // not reached: the release ends the process
  });
  ASSERT_TRUE(WIFSIGNALED(e.status));
  EXPECT_EQ(WTERMSIG(e.status), SIGTERM);
  EXPECT_EQ(e.files, (std::vector<std::string>{"DONE", "Q.QUC"}));
}

TEST(ExitSignals, ANormalEndRunsThePlanBeforeTheProcessEnds) {
  TempDir dir;
  Ended e = run_child(dir, [](const TempDir& d) {
    std::unique_ptr<Host> host = make_system_host();
    RunPlan plan(d);
    host->terminate(4);
  });
  ASSERT_TRUE(WIFEXITED(e.status));
  EXPECT_EQ(WEXITSTATUS(e.status), 4);
  EXPECT_EQ(e.files, std::vector<std::string>{"Q.QUC"});
}

}  // namespace
}  // namespace platform
