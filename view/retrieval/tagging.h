// Tagging rows of the page and writing them to the marked text file
// <base>.QUM, writing the whole page, and notes to <base>.QUN. Called from
// the page viewer's key loop with the first label, the DOCLINE of the
// page's first text row and the page on view.
#pragma once

#include "textbase/records.h"
#include "view/core/view_state.h"
#include "view/retrieval/page_buffer.h"

namespace view {

// Key M: the mark-mode dialogue until M, W or Esc (W writes the tagged rows).
void MARKMODE(ViewState& st, const textbase::Term& label, textbase::DOCLINE top, const PageBuffer& page);

// Ctrl-W: every row tagged and written under one header.
void SCREENWRITE(ViewState& st, const textbase::Term& label, textbase::DOCLINE top, const PageBuffer& page);

// Key N: notes read on row 24 until an empty one, each appended to <base>.QUN.
void ANNOTATE(ViewState& st, const textbase::Term& label, textbase::DOCLINE top);

}  // namespace view
