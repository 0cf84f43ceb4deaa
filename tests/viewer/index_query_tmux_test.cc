// Command I on a real terminal (tmux): typing a term beside the browse
// list, the viewer on its citations with the term marked, and back to the
// entry line and the prompt; and the same without the browse list (option
// B), where a term not in the index gets the marker on row 25.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "query/tests/textbase_fixture.h"
#include "tests/support/program_run.h"
#include "tests/tmux/tmux_harness.h"
#include "tests/viewer/viewer_terminal.h"

namespace {

using tmuxtest::Session;

// MARKCOLOR (light red) as tmux reports it.
constexpr const char* kMark = "\x1b[91m";

using tmuxtest::row_of;

using viewertest::kPrompt;
using viewertest::starts_with;

struct IndexQueryTerminal : viewertest::DemoTerminal {
  void start(const std::string& options) { start_viewer("DEMO " + options); }
  bool row_equals(int y, const std::string& text) {
    return s->wait_for([&](const std::string& c) { return row_of(c, y) == text; }, &screen);
  }
};

TEST_F(IndexQueryTerminal, TypingBesideTheBrowseListToTheMarkedPageAndBack) {
  start("H");
  s->send_keys({"i"});
  ASSERT_TRUE(shows("Index Term(s)")) << screen;
  s->send_text("har");
  // HARBOUR (3 citations) is the current term.
  ASSERT_TRUE(row_is(1, "Term: har")) << screen;
  ASSERT_TRUE(shows(std::string(kMark) + "Harbour", true)) << screen;
  EXPECT_NE(screen.find("    3"), std::string::npos) << screen;
  s->send_keys({"Enter"});

  ASSERT_TRUE(shows("Cit #1 of 3")) << screen;
  EXPECT_TRUE(starts_with(row_of(screen, 1), "Term: HARBOUR")) << screen;
  EXPECT_TRUE(starts_with(row_of(screen, 2), "Doc : ALPHA.TXT")) << screen;
  EXPECT_TRUE(starts_with(row_of(screen, 4), "Harbour lights and the evening tide.")) << screen;
  // The term is marked on the page.
  ASSERT_TRUE(shows(std::string(kMark) + "Harbour", true)) << screen;

  // Leaving the viewer brings the entry line back, the list on HARBOUR.
  s->send_keys({"Escape"});
  ASSERT_TRUE(row_equals(1, "Term:")) << screen;
  ASSERT_TRUE(shows("Index Term(s)")) << screen;
  EXPECT_EQ(screen.find("Cit #"), std::string::npos) << screen;
  ASSERT_TRUE(shows(std::string(kMark) + "Harbour", true)) << screen;
  // Down moves on and shows the next term in the field; Enter with nothing
  // typed ends the command.
  s->send_keys({"Down"});
  ASSERT_TRUE(s->wait_for([&](const std::string& c) {
    std::string r1 = row_of(c, 1);
    return starts_with(r1, "Term: ") && r1.size() > 7 && r1[6] != ' ';
  }, &screen)) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(row_is(1, kPrompt)) << screen;
}

TEST_F(IndexQueryTerminal, WithoutTheBrowseListATermNotInTheIndexIsReportedOnRow25) {
  start("BH");
  s->send_keys({"i"});
  ASSERT_TRUE(row_equals(1, "Term:")) << screen;
  s->send_text("harbor");
  s->send_keys({"Enter"});
  ASSERT_TRUE(row_is(25, "*ERROR* \u2191\u2191\u2191 Term not in index \u2191\u2191\u2191")) << screen;
  EXPECT_EQ(screen.find("Index Term(s)"), std::string::npos) << screen;
  s->send_keys({"x"});
  s->send_text("gulls");
  s->send_keys({"Enter"});
  ASSERT_TRUE(shows("Cit #1 of 2")) << screen;
  EXPECT_TRUE(starts_with(row_of(screen, 1), "Term: GULLS")) << screen;
  s->send_keys({"Escape"});
  ASSERT_TRUE(row_equals(1, "Term:")) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(row_is(1, kPrompt)) << screen;
}

}  // namespace
