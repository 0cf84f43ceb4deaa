#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console_output.h"
#include "platform/renderer.h"

namespace platform {

namespace {

// Everything the signal handlers need, in static storage so that they reach
// it without allocation or locks. Only async-signal-safe calls touch it
// from a handler: write, tcsetattr, sigaction, sigprocmask, raise.
struct RestoreState {
  volatile sig_atomic_t active = 0;       // a Terminal has armed the handlers
  volatile sig_atomic_t screen_on = 0;    // the alternate screen is shown
  volatile sig_atomic_t raw_on = 0;       // raw mode is set
  volatile sig_atomic_t changed = 0;      // the input settings differ from `original`
  volatile sig_atomic_t redraw = 0;
  int in_fd = 0, out_fd = 1;
  bool have_termios = false;
  struct termios original {};
  struct termios raw {};
  int pipe_r = -1, pipe_w = -1;
  char enter_seq[64] = {};
  size_t enter_len = 0;
  char leave_seq[64] = {};
  size_t leave_len = 0;
};

RestoreState g;
bool g_exit_handler_registered = false;

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxSignal = 65;
struct sigaction g_old[kMaxSignal];
bool g_installed[kMaxSignal];

void write_raw(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// The async-signal-safe restore: main screen, then the settings found.
void restore_now() {
  if (g.screen_on) {
    write_raw(g.out_fd, g.leave_seq, g.leave_len);
    g.screen_on = 0;
  }
  if (g.changed && g.have_termios) {
    ::tcsetattr(g.in_fd, TCSANOW, &g.original);
    g.changed = 0;
    g.raw_on = 0;
  }
}

void notify_redraw() {
  g.redraw = 1;
  if (g.pipe_w >= 0) {
    char c = 'r';
    ssize_t ignored = ::write(g.pipe_w, &c, 1);
    (void)ignored;
  }
}

void unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

extern "C" void on_end_signal(int sig) {
  int saved_errno = errno;
  restore_now();
  // The previous disposition (normally the default: end the process) takes
  // the signal again, so the exit status is the signal's.
  sigaction(sig, &g_old[sig], nullptr);
  g_installed[sig] = false;
  unblock(sig);
  raise(sig);
  errno = saved_errno;
}

extern "C" void on_stop_signal(int) {
  int saved_errno = errno;
  bool screen = g.screen_on, raw = g.raw_on;
  restore_now();
  struct sigaction dfl {}, ours {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &ours);
  unblock(SIGTSTP);
  raise(SIGTSTP);
  // Continued: back to the state before the stop.
  sigaction(SIGTSTP, &ours, nullptr);
  if (raw && g.have_termios) {
    ::tcsetattr(g.in_fd, TCSANOW, &g.raw);
    g.raw_on = 1;
    g.changed = 1;
  }
  if (screen) {
    write_raw(g.out_fd, g.enter_seq, g.enter_len);
    g.screen_on = 1;
  }
  notify_redraw();
  errno = saved_errno;
}

extern "C" void on_continue(int) {
  int saved_errno = errno;
  // After a stop by SIGSTOP the shell may have changed the settings.
  if (g.raw_on && g.have_termios) ::tcsetattr(g.in_fd, TCSANOW, &g.raw);
  notify_redraw();
  errno = saved_errno;
}

extern "C" void on_resize(int) {
  int saved_errno = errno;
  notify_redraw();
  errno = saved_errno;
}

extern "C" void at_exit_restore() {
  if (g.active) restore_now();
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0) return;
  // A signal the caller chose to ignore (nohup, a job-control shell) stays
  // ignored.
  if (old.sa_handler == SIG_IGN && !(old.sa_flags & SA_SIGINFO)) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  if (sigaction(sig, &sa, &g_old[sig]) == 0) g_installed[sig] = true;
}

void copy_seq(std::string_view from, char* to, size_t& len) {
  len = from.size() < 63 ? from.size() : 63;
  std::memcpy(to, from.data(), len);
}

void make_raw(struct termios& t) {
  t.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_cflag |= CS8;
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

}  // namespace

Terminal::Terminal(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
  in_tty_ = ::isatty(in_fd) == 1 && ::tcgetattr(in_fd, &original_) == 0;
  out_tty_ = ::isatty(out_fd) == 1;
  if (in_tty_) break_state_ = (original_.c_lflag & ISIG) != 0;
}

Terminal::~Terminal() {
  leave();
  disarm();
}

void Terminal::arm() {
  if (armed_) return;
  armed_ = true;
  // This terminal's settings become the ones every way out restores.
  g.in_fd = in_fd_;
  g.out_fd = out_fd_;
  g.original = original_;
  g.have_termios = in_tty_;
  g.changed = 0;
  g.raw_on = 0;
  g.screen_on = 0;
  g.redraw = 0;
  copy_seq(Renderer::enter_sequence(), g.enter_seq, g.enter_len);
  copy_seq(Renderer::leave_sequence(), g.leave_seq, g.leave_len);
  if (g.pipe_r < 0 && out_tty_) {
    int p[2];
    if (::pipe(p) == 0) {
      for (int fd : p) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
      }
      g.pipe_r = p[0];
      g.pipe_w = p[1];
    }
  }
  for (int sig : kEndSignals) install(sig, on_end_signal, SA_NODEFER);
  install(SIGTSTP, on_stop_signal, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  if (out_tty_) install(SIGWINCH, on_resize, SA_RESTART);
  if (!g_exit_handler_registered) {
    g_exit_handler_registered = true;
    std::atexit(at_exit_restore);
  }
  g.active = 1;
}

void Terminal::disarm() {
  if (!armed_) return;
  armed_ = false;
  g.active = 0;
  for (int sig = 1; sig < kMaxSignal; ++sig)
    if (g_installed[sig]) {
      sigaction(sig, &g_old[sig], nullptr);
      g_installed[sig] = false;
    }
  if (g.pipe_r >= 0) {
    ::close(g.pipe_r);
    ::close(g.pipe_w);
    g.pipe_r = g.pipe_w = -1;
  }
}

bool Terminal::break_checking() const {
  if (!in_tty_) return break_state_;
  struct termios t;
  if (::tcgetattr(in_fd_, &t) != 0) return break_state_;
  return (t.c_lflag & ISIG) != 0;
}

void Terminal::set_break_checking(bool on) {
  break_state_ = on;
  if (!in_tty_) return;
  arm();
  struct termios t;
  if (::tcgetattr(in_fd_, &t) != 0) return;
  if (on)
    t.c_lflag |= ISIG;
  else
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  g.changed = 1;
  ::tcsetattr(in_fd_, TCSANOW, &t);
  if (g.raw_on) g.raw = t;
}

void Terminal::enter() {
  if (entered_) return;
  arm();
  if (in_tty_) {
    struct termios t;
    if (::tcgetattr(in_fd_, &t) != 0) t = original_;
    make_raw(t);
    g.raw = t;
    g.changed = 1;
    ::tcsetattr(in_fd_, TCSAFLUSH, &g.raw);
    g.raw_on = 1;
  }
  write(Renderer::enter_sequence());
  g.screen_on = 1;
  entered_ = true;
  g.redraw = 0;
}

void Terminal::leave() {
  entered_ = false;
  if (!armed_) return;
  if (g.screen_on) {
    write(Renderer::leave_sequence());
    g.screen_on = 0;
  }
  if (g.changed && in_tty_) {
    ::tcsetattr(in_fd_, TCSAFLUSH, &original_);
    g.changed = 0;
  }
  g.raw_on = 0;
  if (in_tty_) break_state_ = (original_.c_lflag & ISIG) != 0;
}

Terminal::Size Terminal::size() const {
  Size s;
  if (!out_tty_) return s;
  struct winsize ws {};
  if (::ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    s.columns = ws.ws_col;
    s.rows = ws.ws_row;
  }
  return s;
}

int Terminal::redraw_fd() const { return g.pipe_r; }

bool Terminal::take_redraw() {
  if (g.pipe_r >= 0) {
    char buf[64];
    while (::read(g.pipe_r, buf, sizeof buf) > 0) {
    }
  }
  bool r = g.redraw != 0;
  g.redraw = 0;
  return r;
}

void Terminal::write(std::string_view bytes) {
  // Plain console lines written before go first, so the two keep their order.
  ConsoleOutput::flush_registered();
  write_raw(out_fd_, bytes.data(), bytes.size());
}

Terminal::Size Terminal::request_size(int columns, int rows, int wait_ms) {
  write("\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t");
  auto fits = [&](const Size& s) { return s.columns >= columns && s.rows >= rows; };
  // In short slices, so that a terminal whose resize raises no signal here
  // (the program is not its foreground group) is seen as well.
  constexpr int kSliceMs = 10;
  Size now = size();
  for (int waited = 0; !fits(now) && waited < wait_ms; waited += kSliceMs) {
    struct pollfd p {redraw_fd(), POLLIN, 0};
    if (p.fd >= 0)
      ::poll(&p, 1, kSliceMs);
    else
      ::usleep(kSliceMs * 1000);
    now = size();
  }
  return now;
}

}  // namespace platform
