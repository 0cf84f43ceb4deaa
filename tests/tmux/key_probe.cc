// A tiny program for real-terminal tests: it sets the screen up as the
// viewer does and reports every key it reads, with its BIOS character and
// scan code and its EXTKEY code. Ctrl-X ends it normally.
//
//   key_probe                   report keys
//   key_probe glyphs            also draw all 256 bytes and colour samples
//   key_probe stop=WAY          end by WAY at the first key: normal,
//                               errorstop, runtime, segv, abort, fpe, bus, ill
//   key_probe break             keep Ctrl-Break checking on (Ctrl-C = SIGINT)
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/posix_host.h"
#include "platform/terminal.h"
#include "platform/terminal_keyboard.h"
#include "textbase/keys.h"
#include "textbase/runtime.h"
#include "view/core/colors.h"
#include "view/core/screen.h"

namespace {

[[noreturn]] void stop_by(const std::string& way, textbase::Runtime& rt, view::Screen& screen) {
  if (way == "normal") {
    view::RESTORESCREEN(screen);
    textbase::writeln(rt, "KEY PROBE FIN");
    rt.host.terminate(0);
  }
  if (way == "errorstop") textbase::ERRORSTOP(rt, "key probe stopped");
  if (way == "runtime") textbase::runtime_error_stop(rt, 101);
  if (way == "segv") {
    // A real fault: a store to a read-only page.
    void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
  }
  if (way == "abort") std::abort();
  if (way == "fpe") ::raise(SIGFPE);
  if (way == "bus") ::raise(SIGBUS);
  if (way == "ill") __builtin_trap();
  textbase::ERRORSTOP(rt, "unknown way out " + way);
}

void draw_glyphs(platform::Console& con) {
  for (int b = 0; b < 256; ++b) {
    con.gotoxy(b % 64 + 1, b / 64 + 5);
    con.write_glyphs(std::string(1, static_cast<char>(b)));
  }
  con.gotoxy(1, 10);
  con.textcolor(view::colour(view::FRAMECOLOR));
  con.textbackground(view::colour(view::HELPBACK));
  con.write("frame on help");
  con.textcolor(static_cast<uint8_t>(view::colour(view::TITLECOLOR) + 128));
  con.textbackground(0);
  con.gotoxy(1, 11);
  con.write("blinking title");
  con.set_textattr(0x07);
}

}  // namespace

int main(int argc, char** argv) {
  std::string stop;
  bool glyphs = false, keep_break = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("stop=", 0) == 0) stop = a.substr(5);
    if (a == "glyphs") glyphs = true;
    if (a == "break") keep_break = true;
  }
  platform::PosixHost host;
  platform::Terminal terminal;
  platform::Console console;
  console.attach(&terminal);
  platform::TerminalKeyboard keyboard(0, &console);
  host.set_keyboard(&keyboard);
  textbase::Runtime rt(host);
  view::Screen screen(rt, console);
  keyboard.on_end_of_input = [&rt] { textbase::ERRORSTOP(rt, "end of keyboard input"); };

  view::save_break_state(screen);
  view::SETUPSCREEN(screen);
  if (keep_break) console.set_break_checking(true);
  console.gotoxy(1, 1);
  console.write("KEY PROBE pid=" + std::to_string(::getpid()) + " ready");
  if (glyphs) draw_glyphs(console);
  for (int n = 1;; ++n) {
    platform::BiosKey raw = host.keyboard().read_key();
    textbase::Key k = textbase::classify_key(raw);
    if (!stop.empty()) stop_by(stop, rt, screen);
    if (raw.ch == 24) stop_by("normal", rt, screen);
    console.gotoxy(1, 2);
    console.clreol();
    console.write("n=" + std::to_string(n) + " ch=" + std::to_string(raw.ch) + " scan=" + std::to_string(raw.scan) +
                  " code=" + std::to_string(k.code) + " .");
  }
}
