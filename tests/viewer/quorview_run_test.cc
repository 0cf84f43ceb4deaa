// QUORVIEW as a process with its keys on standard input (no terminal): the
// syntax message, the missing text file, a quit with the closing report,
// and keys that run out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "query/tests/textbase_fixture.h"
#include "tests/support/program_run.h"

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

// What stands at a name of the set but is not a regular file is refused
// before the screen is taken, named and said for what it is: a FIFO never
// holds the start, a folder or a link loop is no "not found".
TEST_F(QuorviewOnATextbase, WhatIsNotARegularFileIsRefusedBeforeTheScreen) {
  struct Case {
    const char* name;
    void (*plant)(const std::string& path);
    std::string what;
  } cases[] = {
      {"DEMO.QUI", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a FIFO (named pipe)"},
      {"DEMO.QUN", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a FIFO (named pipe)"},
      {"DEMO.QUT", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0755), 0); }, "is a folder"},
      {"DEMO.QUT", [](const std::string& p) { ASSERT_EQ(::symlink("DEMO.QUT", p.c_str()), 0); },
       "is a symbolic link that loops"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / c.name, kept = path + ".kept";
    std::rename(path.c_str(), kept.c_str());
    c.plant(path);
    o.stdin_text = "qy";
    auto r = run_program(quorview(), {"DEMO"}, o);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.output, "*ERROR* QUOR file " + std::string(c.name) + " " + c.what + ", not a regular file\n");
    std::filesystem::remove(path);
    std::rename(kept.c_str(), path.c_str());
  }
}

TEST_F(QuorviewOnATextbase, ALinkPlantedByAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a link as another user";
  write_file(dir / "victim", "precious");
  ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / "DEMO.QUM").c_str()), 0);
  ASSERT_EQ(::lchown((dir / "DEMO.QUM").c_str(), 65534, 65534), 0);
  o.stdin_text = "qy";
  auto r = run_program(quorview(), {"DEMO"}, o);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.output, "*ERROR* QUOR file DEMO.QUM is a symbolic link owned by another user, not a regular file\n");
  EXPECT_EQ(read_file(dir / "victim"), "precious");
}

// The .QUD of another textbase (or the old .QUD beside a new .QUT) shows
// one document's text under another's name: the pair is refused.
TEST_F(QuorviewOnATextbase, ADocumentFileOfAnotherTextbaseIsRefused) {
  testsupport::TempDir other;
  query::fixture::build_textbase(other.path(), "DEMO", {{"LETTERS.TXT", "one letter\n"}});
  std::filesystem::copy_file(other / "DEMO.QUD", dir / "DEMO.QUD", std::filesystem::copy_options::overwrite_existing);
  o.stdin_text = "qy";
  auto r = run_program(quorview(), {"DEMO"}, o);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(ends_with(r.output, "*ERROR* QUOR document file DEMO.QUD does not match DEMO.QUT\n")) << r.output;
}

}  // namespace
