// Print jobs on the real host: each report is opened, written and closed
// on its own; a failure says which destination and why, and nothing of it
// ends the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/posix_host.h"
#include "platform/printer_job.h"
#include "tests/support/program_run.h"

namespace platform {
namespace {

std::span<const uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

class PrinterTest : public ::testing::Test {
 protected:
  void TearDown() override { ::unsetenv("QUOR_LPT1"); }
  testsupport::TempDir dir;
};

TEST_F(PrinterTest, FileDestinationGetsEachJobAppendedWithBytesUnchanged) {
  testsupport::write_file(dir / "lpt.prn", "old\r\n");
  ::setenv("QUOR_LPT1", (dir / "lpt.prn").c_str(), 1);
  PosixHost host;
  const std::string report("\x1b" "E\x80\x00x", 5);  // every byte value passes, NUL included
  PrintResult first = host.print_job(bytes_of(report));
  EXPECT_TRUE(first.delivered) << first.failure_text();
  EXPECT_EQ(first.destination, dir / "lpt.prn");
  // The job is closed: the file holds the report before the next one starts.
  EXPECT_EQ(testsupport::read_file(dir / "lpt.prn"), "old\r\n" + report);
  EXPECT_TRUE(host.print_job(bytes_of("\r\n")).delivered);
  EXPECT_EQ(testsupport::read_file(dir / "lpt.prn"), "old\r\n" + report + "\r\n");
}

TEST_F(PrinterTest, UnsetDestinationIsLpt1PrnInTheCurrentFolder) {
  testsupport::TempDir cwd;
  char was[4096];
  ASSERT_NE(::getcwd(was, sizeof was), nullptr);
  ASSERT_EQ(::chdir(cwd.path().c_str()), 0);
  PosixHost host;
  PrintResult r = host.print_job(bytes_of("page"));
  ASSERT_EQ(::chdir(was), 0);
  EXPECT_TRUE(r.delivered);
  EXPECT_EQ(r.destination, "LPT1.PRN");
  EXPECT_EQ(testsupport::read_file(cwd / "LPT1.PRN"), "page");
}

TEST_F(PrinterTest, PipedCommandIsWaitedForAndItsOutputDiscarded) {
  // The command sleeps before it writes: the job ends only after it has.
  ::setenv("QUOR_LPT1", ("|sleep 0.1; cat > " + (dir / "piped.pcl") + "; echo noise").c_str(), 1);
  PosixHost host;
  PrintResult r = host.print_job(bytes_of("report\r\n"));
  EXPECT_TRUE(r.delivered) << r.failure_text();
  EXPECT_EQ(r.destination, "sleep");
  EXPECT_EQ(testsupport::read_file(dir / "piped.pcl"), "report\r\n");
}

// Each way a job can fail, and the text the user is given for it.
TEST_F(PrinterTest, AFailedJobNamesTheDestinationAndTheReason) {
  ::mkdir((dir / "ro").c_str(), 0555);
  const std::string big(1 << 20, 'x');  // more than a pipe holds
  struct Case {
    std::string destination;
    std::string report;
    std::string failure;
  } cases[] = {
      {"|lp_that_is_not_there -o raw", "r", "lp_that_is_not_there: command not found"},
      {"|cat >/dev/null; exit 1", "r", "cat: exit status 1"},
      {"|kill -9 $$", "r", "kill: killed by signal 9"},
      {"|true", big, "true: stopped reading the report"},
      {dir / "no/such/folder/lpt.prn", "r", dir / "no/such/folder/lpt.prn: No such file or directory"},
      {"/dev/full", "r", "/dev/full: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    PrintResult r = print_job(c.destination, bytes_of(c.report));
    EXPECT_FALSE(r.delivered);
    EXPECT_EQ(r.failure_text(), c.failure);
  }
  // The program is still here, and SIGPIPE is back as it was found.
  struct sigaction now {};
  ::sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}


// A command that takes nothing: after watch.stall_ms the caller is told
// once; then Esc ends the command and the job is cancelled.
TEST(CommandJob, AStalledCommandIsSaidOnceAndEscCancelsIt) {
  struct EscAfterStall : Keyboard {
    bool* stalled;
    explicit EscAfterStall(bool* s) : stalled(s) {}
    BiosKey read_key() override { return BiosKey{27, 0}; }
    bool key_ready() override { return *stalled; }
  };
  bool stalled = false;
  int told = 0;
  EscAfterStall keys(&stalled);
  PrintWatch watch;
  watch.stall_ms = 100;
  watch.stalled = [&] {
    stalled = true;
    ++told;
  };
  // More than a pipe holds, to a command that never reads it.
  const std::string report(1 << 20, 'x');
  PrintResult r = print_job("|sleep 1000", bytes_of(report), false, &keys, watch);
  EXPECT_FALSE(r.delivered);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.failure_text(), "cancelled");
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace platform
