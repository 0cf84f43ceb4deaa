// The term entry line of command I and the browse list of index terms
// beside it.
//
// Screen: row 1 holds "Term:" and, from column 7, the field of 16
// characters. The browse list stands in the right panel (columns 54 to 80,
// rows 2 to 25; positions below are within that window): a double frame
// from (1, 1), 24 wide and 24 high, in BROWSEFRAME, with a divider across
// row 3 and one down column 18; the titles "Index Term(s)" and "#Cits" on
// row 2 in BROWSETITLE; list rows 1 to 20 on window rows 4 to 23, the term
// at column 2 (first letter as stored, the others in lower case) and its
// citation count right-aligned in 5 columns at column 19 (the true count,
// past a saturated count field too: citation_count_text). The term the list
// stands on (the current term) is in MARKCOLOR; every other term shows the
// leading letters it shares with the current term in FRAMECOLOR and the
// rest in SCREENCOLOR. Letters that fit no index term flash the
// not-in-index marker at column 7 of row 2 and leave the list as it was.
//
// Keys of the entry line:
//   letters (either case)   stored in upper case, up to 16; a 17th is ignored
//   '-'                     echoed, never stored (E-MAIL is looked up as EMAIL)
//   Backspace, Delete, Ctrl-G, Ctrl-S, Left   take back the last letter
//   Enter, Space, Ctrl-J    accept
// and with the browse list:
//   Down, Tab, Ctrl-X       next term         Up, Shift-Tab, Ctrl-E  previous term
//   PgDn, Ctrl-C            20 terms on       PgUp, Ctrl-R           20 terms back
//   Home                    first term        End                    last term
// Each letter or take-back moves the list to the first index term that
// begins with the letters typed (NEARTERMOF); the navigation keys move it
// from where it stands and show the term it lands on in the field.
//
// Accepting: with the browse list the result is the term the list stands
// on, or 16 spaces when no letter has been typed (also after moving with
// the navigation keys alone) or the letters fit no index term. Without the
// browse list the result is the letters typed, 16 spaces when none.
//
// Editing after navigation: the first key after navigation keys that is
// neither a navigation key nor an accept key takes the term shown in the
// field as the letters typed (the cursor stands behind them), and then acts
// on it as usual: a letter is added to it, a take-back removes its last
// letter, a '-' is echoed behind it. An accept key directly after
// navigation keys goes by the letters typed before them.
//
// The browse state (record number, list start, last key) lives in the run
// state for the whole run, so that each command I opens the list where the
// previous term of the same command left it, and the navigation keys count
// from the position of the previous call.
//
// Reads of <base>.QUI are tested; a failure, or a record number outside the
// file, is the run-time error stop. A redraw reads its (up to) 20 terms
// with one positioning and one block read.
#pragma once

#include <cstdint>

#include "textbase/keys.h"
#include "textbase/records.h"
#include "view/core/view_state.h"

namespace view {

// A citation count as the #Cits column shows it in its 5 columns: up to
// 99999 in full, up to 9999999 in whole thousands ("114K" for 114282),
// beyond in whole millions ("2147M"); cut down, never rounded up.
std::string citation_count_text(uint32_t count);

// The browse state (ViewState::browse_list, BrowseState in view_state.h) is
// shared by TERMENTRY and BROWSELIST.

// Down, Up, Shift-Tab, PgDn, PgUp, Home, End; Tab, Ctrl-X, Ctrl-E, Ctrl-C, Ctrl-R.
bool is_navigation_key(textbase::Key k);
// Enter, Space, Ctrl-J.
bool is_accept_key(textbase::Key k);

// Reads a term on the entry line. `term` in: the previous term of this
// command I (16 spaces the first time), where the browse list opens; out:
// the chosen term in upper case, or 16 spaces when the user accepted an
// empty entry.
void TERMENTRY(ViewState& st, textbase::Term& term, bool browse);

// Draws the empty browse list: frame, dividers and titles.
void BROWSEBOX(ViewState& st);

// Moves the list by the last key (st.browse_list.last) and draws it.
// `current` := the term the list stands on (16 spaces when the typed
// letters fit no index term, or the index is empty). After a navigation or
// accept key, `typed` := current.
void BROWSELIST(ViewState& st, textbase::Term& typed, textbase::Term& current);

}  // namespace view
