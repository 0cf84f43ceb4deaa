// What the viewer's terminal can show, and the bytes that ask for it.
//
// The viewer writes the plain ANSI sequences every terminal of the last
// thirty years understands (cursor addressing CSI row;col H, erase CSI 2J,
// SGR 0, 1, 5, 7, 30-37 and 40-47) on its own. Everything beyond them is
// taken from the terminal's entry in the terminfo database (ncurses' tinfo
// library), never assumed:
//   - cup: there must be cursor addressing, in the ANSI form;
//   - smcup/rmcup: the alternate screen (without them the screen is
//     cleared on leaving instead);
//   - rmam/smam: autowrap off while the grid is shown, on again after;
//   - cnorm: the cursor made visible again on leaving;
//   - colors: 16 or more gives the bright colours as SGR 90-97; 8 gives
//     them as bold; none gives bold for a bright foreground and reverse
//     video for a coloured background (bold, rev);
//   - blink: whether blinking is asked for at all;
//   - XT (or an xterm entry): whether the terminal may be asked to resize
//     itself (CSI 8 ; rows ; columns t);
//   - acsc, smacs, rmacs, enacs: the terminal's line-drawing set, used for the
//     frames when the locale's character set is not UTF-8.
// The character set the glyphs are written in follows the locale: UTF-8
// when its character set is UTF-8; otherwise the line-drawing set with
// ASCII for the rest, or plain ASCII (+ - |) where the entry has no
// line-drawing set. Outside UTF-8 no byte above 127 is ever sent.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class GlyphSet : uint8_t {
  kUtf8,         // code page 437 as Unicode, in UTF-8
  kLineDrawing,  // the terminal's line-drawing set for frames and symbols, ASCII otherwise
  kAscii,        // ASCII only: + - | for the frames
};

struct TerminalAbilities {
  std::string name = "xterm";  // the TERM it was read for
  GlyphSet glyphs = GlyphSet::kUtf8;
  // The terminal's byte for each VT100 line-drawing letter ('q' the
  // horizontal line, 'x' the vertical, ...); 0 where it has none. Only
  // printable ASCII bytes are kept.
  std::array<char, 128> line_drawing{};
  std::string line_drawing_on, line_drawing_off;  // smacs, rmacs
  std::string line_drawing_ready;                 // enacs: sent once before smacs
  std::string screen_on, screen_off;              // smcup, rmcup
  std::string wrap_off, wrap_on;                  // rmam, smam
  std::string cursor_shown;                       // cnorm
  int colours = 16;                               // 0 (none), 8, or 16 and more
  bool bold = true, reverse = true, blink = true;
  // An xterm-style terminal (terminfo's XT flag, or an xterm entry), which
  // may answer the window operation that asks it for a size.
  bool window_ops = true;

  // The fixed set of an xterm-style UTF-8 terminal: used where no terminfo
  // entry is read (output that is not a terminal, tests).
  static TerminalAbilities xterm();

  // What the viewer writes to take the terminal (alternate screen, autowrap
  // off, colours reset, cleared) and to give it back (colours reset,
  // line-drawing off, autowrap on, cursor shown, main screen or a cleared
  // one).
  std::string enter_sequence() const;
  std::string leave_sequence() const;
};

// The outcome of reading the terminal's abilities: `refusal` is empty when
// the viewer can draw there, else a sentence that names TERM and says why
// not (unset, dumb, unknown to terminfo, no cursor addressing).
struct AbilitiesRead {
  TerminalAbilities abilities;
  std::string refusal;
};

// Reads the entry of terminal type `term` (the value of TERM; empty when
// unset) from the terminfo database; `utf8` says whether the locale's
// character set is UTF-8 (locale_is_utf8).
AbilitiesRead read_terminal_abilities(std::string_view term, bool utf8);

// Whether the locale named by the first set one of LC_ALL, LC_CTYPE and
// LANG (`locale`, "" for none: the C locale) has UTF-8 as its character
// set: the codeset of the name ("C.UTF-8", "de_DE.utf8"), or for a name
// without one what the system's locale files say. The global locale of the
// program is not changed.
bool locale_is_utf8(std::string_view locale);

}  // namespace platform
