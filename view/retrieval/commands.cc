#include "view/retrieval/commands.h"

#include "textbase/unusable_file.h"
#include "view/core/labels.h"
#include "view/core/screen.h"
#include "view/core/user_citations.h"

namespace view {

namespace {

void clear_whole_screen(ViewState& st) {
  FULLWINDOW(st.screen);
  st.screen.con.clrscr();
}

}  // namespace

void DOCCOMMAND(ViewState& st) {
  for (;;) {
    uint16_t d = DOCNAME(st);
    if (d == 0) return;
    clear_whole_screen(st);
    st.term_cits->at[1] = textbase::DOCLINE{d, 1};
    st.term_cits->count = 1;
    st.labels.set_single(kDocumentScanLabel);
    st.phrases.clear();
    PAGEVIEW(st, *st.term_cits, 1, !st.follow);
  }
}

void VIEWUSERCITS(ViewState& st) {
  if (st.user_cits->count == 0) return;
  // On a read-only textbase the list is viewed as it stands in memory.
  const platform::ErrorCode saved = SAVEUSERCITS(st, st.textbase.names.base);
  if (saved == platform::kOk) {
    CLEARUSERCITS(st);
    LOADUSERCITS(st, st.textbase.names.base);
  }
  clear_whole_screen(st);
  st.labels.set_single(kUserCitationsLabel);
  st.phrases.clear();
  const std::string refused =
      saved == platform::kOk ? std::string() : textbase::unwritable_message(quc_name_of(st.textbase.names.base), saved);
  if (!refused.empty()) SHOWSTATUS(st.screen, refused);
  // The file just written holds the list, so it is never empty here; the
  // test keeps the viewer's "at least one citation" safe all the same.
  if (st.user_cits->count == 0) return;
  PAGEVIEW(st, *st.user_cits, st.user_cits->count, !st.follow);
  // The last page of a text puts its end marker on row 25: the refusal is
  // said again where the command ends.
  if (!refused.empty()) SHOWSTATUS(st.screen, refused);
}

void LOADUSERCMD(ViewState& st) {
  UserCitsLoad load = LOADUSERCITS(st, st.textbase.names.base);
  if (load.cut) SHOWSTATUS(st.screen, cut_load_message(st.textbase.names.base, load));
}

void BOOLCOMMAND(ViewState& st) {
  st.bool_repeat = true;
  do {
    BOOLQUERY(st);
  } while (st.bool_repeat);
}

}  // namespace view
