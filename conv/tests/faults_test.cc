// In-process runs on the test host: a block write that comes back short
// gives the BIOPUT warning and the run goes on; a write that fails is the
// run-time error stop and leaves the earlier textbase whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conv/conv.h"
#include "conv/tests/expected.h"
#include "platform/test_host.h"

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
    try {
      return conv::run(state, {"BOOK", "docs/*.txt"});
    } catch (const platform::TestExit& e) {
      return e.code;
    }
  }
};

std::string numbered_lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "L" + std::to_string(i) + "\r\n";
  return s;
}

TEST(Faults, ShortWriteWarnsAndTheRunGoesOn) {
  InProcess p(numbered_lines(4));
  p.host.fault_write(1, platform::WriteFault::Short);
  ASSERT_EQ(p.run(), 0) << p.host.output;
  EXPECT_NE(p.host.output.find("Converting        A.TXT:      16 bytes.\n"
                               "*BIOPUT* Warning: Requested # of records not flushed\n"
                               "Writing document index to disk.\n"),
            std::string::npos)
      << p.host.output;
  EXPECT_NE(p.host.output.find("*** QUORCONV *** FIN ***\n"), std::string::npos);
  // Half of the bytes reached the file: two whole records.
  EXPECT_EQ(testsupport::read_file("BOOK.QUT"), qut_of({"L1", "L2"}));
  EXPECT_EQ(testsupport::read_file("BOOK.QUD"), qud_of({{"A.TXT", 1, 4}}));
}

// After a short write the next block starts on a record boundary, so the
// records written later are whole lines, not torn across records.
TEST(Faults, RecordsAfterAShortWriteStayWhole) {
  InProcess p(numbered_lines(1500));
  p.host.fault_write(1, platform::WriteFault::Short);
  ASSERT_EQ(p.run(), 0) << p.host.output;
  std::string qut = testsupport::read_file("BOOK.QUT");
  // 747 records asked, 373 written whole and half of one torn off; then 747 and 6.
  ASSERT_EQ(qut.size(), (373u + 747 + 6) * 82);
  EXPECT_EQ(qut.substr(372 * 82, 82), qut_of({"L373"}));
  EXPECT_EQ(qut.substr(373 * 82, 82), qut_of({"L748"}));
  EXPECT_EQ(qut.substr(qut.size() - 82), qut_of({"L1500"}));
}

class FailedWrite : public ::testing::TestWithParam<int> {};

// The write that fails is the .QUT block (1) or the first .QUD record (2).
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
