// Command D and the page viewer on a real terminal (tmux): choosing a
// document from the list box, paging through it, the end of the text, and
// leaving back to the name prompt and the command prompt.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "query/tests/textbase_fixture.h"
#include "tests/support/program_run.h"
#include "tests/tmux/tmux_harness.h"
#include "tests/viewer/viewer_terminal.h"

namespace {

using tmuxtest::Session;


using tmuxtest::row_of;

using viewertest::kPrompt;
using viewertest::starts_with;

// Three documents of 30 lines: "A01 line 1" ... "C30 line 30".
std::map<std::string, std::string> documents() {
  std::map<std::string, std::string> docs;
  for (char letter : {'A', 'B', 'C'}) {
    std::string text;
    for (int i = 1; i <= 30; ++i)
      text += std::string(1, letter) + (i < 10 ? "0" : "") + std::to_string(i) + " line " + std::to_string(i) + "\r\n";
    docs[std::string(1, letter) + ".TXT"] = text;
  }
  return docs;
}

struct PageViewTerminal : viewertest::ViewerTerminal {
  void SetUp() override {
    ViewerTerminal::SetUp();
    if (IsSkipped()) return;
    query::fixture::build_textbase(dir.path(), "DOCS", documents());
    start_viewer("DOCS H");
  }
};

TEST_F(PageViewTerminal, ChoosingFromTheListPagingAndLeaving) {
  s->send_keys({"d"});
  ASSERT_TRUE(row_is(1, "Document Name:")) << screen;
  s->send_keys({"?"});
  ASSERT_TRUE(shows("QUOR Documents")) << screen;
  EXPECT_NE(row_of(screen, 6).find("A.TXT            30"), std::string::npos) << screen;
  EXPECT_NE(row_of(screen, 8).find("C.TXT            30"), std::string::npos) << screen;
  s->send_keys({"Down"});
  ASSERT_TRUE(s->wait_for([](const std::string& c) { return row_of(c, 6).find("B.TXT") != std::string::npos; },
                          &screen))
      << screen;
  s->send_keys({"Enter"});

  ASSERT_TRUE(row_is(2, "Doc : B.TXT        Doc #2 Line #1  \u2666Cit #1 of 1")) << screen;
  EXPECT_TRUE(starts_with(row_of(screen, 1), "Term: {Document Scan}")) << screen;
  EXPECT_TRUE(starts_with(row_of(screen, 3), "L\u2500\u2500010\u2500")) << screen;
  EXPECT_TRUE(starts_with(row_of(screen, 4), "B01 line 1")) << screen;
  EXPECT_TRUE(starts_with(row_of(screen, 23), "B20 line 20")) << screen;

  // PgDn, Down and PgUp move the page; the offset follows.
  s->send_keys({"NPage"});
  ASSERT_TRUE(row_is(4, "B21 line 21")) << screen;
  EXPECT_NE(row_of(screen, 2).find("L+20"), std::string::npos) << screen;
  EXPECT_NE(row_of(screen, 2).find("\u25bcCit #1"), std::string::npos) << screen;
  s->send_keys({"Down"});
  ASSERT_TRUE(row_is(4, "B22 line 22")) << screen;
  s->send_keys({"PPage"});
  ASSERT_TRUE(row_is(4, "B02 line 2")) << screen;

  // Paging on to the end of the text: the last page and the end marker,
  // which goes again with the page before.
  s->send_keys({"NPage", "NPage", "NPage", "NPage"});
  ASSERT_TRUE(row_is(4, "C11 line 11")) << screen;
  ASSERT_TRUE(row_is(25, "******** END OF QUOR TEXT FILE ********")) << screen;
  s->send_keys({"PPage"});
  ASSERT_TRUE(row_is(4, "B21 line 21")) << screen;
  EXPECT_EQ(screen.find("END OF QUOR TEXT FILE"), std::string::npos) << screen;

  // Leaving: the name prompt again, then nothing typed ends command D.
  s->send_keys({"Escape"});
  ASSERT_TRUE(row_is(1, "Document Name:")) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(row_is(1, kPrompt)) << screen;
  s->send_keys({"q", "y"});
  // A normal end writes the FIN line (tmux does not always learn the exit
  // status of a pane's process, so the line is the proof here).
  ASSERT_TRUE(s->wait_for([&](const std::string&) { return s->pane_dead(); }, &screen)) << screen;
  EXPECT_NE(screen.find("*** QUOR Desk *** FIN ***"), std::string::npos) << screen;
}

TEST_F(PageViewTerminal, ATypedNameAndCitationStepsLeaveTheViewer) {
  s->send_keys({"d"});
  ASSERT_TRUE(row_is(1, "Document Name:")) << screen;
  s->send_text("b.tx");
  s->send_keys({"Enter"});
  ASSERT_TRUE(shows("Document Name: b.tx <<< Document not found")) << screen;
  s->send_keys({"x"});
  ASSERT_TRUE(row_is(1, kPrompt)) << screen;

  s->send_keys({"d"});
  ASSERT_TRUE(row_is(1, "Document Name:")) << screen;
  s->send_text("c.txt");
  s->send_keys({"Enter"});
  ASSERT_TRUE(row_is(4, "C01 line 1")) << screen;
  // L7 puts line 7 on the first row; - on the only citation leaves.
  s->send_text("L7");
  s->send_keys({"Enter"});
  ASSERT_TRUE(row_is(4, "C07 line 7")) << screen;
  s->send_keys({"-"});
  ASSERT_TRUE(row_is(1, "Document Name:")) << screen;
  s->send_keys({"Escape"});
  ASSERT_TRUE(row_is(1, kPrompt)) << screen;
}

}  // namespace
