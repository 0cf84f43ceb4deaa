// The stop paths of a program that has set up the screen, on a real
// pseudo-terminal: the terminal is put back before the stop's message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/system_host.h"
#include "platform/renderer.h"
#include "platform/terminal.h"
#include "platform/terminal_abilities.h"
#include "view/core/screen.h"

namespace view {
namespace {

enum class Stop { ErrorStop, RuntimeErrorStop };

constexpr const char* kTerm = "xterm-256color";

std::string leave_sequence() { return platform::read_terminal_abilities(kTerm, true).abilities.leave_sequence(); }

struct Ended {
  int status = 0;
  std::string output;
  bool settings_back = false;
};

Ended run_and_stop(Stop how) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ::grantpt(master);
  ::unlockpt(master);
  int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  struct termios found {};
  ::tcgetattr(slave, &found);
  pid_t pid = ::fork();
  if (pid == 0) {
    // The terminal the abilities are read for, whatever runs the tests.
    ::setenv("TERM", kTerm, 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    std::unique_ptr<platform::Host> host = platform::make_system_host();
    platform::Terminal terminal;
    platform::Console console;
    console.attach(&terminal);
    textbase::Runtime rt(*host);
    Screen screen(rt, console);
    save_break_state(screen);
    SETUPSCREEN(screen);
    console.write("on the screen");
    console.present();
    if (how == Stop::ErrorStop) textbase::ERRORSTOP(rt, "QUOR text file X.QUT not found");
    textbase::runtime_error_stop(rt, 100);
  }
  Ended e;
  ::waitpid(pid, &e.status, 0);
  char buf[4096];
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) e.output.append(buf, static_cast<size_t>(n));
  struct termios now {};
  ::tcgetattr(slave, &now);
  e.settings_back = now.c_lflag == found.c_lflag && now.c_iflag == found.c_iflag && now.c_oflag == found.c_oflag;
  ::close(slave);
  ::close(master);
  return e;
}

TEST(ScreenStops, ErrorStopPutsTheTerminalBackBeforeItsMessage) {
  Ended e = run_and_stop(Stop::ErrorStop);
  ASSERT_TRUE(WIFEXITED(e.status));
  EXPECT_EQ(WEXITSTATUS(e.status), 1);
  EXPECT_TRUE(e.settings_back);
  size_t screen = e.output.find("on the screen");
  size_t left = e.output.rfind(leave_sequence());
  size_t message = e.output.find("*ERROR* QUOR text file X.QUT not found\r\n");
  ASSERT_NE(screen, std::string::npos);
  ASSERT_NE(left, std::string::npos);
  ASSERT_NE(message, std::string::npos) << testing::PrintToString(e.output);
  EXPECT_LT(screen, left);
  EXPECT_LT(left, message);
}

TEST(ScreenStops, RuntimeErrorStopPutsTheTerminalBackBeforeItsMessage) {
  Ended e = run_and_stop(Stop::RuntimeErrorStop);
  ASSERT_TRUE(WIFEXITED(e.status));
  EXPECT_EQ(WEXITSTATUS(e.status), 100);
  EXPECT_TRUE(e.settings_back);
  size_t left = e.output.rfind(leave_sequence());
  size_t message = e.output.find("Runtime error 100 at ");
  ASSERT_NE(left, std::string::npos);
  ASSERT_NE(message, std::string::npos);
  EXPECT_LT(left, message);
}

}  // namespace
}  // namespace view
