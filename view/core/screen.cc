#include "view/core/screen.h"

#include <string>

#include "textbase/keys.h"

namespace view {

namespace {

constexpr char kTopLeft = static_cast<char>(201), kTopRight = static_cast<char>(187),
               kBottomLeft = static_cast<char>(200), kBottomRight = static_cast<char>(188),
               kHorizontal = static_cast<char>(205), kVertical = static_cast<char>(186);

constexpr int kStatusRow = 25;
constexpr int kStatusWidth = 79;

// What a row-25 routine changes and puts back: window, attribute, cursor.
struct SavedPlace {
  explicit SavedPlace(platform::Console& c)
      : con(c), window(c.current_window()), attr(c.textattr()), x(c.cursor_column()), y(c.cursor_row()) {}
  void restore() {
    con.window(window.x1, window.y1, window.x2, window.y2);
    // The cursor was saved in screen coordinates, but gotoxy counts from the corner of the window
    // just set: column 60 in a window starting at column 54 becomes 60 - 54 + 1 = 7.
    con.gotoxy(x - window.x1 + 1, y - window.y1 + 1);
    con.set_textattr(attr);
  }
  platform::Console& con;
  platform::Rect window;
  uint8_t attr;
  int x, y;
};

void row25_message(Screen& s, std::string_view prefix, std::string_view message) {
  platform::Console& c = s.con;
  SavedPlace saved(c);
  c.window(1, 1, platform::kScreenColumns, platform::kScreenRows);
  c.gotoxy(1, kStatusRow);
  c.textcolor(platform::pc_colour::kRed);
  c.textbackground(platform::pc_colour::kBlack);
  // The blanks wipe whatever is left of a longer message.
  c.write(std::string(kStatusWidth, ' '));
  c.gotoxy(1, kStatusRow);
  std::string text(prefix);
  text.append(message);
  // The prefix counts too: "*ERROR* " takes 8 cells, which leaves 71 for an error message.
  if (text.size() > static_cast<size_t>(kStatusWidth)) text.resize(kStatusWidth);
  // As glyphs: a message may carry a file name, whose control bytes must
  // neither sound nor move the cursor.
  c.write_glyphs(text);
  saved.restore();
}

}  // namespace

void DRAWFRAME(Screen& s, int x, int y, int w, int h) {
  platform::Console& c = s.con;
  if (w < 1 || h < 1) return;
  // A width of 32 gives 30 horizontals between the corners; a width of 2 gives the corners alone,
  // and a width of 1 only the left side.
  int inner = w > 2 ? w - 2 : 0;
  auto edge = [&](int row, char left, char right) {
    c.gotoxy(x, row);
    std::string line(1, left);
    line.append(static_cast<size_t>(inner), kHorizontal);
    if (w > 1) line.push_back(right);
    c.write(line);
  };
  edge(y, kTopLeft, kTopRight);
  // The sides run between the two edges: with y = 6 and h = 18 they fill rows 7 to 22, and the
  // bottom edge goes on row 23.
  for (int row = y + 1; row < y + h - 1; ++row) {
    PUTCHARAT(s, x, row, kVertical);
    if (w > 1) PUTCHARAT(s, x + w - 1, row, kVertical);
  }
  if (h > 1) edge(y + h - 1, kBottomLeft, kBottomRight);
}

void FILLBOX(Screen& s, int x, int y, int w, int h) {
  if (w < 1) return;
  std::string spaces(static_cast<size_t>(w), ' ');
  for (int row = y; row < y + h; ++row) {
    s.con.gotoxy(x, row);
    s.con.write(spaces);
  }
}

void PUTCHARAT(Screen& s, int x, int y, char c) {
  s.con.gotoxy(x, y);
  s.con.write(c);
}

// The message is still on row 25 when this returns; the caller takes it off with CLEARSTATUS.
void SHOWERROR(Screen& s, std::string_view message) {
  row25_message(s, "*ERROR* ", message);
  // The whole keystroke is taken and dropped, an extended key's scan code
  // included, so nothing of it reaches the next reader.
  textbase::EXTKEY(s.rt);
}

void SHOWSTATUS(Screen& s, std::string_view message) { row25_message(s, "", message); }

void CLEARSTATUS(Screen& s) {
  platform::Console& c = s.con;
  SavedPlace saved(c);
  c.window(1, 1, platform::kScreenColumns, platform::kScreenRows);
  c.gotoxy(1, kStatusRow);
  c.clreol();
  saved.restore();
}

void guard_terminal(Screen& s) {
  // A pending token means the restore is already registered, so save_break_state and SETUPSCREEN
  // can both call this.
  if (s.terminal_restore.pending()) return;
  s.terminal_restore = s.rt.host.exit_plan().restore_terminal();
}

void save_break_state(Screen& s) {
  guard_terminal(s);
  // A second call before the restore would note the state this routine has itself turned off, and
  // the one found at the start would be lost.
  s.saved_break = s.con.break_checking();
  s.con.set_break_checking(false);
}

void restore_break_state(Screen& s) { s.con.set_break_checking(s.saved_break); }

std::string locale_setting(platform::Host& host) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (std::string value = host.setting(name); !value.empty()) return value;
  return "";
}

void SETUPSCREEN(Screen& s) {
  guard_terminal(s);
  // A terminal the screen cannot be drawn on is refused before anything
  // is sent to it.
  const std::string refusal = s.con.prepare(s.rt.host.setting("TERM"), locale_setting(s.rt.host));
  if (!refusal.empty()) textbase::ERRORSTOP(s.rt, refusal);
  s.con.open_display();
  s.con.reset();
  s.max_x = platform::kScreenColumns;
  s.max_y = platform::kScreenRows;
  s.con.present();
}

void RESTORESCREEN(Screen& s) {
  s.con.close_display();
  restore_break_state(s);
}

void SAVECURSOR(Screen& s) {
  // The position is relative to the window in force, so it leads back to the same cell only under
  // the same window.
  s.saved_x = s.con.wherex();
  s.saved_y = s.con.wherey();
}

void RESTORECURSOR(Screen& s) { s.con.gotoxy(s.saved_x, s.saved_y); }

void FULLWINDOW(Screen& s) { s.con.window(1, 1, s.max_x, s.max_y); }

void MAINWINDOW(Screen& s) {
  // The window comes first, because the remembered position is then counted from the full screen's
  // corner.
  FULLWINDOW(s);
  RESTORECURSOR(s);
  s.con.textcolor(colour(SCREENCOLOR));
}

void RIGHTPANEL(Screen& s) { s.con.window(54, 2, 80, 25); }

void CLEARFIELD(Screen& s) {
  MAINWINDOW(s);
  s.con.gotoxy(1, 2);
  s.con.textcolor(colour(PLAINCOLOR));
  // The 53 blanks end just before column 54, where RIGHTPANEL begins.
  s.con.write(std::string(53, ' '));
}

void FLASHMESSAGE(Screen& s, std::string_view message) {
  CLEARFIELD(s);
  s.con.gotoxy(7, 2);
  // Adding 128 sets the blink bit: the table's colour 4 becomes 132.
  s.con.textcolor(static_cast<uint8_t>(colour(TITLECOLOR) + 128));
  s.con.write(message);
}

}  // namespace view
