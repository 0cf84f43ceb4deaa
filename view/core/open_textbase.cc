#include "view/core/open_textbase.h"

#include "platform/console.h"
#include "query/textbase.h"
#include "textbase/fileset.h"
#include "textbase/runtime.h"
#include "textbase/unusable_file.h"
#include "view/core/colors.h"

namespace view {

namespace {

constexpr char kUpArrow = static_cast<char>(24);

void show_loading(ViewState& st, std::string_view name) {
  platform::Console& c = st.screen.con;
  c.gotoxy(30, 12);
  c.textcolor(colour(FRAMECOLOR));
  // The name as glyphs: a control byte in it is a symbol on the screen, not
  // a tone, a backspace or a line end.
  c.write("Loading ");
  c.write_glyphs(name);
  c.present();
}

}  // namespace

void refuse_unusable_files(ViewState& st) {
  const textbase::FileNames& n = st.textbase.names;
  for (const std::string& name : {n.qut, n.qud, n.qui, n.qul, n.quq, n.qun, n.qum, quc_name_of(n.base),
                                  quc_name_of("QUOR")})
    textbase::refuse_unusable_file(st.rt, name);
}

std::string not_in_index_marker() {
  std::string arrows(3, kUpArrow);
  return arrows + " Term not in index " + arrows;
}

UserCitsLoad OPENTEXTBASE(ViewState& st) {
  textbase::Runtime& rt = st.rt;
  query::allocate_tables(rt, st.textbase);
  st.term_cits = query::new_citation_list(rt);
  st.user_cits = query::new_citation_list(rt);

  CLEARUSERCITS(st);
  UserCitsLoad initial = LOADUSERCITS(st, "QUOR");

  query::open_files(rt, st.textbase);
  // The notes file is made only once the files are known to belong
  // together.
  const std::string& qun = st.textbase.names.qun;
  if (!textbase::EXISTS(rt, qun)) {
    platform::Handle h = platform::kNoHandle;
    platform::ErrorCode e = rt.host.create(qun, h);
    // A textbase on a read-only folder or medium is viewed all the same.
    st.notes_refused = e == platform::kAccessDenied;
    if (!st.notes_refused) {
      textbase::check(rt, e, qun);
      textbase::check(rt, rt.host.close(h), qun);
    }
  }
  query::load_tables(rt, st.textbase, [&st](std::string_view name) { show_loading(st, name); });
  return initial;
}

}  // namespace view
