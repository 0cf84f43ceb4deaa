// The viewer on a textbase of today's words (quor build), on a real
// terminal (tmux): an accented letter typed at the term prompt is folded as
// the text was, the browse list shows terms with digits and underscores,
// and every spelling of a term the index cites is marked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/tests/quor_fixture.h"
#include "tests/tmux/tmux_harness.h"
#include "tests/viewer/viewer_terminal.h"

namespace {

using WordsViewer = viewertest::ViewerTerminal;
// MARKCOLOR (light red) as the renderer sends it.
constexpr const char* kMark = "\x1b[91m";

TEST_F(WordsViewer, TermPromptFoldsAccentsAndTheMarkingMarksEverySpelling) {
  testsupport::write_file(dir.path() + "/notes.txt",
                          "Un caf\xC3\xA9 au lait\nCAF\xC3\x89 noir\nA cafe here\nx86_64 build\nbzip2 files\n");
  auto built = quor::fixture::run_quor(dir.path(), {"build", "-q", "BASE", "notes.txt"});
  ASSERT_EQ(built.exit_code, 0) << built.err;
  start_viewer("BASE H; echo EXIT-$?");

  s->send_keys({"i"});
  ASSERT_TRUE(shows("Index Term(s)")) << screen;
  s->send_text("caf\xC3\xA9");
  // The field shows what was typed; the list stands on the folded term.
  ASSERT_TRUE(shows("Term: caf\xC3\xA9")) << screen;
  ASSERT_TRUE(shows("Cafe")) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(shows("Cit #1 of 3")) << screen;
  const std::vector<std::string> rows = tmuxtest::rows_of(s->capture(true));
  ASSERT_GE(rows.size(), 7u);
  // Text rows start at screen row 4.
  EXPECT_NE(rows[3].find(std::string(kMark) + "caf\xC3\xA9"), std::string::npos) << rows[3];
  EXPECT_NE(rows[4].find(std::string(kMark) + "CAF\xC3\x89"), std::string::npos) << rows[4];
  EXPECT_NE(rows[5].find(std::string(kMark) + "cafe"), std::string::npos) << rows[5];

  // Digits and an underscore are typed as the rule keeps them.
  s->send_keys({"Escape"});
  ASSERT_TRUE(shows("Index Term(s)")) << screen;
  s->send_text("x86_");
  ASSERT_TRUE(shows("X86_64")) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(shows("Cit #1 of 1")) << screen;
  EXPECT_NE(screen.find("X86_64"), std::string::npos) << screen;

  s->send_keys({"Escape"});
  ASSERT_TRUE(shows("Index Term(s)")) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(shows(viewertest::kPrompt)) << screen;
  s->send_keys({"q", "y"});
  ASSERT_TRUE(shows("EXIT-0")) << screen;
}

}  // namespace
