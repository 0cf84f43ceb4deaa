// QUORVIEW as a process with its keys on standard input (no terminal): the
// syntax message, the missing text file, a quit with the closing report,
// and keys that run out.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"
#include "query/tests/textbase_fixture.h"

namespace {

using testsupport::read_file;
using testsupport::run_program;
using testsupport::write_file;
using query::fixture::quc_bytes;

std::string quorview() { return testsupport::bin("quorview"); }

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(QuorviewRun, WithoutAParameterItShowsTheSyntaxAndEndsWithOne) {
  auto r = run_program(quorview(), {});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.output,
            "*** QUOR Desk 2.0c *** Rapid Document Lookup ***\n"
            "\n"
            "Syntax:  QUORVIEW <quor-fileset-name> [options]\n"
            "\n"
            "Options: B = do not use index Browse term list\n"
            "         F = disable index term auto-Follow\n"
            "         H = disable initial Help display\n");
}

TEST(QuorviewRun, AMissingTextFileIsTheErrorStop) {
  testsupport::TempDir dir;
  testsupport::RunOptions o;
  o.cwd = dir.path();
  auto r = run_program(quorview(), {"BOOKS"}, o);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.output, "*ERROR* QUOR text file BOOKS.QUT not found\n");
}

struct QuorviewOnATextbase : ::testing::Test {
  testsupport::TempDir dir;
  testsupport::RunOptions o;
  void SetUp() override {
    query::fixture::build_textbase(dir.path(), "DEMO");
    o.cwd = dir.path();
  }
};

TEST_F(QuorviewOnATextbase, QuittingWritesTheClosingReportAfterTheScreen) {
  o.stdin_text = "?sqnQy";
  auto r = run_program(quorview(), {"DEMO"}, o);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  std::string report = testsupport::normalise_after(r.output, "active for ");
  EXPECT_TRUE(ends_with(report,
                        "\nQUOR was active for # minutes\n"
                        " during which no text was retrieved.\n"
                        "\n"
                        "*** QUOR Desk *** FIN ***\n"))
      << r.output;
}

TEST_F(QuorviewOnATextbase, KeysThatRunOutStopTheRunAndTheCitationsAreSaved) {
  write_file(dir / "QUOR.QUC", quc_bytes({{1, 2}, {0, 0}, {3, 1}}));
  o.stdin_text = "s";
  auto r = run_program(quorview(), {"DEMO", "h"}, o);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(ends_with(r.output, "*ERROR* Keyboard input ended.\n")) << r.output;
  EXPECT_EQ(read_file(dir / "DEMO.QUC"), quc_bytes({{1, 2}, {0, 0}, {3, 1}}));
}

}  // namespace
