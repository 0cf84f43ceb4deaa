// The page viewer's write and print keys on a real terminal (tmux): mark
// mode with T and W into <base>.QUM, and % sending the citation report to
// the LPT1 destination of QUOR_LPT1.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "query/tests/textbase_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/text_lines.h"
#include "tests/tmux/tmux_harness.h"
#include "tests/viewer/viewer_terminal.h"

namespace {

using testsupport::file_exists;
using testsupport::harbour_log_line;
using testsupport::pad80;
using testsupport::read_file;
using tmuxtest::row_of;
using tmuxtest::Session;

struct ViewerWriteTerminal : viewertest::ViewerTerminal {
  void SetUp() override {
    ViewerTerminal::SetUp();
    if (IsSkipped()) return;
    std::string text;
    for (int n = 1; n <= 30; ++n) text += harbour_log_line(n) + "\n";
    query::fixture::build_textbase(dir.path(), "DEMO", {{"HARBOUR.TXT", text}});
  }
  // QUORVIEW on the textbase, through the index term query to the first
  // citation of HARBOUR (line 1, so the page shows lines 1 to 20).
  void view_harbour(const std::map<std::string, std::string>& env = {}) {
    start_viewer("DEMO H", env);
    if (HasFatalFailure()) return;
    s->send_keys({"i"});
    s->send_text("HARBOUR");
    s->send_keys({"Enter"});
    ASSERT_TRUE(s->wait_for_text("Cit #1 of 30", &screen)) << screen;
    ASSERT_EQ(row_of(screen, 1).rfind("Term: HARBOUR", 0), 0u) << screen;
    ASSERT_EQ(row_of(screen, 4).rfind(harbour_log_line(1), 0), 0u) << screen;
  }
};

TEST_F(ViewerWriteTerminal, MarkModeTagsTwoRowsAndWritesThemToTheMarkedTextFile) {
  view_harbour();
  ASSERT_FALSE(file_exists(dir / "DEMO.QUM"));
  s->send_keys({"m"});
  // 'M' over the ruler's column 4, the tag column blank over the text.
  ASSERT_TRUE(row_is(3, "L\u2500\u2500M10")) << screen;
  ASSERT_TRUE(row_is(4, "Har our log entry 01")) << screen;
  s->send_keys({"t", "t"});
  ASSERT_TRUE(row_is(5, "Har\u2666our log entry 02")) << screen;
  EXPECT_EQ(row_of(screen, 4).rfind("Har\u2666our log entry 01", 0), 0u) << screen;
  EXPECT_EQ(row_of(screen, 6).rfind("Har our log entry 03", 0), 0u) << screen;

  s->send_keys({"w"});
  ASSERT_TRUE(row_is(3, "L\u2500\u2500 10")) << screen;
  EXPECT_EQ(row_of(screen, 4).rfind("Har our log entry 01", 0), 0u) << screen;
  EXPECT_EQ(read_file(dir / "DEMO.QUM"),
            "*** QUOR 2.0c Index Term: HARBOUR Document: HARBOUR.TXT Line #1 ***\r\n\r\n" + pad80(harbour_log_line(1)) +
                "\r\n" + pad80(harbour_log_line(2)) + "\r\n\r\n");

  // Still in the viewer: PgDn shows the next page whole again.
  s->send_keys({"NPage"});
  ASSERT_TRUE(row_is(4, harbour_log_line(11))) << screen;
}

TEST_F(ViewerWriteTerminal, PercentPrintsTheCitationReportThroughTheLpt1Pipe) {
  // Each report is a job of its own: the command runs once per report.
  view_harbour({{"QUOR_LPT1", "|cat >> report.pcl"}});
  s->send_keys({"%"});
  const std::string eject = "\x1b&l0H\r\n";
  std::string report;
  ASSERT_TRUE(s->wait_for([&](const std::string&) {
    if (file_exists(dir / "report.pcl")) report = read_file(dir / "report.pcl");
    return report.size() >= eject.size() && report.compare(report.size() - eject.size(), eject.size(), eject) == 0;
  })) << report;
  ASSERT_TRUE(row_is(1, "Term: HARBOUR")) << screen;

  const std::string normal = "\x1b(10U\x1b(s0p10.00h12.0v0s0b3T";
  const std::string bold = "\x1b(10U\x1b(s0p10.00h12.0v0s3b3T";
  EXPECT_EQ(report.rfind("\x1b" "E" + normal + "*** QUOR 2.0c *** Citation Report ***\r\n\r\n", 0), 0u) << report;
  EXPECT_NE(report.find("\r\nIndex Term:  HARBOUR          [#"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\nCitation #:  1 of 30\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\nDocument  :      HARBOUR.TXT  [#1 of 1]\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\nDoc Page #:                 1 [Line #1 of 30]\r\n"), std::string::npos) << report;
  // The first citation is on the text's first line: the page starts there,
  // 5 lines after where the citation would put it.
  EXPECT_NE(report.find("\r\nPrinted text is offset 5 lines from the original citation.\r\n"), std::string::npos)
      << report;
  // The cited term in bold up to the end of its word on the rows.
  EXPECT_NE(report.find(bold + "Harbour" + normal + " log entry 01"), std::string::npos) << report;

  // A second report goes after the first.
  s->send_keys({"%"});
  ASSERT_TRUE(s->wait_for([&](const std::string&) {
    report = read_file(dir / "report.pcl");
    return report.find(eject) != report.rfind(eject);
  })) << report;
}

// A printer command that cannot run, or that fails, is a message on row 25
// naming it and the reason; the session goes on, and a report that was not
// delivered is not counted.
TEST_F(ViewerWriteTerminal, EscCancelsAPrinterCommandThatNeverEndsAndTheSessionGoesOn) {
  view_harbour({{"QUOR_LPT1", "|sleep 1000"}});
  for (const char* cancel : {"Escape", "C-c"}) {
    SCOPED_TRACE(cancel);
    s->send_keys({"%"});
    ASSERT_TRUE(row_is(1, "PRNT")) << screen;
    s->send_keys({cancel});
    ASSERT_TRUE(row_is(25, "*ERROR* Report not printed: cancelled")) << screen;
    s->send_keys({"Space"});
    ASSERT_TRUE(s->wait_for([](const std::string& c) { return row_of(c, 25).empty(); }, &screen)) << screen;
    EXPECT_TRUE(row_is(1, "Term: HARBOUR")) << screen;
  }
  s->send_keys({"Escape"});
  ASSERT_TRUE(s->wait_for_text("Index Term", &screen)) << screen;
}

TEST_F(ViewerWriteTerminal, APrinterThatFailsIsARow25MessageAndTheSessionGoesOn) {
  view_harbour({{"QUOR_LPT1", "|lp_not_installed -o raw"}});
  for (int attempt = 0; attempt < 2; ++attempt) {
    s->send_keys({"%"});
    ASSERT_TRUE(row_is(25, "*ERROR* Report not printed: lp_not_installed: command not found"))
        << screen;
    s->send_keys({"Space"});  // the message waits for a key, then goes
    ASSERT_TRUE(s->wait_for([](const std::string& c) { return row_of(c, 25).empty(); }, &screen)) << screen;
    EXPECT_TRUE(row_is(1, "Term: HARBOUR")) << screen;
    EXPECT_TRUE(row_is(4, harbour_log_line(1))) << screen;
  }
  s->send_keys({"Escape"});
  ASSERT_TRUE(s->wait_for_text("Index Term", &screen)) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(s->wait_for_text(viewertest::kPrompt, &screen)) << screen;
  s->send_keys({"s"});
  ASSERT_TRUE(shows("#Pgs Printed :            0")) << screen;
}

}  // namespace
