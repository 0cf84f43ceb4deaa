/*
 * Checks the 80 x 25 text screen by driving a new grid in each test and reading back cells,
 * attributes and the cursor. Positions count from 1. gotoxy, wherex and wherey are relative to the
 * current window, while cell, text_at, cursor_column and cursor_row use the whole screen, so a
 * test can look at both sides of a window's edge.
 */
#include "platform/screen_grid.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ScreenGrid, FreshScreenIsBlankLightGreyOnBlackWithCursorHome) {
  ScreenGrid g;
  EXPECT_EQ(g.row_text(1), std::string(80, ' '));
  EXPECT_EQ(g.cell(80, 25), (Cell{' ', 0x07}));
  EXPECT_EQ(g.wherex(), 1);
  EXPECT_EQ(g.wherey(), 1);
  EXPECT_EQ(g.textattr(), 0x07);
}

TEST(ScreenGrid, WritingTheBottomRightCellOfTheFullWindowScrolls) {
  ScreenGrid g;
  g.write("top");
  g.gotoxy(1, 25);
  g.write("last row");
  // Set after both texts are written, so the 0x17 expected in the new row (blue 1 over light grey
  // 7) can only come from the scroll's own fill.
  g.textbackground(pc_colour::kBlue);
  g.gotoxy(80, 25);
  g.write("X");
  EXPECT_EQ(g.text_at(1, 1, 3), "   ");  // "top" scrolled away
  EXPECT_EQ(g.text_at(1, 24, 8), "last row");
  EXPECT_EQ(g.cell(80, 24).ch, 'X');
  // The new bottom row is blank in the current attribute; the cursor is at its start.
  EXPECT_EQ(g.cell(1, 25), (Cell{' ', 0x17}));
  EXPECT_EQ(g.wherex(), 1);
  EXPECT_EQ(g.wherey(), 25);
}

TEST(ScreenGrid, WritingUpToColumn79OfTheLastRowDoesNotScroll) {
  ScreenGrid g;
  g.write("top");
  g.gotoxy(1, 25);
  g.write(std::string(79, '-'));
  EXPECT_EQ(g.text_at(1, 1, 3), "top");
  EXPECT_EQ(g.wherex(), 80);
  EXPECT_EQ(g.cell(80, 25).ch, ' ');
}

TEST(ScreenGrid, TextWindowMakesPositionsRelativeWrapsAndScrollsInsideIt) {
  ScreenGrid g;
  for (int y = 1; y <= 25; ++y) {
    g.gotoxy(1, y);
    // The 80th dot of row 25 scrolls the screen and leaves that row blank; rows 5 to 8, checked
    // below, still hold dots.
    g.write(std::string(80, '.'));
  }
  g.window(11, 6, 15, 7);  // 5 columns, 2 rows
  EXPECT_EQ(g.wherex(), 1);
  EXPECT_EQ(g.wherey(), 1);
  EXPECT_EQ(g.cursor_column(), 11);
  EXPECT_EQ(g.cursor_row(), 6);
  g.write("abcdefg");  // wraps after e
  EXPECT_EQ(g.text_at(10, 6, 7), ".abcde.");
  EXPECT_EQ(g.text_at(10, 7, 7), ".fg....");
  EXPECT_EQ(g.wherex(), 3);
  EXPECT_EQ(g.wherey(), 2);
  g.write("hij");  // fills the last cell of the window: scrolls the window only
  EXPECT_EQ(g.text_at(10, 6, 7), ".fghij.");
  EXPECT_EQ(g.text_at(10, 7, 7), ".     .");
  EXPECT_EQ(g.text_at(1, 5, 80), std::string(80, '.'));
  EXPECT_EQ(g.text_at(1, 8, 80), std::string(80, '.'));
  EXPECT_EQ(g.wherex(), 1);
  EXPECT_EQ(g.wherey(), 2);
}

TEST(ScreenGrid, BadCoordinatesAreIgnored) {
  ScreenGrid g;
  // 27 columns by 24 rows, so x = 28 and y = 25 below are the first positions outside, though the
  // full window would accept both.
  g.window(54, 2, 80, 25);
  g.gotoxy(3, 4);
  struct Case {
    int x, y;
  } outside[] = {{0, 1}, {1, 0}, {28, 1}, {1, 25}, {-5, 3}};
  for (auto c : outside) {
    g.gotoxy(c.x, c.y);
    EXPECT_EQ(g.wherex(), 3) << c.x << "," << c.y;
    EXPECT_EQ(g.wherey(), 4) << c.x << "," << c.y;
  }
  Rect before = g.current_window();
  // Left 10 lies past right 9; the next three each go one step beyond the left, right or bottom
  // edge of the screen.
  g.window(10, 5, 9, 6);
  g.window(0, 1, 80, 25);
  g.window(1, 1, 81, 25);
  g.window(1, 1, 80, 26);
  EXPECT_EQ(g.current_window(), before);
  EXPECT_EQ(g.wherex(), 3);
}

