// After every way out of a program that has set the screen up, the shell's
// terminal is as it was: the main screen is back with what it showed, the
// settings are those found (stty -g), and a typed command echoes.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <regex>
#include <string>

#include "tests/support/program_run.h"
#include "tests/tmux/tmux_harness.h"

namespace {

using tmuxtest::Session;

// What makes the probe end: a typed key, a signal sent by the test, or Ctrl-C typed at the
// terminal.
enum class Trigger { Key, Kill, CtrlC };

struct WayOut {
  const char* name;
  const char* probe_args;
  Trigger trigger;
  // Read only for Trigger::Kill; the crash cases leave it 0 because the probe raises the fault
  // itself.
  int signal = 0;
  const char* message = "";  // what the shell's screen shows afterwards
};

// GoogleTest finds this by argument type and prints the name in failures instead of the raw bytes
// of the struct.
void PrintTo(const WayOut& way, std::ostream* os) { *os << way.name; }

class WaysOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(WaysOut, LeaveTheShellsTerminalAsItWas) {
  if (tmuxtest::tmux_path().empty()) GTEST_SKIP() << "tmux is not installed";
  const WayOut& way = GetParam();
  // Declared before the session, so it is destroyed after it; the shell works in this folder and
  // writes its before and after files there.
  testsupport::TempDir dir;
  tmuxtest::SessionOptions options;
  options.cwd = dir.path();
  // A fixed prompt gives the first wait something known to find, and ENV keeps an interactive
  // shell from reading a user's startup file.
  options.env = {{"PS1", "$ "}, {"ENV", "/dev/null"}};
  Session s("/bin/sh", options);
  std::string screen;
  ASSERT_TRUE(s.wait_for_text("$", &screen)) << screen;
  // The sum is left to the shell so that MAIN-42 appears only in the output, not in the echoed
  // command; otherwise the wait could end before stty has run. The ulimit stops the crash cases
  // from leaving core files.
  s.send_text("ulimit -c 0; stty -g > before; echo MAIN-$((40+2))");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("MAIN-42", &screen)) << screen;

  s.send_text(std::string(KEY_PROBE) + " " + way.probe_args);
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for([&](const std::string& c) { return c.find("ready") != std::string::npos && s.alternate_screen(); },
                         &screen))
      << screen;
  EXPECT_EQ(screen.find("MAIN-42"), std::string::npos);  // the probe has the alternate screen

  switch (way.trigger) {
    case Trigger::Key:
      s.send_keys({"x"});
      break;
    case Trigger::CtrlC:
      s.send_keys({"C-c"});
      break;
    case Trigger::Kill: {
      // The match points into screen, so screen must stay unchanged until the pid has been used.
      // The pid comes from the probe's own ready line, so the signal goes to the probe and not to
      // the shell.
      std::smatch m;
      ASSERT_TRUE(std::regex_search(screen, m, std::regex("pid=(\\d+)")));
      ASSERT_EQ(::kill(std::stoi(m[1]), way.signal), 0);
      break;
    }
  }
  // MAIN-42 was printed before the probe started, so seeing it again shows that the old contents
  // came back, not just a cleared screen.
  ASSERT_TRUE(s.wait_for([&](const std::string& c) { return c.find("MAIN-42") != std::string::npos && !s.alternate_screen(); },
                         &screen))
      << screen;
  // An empty message is found at position 0, so the cases without one pass here.
  EXPECT_NE(screen.find(way.message), std::string::npos) << screen;

  // cmp must succeed before echo runs, so SAME-5 appears only if both stty outputs are identical.
  s.send_text("stty -g > after; cmp before after && echo SAME-$((2+3))");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("SAME-5", &screen)) << screen;
  // Commands run even with echo off, so the typed text itself must be looked for.
  EXPECT_NE(screen.find("stty -g > after; cmp before after"), std::string::npos) << "typed command not echoed:\n"
                                                                                 << screen;
}

// Kill cases pass no arguments, so the probe keeps reading keys until the signal comes. The names
// become part of the test names, which allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    RealTerminal, WaysOut,
    ::testing::Values(WayOut{"NormalEnd", "stop=normal", Trigger::Key, 0, "KEY PROBE FIN"},
                      WayOut{"ErrorStop", "stop=errorstop", Trigger::Key, 0, "*ERROR* key probe stopped"},
                      WayOut{"RuntimeErrorStop", "stop=runtime", Trigger::Key, 0, "Runtime error 101 at "},
                      WayOut{"SIGTERM", "", Trigger::Kill, SIGTERM},
                      WayOut{"SIGHUP", "", Trigger::Kill, SIGHUP},
                      WayOut{"SIGINT", "", Trigger::Kill, SIGINT},
                      WayOut{"SIGQUIT", "", Trigger::Kill, SIGQUIT},
                      WayOut{"CtrlCWithBreakCheckingOn", "break", Trigger::CtrlC},
                      WayOut{"SIGSEGV", "stop=segv", Trigger::Key},
                      WayOut{"SIGABRT", "stop=abort", Trigger::Key},
                      WayOut{"SIGFPE", "stop=fpe", Trigger::Key},
                      WayOut{"SIGBUS", "stop=bus", Trigger::Key},
                      WayOut{"SIGILL", "stop=ill", Trigger::Key}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

}  // namespace
