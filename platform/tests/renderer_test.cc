#include "platform/renderer.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/terminal_abilities.h"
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

// The 24-row form: rows 1 to 23 as they are, and the last row showing
// whichever of grid rows 24 and 25 BottomRow picks.
TEST(Renderer, TheTwentyFourRowFormShowsTheChosenBottomRowAndKeepsTheCursorOnScreen) {
  ScreenGrid g;
  g.gotoxy(1, 23);
  g.write("row 23");
  g.gotoxy(1, 24);
  g.write("Citation #");
  g.gotoxy(1, 25);
  g.write("*ERROR* a message");
  Renderer r;
  r.set_layout(0, 0, 24);
  std::string out(Renderer::enter_sequence());
  r.show_bottom_from(25);
  r.update(g, out);
  VtScreen vt;
  ASSERT_TRUE(vt.feed(out));
  auto text = [&](int y, int n) {
    std::u32string t;
    for (int x = 1; x <= n; ++x) t.push_back(vt.at(x, y).ch);
    return t;
  };
  EXPECT_EQ(text(23, 6), U"row 23");
  EXPECT_EQ(text(24, 17), U"*ERROR* a message");
  EXPECT_EQ(text(25, 1), U" ");  // nothing is drawn below the form
  EXPECT_EQ(vt.y(), 24);          // the cursor of row 25 stands on the last row
  out.clear();
  r.show_bottom_from(24);
  r.update(g, out);
  ASSERT_TRUE(vt.feed(out));
  EXPECT_EQ(text(24, 17), U"Citation #       ");
}

TEST(Renderer, ALargerWindowHasTheFrameCentred) {
  ScreenGrid g;
  g.write("x");
  Renderer r;
  r.set_layout(20, 7, 25);
  std::string out;
  r.update(g, out);
  // The top left cell at column 21, row 8; nothing addressed outside the frame.
  EXPECT_NE(out.find("\x1b[8;21H"), std::string::npos) << ::testing::PrintToString(out);
  EXPECT_NE(out.find("\x1b[32;21H"), std::string::npos);  // row 25 of the frame
  EXPECT_EQ(out.find("\x1b[33;"), std::string::npos);
  EXPECT_EQ(out.find(";101H"), std::string::npos);
}

TEST(BottomRow, RowTwentyFiveShowsWhileItIsTheNewerOfTheTwo) {
  ScreenGrid g;
  BottomRow bottom;
  auto put = [&](int y, std::string_view text) {
    g.gotoxy(1, y);
    g.clreol();
    g.write(text);
  };
  struct Step {
    int row;               // written this frame (0: nothing)
    std::string_view text;
    int shown;
  };
  const Step steps[] = {
      {0, "", 24},                        // both blank
      {24, "Citation #", 24},             // a prompt
      {25, "*ERROR* too large", 25},      // a message after it
      {0, "", 25},                        // nothing new: it stays
      {24, "Citation #1", 24},            // typing in the prompt brings it back
      {25, "", 24},                       // the message cleared
      {24, "", 24},
      {25, "******** END", 25},           // row 24 blank: row 25 shows
  };
  for (const Step& step : steps) {
    if (step.row != 0) put(step.row, step.text);
    EXPECT_EQ(bottom.choose(g), step.shown) << step.row << " " << step.text;
  }
  // Both written in one frame: the message is taken to be the newer.
  put(24, "Note: ");
  put(25, "*ERROR* cannot write");
  EXPECT_EQ(bottom.choose(g), 25);
  // Spaces in a colour on black count as blank; a coloured background does not.
  put(25, "");
  g.textbackground(1);
  g.gotoxy(60, 25);
  g.write(" ");
  g.textbackground(0);
  EXPECT_EQ(bottom.choose(g), 25);
}

// Outside UTF-8 every byte of the grid goes out as printable ASCII or as a
// letter of the line-drawing set between its switches, in any colour.
TEST(Renderer, OutsideUtf8NoByteAbove127IsSentAndTheSetIsOffBetweenUpdates) {
  TerminalAbilities line = TerminalAbilities::xterm();
  line.glyphs = GlyphSet::kLineDrawing;
  line.line_drawing_on = "\x0e";
  line.line_drawing_off = "\x0f";
  for (char c : std::string("`afgjklmnqtuvwx~")) line.line_drawing[static_cast<size_t>(c)] = c;
  TerminalAbilities ascii = line;
  ascii.glyphs = GlyphSet::kAscii;
  ScreenGrid g;
  for (int b = 0; b < 256; ++b) {
    g.set_textattr(static_cast<uint8_t>(b));
    g.gotoxy(b % 64 + 1, b / 64 + 2);
    g.write(static_cast<char>(b));
  }
  for (const TerminalAbilities* a : {&line, &ascii}) {
    Renderer r;
    r.set_abilities(*a);
    std::string out;
    r.update(g, out);
    for (char c : out) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << ::testing::PrintToString(out);
    const size_t on = out.rfind('\x0e'), off = out.rfind('\x0f');
    if (a == &line) {
      // 201, the double top left corner, in its own colours, as the set's l.
      EXPECT_NE(out.find("\x1b[0;94;41;5ml"), std::string::npos);
      EXPECT_TRUE(on != std::string::npos && off != std::string::npos && off > on);
    } else {
      EXPECT_EQ(on, std::string::npos);
      EXPECT_NE(out.find("+"), std::string::npos);
    }
  }
  EXPECT_EQ(cp437_ascii(201), '+');
  EXPECT_EQ(cp437_ascii(205), '-');
  EXPECT_EQ(cp437_ascii(186), '|');
  EXPECT_EQ(cp437_ascii(130), 'e');  // e acute
}

TEST(Renderer, TheColoursFollowWhatTheTerminalHas) {
  struct Case {
    int colours;
    bool blink;
    std::string light_red_blinking_on_blue;
  };
  const Case cases[] = {
      {16, true, "\x1b[0;91;44;5m"},
      {8, true, "\x1b[0;1;31;44;5m"},  // bright as bold
      {0, true, "\x1b[0;1;7;5m"},      // no colours: bold and reverse video
      {16, false, "\x1b[0;91;44m"},    // no blinking asked of a terminal without it
  };
  for (const Case& c : cases) {
    TerminalAbilities a = TerminalAbilities::xterm();
    a.colours = c.colours;
    a.blink = c.blink;
    Renderer r;
    r.set_abilities(a);
    ScreenGrid g;
    g.set_textattr(0x80 | 0x10 | 12);
    g.write("x");
    std::string out;
    r.update(g, out);
    EXPECT_NE(out.find(c.light_red_blinking_on_blue + "x"), std::string::npos) << ::testing::PrintToString(out);
  }
}

}  // namespace
}  // namespace platform
