#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/record_file.h"
#include "platform/signal_cleanup.h"
#include "platform/test_host.h"
#include "tests/support/program_run.h"
#include "textbase/pending_files.h"

namespace textbase {
namespace {

using testsupport::file_exists;
using testsupport::list_dir;
using testsupport::TempDir;

TEST(PendingFiles, CommitPutsEveryFileInPlaceAndDiscardLeavesTheOldOnes) {
  TempDir dir;
  testsupport::write_file(dir / "B.QUT", "old text");
  platform::TestHost host;
  Runtime rt(host);
  {
    PendingFiles pending(rt);
    std::string tmp = pending.add(dir / "B.QUT");
    testsupport::write_file(tmp, "new text");
    pending.discard();
  }
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"B.QUT"});
  EXPECT_EQ(testsupport::read_file(dir / "B.QUT"), "old text");
  rt.stop_hooks.clear();

  PendingFiles pending(rt);
  testsupport::write_file(pending.add(dir / "B.QUT"), "new text");
  testsupport::write_file(pending.add(dir / "B.QUD"), "new docs");
  ASSERT_EQ(pending.commit(), platform::kOk);
  EXPECT_EQ(list_dir(dir.path()), (std::vector<std::string>{"B.QUD", "B.QUT"}));
  EXPECT_EQ(testsupport::read_file(dir / "B.QUT"), "new text");
}

// A run ended by a signal (Ctrl-C, a closed output pipe) leaves no
// temporary file behind once the program has installed the cleanup.
TEST(PendingFiles, ASignalRemovesTheTemporaryFiles) {
  for (int sig : {SIGINT, SIGTERM, SIGPIPE}) {
    TempDir dir;
    testsupport::write_file(dir / "B.QUI", "old index");
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      platform::TestHost host;
      Runtime rt(host);
      platform::install_signal_cleanup();
      PendingFiles pending(rt);
      testsupport::write_file(pending.add(dir / "B.QUI"), "half an index");
      ::raise(sig);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"B.QUI"}) << sig;
    EXPECT_EQ(testsupport::read_file(dir / "B.QUI"), "old index");
  }
}

}  // namespace
}  // namespace textbase
