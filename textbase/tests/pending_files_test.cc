#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>

#include "platform/record_file.h"
#include "platform/system_host.h"
#include "platform/test_host.h"
#include "tests/support/program_run.h"
#include "textbase/pending_files.h"
#include "tests/support/stop_code.h"

namespace textbase {
namespace {

using testsupport::file_exists;
using testsupport::list_dir;
using testsupport::TempDir;

// A textbase folder and a run on the test host, for the in-process cases.
struct PendingFilesRun : ::testing::Test {
  TempDir dir;
  platform::TestHost host;
  Runtime rt{host};
};

TEST_F(PendingFilesRun, CommitPutsEveryFileInPlaceAndDiscardLeavesTheOldOnes) {
  testsupport::write_file(dir / "B.QUT", "old text");
  {
    PendingFiles pending(rt);
    std::string tmp = pending.add(dir / "B.QUT");
    testsupport::write_file(tmp, "new text");
    pending.discard();
  }
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"B.QUT"});
  EXPECT_EQ(testsupport::read_file(dir / "B.QUT"), "old text");
  EXPECT_EQ(host.exit_plan().pending(), 0);

  PendingFiles pending(rt);
  testsupport::write_file(pending.add(dir / "B.QUT"), "new text");
  testsupport::write_file(pending.add(dir / "B.QUD"), "new docs");
  // One removal is registered per added file; commit has to withdraw both, or a later exit would
  // still try to remove them.
  EXPECT_EQ(host.exit_plan().pending(), 2);
  ASSERT_EQ(pending.commit(), platform::kOk);
  EXPECT_EQ(host.exit_plan().pending(), 0);
  EXPECT_EQ(list_dir(dir.path()), (std::vector<std::string>{"B.QUD", "B.QUT"}));
  EXPECT_EQ(testsupport::read_file(dir / "B.QUT"), "new text");
}

TEST_F(PendingFilesRun, AStopRemovesWhatIsStillPendingAndNothingElse) {
  testsupport::write_file(dir / "B.QUI", "old index");
  PendingFiles pending(rt);
  std::string tmp = pending.add(dir / "B.QUI");
  testsupport::write_file(tmp, "half an index");
  EXPECT_EQ(testsupport::stop_code([&] { ERRORSTOP(rt, "stopped"); }), 1);
  EXPECT_EQ(host.exit_steps, std::vector<std::string>{"remove " + host.host_path_of(tmp)});
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"B.QUI"});
  EXPECT_EQ(testsupport::read_file(dir / "B.QUI"), "old index");
}

// A commit that cannot make the new set durable, or cannot put all of it
// in place, gives the failure and leaves the old set whole and nothing of
// the new one: a data sync that fails, a background sync of a closed file
// that lost a write, a rename that fails part-way through the set.
TEST_F(PendingFilesRun, ACommitThatFailsPutsTheOldSetBack) {
  struct Case {
    const char* what;
    std::function<void(platform::TestHost&, const std::string& second)> arrange;
    platform::ErrorCode error;
  } cases[] = {
      {"second data sync", [](platform::TestHost& h, const std::string&) { h.fail_call(platform::HostCall::Sync, 2, platform::kDiskWrite); },
       platform::kDiskWrite},
      {"background sync", [](platform::TestHost& h, const std::string& second) { h.fail_background_sync(second); },
       platform::kDiskWrite},
      {"second rename", [](platform::TestHost& h, const std::string&) { h.fail_call(platform::HostCall::Rename, 2, platform::kAccessDenied); },
       platform::kAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::write_file(dir / "B.QUT", "old text");
    testsupport::write_file(dir / "B.QUD", "old docs");
    PendingFiles pending(rt);
    const std::string first = pending.add(dir / "B.QUT"), second = pending.add(dir / "B.QUD");
    // Written and closed through the host, as a program writes them: the
    // close of a file to keep starts its final sync in the background.
    for (const std::string& name : {first, second}) {
      platform::Handle h = platform::kNoHandle;
      ASSERT_EQ(host.create_new(name, h), platform::kOk);
      if (name == second) c.arrange(host, second);
      size_t done = 0;
      ASSERT_EQ(host.write(h, "new", 3, done), platform::kOk);
      ASSERT_EQ(host.close(h), platform::kOk);
    }
    EXPECT_EQ(pending.commit(), c.error);
    EXPECT_EQ(list_dir(dir.path()), (std::vector<std::string>{"B.QUD", "B.QUT"}));
    EXPECT_EQ(testsupport::read_file(dir / "B.QUT"), "old text");
    EXPECT_EQ(testsupport::read_file(dir / "B.QUD"), "old docs");
    EXPECT_EQ(host.exit_plan().pending(), 0);
  }
}

// A run ended by a signal (Ctrl-C, a closed output pipe) leaves no
// temporary file behind, and ends with the signal.
TEST(PendingFiles, ASignalRemovesTheTemporaryFiles) {
  for (int sig : {SIGINT, SIGTERM, SIGPIPE}) {
    TempDir dir;
    testsupport::write_file(dir / "B.QUI", "old index");
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child does everything with a real system host, because the signal must end a whole
    // process. If raise came back, _exit(0) would end the child without running the parent's test
    // cleanup, and WIFSIGNALED would then fail the test.
    if (pid == 0) {
      std::unique_ptr<platform::Host> host = platform::make_system_host();
      Runtime rt(*host);
      PendingFiles pending(rt);
      testsupport::write_file(pending.add(dir / "B.QUI"), "half an index");
      ::raise(sig);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    // Checked only after waitpid, when the child can no longer touch the directory.
    EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"B.QUI"}) << sig;
    EXPECT_EQ(testsupport::read_file(dir / "B.QUI"), "old index");
  }
}

}  // namespace
}  // namespace textbase
