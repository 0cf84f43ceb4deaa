#include "query/textbase.h"

#include <string>

#include "query/textbase_check.h"
#include "textbase/allocate.h"
#include "textbase/records.h"

namespace query {

namespace {

void open_read_only(textbase::Runtime& rt, platform::RecordFile& f, const std::string& name, size_t record_size,
                    textbase::CallSite where = textbase::CallSite::here()) {
  textbase::check(rt, f.open(name, record_size, rt.open_mode()), f, where);
}

}  // namespace

void allocate_tables(textbase::Runtime& rt, Textbase& tb) {
  tb.docs = textbase::allocate<textbase::DOCTABLE>(rt);
  tb.hashdir = textbase::new_hashdir(rt);
}

void open_files(textbase::Runtime& rt, Textbase& tb, Check check) {
  const textbase::FileNames& n = tb.names;
  textbase::SETREADONLY(rt);
  open_read_only(rt, tb.qud, n.qud, textbase::kDocRecSize);
  open_read_only(rt, tb.qui, n.qui, textbase::kTermRecSize);
  open_read_only(rt, tb.qul, n.qul, textbase::kDocLineSize);
  {
    // Opened here so that a missing .QUQ stops in the order of the set;
    // LOADHASHDIR reads it later.
    platform::RecordFile quq(rt.host);
    open_read_only(rt, quq, n.quq, textbase::kHashDirSize);
    textbase::check(rt, quq.close(), quq);
  }
  open_read_only(rt, tb.qut, n.qut, textbase::kLineRecSize);
  textbase::SETREADWRITE(rt);
  // Files that do not belong together stop here, before anything is loaded
  // from them.
  if (check == Check::kStop) check_textbase_files(rt, tb);
}

void load_tables(textbase::Runtime& rt, Textbase& tb, const LoadingShown& show, Check check) {
  textbase::LOADDOCS(rt, tb.qud, tb.names.qud, *tb.docs, show);
  textbase::LOADHASHDIR(rt, *tb.hashdir, tb.names.quq);
  if (check == Check::kStop) check_textbase_tables(rt, tb);
}

void open_textbase(textbase::Runtime& rt, Textbase& tb, std::string_view base) {
  tb.names = textbase::SETNAMES(std::string(base));
  allocate_tables(rt, tb);
  open_files(rt, tb);
  load_tables(rt, tb);
}

}  // namespace query
