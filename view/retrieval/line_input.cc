/*
 * Builds a line from single keys, keeping the string and the echoed glyphs in step, and returns it
 * at Enter.
 */
#include "view/retrieval/line_input.h"

#include "platform/scan_codes.h"
#include "textbase/keys.h"

namespace view {

std::string READLINE(ViewState& st, size_t max) {
  platform::Console& con = st.screen.con;
  std::string line;
  for (;;) {
    textbase::Key k = textbase::EXTKEY(st.rt);
    if (k.code != textbase::keycode::kChar) continue;
    if (k.ch == platform::keychar::kEnter) return line;
    if (k.ch == platform::keychar::kBackspace) {
      // With nothing typed the cursor must stay, or the blank would wipe text before the input.
      if (line.empty()) continue;
      line.pop_back();
      // Step back over the character, wrapping to the end of the row above.
      int x = con.wherex(), y = con.wherey();
      if (x > 1) {
        --x;
      } else if (y > 1) {
        --y;
        // The window's last column: x1 = 1 and x2 = 80 give 80.
        x = con.current_window().x2 - con.current_window().x1 + 1;
      }
      con.gotoxy(x, y);
      con.write_glyphs(" ");
      con.gotoxy(x, y);
      continue;
    }
    if (k.ch < 32 || line.size() >= max) continue;
    line.push_back(static_cast<char>(k.ch));
    con.write_glyphs(std::string(1, static_cast<char>(k.ch)));
  }
}

}  // namespace view