TEST(ScreenGrid, ClearScreenAndClearToEndOfLineStayInsideTheWindow) {
  ScreenGrid g;
  for (int y = 1; y <= 25; ++y) {
    g.gotoxy(1, y);
    // Row 25 gets 79 characters because an 80th would scroll the filled screen up.
    g.write(std::string(y == 25 ? 79 : 80, '#'));
  }
  g.window(5, 3, 20, 6);
  g.textbackground(pc_colour::kRed);
  g.clrscr();
  // Columns 4 to 21: the 16 cleared cells of the window between one untouched cell on each side.
  EXPECT_EQ(g.text_at(4, 3, 18), "#                #");
  EXPECT_EQ(g.cell(5, 6), (Cell{' ', 0x47}));
  EXPECT_EQ(g.text_at(5, 7, 16), std::string(16, '#'));
  EXPECT_EQ(g.cursor_column(), 5);
  EXPECT_EQ(g.cursor_row(), 3);

  g.window(1, 1, 80, 25);
  g.gotoxy(70, 10);
  g.clreol();
  EXPECT_EQ(g.text_at(60, 10, 21), std::string(10, '#') + std::string(11, ' '));
  EXPECT_EQ(g.wherex(), 70);
  g.window(30, 12, 40, 14);
  g.gotoxy(5, 1);
  // Window column 5 is screen column 34, so 34 to 40 are cleared: seven blanks, with 41 and 42
  // kept.
  g.clreol();
  EXPECT_EQ(g.text_at(28, 12, 15), "######       ##");
}

TEST(ScreenGrid, ControlBytesMoveTheCursorOrAreStoredAsGlyphs) {
  ScreenGrid g;
  g.window(11, 1, 40, 10);
  g.write("ab\rX");  // CR: column 1 of the window
  EXPECT_EQ(g.text_at(11, 1, 2), "Xb");
  g.write("\ncd");  // LF keeps the column
  EXPECT_EQ(g.text_at(12, 2, 3), "cd ");
  // Two steps back from column 14 reach the c at column 12. Backspace only moves, so d survives.
  g.write("\b\bZ");
  EXPECT_EQ(g.text_at(12, 2, 2), "Zd");
  g.gotoxy(1, 3);
  g.write("\b");  // not past the window's left edge
  EXPECT_EQ(g.wherex(), 1);
  g.write("\a\a");
  EXPECT_EQ(g.take_bells(), 2);
  EXPECT_EQ(g.take_bells(), 0);
  // The explicit length keeps the leading zero byte, which would otherwise end the string at once.
  g.write(std::string("\x00\x01\x1b\x7f\xff\x0c\x09", 7));
  EXPECT_EQ(g.text_at(11, 3, 7), std::string("\x00\x01\x1b\x7f\xff\x0c\x09", 7));
  g.writeln("e");
  EXPECT_EQ(g.wherex(), 1);
  EXPECT_EQ(g.wherey(), 4);
  g.write_glyphs("\a\b\n\r");
  EXPECT_EQ(g.text_at(11, 4, 4), "\a\b\n\r");
  EXPECT_EQ(g.take_bells(), 0);
}

TEST(ScreenGrid, ForegroundBackgroundAndBlinkSetTheirOwnBits) {
  // A foreground value replaces the low four bits and the blink bit: 2 turns 0x9E into 0x12, and
  // 16 or more sets blink, as 31 gives 0x8F. A background value uses its low three bits and keeps
  // blink: 9 turns 0x7E into 0x1E.
  struct Case {
    uint8_t before;
    enum { Fg, Bg } op;
    uint8_t value, after;
  } cases[] = {
      {0x07, Case::Fg, 4, 0x04},     {0x17, Case::Fg, 14, 0x1E},   {0x9E, Case::Fg, 2, 0x12},
      {0x17, Case::Fg, 4 + 128, 0x94}, {0x07, Case::Fg, 16, 0x80},  {0x07, Case::Fg, 31, 0x8F},
      {0x0E, Case::Bg, 1, 0x1E},     {0x8E, Case::Bg, 7, 0xFE},    {0x7E, Case::Bg, 9, 0x1E},
      {0x7E, Case::Bg, 0, 0x0E},
  };
  for (const auto& c : cases) {
    ScreenGrid g;
    g.set_textattr(c.before);
    if (c.op == Case::Fg)
      g.textcolor(c.value);
    else
      g.textbackground(c.value);
    EXPECT_EQ(g.textattr(), c.after) << int(c.before) << " " << int(c.value);
  }
  ScreenGrid g;
  g.textcolor(12);
  g.textbackground(1);
  g.write("a");
  EXPECT_EQ(g.cell(1, 1), (Cell{'a', 0x1C}));
}

TEST(ScreenGrid, InsertAndDeleteLineScrollTheWindowBelowTheCursor) {
  ScreenGrid g;
  for (int y = 1; y <= 5; ++y) {
    g.gotoxy(1, y);
    g.write(std::string(1, static_cast<char>('0' + y)));
  }
  g.window(1, 1, 80, 5);
  g.gotoxy(1, 2);
  // Rows 1 2 3 4 5 become 1 blank 2 3 4; the 5 drops off the window's bottom instead of moving to
  // row 6.
  g.insline();
  EXPECT_EQ(g.text_at(1, 1, 1) + g.text_at(1, 2, 1) + g.text_at(1, 3, 1) + g.text_at(1, 5, 1), "1 24");
  EXPECT_EQ(g.text_at(1, 6, 1), " ");
  g.delline();
  EXPECT_EQ(g.text_at(1, 2, 1) + g.text_at(1, 5, 1), "2 ");
}

}  // namespace
}  // namespace platform
