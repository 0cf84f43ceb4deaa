#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console_output.h"
#include "platform/exit_signals.h"
#include "platform/renderer.h"
#include "platform/write_fully.h"

namespace platform {

namespace {

// Everything the signal handlers need, in static storage so that they reach
// it without allocation or locks. Only async-signal-safe calls touch it
// from a handler: write, tcsetattr.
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
  char enter_seq[128] = {};
  size_t enter_len = 0;
  char leave_seq[128] = {};
  size_t leave_len = 0;
};

RestoreState g;
bool g_exit_handler_registered = false;

// The async-signal-safe restore: main screen, then the settings found.
void restore_now(int when = TCSANOW) {
  // Each flag is cleared once its part is undone, so a second call, as from atexit after leave(),
  // writes nothing more.
  if (g.screen_on) {
    write_fully(g.out_fd, g.leave_seq, g.leave_len);
    g.screen_on = 0;
  }
  // `changed` decides here, not `raw_on`, because set_break_checking() alters the settings without
  // raw mode.
  if (g.changed && g.have_termios) {
    ::tcsetattr(g.in_fd, when, &g.original);
    g.changed = 0;
    g.raw_on = 0;
  }
}

void notify_redraw() {
  g.redraw = 1;
  // The flag carries the request and the byte only wakes a poll; when the pipe is full the
  // non-blocking write fails and no request is lost.
  if (g.pipe_w >= 0) {
    char c = 'r';
    ssize_t ignored = ::write(g.pipe_w, &c, 1);
    (void)ignored;
  }
}

// atexit() has no way to unregister, so this may run after disarm() and then does nothing.
extern "C" void at_exit_restore() {
  if (g.active) restore_now();
}

void copy_seq(std::string_view from, char* to, size_t& len) {
  len = from.size() < 127 ? from.size() : 127;
  std::memcpy(to, from.data(), len);
}

void make_raw(struct termios& t) {
  t.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_cflag |= CS8;
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  // A read blocks until at least one byte is there, with no timer.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

}  // namespace

void restore_terminal_on_exit(bool discard_input) {
  if (g.active) restore_now(discard_input ? TCSAFLUSH : TCSANOW);
}

TerminalStop terminal_before_stop() {
  // Taken before restore_now(), which clears both flags.
  TerminalStop stop{g.screen_on != 0, g.raw_on != 0};
  if (g.active) restore_now();
  return stop;
}

void terminal_after_stop(TerminalStop stop) {
  if (!g.active) return;
  if (stop.raw && g.have_termios) {
    ::tcsetattr(g.in_fd, TCSANOW, &g.raw);
    g.raw_on = 1;
    g.changed = 1;
  }
  if (stop.screen) {
    write_fully(g.out_fd, g.enter_seq, g.enter_len);
    g.screen_on = 1;
  }
  notify_redraw();
}

void terminal_continued() {
  // After a stop by SIGSTOP the shell may have changed the settings.
  if (g.active && g.raw_on && g.have_termios) ::tcsetattr(g.in_fd, TCSANOW, &g.raw);
  notify_redraw();
}

void terminal_resized() { notify_redraw(); }

Terminal::Terminal(int in_fd, int out_fd)
    : in_fd_(in_fd), out_fd_(out_fd), enter_seq_(Renderer::enter_sequence()), leave_seq_(Renderer::leave_sequence()) {
  in_tty_ = ::isatty(in_fd) == 1 && ::tcgetattr(in_fd, &original_) == 0;
  out_tty_ = ::isatty(out_fd) == 1;
  if (in_tty_) break_state_ = (original_.c_lflag & ISIG) != 0;
}

Terminal::~Terminal() {
  // leave() does not touch the terminal once armed_ is false, so it must come before disarm().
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
  copy_seq(enter_seq_, g.enter_seq, g.enter_len);
  copy_seq(leave_seq_, g.leave_seq, g.leave_len);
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
  install_job_control(out_tty_);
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
  remove_job_control();
  if (g.pipe_r >= 0) {
    ::close(g.pipe_r);
    ::close(g.pipe_w);
    g.pipe_r = g.pipe_w = -1;
  }
}

void Terminal::set_abilities(const TerminalAbilities& abilities) {
  abilities_ = abilities;
  enter_seq_ = abilities.enter_sequence();
  leave_seq_ = abilities.leave_sequence();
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
  // Set before the settings change, so that a signal arriving right after the change still
  // restores them.
  g.changed = 1;
  ::tcsetattr(in_fd_, TCSANOW, &t);
  // Keeps the choice when terminal_after_stop() or terminal_continued() sets raw mode again.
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
  // The sequences of the abilities in force now, for every way out.
  copy_seq(enter_seq_, g.enter_seq, g.enter_len);
  copy_seq(leave_seq_, g.leave_seq, g.leave_len);
  write(enter_seq_);
  g.screen_on = 1;
  entered_ = true;
  g.redraw = 0;
}

void Terminal::leave() {
  entered_ = false;
  if (!armed_) return;
  if (g.screen_on) {
    write(leave_seq_);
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
  // A terminal may report 0 x 0; the default of 80 x 25 then stands.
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
  write_fully(out_fd_, bytes.data(), bytes.size());
}

Terminal::Size Terminal::request_size(int columns, int rows, int wait_ms) {
  // Rows go first: request_size(80, 50, 100) sends ESC [8;50;80t. Without an output terminal
  // size() stays at 80 x 25, so the loop below sleeps ten times 10 ms and 80 x 25 is returned.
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
