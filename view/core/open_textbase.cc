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
  c.present_frame();
}

}  // namespace

bool beyond_dos_limits(textbase::Runtime& rt, query::Textbase& tb) {
  // The DOS sort takes at most 8192 citations a hash set.
  constexpr uint64_t kDosCitations = 26 * 8192;
  uint64_t citations = 0;
  textbase::check(rt, tb.qul.size(citations), tb.qul);
  return tb.docs->count > textbase::kMaxDocuments || citations > kDosCitations;
}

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
  const bool large = textbase::LIMITS(rt).large;
  query::allocate_tables(rt, st.textbase);
  st.term_cits = query::new_citation_list(rt);
  // The user citation list is lifted by the setting only.
  st.user_cits = query::new_citation_list(rt, large ? query::kFormatMaxCitations : query::kMaxCitations);

  CLEARUSERCITS(st);
  UserCitsLoad initial = LOADUSERCITS(st, "QUOR");

  // Names come faster than a screen shows them (thousands of documents in a
  // large textbase): the load names the last one loaded now and then, and
  // one is drawn only when a frame is due, and the last one always, so the
  // screen ends as if every name had been drawn.
  std::string last;
  query::open_and_load(rt, st.textbase, [&st, &last](std::string_view name) {
    if (st.screen.con.frame_due()) {
      show_loading(st, name);
      last.clear();
    } else {
      last.assign(name);
    }
  });
  if (!last.empty()) show_loading(st, last);
  st.screen.con.present();  // the last name, whatever the frames skipped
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
  // The term and Boolean list is sized to the textbase: with the large
  // limits it grows to hold a term's every citation, past 65535 too; a
  // textbase larger than the DOS edition could build lists up to 65535
  // without them, and row 25 says when a term has more.
  if (large)
    st.term_cits = query::new_growing_citation_list(rt);
  else if (beyond_dos_limits(rt, st.textbase))
    query::resize_citation_list(rt, *st.term_cits, query::kFormatMaxCitations);
  return initial;
}

}  // namespace view
