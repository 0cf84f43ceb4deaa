// QUORVIEW's screen routines: boxes, row-25 messages, text windows, the
// remembered cursor, and setting the screen up and back.
//
// Every routine writes to the console's grid only (platform/console.h);
// the terminal shows it when the keyboard next waits for a key. Positions
// are columns and rows counted from 1 and, as with the console, relative to
// the current text window, except where a routine says otherwise.
//
// Typical use:
//   platform::Terminal terminal;         platform::Console console;
//   console.attach(&terminal);           platform::TerminalKeyboard keys(0, &console);
//   auto host = platform::make_system_host(&keys);
//   textbase::Runtime rt(*host);         view::Screen screen(rt, console);
//   view::save_break_state(screen);      // start-up: Ctrl-Break off
//   view::SETUPSCREEN(screen);  ...  view::RESTORESCREEN(screen);
// In tests: a TestHost, a Console with no terminal, and the grid read back
// through screen.con.cell(x, y) / row_text(y).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "textbase/runtime.h"
#include "view/core/colors.h"

namespace view {

// The screen state of a run: the console, the runtime whose keyboard and
// exit plan it uses, and the globals of the screen routines.
struct Screen {
  Screen(textbase::Runtime& runtime, platform::Console& console) : rt(runtime), con(console) {}

  textbase::Runtime& rt;
  platform::Console& con;
  int max_x = platform::kScreenColumns;  // noted by SETUPSCREEN: the full window's
  int max_y = platform::kScreenRows;     // lower right corner
  int saved_x = 1, saved_y = 1;          // SAVECURSOR / RESTORECURSOR
  bool saved_break = true;               // the Ctrl-Break state found at start
  platform::ExitToken terminal_restore;  // the exit plan's terminal restore
};

// ---- Boxes and positions (window-relative, current colours).
void DRAWFRAME(Screen& s, int x, int y, int w, int h);
void FILLBOX(Screen& s, int x, int y, int w, int h);
// Writes the character at (x, y); the cursor ends behind it, as after a write.
void PUTCHARAT(Screen& s, int x, int y, char c);

// ---- Row-25 messages. Row 25 is the screen's, whatever the current text
// window; the window, the attribute and the cursor are put back afterwards.
// The message is cut so that at most 79 cells are written: column 80 is
// never written, so row 25 never scrolls.
void SHOWERROR(Screen& s, std::string_view message);  // then waits for one key
void SHOWSTATUS(Screen& s, std::string_view message);
void CLEARSTATUS(Screen& s);

// ---- Set-up and restore.
// Registers the terminal restore in the exit plan (once), reads what the
// terminal can show (TERM, the locale) and stops with a message naming TERM
// when the screen cannot be drawn there, enters the terminal,
// and sets the text mode: full window, light grey on black, blank screen,
// cursor at (1, 1). Notes the screen size in max_x, max_y.
void SETUPSCREEN(Screen& s);
// Leaves the terminal (main screen, the settings found) and sets the
// Ctrl-Break state back to saved_break.
void RESTORESCREEN(Screen& s);
// Start-up step: remembers the Ctrl-Break state in saved_break and turns it
// off (registering the terminal restore in the exit plan first, so that
// every way out puts the terminal back).
void save_break_state(Screen& s);
// Sets the Ctrl-Break state back to saved_break.
void restore_break_state(Screen& s);
// The locale the host's settings name: LC_ALL, LC_CTYPE or LANG, the
// first that is set.
std::string locale_setting(platform::Host& host);
// Registers the terminal restore in the host's exit plan, once.
void guard_terminal(Screen& s);

void SAVECURSOR(Screen& s);
void RESTORECURSOR(Screen& s);
void FULLWINDOW(Screen& s);
// FULLWINDOW, RESTORECURSOR, foreground SCREENCOLOR.
void MAINWINDOW(Screen& s);
// Text window columns 54 to 80, rows 2 to 25.
void RIGHTPANEL(Screen& s);
// MAINWINDOW, then 53 spaces in PLAINCOLOR at (1, 2).
void CLEARFIELD(Screen& s);
// CLEARFIELD, then the message at (7, 2) in TITLECOLOR + 128 (blinking).
void FLASHMESSAGE(Screen& s, std::string_view message);

}  // namespace view
