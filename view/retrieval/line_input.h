// Reading a line typed at the cursor, with the console's line editing:
// characters are echoed as typed, Backspace takes back the last one, Enter
// ends the line. Used by the Boolean query and the notes.
#pragma once

#include <cstddef>
#include <string>

#include "view/core/view_state.h"

namespace view {

// Reads up to `max` characters (further ones are not taken or echoed).
// Every byte of 32 and above is taken as typed and echoed as its glyph;
// Backspace (8) removes the last character and blanks it on the screen;
// Enter (13) ends the line, which is returned without it. Other control
// characters and extended keys are ignored.
std::string READLINE(ViewState& st, size_t max);

}  // namespace view
