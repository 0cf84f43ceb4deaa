// Renderer cost: bytes sent and time per update for the screen changes the
// viewer makes (nothing, one row, a page flip of 20 text rows, the whole
// screen), and the same through the console to a non-terminal output.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "platform/console.h"
#include "platform/renderer.h"
#include "platform/screen_grid.h"
#include "platform/terminal.h"

namespace {

using platform::ScreenGrid;

std::mt19937 rng(42);

std::string random_line(int length) {
  static const char kText[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ .,;:0123456789";
  std::string s(static_cast<size_t>(length), ' ');
  for (auto& c : s) c = kText[rng() % (sizeof kText - 1)];
  return s;
}

// Fills rows [first, last] with text in the viewer's text colour, with a
// few marked words in another colour, as a page of the viewer looks.
void fill_rows(ScreenGrid& g, int first, int last) {
  for (int y = first; y <= last; ++y) {
    g.gotoxy(1, y);
    g.set_textattr(0x02);
    std::string line = random_line(y == 25 ? 79 : 80);
    g.write(line.substr(0, 30));
    g.set_textattr(0x0C);
    g.write(line.substr(30, 8));
    g.set_textattr(0x02);
    g.write(line.substr(38));
  }
}

struct Result {
  double bytes = 0, micros = 0;
};

Result measure(int rounds, const std::function<void(ScreenGrid&)>& change,
               const std::function<void(platform::Renderer&)>& setup = {},
               const std::function<void(const ScreenGrid&, platform::Renderer&)>& before_update = {}) {
  ScreenGrid g;
  fill_rows(g, 1, 25);
  platform::Renderer r;
  if (setup) setup(r);
  std::string out;
  r.update(g, out);
  size_t total = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    change(g);
    out.clear();
    if (before_update) before_update(g, r);
    r.update(g, out);
    total += out.size();
  }
  auto elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  return Result{static_cast<double>(total) / rounds, elapsed / rounds};
}

void report(const char* what, Result r) {
  std::printf("  %-40s %8.0f bytes %10.2f us per update\n", what, r.bytes, r.micros);
}

}  // namespace

int main() {
  constexpr int kRounds = 2000;
  std::printf("bench_render: renderer output per update (80 x 25 grid, %d rounds)\n", kRounds);
  report("unchanged screen", measure(kRounds, [](ScreenGrid&) {}));
  report("cursor move only", measure(kRounds, [](ScreenGrid& g) { g.gotoxy(1 + rng() % 80, 1 + rng() % 25); }));
  report("one row rewritten", measure(kRounds, [](ScreenGrid& g) { fill_rows(g, 2, 2); }));
  report("page flip (rows 4 to 23)", measure(kRounds, [](ScreenGrid& g) { fill_rows(g, 4, 23); }));
  report("full-screen change", measure(kRounds, [](ScreenGrid& g) { fill_rows(g, 1, 25); }));
  // The 24-row form (the bottom row chosen each frame, as the console
  // does), centred in a larger window, and the line-drawing set of a
  // terminal outside UTF-8.
  {
    platform::BottomRow bottom;
    report("page flip, 24-row form", measure(
               kRounds, [](ScreenGrid& g) { fill_rows(g, 4, 23); },
               [](platform::Renderer& r) { r.set_layout(0, 0, 24); },
               [&](const ScreenGrid& g, platform::Renderer& r) { r.show_bottom_from(bottom.choose(g)); }));
  }
  report("page flip, centred in 120 x 40", measure(
             kRounds, [](ScreenGrid& g) { fill_rows(g, 4, 23); },
             [](platform::Renderer& r) { r.set_layout(20, 7, 25); }));
  {
    platform::TerminalAbilities vt = platform::TerminalAbilities::xterm();
    vt.glyphs = platform::GlyphSet::kLineDrawing;
    vt.line_drawing_on = "\x0e";
    vt.line_drawing_off = "\x0f";
    for (char c : std::string("lqkxmjtuvwn")) vt.line_drawing[static_cast<size_t>(c)] = c;
    report("page flip, frames in the line-drawing set", measure(
               kRounds, [](ScreenGrid& g) {
                 fill_rows(g, 4, 23);
                 for (int y = 4; y <= 23; y += 4) {
                   g.gotoxy(1, y);
                   g.write(std::string(10, static_cast<char>(205)));
                 }
               },
               [&](platform::Renderer& r) { r.set_abilities(vt); }));
  }
  report("full screen, every cell a new colour", measure(kRounds, [](ScreenGrid& g) {
           for (int y = 1; y <= 25; ++y)
             for (int x = 1; x <= (y == 25 ? 79 : 80); ++x) {
               g.set_textattr(static_cast<uint8_t>(rng()));
               g.gotoxy(x, y);
               g.write(static_cast<char>(rng() % 256));
             }
         }));

  // The whole path: grid, renderer and one write per present, to /dev/null.
  int null_fd = ::open("/dev/null", O_WRONLY);
  {
    platform::Terminal term(null_fd, null_fd);
    platform::Console con;
    con.attach(&term);
    con.open_display();
    fill_rows(con, 1, 25);
    con.present();
    uint64_t before = con.bytes_sent();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
      fill_rows(con, 4, 23);
      con.present();
    }
    auto elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    report("console page flip to /dev/null",
           Result{static_cast<double>(con.bytes_sent() - before) / kRounds, elapsed / kRounds});
    con.close_display();
  }
  ::close(null_fd);
  return 0;
}
