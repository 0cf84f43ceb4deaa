// Command B on a textbase made by quor build, on a real terminal (tmux): a
// phrase with an exclusion is found, and the phrase is marked from its
// first letter to its last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/tests/quor_fixture.h"
#include "tests/tmux/tmux_harness.h"
#include "tests/viewer/viewer_terminal.h"

namespace {

using QueryViewer = viewertest::ViewerTerminal;
// MARKCOLOR (light red) as the renderer sends it.
constexpr const char* kMark = "\x1b[91m";

TEST_F(QueryViewer, APhraseWithAnExclusionIsViewedWithThePhraseMarked) {
  testsupport::write_file(dir.path() + "/notes.txt",
                          "Take the spin lock first.\n\n\nA spin lock alone\n\n\nspin and lock\n");
  auto built = quor::fixture::run_quor(dir.path(), {"build", "-q", "BASE", "notes.txt"});
  ASSERT_EQ(built.exit_code, 0) << built.err;
  start_viewer("BASE H; echo EXIT-$?");

  s->send_keys({"b"});
  ASSERT_TRUE(shows("Boolean Query")) << screen;
  s->send_text("\"spin lock\" -alone");
  s->send_keys({"Enter"});
  ASSERT_TRUE(shows("Cit #1 of 1")) << screen;
  const std::vector<std::string> rows = tmuxtest::rows_of(s->capture(true));
  ASSERT_GE(rows.size(), 4u);
  // Text rows start at screen row 4: the whole phrase in MARKCOLOR.
  EXPECT_NE(rows[3].find(std::string(kMark) + "spin lock"), std::string::npos) << rows[3];

  s->send_keys({"Escape"});
  ASSERT_TRUE(shows("Boolean Query")) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(shows(viewertest::kPrompt)) << screen;
  s->send_keys({"q", "y"});
  ASSERT_TRUE(shows("EXIT-0")) << screen;
}

}  // namespace
