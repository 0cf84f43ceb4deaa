// Command I, the index term query: the term entry line (with the browse
// list unless option B turned it off), QUORTERM into the term citation
// list, and the page viewer in follow mode on the citations, again and
// again until the user accepts an empty entry.
//
// Before the viewer runs the whole screen is cleared and the term label
// list becomes the one label, the term. A term with more than 4096
// citations is viewed with its first 4096, and row 25 says so (cut_message
// of query/term_lookup.h) while the viewer shows them.
//
// A term that is not in the index:
//   - typed freely (no browse list): "*ERROR* " and the not-in-index marker
//     on row 25, one key, then the entry line again;
//   - taken from the browse list, which only offers index terms: the index
//     files do not belong together, and the program ends with the error
//     stop "QUORTERM reported valid ITERM, but no cits indexed" (exit 1).
// Failures reading the index are the run-time error stop (query/term_lookup.h).
#pragma once

#include <cstdint>
#include <functional>

#include "query/citation_list.h"
#include "view/core/view_state.h"

namespace view {

// TERMCOMMAND, declared in commands.h: term_query(st, PAGEVIEW).
//   void TERMCOMMAND(ViewState& st);

// The viewer the query hands the citations to: PAGEVIEW's signature.
using TermViewer = std::function<void(ViewState&, CitationList&, uint32_t, bool)>;

// Command I with the viewer given.
void term_query(ViewState& st, const TermViewer& view);

}  // namespace view
