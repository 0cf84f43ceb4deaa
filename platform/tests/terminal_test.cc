#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/console.h"
#include "platform/exit_signals.h"
#include "platform/renderer.h"
#include "platform/terminal_keyboard.h"

namespace platform {
namespace {

// A pseudo-terminal: the test plays the terminal on the master side, the
// code under test gets the slave.
struct Pty {
  Pty(int columns = 80, int rows = 25) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    ::grantpt(master);
    ::unlockpt(master);
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave, 0);
    resize(columns, rows);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    ::close(slave);
    ::close(master);
  }
  void resize(int columns, int rows) {
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master, TIOCSWINSZ, &ws);
  }
  // Everything the slave side has written so far.
  std::string drain() {
    std::string out;
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
  struct termios settings() const {
    struct termios t {};
    ::tcgetattr(slave, &t);
    return t;
  }
  int master = -1, slave = -1;
};

// A console drawing on a pseudo-terminal of the given size, its display open.
struct ConsoleOnPty {
  Pty pty;
  Terminal t;
  Console con;

  explicit ConsoleOnPty(int columns = 80, int rows = 25) : pty(columns, rows), t(pty.slave, pty.slave) {
    con.attach(&t);
    con.open_display();
  }
};

bool same_settings(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

bool ends_with(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Terminal, RawModeOnAndOffGivesBackTheExactSettingsFound) {
  Pty pty;
  struct termios found = pty.settings();
  found.c_cc[VINTR] = 7;  // something unusual, to see it come back exactly
  found.c_iflag |= IXANY;
  ::tcsetattr(pty.slave, TCSANOW, &found);
  found = pty.settings();
  {
    Terminal t(pty.slave, pty.slave);
    EXPECT_TRUE(t.input_is_terminal());
    t.enter();
    struct termios raw = pty.settings();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL | INLCR | IGNCR), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(pty.drain(), Renderer::enter_sequence());
    t.leave();
    EXPECT_TRUE(same_settings(pty.settings(), found));
    EXPECT_EQ(pty.drain(), Renderer::leave_sequence());
    t.leave();  // a second leave changes nothing and writes nothing
    EXPECT_EQ(pty.drain(), "");
  }
  EXPECT_TRUE(same_settings(pty.settings(), found));
}

TEST(Terminal, CtrlBreakCheckingIsTheSignalSettingAndComesBack) {
  Pty pty;
  struct termios found = pty.settings();
  ASSERT_NE(found.c_lflag & ISIG, 0u);
  {
    Terminal t(pty.slave, pty.slave);
    EXPECT_TRUE(t.break_checking());
    t.set_break_checking(false);
    EXPECT_FALSE(t.break_checking());
    EXPECT_EQ(pty.settings().c_lflag & ISIG, 0u);
    t.enter();
    t.set_break_checking(true);  // raw mode with Ctrl-C as a signal
    EXPECT_NE(pty.settings().c_lflag & ISIG, 0u);
    EXPECT_EQ(pty.settings().c_lflag & ICANON, 0u);
  }
  EXPECT_TRUE(same_settings(pty.settings(), found));
}

// Runs `way_out` in a child that has entered the terminal and put its
// restore in the exit plan; returns how the child ended. The terminal must be back as found, main screen last.
void expect_restored_after(const char* name, int expected_signal, void (*way_out)()) {
  SCOPED_TRACE(name);
  Pty pty;
  struct termios found = pty.settings();
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    struct rlimit no_core {0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    // A sanitizer's own crash handlers would end the child with an exit
    // code; the default dispositions show the re-raised signal itself.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(sig, SIG_DFL);
    Terminal t(pty.slave, pty.slave);
    t.enter();
    ExitToken restore = process_exit_plan().restore_terminal();
    t.write("drawn");
    way_out();
    ::_exit(99);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (expected_signal == 0) {
    ASSERT_TRUE(WIFEXITED(status));
  } else {
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), expected_signal);
  }
  EXPECT_TRUE(same_settings(pty.settings(), found));
  std::string out = pty.drain();
  EXPECT_TRUE(ends_with(out, Renderer::leave_sequence())) << testing::PrintToString(out);
}

