// QUORVIEW on a real terminal (tmux), started from a shell: the help box
// and the prompt, the quit question, the closing report on the main
// screen, and the stops that must put the terminal back before their
// message and save the user citations first.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <string>

#include "query/tests/textbase_fixture.h"
#include "tests/support/program_run.h"
#include "tests/tmux/tmux_harness.h"
#include "tests/viewer/viewer_terminal.h"

namespace {

using testsupport::read_file;
using testsupport::write_file;
using tmuxtest::Session;
using query::fixture::quc_bytes;

using viewertest::kPrompt;

struct QuorviewTerminal : viewertest::DemoTerminal {
  // A shell in the pane; `line` typed into it. The shell writes MAIN-42
  // first, so the main screen can be recognised when it is back.
  void start(const std::string& args, const std::map<std::string, std::string>& env = {}) {
    tmuxtest::SessionOptions options;
    options.cwd = dir.path();
    options.env = {{"PS1", "$ "}, {"ENV", "/dev/null"}};
    options.env.insert(env.begin(), env.end());
    s = std::make_unique<Session>("/bin/sh", options);
    ASSERT_TRUE(s->wait_for_text("$", &screen)) << screen;
    s->send_text("echo MAIN-$((40+2)); sh -c 'echo $$ > pid; exec " + testsupport::bin("quorview") + " " + args +
                 "'; echo EXIT-$?");
    s->send_keys({"Enter"});
  }
  bool on_main_screen_with(const std::string& text) {
    return s->wait_for(
        [&](const std::string& c) { return c.find(text) != std::string::npos && !s->alternate_screen(); }, &screen);
  }
  int pid() { return std::stoi(read_file(dir / "pid")); }
};

TEST_F(QuorviewTerminal, StartUpShowsTheHelpBoxAndQuittingReportsOnTheMainScreen) {
  start("DEMO");
  ASSERT_TRUE(s->wait_for(
      [&](const std::string& c) { return c.find("*** QUOR Level 2.0c Summary ***") != std::string::npos; }, &screen))
      << screen;
  EXPECT_TRUE(s->alternate_screen());
  EXPECT_EQ(screen.rfind(kPrompt, 0), 0u) << screen;
  EXPECT_NE(screen.find("? - help summary"), std::string::npos) << screen;

  s->send_keys({"x", "q"});
  ASSERT_TRUE(s->wait_for_text(">>> Do you really want to quit [Y/N]?", &screen)) << screen;
  s->send_keys({"n"});
  ASSERT_TRUE(s->wait_for([](const std::string& c) { return c.find("Do you really") == std::string::npos; }, &screen));
  EXPECT_TRUE(s->alternate_screen());
  s->send_keys({"Q", "Y"});
  ASSERT_TRUE(on_main_screen_with("EXIT-0")) << screen;
  EXPECT_NE(screen.find("QUOR was active for "), std::string::npos) << screen;
  EXPECT_NE(screen.find(" during which no text was retrieved."), std::string::npos) << screen;
  EXPECT_NE(screen.find("*** QUOR Desk *** FIN ***"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("MAIN-42"), std::string::npos) << screen;  // the report starts on a cleared screen
}

// On a terminal the syntax message and the FIN line carry their colours and
// the terminal's own colours come back after them; with NO_COLOR set they
// are plain text. The colours are the table's: BANNERCOLOR light red,
// TITLECOLOR red; the options green, the FIN line white.
TEST_F(QuorviewTerminal, TheSyntaxMessageAndTheFinLineAreColouredUnlessNoColorIsSet) {
  start("");
  ASSERT_TRUE(on_main_screen_with("EXIT-1")) << screen;
  std::string coloured = s->capture(true);
  const char* grey_again = "\x1b[39mEXIT-1";
  for (const char* part :
       {"\x1b[91m*** QUOR Desk 2.0c *** Rapid Document Lookup ***",
        "\x1b[31mSyntax:  QUORVIEW <quor-fileset-name> [options]",
        "\x1b[32mOptions: B = do not use index Browse term list", grey_again})
    EXPECT_NE(coloured.find(part), std::string::npos) << part << "\n" << coloured;

  start("DEMO H");
  ASSERT_TRUE(s->wait_for_text(kPrompt, &screen)) << screen;
  s->send_keys({"Q", "Y"});
  ASSERT_TRUE(on_main_screen_with("EXIT-0")) << screen;
  coloured = s->capture(true);
  EXPECT_NE(coloured.find("\x1b[97m*** QUOR Desk *** FIN ***\n\x1b[39mEXIT-0"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\nQUOR was active for "), std::string::npos) << coloured;  // the report itself plain

  start("", {{"NO_COLOR", "1"}});
  ASSERT_TRUE(on_main_screen_with("EXIT-1")) << screen;
  EXPECT_EQ(s->capture(true).find('\x1b'), std::string::npos) << s->capture(true);
}

// A window smaller than 80 x 24 says how to get a larger one and how to
// leave; in a larger window the screen stands in the middle and follows
// resizes; Q on the message leaves at once, as an interrupted start does.
TEST_F(QuorviewTerminal, ATooSmallWindowSaysHowToLeaveAndALargerOneHasTheScreenCentred) {
  tmuxtest::SessionOptions options;
  options.cwd = dir.path();
  options.rows = 23;
  s = std::make_unique<Session>(
      "stty -g > before; " + testsupport::bin("quorview") + " DEMO H; echo EXIT-$?; stty -g > after", options);
  ASSERT_TRUE(s->wait_for_text("leaves the program now.", &screen)) << screen;
  EXPECT_EQ(screen.rfind("This terminal is 80 x 23. The program needs at least 80 x 24: please make the\n"
                         "window larger (drag its edge, or choose a smaller font); the screen comes back\n"
                         "by itself. Q, Esc or Ctrl-C leaves the program now.",
                         0),
            0u)
      << screen;

  s->resize(100, 30);
  ASSERT_TRUE(row_is(3, std::string(10, ' ') + kPrompt)) << screen;
  EXPECT_EQ(tmuxtest::row_of(screen, 1), "") << screen;
  s->resize(80, 25);
  ASSERT_TRUE(row_is(1, kPrompt)) << screen;
  s->resize(70, 24);
  ASSERT_TRUE(s->wait_for_text("This terminal is 70 x 24.", &screen)) << screen;
  s->send_keys({"q"});
  ASSERT_TRUE(s->wait_for(
      [&](const std::string& c) { return c.find("EXIT-130") != std::string::npos && !s->alternate_screen(); },
      &screen))
      << screen;
  // The line may have wrapped and scrolled: read it back joined, with the
  // pane's history.
  const std::string joined = s->tmux({"capture-pane", "-p", "-J", "-S", "-30", "-t", "t"});
  EXPECT_NE(joined.find("Left at the user's request: the terminal is 70 x 24, smaller than 80 x 24.\nEXIT-130"),
            std::string::npos)
      << joined;
  ASSERT_TRUE(s->wait_for([&](const std::string&) { return testsupport::file_exists(dir / "after"); }, &screen));
  EXPECT_EQ(read_file(dir / "before"), read_file(dir / "after"));
}

TEST_F(QuorviewTerminal, OptionHStartsWithoutTheHelpBox) {
  start("DEMO XH");
  ASSERT_TRUE(s->wait_for_text(kPrompt, &screen)) << screen;
  s->send_keys({"S"});
  ASSERT_TRUE(s->wait_for_text("*** QUOR System Status ***", &screen)) << screen;
  EXPECT_EQ(screen.find("Summary"), std::string::npos) << screen;
  EXPECT_NE(screen.find("AND Proximity:          \u00b1 1"), std::string::npos) << screen;
}

TEST_F(QuorviewTerminal, AMissingIndexFileStopsBeforeTheHelpBoxWithTheMessageOnTheMainScreen) {
  std::remove((dir / "DEMO.QUL").c_str());
  start("DEMO");
  ASSERT_TRUE(on_main_screen_with("EXIT-2")) << screen;
  EXPECT_NE(screen.find("MAIN-42"), std::string::npos) << screen;
  const size_t stop = screen.find("Runtime error 2 at ");
  ASSERT_NE(stop, std::string::npos) << screen;
  EXPECT_EQ(screen.substr(screen.find('\n', stop) + 1, 14), "File: DEMO.QUL") << screen;
  EXPECT_EQ(screen.find("Summary"), std::string::npos) << screen;
}

TEST_F(QuorviewTerminal, EndSignalsSaveTheUserCitationsAndPutTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    std::remove((dir / "DEMO.QUC").c_str());
    write_file(dir / "QUOR.QUC", quc_bytes({{2, 1}, {0, 0}}));
    start("DEMO");
    ASSERT_TRUE(s->wait_for_text(kPrompt, &screen)) << screen;
    ASSERT_EQ(::kill(pid(), sig), 0);
    ASSERT_TRUE(on_main_screen_with("EXIT-" + std::to_string(128 + sig))) << screen;
    EXPECT_NE(screen.find("MAIN-42"), std::string::npos) << screen;
    EXPECT_EQ(read_file(dir / "DEMO.QUC"), quc_bytes({{2, 1}, {0, 0}}));
    for (const std::string& name : testsupport::list_dir(dir.path()))
      EXPECT_EQ(name.find(".~"), std::string::npos) << name;  // no temporary file left
  }
}

}  // namespace
