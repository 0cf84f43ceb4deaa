// A textbase handed out on read-only media, on a real terminal (tmux): the
// viewer opens it although no notes file can be made, and a note, marked
// text and the citation save each say on row 25 that the file cannot be
// written and why, while the session goes on to an ordinary end.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "query/tests/textbase_fixture.h"
#include "tests/support/program_run.h"
#include "tests/tmux/tmux_harness.h"
#include "tests/viewer/viewer_terminal.h"

namespace {

using testsupport::file_exists;
using viewertest::kPrompt;

struct ReadOnlyTextbase : viewertest::DemoTerminal {
  void SetUp() override {
    DemoTerminal::SetUp();
    if (IsSkipped()) return;
    for (const char* ext : {"QUT", "QUD", "QUI", "QUL", "QUQ"})
      ::chmod((dir / (std::string("DEMO.") + ext)).c_str(), 0444);
    ::chmod(dir.path().c_str(), 0555);
  }
  void TearDown() override { ::chmod(dir.path().c_str(), 0755); }
};

TEST_F(ReadOnlyTextbase, IsViewedAndWhatCannotBeWrittenIsSaidOnRow25) {
  // Root may write anywhere: the viewer then runs as another user, for whom
  // the folder is read-only as it is for everyone else.
  const std::string as_user = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  tmuxtest::SessionOptions o;
  o.cwd = dir.path();
  s = std::make_unique<tmuxtest::Session>(as_user + testsupport::bin("quorview") + " DEMO H", o);
  ASSERT_TRUE(s->wait_for_text(kPrompt, &screen)) << screen;

  s->send_keys({"d"});
  ASSERT_TRUE(row_is(1, "Document Name:")) << screen;
  s->send_text("alpha.txt");
  s->send_keys({"Enter"});
  ASSERT_TRUE(row_is(4, "Harbour lights and the evening tide.")) << screen;

  s->send_keys({"n"});
  ASSERT_TRUE(row_is(25, "DEMO.QUN cannot be written: access denied")) << screen;
  s->send_keys({"m", "t", "w"});
  ASSERT_TRUE(row_is(25, "DEMO.QUM cannot be written: access denied")) << screen;
  // The page is still there (the tag column blank after mark mode, as
  // always), and a citation can be picked.
  ASSERT_TRUE(row_is(4, "Har our lights and the evening tide.")) << screen;
  s->send_keys({"t", "Escape"});
  ASSERT_TRUE(row_is(1, "Document Name:")) << screen;
  s->send_keys({"Enter"});
  ASSERT_TRUE(row_is(1, kPrompt)) << screen;

  // The list cannot be saved: it is viewed as it stands, and the refusal
  // stands on row 25 when the command ends (the text's end marker takes
  // row 25 on its last page).
  s->send_keys({"c"});
  ASSERT_TRUE(row_is(1, "Term: {User Citations}")) << screen;
  ASSERT_TRUE(row_is(4, "Harbour lights and the evening tide.")) << screen;
  // Ctrl-U empties the list, so the end has nothing to save.
  s->send_keys({"C-u", "Escape"});
  ASSERT_TRUE(row_is(1, kPrompt)) << screen;
  ASSERT_TRUE(row_is(25, "DEMO.QUC cannot be written: access denied")) << screen;
  s->send_keys({"q", "y"});
  // A normal end writes the FIN line (tmux does not always learn a pane's
  // exit status).
  ASSERT_TRUE(s->wait_for([&](const std::string&) { return s->pane_dead(); }, &screen)) << screen;
  EXPECT_NE(screen.find("*** QUOR Desk *** FIN ***"), std::string::npos) << screen;
  for (const char* ext : {"QUN", "QUM", "QUC"}) EXPECT_FALSE(file_exists(dir / (std::string("DEMO.") + ext))) << ext;
}

}  // namespace