TEST(Terminal, EveryWayOutPutsTheTerminalBack) {
  expect_restored_after("exit", 0, [] { std::exit(3); });
  expect_restored_after("SIGTERM", SIGTERM, [] { ::kill(::getpid(), SIGTERM); });
  expect_restored_after("SIGHUP", SIGHUP, [] { ::kill(::getpid(), SIGHUP); });
  expect_restored_after("SIGINT", SIGINT, [] { ::kill(::getpid(), SIGINT); });
  expect_restored_after("SIGQUIT", SIGQUIT, [] { ::kill(::getpid(), SIGQUIT); });
  expect_restored_after("SIGSEGV", SIGSEGV, [] {
    // A real fault: a store to a read-only page.
    void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
  });
  expect_restored_after("SIGBUS", SIGBUS, [] { ::raise(SIGBUS); });
  expect_restored_after("SIGFPE", SIGFPE, [] { ::raise(SIGFPE); });
  expect_restored_after("SIGILL", SIGILL, [] { ::raise(SIGILL); });
  expect_restored_after("SIGABRT", SIGABRT, [] { std::abort(); });
}

TEST(Terminal, AStopGivesTheTerminalBackAndContinuingTakesItAgain) {
  Pty pty;
  struct termios found = pty.settings();
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A group of its own whose parent is the test keeps the child's group from
    // being orphaned (as under a CI runner), where the system discards SIGTSTP.
    ::setpgid(0, 0);
    Terminal t(pty.slave, pty.slave);
    t.enter();
    ::kill(::getpid(), SIGTSTP);
    // Continued: raw mode is back and a redraw is due.
    struct termios now {};
    ::tcgetattr(pty.slave, &now);
    bool raw = (now.c_lflag & (ICANON | ECHO)) == 0;
    bool redraw = t.take_redraw();
    t.leave();
    ::_exit(raw && redraw ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(same_settings(pty.settings(), found));  // the shell gets its terminal while stopped
  std::string out = pty.drain();
  EXPECT_TRUE(ends_with(out, Renderer::leave_sequence())) << testing::PrintToString(out);
  ::kill(pid, SIGCONT);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  out = pty.drain();
  EXPECT_EQ(out.find(Renderer::enter_sequence()), 0u) << testing::PrintToString(out);
  EXPECT_TRUE(ends_with(out, Renderer::leave_sequence()));
  EXPECT_TRUE(same_settings(pty.settings(), found));
}

TEST(Terminal, AnIgnoredSignalStaysIgnored) {
  Pty pty;
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGHUP, SIG_IGN);
    Terminal t(pty.slave, pty.slave);
    t.enter();
    ExitToken restore = process_exit_plan().restore_terminal();
    ::kill(::getpid(), SIGHUP);
    t.leave();
    ::_exit(7);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(Terminal, SizeComesFromTheTerminalAndIsFixedOtherwise) {
  Pty pty(132, 43);
  Terminal t(pty.slave, pty.slave);
  EXPECT_EQ(t.size().columns, 132);
  EXPECT_EQ(t.size().rows, 43);
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  {
    Terminal piped(p[0], p[1]);
    EXPECT_FALSE(piped.input_is_terminal());
    EXPECT_FALSE(piped.output_is_terminal());
    EXPECT_EQ(piped.size().columns, 80);
    EXPECT_EQ(piped.size().rows, 25);
    EXPECT_EQ(piped.redraw_fd(), -1);
  }
  ::close(p[0]);
  ::close(p[1]);
}

TEST(Console, SmallTerminalGetsAMessageAndAResizeBringsTheGridBack) {
  ConsoleOnPty on(60, 20);
  auto& [pty, t, con] = on;
  con.write("grid text");
  con.present();
  std::string out = pty.drain();
  // This terminal does not answer the request for 80 x 25: the message follows it.
  const size_t request = out.find("\x1b[8;25;80t");
  EXPECT_NE(request, std::string::npos) << out;
  EXPECT_GT(out.find("60 x 20"), request) << out;
  EXPECT_NE(out.find("80 x 24"), std::string::npos);
  EXPECT_NE(out.find("smaller font"), std::string::npos) << out;
  EXPECT_NE(out.find("Ctrl-C"), std::string::npos) << out;
  EXPECT_TRUE(con.leave_keys_shown());
  EXPECT_EQ(out.find("grid text"), std::string::npos);
  con.present();
  EXPECT_EQ(pty.drain(), "");  // the message is not sent again

  pty.resize(100, 30);
  ::raise(SIGWINCH);
  con.present();
  out = pty.drain();
  EXPECT_NE(out.find("grid text"), std::string::npos);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);  // the whole screen, drawn afresh
  con.present();
  EXPECT_EQ(pty.drain(), "");
  con.close_display();
  EXPECT_TRUE(ends_with(pty.drain(), Renderer::leave_sequence()));
}

