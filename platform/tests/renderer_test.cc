/*
 * Checks a Renderer by feeding its output to a VtScreen and comparing that terminal with the
 * ScreenGrid it was drawn from; some tests look at the bytes themselves. The renderer sends
 * differences from its previous update, so the terminal has to receive every output in order.
 * Since update appends to the string, tests clear it between frames.
 */
#include "platform/renderer.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/cp437.h"
#include "platform/tests/vt_screen.h"

namespace platform {
namespace {

using testing::VtScreen;

// PC colours use bit 0 for blue and bit 2 for red, ANSI the reverse, so the map swaps them and bit
// 3 stays as brightness: 14 becomes 3 + 8 = 11.
int ansi_of_pc(int c) {
  static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[c & 7] + (c & 8);
}

// Every cell and the cursor of the terminal match the grid.
void expect_terminal_shows(const VtScreen& vt, const ScreenGrid& g) {
  for (int y = 1; y <= kScreenRows; ++y)
    for (int x = 1; x <= kScreenColumns; ++x) {
      Cell c = g.cell(x, y);
      const auto& t = vt.at(x, y);
      ASSERT_EQ(t.ch, cp437_to_unicode(c.ch)) << x << "," << y;
      ASSERT_EQ(t.fg, ansi_of_pc(c.attr & 0x0F)) << x << "," << y;
      // Only three bits of background, because bit 7 of the attribute is blink.
      ASSERT_EQ(t.bg, ansi_of_pc((c.attr >> 4) & 7)) << x << "," << y;
      ASSERT_EQ(t.blink, (c.attr & 0x80) != 0) << x << "," << y;
    }
  EXPECT_EQ(vt.x(), g.cursor_column());
  EXPECT_EQ(vt.y(), g.cursor_row());
}

TEST(Renderer, FirstFrameDrawsEveryByteAsItsGlyphInItsColours) {
  ScreenGrid g;
  for (int b = 0; b < 256; ++b) {
    g.set_textattr(static_cast<uint8_t>(b));
    // 64 bytes to a row from row 2: byte 201 lands at column 201 % 64 + 1 = 10, row 201 / 64 + 2 =
    // 5.
    g.gotoxy(b % 64 + 1, b / 64 + 2);
    g.write(static_cast<char>(b));
  }
  g.gotoxy(5, 20);
  Renderer r;
  std::string out(Renderer::enter_sequence());
  r.update(g, out);
  VtScreen vt;
  ASSERT_TRUE(vt.feed(out)) << "a byte or sequence the terminal would act on";
  EXPECT_TRUE(vt.alternate());
  expect_terminal_shows(vt, g);
  EXPECT_EQ(vt.at(2, 2).ch, U'\u263A');   // 1: smiley
  EXPECT_EQ(vt.at(64, 3).ch, U'\u2302');  // 127: house
  EXPECT_EQ(vt.at(10, 5).ch, U'\u2554');  // 201: double top-left corner
}

TEST(Renderer, AnUnchangedGridSendsNothingAndOneCellSendsAFewBytes) {
  ScreenGrid g;
  g.write("hello");
  Renderer r;
  std::string out;
  r.update(g, out);
  out.clear();
  r.update(g, out);
  EXPECT_EQ(out, "");
  g.gotoxy(40, 12);
  g.write("x");
  r.update(g, out);
  EXPECT_LE(out.size(), 30u) << out;
  EXPECT_NE(out.find('x'), std::string::npos);
  out.clear();
  g.gotoxy(1, 1);
  r.update(g, out);
  EXPECT_EQ(out, "\x1b[1;1H");
}

TEST(Renderer, SgrCarriesThePcColoursInAnsiOrderAndBlink) {
  // In 0x1E, foreground 14 maps to bright 3, code 93, and background 1 maps to 4, code 44. The
  // leading 0 clears a blink left by an earlier cell.
  struct Case {
    uint8_t attr;
    const char* sgr;
  } cases[] = {{0x07, "\x1b[0;37;40m"}, {0x1E, "\x1b[0;93;44m"}, {0x84, "\x1b[0;31;40;5m"},
               {0x4F, "\x1b[0;97;41m"}, {0x73, "\x1b[0;36;47m"}, {0x2D, "\x1b[0;95;42m"}};
  for (const auto& c : cases) {
    std::string out;
    Renderer::append_sgr(c.attr, out);
    EXPECT_EQ(out, c.sgr) << int(c.attr);
  }
}

TEST(Renderer, RandomEditsKeepTheTerminalInStepWithTheGrid) {
  std::mt19937 rng(6);
  ScreenGrid g;
  Renderer r;
  VtScreen vt;
  std::string out(Renderer::enter_sequence());
  for (int step = 0; step < 400; ++step) {
    int op = static_cast<int>(rng() % 10);
    g.set_textattr(static_cast<uint8_t>(rng()));
    if (op == 0) {
      int x1 = 1 + rng() % 80, y1 = 1 + rng() % 25;
      // The far corner is drawn from x1 to 80 and y1 to 25; at x1 = 80 the divisor is 1, not zero.
      g.window(x1, y1, x1 + static_cast<int>(rng() % (81 - x1)), y1 + static_cast<int>(rng() % (26 - y1)));
    } else if (op == 1) {
      g.clrscr();
    } else if (op == 2) {
      g.clreol();
    } else {
      g.gotoxy(1 + rng() % 80, 1 + rng() % 25);
      std::string text(rng() % 120, ' ');
      for (auto& ch : text) ch = static_cast<char>(rng() % 256);
      g.write(text);
    }
    r.update(g, out);
    ASSERT_TRUE(vt.feed(out)) << "step " << step;
    out.clear();
    expect_terminal_shows(vt, g);
    // An ASSERT in the helper leaves only the helper, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
}

TEST(Renderer, InvalidateRedrawsTheWholeScreen) {
  ScreenGrid g;
  g.write("abc");
  Renderer r;
  std::string out;
  r.update(g, out);
  size_t full = out.size();
  out.clear();
  r.invalidate();
  r.update(g, out);
  EXPECT_EQ(out.size(), full);
  VtScreen vt;
  vt.feed(Renderer::enter_sequence());
  // Text the renderer knows nothing about. The K in column 4 goes only if blank cells are sent as
  // well as "abc".
  vt.feed("\x1b[1;1HJUNK");
  ASSERT_TRUE(vt.feed(out));
  expect_terminal_shows(vt, g);
}

}  // namespace
}  // namespace platform
