// Command B on a real terminal (tmux): from the prompt to the query screen,
// a query, the result page with the query's terms marked, and back through
// the query screen to the prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/tests/textbase_fixture.h"
#include "tests/support/program_run.h"
#include "tests/tmux/tmux_harness.h"
#include "tests/viewer/viewer_terminal.h"

namespace {

using viewertest::kPrompt;
using BooleanQueryTerminal = viewertest::ViewerTerminal;
constexpr const char* kQueryPrompt = "Boolean Query \u25ba";
// MARKCOLOR (light red) as the renderer sends it, and PLAINCOLOR (green).
constexpr const char* kMark = "\x1b[91m";
constexpr const char* kPlain = "\x1b[32m";

TEST_F(BooleanQueryTerminal, QueryLeadsToTheMarkedResultPageAndAnEmptyLineEndsCommandB) {
  std::string a = "The cat sleeps.\nA dog barks.\nQuiet.\nNothing.\nCat and dog play.\nQuiet again.\nA cat alone.\n";
  for (int i = 8; i <= 30; ++i) a += "Filler " + std::to_string(i) + ".\n";
  query::fixture::build_textbase(dir.path(), "PETS", {{"A.TXT", a}});

  start_viewer("PETS H; echo EXIT-$?");

  s->send_keys({"b"});
  ASSERT_TRUE(s->wait_for_text(kQueryPrompt, &screen)) << screen;
  EXPECT_NE(screen.find("\u2554\u2550\u2550"), std::string::npos) << screen;  // the frame's top left

  // CAT on lines 1, 5 and 7, DOG on 2 and 5: with the proximity 1, lines 1
  // and 5 (7 has no DOG next to it).
  s->send_text("cat dog");
  s->send_keys({"Enter"});
  ASSERT_TRUE(s->wait_for_text("Term: CAT", &screen)) << screen;
  EXPECT_NE(screen.find("Cit #1 of 2"), std::string::npos) << screen;
  std::string coloured = s->capture(true);
  std::vector<std::string> rows = tmuxtest::rows_of(coloured);
  ASSERT_GE(rows.size(), 8u) << coloured;
  // Text rows start at screen row 4; both terms are marked wherever they stand.
  EXPECT_NE(rows[3].find(std::string(kMark) + "cat" + kPlain), std::string::npos) << rows[3];
  EXPECT_NE(rows[4].find(std::string(kMark) + "dog" + kPlain), std::string::npos) << rows[4];
  EXPECT_NE(rows[7].find(std::string(kMark) + "Cat" + kPlain + " and " + kMark + "dog"), std::string::npos)
      << rows[7];
  EXPECT_EQ(rows[5].find(kMark), std::string::npos) << rows[5];  // "Quiet." has nothing to mark

  // Leaving the viewer asks for the next query; an empty line ends B.
  s->send_keys({"Escape"});
  ASSERT_TRUE(s->wait_for_text(kQueryPrompt, &screen)) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(s->wait_for([](const std::string& c) { return c.rfind(kPrompt, 0) == 0; }, &screen)) << screen;
  s->send_keys({"q", "y"});
  ASSERT_TRUE(s->wait_for_text("EXIT-0", &screen)) << screen;
  EXPECT_NE(screen.find("1 screen-page was retrieved."), std::string::npos) << screen;
}

// A broad query whose result would pass the 4096 citations of the list is
// refused on the query screen, which asks for a narrower one, and the
// session goes on to its normal end.
TEST_F(BooleanQueryTerminal, AResultPastTheLimitIsRefusedAndTheSessionGoesOn) {
  std::string many;
  for (int i = 0; i < 4100; ++i) many += "many\n";
  query::fixture::build_textbase(dir.path(), "WIDE", {{"A.TXT", "A cat sleeps.\n"}, {"M.TXT", many}});

  start_viewer("WIDE H; echo EXIT-$?");
  s->send_keys({"b"});
  ASSERT_TRUE(s->wait_for_text(kQueryPrompt, &screen)) << screen;
  s->send_text("many,cat");
  s->send_keys({"Enter"});
  ASSERT_TRUE(s->wait_for_text("More than 4096 citations match: enter a narrower query", &screen)) << screen;
  // Asked again on the next row; a narrower query is viewed as usual.
  const size_t refused = screen.find("More than 4096");
  EXPECT_NE(screen.find(kQueryPrompt, refused), std::string::npos) << screen;
  s->send_text("cat");
  s->send_keys({"Enter"});
  ASSERT_TRUE(s->wait_for_text("Term: CAT", &screen)) << screen;
  s->send_keys({"Escape"});
  ASSERT_TRUE(s->wait_for_text(kQueryPrompt, &screen)) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(s->wait_for_text(kPrompt, &screen)) << screen;
  s->send_keys({"q", "y"});
  ASSERT_TRUE(s->wait_for_text("EXIT-0", &screen)) << screen;
  EXPECT_EQ(screen.find("*ERROR*"), std::string::npos) << screen;
}

}  // namespace
