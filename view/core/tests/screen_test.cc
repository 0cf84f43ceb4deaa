#include "view/core/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scan_codes.h"
#include "platform/test_host.h"
#include "textbase/keys.h"
#include "tests/support/stop_code.h"

namespace view {
namespace {

using platform::Cell;

// The in-process setup: a test host with its scripted keyboard and a
// console with no terminal, read back cell by cell.
struct ScreenTest : ::testing::Test {
  platform::TestHost host;
  platform::Console con;
  textbase::Runtime rt{host};
  Screen screen{rt, con};

  // Row 25 full of `ch` in `attr`, column 80 included, without scrolling:
  // row 24 is filled and then pushed down.
  void fill_row_25(char ch, uint8_t attr) {
    con.window(1, 1, 80, 25);
    con.set_textattr(attr);
    // A write that reaches column 80 of row 25 wraps and scrolls the window by a line; on row 24
    // the cursor just goes on to row 25.
    con.gotoxy(1, 24);
    con.write(std::string(80, ch));
    con.gotoxy(1, 24);
    con.insline();
  }
};

TEST_F(ScreenTest, ShowErrorWrites79CellsLeavesColumn80AndPutsEverythingBack) {
  con.gotoxy(1, 1);
  con.write("top line");
  fill_row_25('Z', 0x5F);
  RIGHTPANEL(screen);
  con.gotoxy(3, 4);
  con.set_textattr(0x1E);
  // Queued beforehand, because SHOWERROR takes a key before it returns.
  host.keys.type("k");
  SHOWERROR(screen, "disk full");
  std::string row = con.row_text(25);
  // 8 characters of prefix and 9 of message leave 62 blanks up to column 79.
  EXPECT_EQ(row.substr(0, 79), "*ERROR* disk full" + std::string(62, ' '));
  EXPECT_EQ(con.cell(80, 25), (Cell{'Z', 0x5F}));
  for (int x = 1; x <= 79; ++x) ASSERT_EQ(con.cell(x, 25).attr, 0x04) << x;  // red on black
  EXPECT_EQ(con.text_at(1, 1, 8), "top line");  // nothing scrolled
  EXPECT_EQ(con.textattr(), 0x1E);
  EXPECT_EQ(con.current_window(), (platform::Rect{54, 2, 80, 25}));
  EXPECT_EQ(con.wherex(), 3);
  EXPECT_EQ(con.wherey(), 4);
  EXPECT_EQ(host.keys.pending(), 0u);  // the key was taken
}

TEST_F(ScreenTest, ShowErrorWaitsForAKeyAndTakesAllOfAnExtendedOne) {
  EXPECT_EQ(testsupport::stop_code([&] { SHOWERROR(screen, "x"); }), -1);  // no key in the script: it waited
  host.keys.press_extended(platform::scan::kF1);
  host.keys.type("a");
  SHOWERROR(screen, "x");
  EXPECT_EQ(textbase::EXTKEY(rt).ch, 'a');  // no scan code left behind
}

TEST_F(ScreenTest, ShowStatusHasNoPrefixAndDoesNotWait) {
  con.gotoxy(10, 10);
  // No key is scripted, so a wait here would throw TestExit and fail the test.
  SHOWSTATUS(screen, "Writing screen to marked text file...");
  EXPECT_EQ(con.row_text(25).substr(0, 40), "Writing screen to marked text file...   ");
  EXPECT_EQ(con.wherex(), 10);
  EXPECT_EQ(host.keys.pending(), 0u);
}

TEST_F(ScreenTest, LongMessagesAreCutAt79CellsSoRow25NeverScrolls) {
  con.write("first row");
  fill_row_25('Z', 0x07);
  SHOWSTATUS(screen, std::string(100, 'm'));
  EXPECT_EQ(con.row_text(25), std::string(79, 'm') + "Z");
  EXPECT_EQ(con.text_at(1, 1, 9), "first row");
  host.keys.type(" ");
  SHOWERROR(screen, std::string(75, 'e'));
  // The prefix counts towards the limit: 8 + 75 is 83, so four of the letters are lost.
  EXPECT_EQ(con.row_text(25), "*ERROR* " + std::string(71, 'e') + "Z");
}

TEST_F(ScreenTest, ClearStatusClearsAllOfRow25AndKeepsTheCursor) {
  fill_row_25('Z', 0x07);
  con.set_textattr(0x30);
  con.gotoxy(5, 6);
  CLEARSTATUS(screen);
  EXPECT_EQ(con.row_text(25), std::string(80, ' '));
  EXPECT_EQ(con.cell(80, 25).attr, 0x30);
  EXPECT_EQ(con.text_at(1, 1, 1), " ");
  EXPECT_EQ(con.wherex(), 5);
  EXPECT_EQ(con.wherey(), 6);
}

TEST_F(ScreenTest, DrawFramePutsDoubleLinesOnTheEdgesOnly) {
  con.set_textattr(0x7D);
  FILLBOX(screen, 20, 8, 40, 15);
  con.set_textattr(0x0D);
  DRAWFRAME(screen, 20, 8, 40, 15);
  const char tl = static_cast<char>(201), tr = static_cast<char>(187), bl = static_cast<char>(200),
             br = static_cast<char>(188), h = static_cast<char>(205), v = static_cast<char>(186);
  // Width 40 from column 20 ends at column 59; the 42 cells read take in one blank neighbour on
  // either side.
  EXPECT_EQ(con.text_at(19, 8, 42), " " + std::string(1, tl) + std::string(38, h) + std::string(1, tr) + " ");
  EXPECT_EQ(con.text_at(19, 22, 42), " " + std::string(1, bl) + std::string(38, h) + std::string(1, br) + " ");
  for (int y = 9; y <= 21; ++y) {
    ASSERT_EQ(con.text_at(20, y, 40), std::string(1, v) + std::string(38, ' ') + std::string(1, v)) << y;
    ASSERT_EQ(con.cell(20, y).attr, 0x0D);
    ASSERT_EQ(con.cell(21, y).attr, 0x7D);  // the fill shows through inside
  }
  EXPECT_EQ(con.text_at(20, 23, 40), std::string(40, ' '));
  EXPECT_EQ(con.cell(20, 23).attr, 0x07);
}

TEST_F(ScreenTest, BoxesAreWindowRelative) {
  // The Boolean query screen: a frame at (1, 1) of a window 65 wide and 16 high.
  con.window(4, 4, 68, 19);
  // The bottom right corner lands on window cell (64, 16), one short of the last column, 65; a
  // character written in the last cell would scroll the window.
  DRAWFRAME(screen, 1, 1, 64, 16);
  EXPECT_EQ(con.cell(4, 4).ch, 201);
  EXPECT_EQ(con.cell(67, 4).ch, 187);
  EXPECT_EQ(con.cell(4, 19).ch, 200);
  EXPECT_EQ(con.cell(67, 19).ch, 188);
  EXPECT_EQ(con.cell(68, 19).ch, ' ');  // the window did not scroll
  EXPECT_EQ(con.cell(4, 3).ch, ' ');
}

TEST_F(ScreenTest, PutcharatLeavesTheCursorBehindTheCharacter) {
  PUTCHARAT(screen, 4, 3, static_cast<char>(4));
  EXPECT_EQ(con.cell(4, 3).ch, 4);
  EXPECT_EQ(con.wherex(), 5);  // behind the character, as after a write
  EXPECT_EQ(con.wherey(), 3);
}

TEST_F(ScreenTest, WindowsCursorAndTheFieldLeftOfThePanel) {
  con.gotoxy(12, 1);
  // Has to come before RIGHTPANEL, which changes the window; MAINWINDOW goes back to the position
  // saved here, (12, 1).
  SAVECURSOR(screen);
  RIGHTPANEL(screen);
  EXPECT_EQ(con.current_window(), (platform::Rect{54, 2, 80, 25}));
  con.write("panel");
  EXPECT_EQ(con.text_at(54, 2, 5), "panel");
  MAINWINDOW(screen);
  EXPECT_EQ(con.current_window(), (platform::Rect{1, 1, 80, 25}));
  EXPECT_EQ(con.wherex(), 12);
  EXPECT_EQ(con.wherey(), 1);
  EXPECT_EQ(con.textattr() & 0x0F, colour(SCREENCOLOR));

  con.gotoxy(1, 2);
  con.write(std::string(60, '#'));
  FLASHMESSAGE(screen, "Term not in index");
  // 6 blanks, 17 characters and 30 blanks fill columns 1 to 53; the panel starts at 54, where the
  // # signs remain.
  EXPECT_EQ(con.text_at(1, 2, 60), "      Term not in index" + std::string(30, ' ') + "#######");
  EXPECT_EQ(con.cell(1, 2).attr & 0x0F, colour(PLAINCOLOR));
  // The mask keeps the blink bit and the foreground and leaves the background out of the
  // comparison.
  EXPECT_EQ(con.cell(7, 2).attr & 0x8F, 0x80 | colour(TITLECOLOR));  // blinking
}

TEST_F(ScreenTest, SetUpResetsTheScreenAndRestoreGivesBackTheBreakState) {
  con.set_break_checking(true);
  save_break_state(screen);
  EXPECT_TRUE(screen.saved_break);
  EXPECT_FALSE(con.break_checking());
  // Window, attribute and text are moved away from their defaults first, so that the checks below
  // show SETUPSCREEN resetting them.
  con.window(5, 5, 10, 10);
  con.set_textattr(0x1F);
  con.write("old");
  SETUPSCREEN(screen);
  EXPECT_EQ(host.exit_plan().pending(), 1);  // one terminal restore, however often asked
  EXPECT_EQ(con.current_window(), (platform::Rect{1, 1, 80, 25}));
  EXPECT_EQ(con.textattr(), 0x07);
  EXPECT_EQ(con.cell(5, 5), (Cell{' ', 0x07}));
  EXPECT_EQ(screen.max_x, 80);
  EXPECT_EQ(screen.max_y, 25);
  RESTORESCREEN(screen);
  EXPECT_TRUE(con.break_checking());
}

}  // namespace
}  // namespace view
