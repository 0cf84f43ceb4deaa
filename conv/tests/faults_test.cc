// In-process runs on the test host: a block write that comes back short
// gives the BIOPUT warning and the disk-full stop; a write that fails is the
// run-time error stop. Either leaves the earlier textbase whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "conv/conv.h"
#include "conv/tests/expected.h"
#include "platform/test_host.h"
#include "tests/support/stop_code.h"

namespace conv::testing {
namespace {

using testsupport::TempDir;

struct InProcess {
  TempDir dir;
  testsupport::ScopedChdir in_dir{dir.path()};
  platform::TestHost host;
  textbase::Runtime rt{host};
  ConvState state{rt};

  explicit InProcess(const std::string& text) {
    ::mkdir("docs", 0777);
    testsupport::write_file("docs/A.TXT", text);
    testsupport::write_file("BOOK.QUT", "old text");
    testsupport::write_file("BOOK.QUD", "old index");
  }
  // The exit code: 0 from a complete run, else the code the stop ended with.
  int run() {
    return testsupport::exit_code_of([&] { return conv::run(state, {"BOOK", "docs/*.txt"}); });
  }
};

std::string numbered_lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "L" + std::to_string(i) + "\r\n";
  return s;
}

// A block write that the disk takes only in part keeps its warning line,
// then stops the run: the old textbase stays, no temporary file is left.
TEST(Faults, ShortWriteWarnsThenStopsWithDiskFullAndKeepsTheOldTextbase) {
  struct Case {
    int nth;             // the write that comes back short: the .QUT block, the .QUD record
    std::string shown;   // what follows the file's line
  } cases[] = {
      {1, "*BIOPUT* Warning: Requested # of records not flushed\n*ERROR* Disk full writing BOOK.QUT\n"},
      {2, "Writing document index to disk.\n*ERROR* Disk full writing BOOK.QUD\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nth);
    InProcess p(numbered_lines(4));
    p.host.fault_write(c.nth, platform::WriteFault::Short);
    EXPECT_EQ(p.run(), 1);
    EXPECT_EQ(after_banner(p.host.output), "Converting        A.TXT:      16 bytes.\n" + c.shown);
    EXPECT_EQ(testsupport::read_file("BOOK.QUT"), "old text");
    EXPECT_EQ(testsupport::read_file("BOOK.QUD"), "old index");
    EXPECT_EQ(testsupport::list_dir("."), (std::vector<std::string>{"BOOK.QUD", "BOOK.QUT", "docs"}));
  }
}

class FailedWrite : public ::testing::TestWithParam<int> {};

// The write that fails is the .QUT block (1) or the .QUD records, which go
// out together when the file is closed (2).
TEST_P(FailedWrite, StopsWithError101AndKeepsTheOldTextbase) {
  InProcess p(numbered_lines(4));
  p.host.fault_write(GetParam(), platform::WriteFault::Fail);
  EXPECT_EQ(p.run(), 101);
  std::string shown = after_banner(p.host.output);
  std::string before = GetParam() == 1 ? "Converting        A.TXT:      16 bytes.\n"
                                       : "Converting        A.TXT:      16 bytes.\nWriting document index to disk.\n";
  EXPECT_EQ(shown.substr(0, before.size() + 18), before + "Runtime error 101 ") << shown;
  EXPECT_EQ(testsupport::read_file("BOOK.QUT"), "old text");
  EXPECT_EQ(testsupport::read_file("BOOK.QUD"), "old index");
  EXPECT_EQ(testsupport::list_dir("."), (std::vector<std::string>{"BOOK.QUD", "BOOK.QUT", "docs"}));
}

INSTANTIATE_TEST_SUITE_P(Writes, FailedWrite, ::testing::Values(1, 2));

// Every way a run can fail at the host leaves the earlier textbase whole
// and nothing of the new one behind: a refused heap (203), a failed
// directory search (the search's own error, naming the file pattern), and a
// rename that fails while the new files replace the old ones, at the first
// file or part-way through the set.
TEST(Faults, AHostFailureAnywhereKeepsTheOldTextbaseWhole) {
  struct Case {
    const char* what;
    void (*arrange)(platform::TestHost&);
    int code;
    const char* shown;  // the start of the stop's lines
  } cases[] = {
      {"refused heap", [](platform::TestHost& h) { h.refuse_allocation(1); }, 203, "Runtime error 203 at "},
      {"search error", [](platform::TestHost& h) { h.fail_call(platform::HostCall::Find, 1, platform::kAccessDenied); },
       5, "Runtime error 5 at "},
      {"first rename", [](platform::TestHost& h) { h.fail_call(platform::HostCall::Rename, 1, platform::kAccessDenied); },
       5, "Runtime error 5 at "},
      {"second rename", [](platform::TestHost& h) { h.fail_call(platform::HostCall::Rename, 2, platform::kDiskWrite); },
       101, "Runtime error 101 at "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InProcess p(numbered_lines(4));
    c.arrange(p.host);
    EXPECT_EQ(p.run(), c.code);
    EXPECT_NE(p.host.output.find(c.shown), std::string::npos) << p.host.output;
    EXPECT_EQ(testsupport::read_file("BOOK.QUT"), "old text");
    EXPECT_EQ(testsupport::read_file("BOOK.QUD"), "old index");
    EXPECT_EQ(testsupport::list_dir("."), (std::vector<std::string>{"BOOK.QUD", "BOOK.QUT", "docs"}));
  }
}

TEST(Faults, ASearchErrorSaysWhatHappenedAndNothingFoundStaysNoFilesFound) {
  InProcess p(numbered_lines(4));
  p.host.fail_call(platform::HostCall::Find, 1, platform::kAccessDenied);
  EXPECT_EQ(p.run(), 5);
  EXPECT_NE(p.host.output.find("\nFile: docs/*.txt\n"), std::string::npos) << p.host.output;
  EXPECT_EQ(p.host.output.find("No files found"), std::string::npos);
  for (platform::ErrorCode nothing : {platform::kFileNotFound, platform::kPathNotFound}) {
    InProcess q(numbered_lines(4));
    q.host.fail_call(platform::HostCall::Find, 1, nothing);
    EXPECT_EQ(q.run(), 1);
    EXPECT_NE(q.host.output.find("*ERROR* No files found matching docs/*.txt\n"), std::string::npos) << q.host.output;
  }
}

TEST(Faults, ARenameThatFailsWithoutAnOldTextbaseLeavesNothing) {
  InProcess p(numbered_lines(4));
  std::remove("BOOK.QUT");
  std::remove("BOOK.QUD");
  p.host.fail_call(platform::HostCall::Rename, 2, platform::kAccessDenied);
  EXPECT_EQ(p.run(), 5);
  EXPECT_EQ(testsupport::list_dir("."), std::vector<std::string>{"docs"});
}

TEST(Timer, ElapsedSecondsHaveOneDecimal) {
  InProcess p("x\r\n");
  p.host.clock_step_seconds = 12.34;
  ASSERT_EQ(p.run(), 0);
  EXPECT_NE(p.host.output.find("\nQUOR text conversion required 12.3 seconds.\n"), std::string::npos)
      << p.host.output;

  // A quarter of a second is half-way at one decimal and rounds up.
  InProcess quarter("x\r\n");
  quarter.host.clock_step_seconds = 0.25;
  ASSERT_EQ(quarter.run(), 0);
  EXPECT_NE(quarter.host.output.find("\nQUOR text conversion required 0.3 seconds.\n"), std::string::npos)
      << quarter.host.output;

  InProcess quick("x\r\n");
  ASSERT_EQ(quick.run(), 0);
  EXPECT_NE(quick.host.output.find("\nQUOR text conversion required 0.0 seconds.\n"), std::string::npos);
}

}  // namespace
}  // namespace conv::testing
