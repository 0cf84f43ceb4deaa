// QUORVIEW's start-up of the textbase: the run buffers, the initial user
// citations, the textbase opened through the query engine (query/textbase.h)
// and the notes file.
#pragma once

#include <string>

#include "view/core/user_citations.h"
#include "view/core/view_state.h"

namespace view {

// True when the textbase is larger than the DOS edition could build: more
// than 1024 documents, or more citations than its sort could take.
bool beyond_dos_limits(textbase::Runtime& rt, query::Textbase& tb);

// Allocates the run buffers, loads the user citations from QUOR.QUC when
// there is one, opens .QUD, .QUI, .QUL, .QUQ and .QUT read-only (in that
// order; a missing one is the run-time error stop), creates an empty .QUN
// when there is none (on a read-only folder none is made and
// st.notes_refused is set), loads the document table (showing "Loading " and each
// name) and the hash directory. st.textbase.names must be set. Files that
// do not belong together are an error stop naming the file
// (query/textbase_check.h); a stop there leaves no .QUN behind.
UserCitsLoad OPENTEXTBASE(ViewState& st);

// The start-up refusal of a file of the set (the text, document, index,
// notes, marked-text and citation files) that stands at its name but is not
// a regular file: the error stop naming it and what it is, before the
// screen is taken (textbase/unusable_file.h).
void refuse_unusable_files(ViewState& st);

// Three up-arrows, " Term not in index ", three up-arrows: 25 characters.
std::string not_in_index_marker();

}  // namespace view
