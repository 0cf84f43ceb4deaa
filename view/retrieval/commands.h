// The handlers of QUORVIEW's command keys, and the routines of the other
// parts of the viewer that they end in. Every handler takes the run state
// and returns to the command prompt when it is done.
//
//   key  handler        defined in
//   B    BOOLCOMMAND    commands.cc: BOOLQUERY while the repeat flag holds
//   C    VIEWUSERCITS   commands.cc
//   D    DOCCOMMAND     commands.cc: DOCNAME, then PAGEVIEW, until DOCNAME gives 0
//   I    TERMCOMMAND    the index term query
//   L    LOADUSERCMD    commands.cc
//   P    PROXIMITYPROMPT view/core/status_screen.h
//   Q    QUITQUESTION   view/quorview.h
//   S    STATUSSCREEN   view/core/status_screen.h
//   ?    HELPSUMMARY    view/quorview.h
//
// TERMCOMMAND (term_command.cc), BOOLQUERY (bool_command.cc) and PAGEVIEW
// (page_view.cc) are defined in this folder, DOCNAME in document_select.cc.
// The program's command loop (view/quorview.h) sits above all of them.
#pragma once

#include <cstdint>

#include "query/citation_list.h"
#include "view/core/view_state.h"

namespace view {

// ---- Handlers of this core.

// Command D: repeat DOCNAME; for a document d (not 0): clear the screen,
// term citation list := the one DOCLINE (d, 1), labels := {Document Scan},
// PAGEVIEW in plain mode (the negation of the follow flag). Ends when
// DOCNAME gives 0.
void DOCCOMMAND(ViewState& st);

// Command C: with an empty user citation list nothing happens. Otherwise
// save the list to <base>.QUC, load it back from there, clear the screen,
// labels := {User Citations}, PAGEVIEW of the user citation list in plain
// mode.
void VIEWUSERCITS(ViewState& st);

// Command L: the user citation list := <base>.QUC (empty without that
// file). A file of more than 4096 records is loaded up to the 4096th and
// row 25 says so.
void LOADUSERCMD(ViewState& st);

// Command B: Boolean repeat flag := true; BOOLQUERY while it stays set.
void BOOLCOMMAND(ViewState& st);

// ---- Routines of the other parts of the viewer.

// Command I: term entry with the browse list (unless st.browse is false),
// QUORTERM into st.term_cits, labels := the term, PAGEVIEW in follow mode
// (st.follow); again until the user enters an empty term.
void TERMCOMMAND(ViewState& st);

// One pass of the Boolean query: ask, evaluate, view or report. Clears
// st.bool_repeat when the user enters an empty query.
void BOOLQUERY(ViewState& st);

// The "Document Name: " prompt with its document list: the number of the
// chosen document (1 to the document count), 0 when none was chosen.
uint16_t DOCNAME(ViewState& st);

// The page viewer: shows the citations 1 to count of `list` (count at
// least 1) until the user leaves. follow = true: follow mode (cited line on
// the 6th row, terms marked); false: plain mode (cited line on the first
// row). st.labels must be set. Adds 1 to st.pages_displayed per page drawn.
// The list may be the user citation list itself (command C), which the
// viewer's tag keys change while it is shown; entries that do not name a
// line of the text (names_text_line() in user_citations.h) come only from
// that list.
void PAGEVIEW(ViewState& st, CitationList& list, uint32_t count, bool follow);

}  // namespace view