TEST(Console, ASmallTerminalThatAnswersTheResizeRequestGetsTheGrid) {
  ConsoleOnPty on(80, 24);
  auto& [pty, t, con] = on;
  pty.drain();
  con.write("grid text");
  // The terminal: on the request it takes the size asked for, a little later.
  std::thread terminal([&] {
    std::string seen;
    for (int i = 0; i < 100 && seen.find("\x1b[8;25;80t") == std::string::npos; ++i) {
      seen += pty.drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pty.resize(80, 25);
  });
  con.present();
  terminal.join();
  const std::string out = pty.drain();
  EXPECT_NE(out.find("grid text"), std::string::npos) << out;
  EXPECT_EQ(out.find("larger"), std::string::npos) << out;
  con.close_display();
}

TEST(Console, TonesAreSentAsBellsWithTheNextFrame) {
  ConsoleOnPty on;
  auto& [pty, t, con] = on;
  con.present();
  pty.drain();
  con.beep();
  con.write("\a");
  con.present();
  EXPECT_EQ(pty.drain(), "\a\a");
}

TEST(Console, WithoutATerminalNothingIsSentAndTonesStayCounted) {
  Console con;
  con.open_display();
  con.write("x\a");
  con.present();
  EXPECT_EQ(con.bytes_sent(), 0u);
  EXPECT_EQ(con.take_bells(), 1);
  EXPECT_EQ(con.cell(1, 1).ch, 'x');
}

struct EndOfInput {};

TEST(TerminalKeyboard, DecodesAPipeWaitsOutALoneEscapeAndReportsTheEnd) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  TerminalKeyboard kb(p[0]);
  kb.on_end_of_input = [] { throw EndOfInput{}; };
  EXPECT_FALSE(kb.key_ready());
  std::string script = "a\x1b[A\x1b[1;5D\x7f";
  ASSERT_EQ(::write(p[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  EXPECT_TRUE(kb.key_ready());
  EXPECT_EQ(kb.read_key().ch, 'a');
  EXPECT_EQ(kb.read_key().scan, 72);
  EXPECT_EQ(kb.read_key().scan, 115);
  EXPECT_EQ(kb.read_key().ch, 8);
  // A lone ESC is the Esc key once the delay has passed.
  ASSERT_EQ(::write(p[1], "\x1b", 1), 1);
  auto start = std::chrono::steady_clock::now();
  BiosKey esc = kb.read_key();
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(esc.ch, 27);
  EXPECT_GE(waited, std::chrono::milliseconds(kEscapeDelayMs - 5));
  ::close(p[1]);
  EXPECT_THROW(kb.read_key(), EndOfInput);
  ::close(p[0]);
}

TEST(TerminalKeyboard, PresentsTheConsoleBeforeWaiting) {
  ConsoleOnPty on;
  auto& [pty, t, con] = on;
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  TerminalKeyboard kb(p[0], &con);
  ASSERT_EQ(::write(p[1], "x", 1), 1);
  con.write("before the key");
  EXPECT_EQ(kb.read_key().ch, 'x');
  EXPECT_NE(pty.drain().find("before the key"), std::string::npos);
  con.close_display();
  ::close(p[0]);
  ::close(p[1]);
}

}  // namespace
}  // namespace platform
