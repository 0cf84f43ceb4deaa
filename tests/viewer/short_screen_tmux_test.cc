// QUORVIEW in a window of 80 x 24 (tmux): the screen's 24-row form, where
// the bottom row shows row 24 or, while it is the newer, row 25. The main
// paths of a session, from start-up to quit, with the terminal settings the
// same before and after.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/program_run.h"
#include "tests/tmux/tmux_harness.h"
#include "tests/viewer/viewer_terminal.h"

namespace {

using testsupport::read_file;
using tmuxtest::row_of;
using tmuxtest::rows_of;
using viewertest::kPrompt;
using viewertest::starts_with;

// MARKCOLOR (light red) as tmux reports it.
constexpr const char* kMark = "\x1b[91m";

struct ShortScreenTerminal : viewertest::DemoTerminal {
  void SetUp() override {
    DemoTerminal::SetUp();
    if (IsSkipped()) return;
    tmuxtest::SessionOptions o;
    o.cwd = dir.path();
    o.rows = 24;
    s = std::make_unique<tmuxtest::Session>("stty -g > before; " + testsupport::bin("quorview") +
                                                " DEMO; echo EXIT-$?; stty -g > after",
                                            o);
  }
  bool bottom_is(const std::string& prefix) { return row_is(24, prefix); }
};

TEST_F(ShortScreenTerminal, EveryMainPathWorksInTwentyFourRows) {
  // Start-up: the prompt and the help box, on 24 rows.
  ASSERT_TRUE(shows("*** QUOR Level 2.0c Summary ***")) << screen;
  EXPECT_TRUE(starts_with(row_of(screen, 1), kPrompt)) << screen;
  EXPECT_EQ(rows_of(screen).size(), 24u) << screen;

  // The status box, then a row-25 error on the bottom row until its key.
  s->send_keys({"s"});
  ASSERT_TRUE(shows("*** QUOR System Status ***")) << screen;
  s->send_keys({"p"});
  s->send_text("99999999999");
  s->send_keys({"Enter"});
  ASSERT_TRUE(bottom_is("*ERROR* Number too large: AND Proximity unchanged.")) << screen;
  s->send_keys({"x"});
  ASSERT_TRUE(s->wait_for([](const std::string& c) { return c.find("*ERROR*") == std::string::npos; }, &screen))
      << screen;

  // I with the browse list, to a page with the term marked; T tags it.
  s->send_keys({"i"});
  ASSERT_TRUE(shows("Index Term(s)")) << screen;
  s->send_text("har");
  ASSERT_TRUE(shows(std::string(kMark) + "Harbour", true)) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(shows("Cit #1 of 3")) << screen;
  EXPECT_TRUE(starts_with(row_of(screen, 4), "Harbour lights and the evening tide.")) << screen;
  ASSERT_TRUE(shows(std::string(kMark) + "Harbour", true)) << screen;
  s->send_keys({"t"});
  ASSERT_TRUE(s->wait_for([](const std::string& c) { return row_of(c, 2).find("T=1") != std::string::npos; },
                          &screen))
      << screen;
  // The citation prompt of row 24 and its warning.
  s->send_keys({"#"});
  ASSERT_TRUE(bottom_is("Citation #")) << screen;
  s->send_text("9 ");
  ASSERT_TRUE(shows("<<< Max cit# = 3; re-enter (or E to end)")) << screen;
  s->send_keys({"e"});
  ASSERT_TRUE(row_is(1, "Term:")) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(row_is(1, kPrompt)) << screen;

  // B: a query to its page and back.
  s->send_keys({"b"});
  ASSERT_TRUE(shows("Boolean Query \u25ba")) << screen;
  s->send_text("gulls harbour");
  s->send_keys({"Enter"});
  ASSERT_TRUE(shows("Term: GULLS")) << screen;
  s->send_keys({"Escape"});
  ASSERT_TRUE(shows("Boolean Query \u25ba")) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(row_is(1, kPrompt)) << screen;

  // D with its list, to a document in plain mode: the end marker of row 25
  // on the bottom row.
  s->send_keys({"d"});
  ASSERT_TRUE(row_is(1, "Document Name:")) << screen;
  s->send_keys({"?"});
  ASSERT_TRUE(shows("QUOR Documents")) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(row_is(2, "Doc : ALPHA.TXT")) << screen;
  ASSERT_TRUE(bottom_is("******** END OF QUOR TEXT FILE ********")) << screen;
  s->send_keys({"Escape"});
  ASSERT_TRUE(row_is(1, "Document Name:")) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(row_is(1, kPrompt)) << screen;

  // Quit: the closing report, and the terminal as it was found.
  s->send_keys({"q", "y"});
  ASSERT_TRUE(shows("EXIT-0")) << screen;
  EXPECT_FALSE(s->alternate_screen());
  ASSERT_TRUE(s->wait_for([&](const std::string&) { return testsupport::file_exists(dir / "after"); }, &screen));
  EXPECT_EQ(read_file(dir / "before"), read_file(dir / "after"));
}

}  // namespace
