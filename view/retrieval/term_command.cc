#include "view/retrieval/term_command.h"

#include "query/index_reader.h"
#include "query/term_lookup.h"
#include "textbase/runtime.h"
#include "view/core/screen.h"
#include "view/retrieval/browse_list.h"
#include "view/retrieval/commands.h"

namespace view {

void term_query(ViewState& st, const TermViewer& view) {
  const query::IndexFiles index = st.textbase.index();
  const textbase::Term none = textbase::make_term("");
  textbase::Term term = none;
  for (;;) {
    TERMENTRY(st, term, st.browse);
    if (term == none) return;
    query::TermCitations found = query::QUORTERM(st.rt, index, term, *st.term_cits);
    if (st.term_cits->count == 0) {
      // The browse list offers nothing but index terms.
      if (st.browse) textbase::ERRORSTOP(st.rt, query::kNoCitsIndexed);
      SHOWERROR(st.screen, st.not_in_index);
      continue;
    }
    FULLWINDOW(st.screen);
    st.screen.con.clrscr();
    st.labels.at[1] = term;
    st.labels.count = 1;
    st.phrases.clear();
    if (found.cut) SHOWSTATUS(st.screen, query::cut_message(found.indexed, st.term_cits->capacity()));
    view(st, *st.term_cits, st.term_cits->count, st.follow);
  }
}

void TERMCOMMAND(ViewState& st) { term_query(st, PAGEVIEW); }

}  // namespace view
