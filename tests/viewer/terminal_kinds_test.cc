// QUORVIEW on a pseudo-terminal under different terminal types and
// locales: every byte it sends, and the terminal settings before and after.
// Outside a UTF-8 locale nothing above 127 is sent, whatever TERM says; a
// terminal the screen cannot be drawn on is refused before anything else
// reaches it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "query/tests/textbase_fixture.h"
#include "tests/support/program_run.h"

namespace {

struct PtyRun {
  std::string sent;     // every byte the viewer wrote
  int status = -1;      // as waitpid gives it
  bool settings_back = false;
};

struct PtyOptions {
  int columns = 80, rows = 25;
  std::string wait_for = "QUOR Command";  // typed once this has been sent
  std::string keys = "qy";
};

// Runs quorview DEMO in `dir` on a new pseudo-terminal with TERM (unset
// when empty) and LC_ALL as given; once the prompt shows, types Q Y.
PtyRun run_on_pty(const std::string& dir, const std::string& term, const std::string& locale,
                  const PtyOptions& options = {}) {
  PtyRun r;
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ::grantpt(master);
  ::unlockpt(master);
  const std::string slave_name = ::ptsname(master);
  int slave = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY);
  struct winsize ws {};
  ws.ws_col = static_cast<unsigned short>(options.columns);
  ws.ws_row = static_cast<unsigned short>(options.rows);
  ::ioctl(slave, TIOCSWINSZ, &ws);
  struct termios found {};
  ::tcgetattr(slave, &found);
  const std::string program = testsupport::bin("quorview");
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    if (::chdir(dir.c_str()) != 0) ::_exit(99);
    if (term.empty())
      ::unsetenv("TERM");
    else
      ::setenv("TERM", term.c_str(), 1);
    ::setenv("LC_ALL", locale.c_str(), 1);
    ::setenv("LANG", locale.c_str(), 1);
    ::execl(program.c_str(), program.c_str(), "DEMO", static_cast<char*>(nullptr));
    ::_exit(98);
  }
  bool typed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    struct pollfd p {master, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      char buf[4096];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      r.sent.append(buf, static_cast<size_t>(n));
    }
    if (!typed && r.sent.find(options.wait_for) != std::string::npos) {
      typed = ::write(master, options.keys.data(), options.keys.size()) == static_cast<ssize_t>(options.keys.size());
    }
    if (::waitpid(pid, &r.status, WNOHANG) == pid) {
      // What is still on its way.
      char buf[4096];
      ::fcntl(master, F_SETFL, O_NONBLOCK);
      for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) r.sent.append(buf, static_cast<size_t>(n));
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &r.status, 0);
      break;
    }
  }
  struct termios now {};
  ::tcgetattr(slave, &now);
  r.settings_back = now.c_lflag == found.c_lflag && now.c_iflag == found.c_iflag && now.c_oflag == found.c_oflag;
  ::close(slave);
  ::close(master);
  return r;
}

int exit_code(const PtyRun& r) { return WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1; }

size_t first_high_byte(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return i;
  return std::string::npos;
}

struct TerminalKinds : ::testing::Test {
  testsupport::TempDir dir;
  void SetUp() override { query::fixture::build_textbase(dir.path(), "DEMO"); }
};

TEST_F(TerminalKinds, OutsideUtf8NoByteAbove127IsSentWhateverTermSays) {
  struct Case {
    std::string term;
    std::string frame;  // how the help box's top left corner and first line arrive
  };
  const Case cases[] = {
      {"xterm-256color", "\x1b(0lqq"},  // the line-drawing set, switched on by smacs
      {"tmux-256color", "\x0elqq"},
      {"vt100", "\x0elqq"},
      {"linux", "\x0elqq"},
      {"pcansi", "+--"},  // its set is in bytes above 127: ASCII instead
      {"ansi", "+--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    PtyRun r = run_on_pty(dir.path(), c.term, "C");
    EXPECT_EQ(exit_code(r), 0) << testing::PrintToString(r.sent);
    EXPECT_TRUE(r.settings_back);
    EXPECT_NE(r.sent.find("*** QUOR Desk *** FIN ***"), std::string::npos);
    EXPECT_EQ(first_high_byte(r.sent), std::string::npos) << testing::PrintToString(r.sent);
    if (!c.frame.empty()) {
      EXPECT_NE(r.sent.find(c.frame), std::string::npos) << testing::PrintToString(r.sent);
    }
  }
  // The same in a UTF-8 locale: the frames in UTF-8.
  PtyRun utf8 = run_on_pty(dir.path(), "vt100", "C.UTF-8");
  EXPECT_EQ(exit_code(utf8), 0);
  EXPECT_NE(utf8.sent.find("\u2554\u2550\u2550"), std::string::npos) << testing::PrintToString(utf8.sent);
}

TEST_F(TerminalKinds, ATerminalWithoutCursorAddressingIsRefusedUntouched) {
  struct Case {
    std::string term, message;
  };
  const Case cases[] = {
      {"dumb", "*ERROR* TERM=dumb has no cursor addressing: the viewer cannot draw its screen there\r\n"},
      {"", "*ERROR* TERM is not set: the viewer needs a terminal with cursor addressing; set TERM to the "
           "terminal's type (for example TERM=xterm-256color)\r\n"},
      {"no-such-terminal", "*ERROR* TERM=no-such-terminal is not a terminal type of the terminfo database; set "
                           "TERM to the terminal's type (for example TERM=xterm-256color)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    PtyRun r = run_on_pty(dir.path(), c.term, "C.UTF-8");
    EXPECT_EQ(exit_code(r), 1);
    EXPECT_TRUE(r.settings_back);
    // The message alone: no screen, no escape sequence.
    EXPECT_EQ(r.sent, c.message);
  }
}

// Each of the three keys leaves the too-small message at once, as Ctrl-C
// during the start would: the terminal put back, one line saying why, the
// end by the interrupt signal.
TEST_F(TerminalKinds, QEscAndCtrlCLeaveTheTooSmallMessageAtOnce) {
  for (const std::string key : {"q", "\x1b", "\x03"}) {
    SCOPED_TRACE(::testing::PrintToString(key));
    PtyOptions small;
    small.columns = 60;
    small.rows = 20;
    small.wait_for = "leaves the program";
    small.keys = key;
    PtyRun r = run_on_pty(dir.path(), "tmux-256color", "C.UTF-8", small);
    ASSERT_TRUE(WIFSIGNALED(r.status)) << r.status;
    EXPECT_EQ(WTERMSIG(r.status), SIGINT);
    EXPECT_TRUE(r.settings_back);
    EXPECT_NE(r.sent.find("Left at the user's request: the terminal is 60 x 20, smaller than 80 x 24."),
              std::string::npos)
        << ::testing::PrintToString(r.sent);
    EXPECT_EQ(r.sent.find("QUOR Command"), std::string::npos);
  }
}

}  // namespace
