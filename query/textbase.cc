#include "query/textbase.h"

#include <optional>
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
  if (check != Check::kCaller) check_textbase_files(rt, tb);
}

void load_tables(textbase::Runtime& rt, Textbase& tb, const LoadingShown& show, Check check) {
  textbase::LOADDOCS(rt, tb.qud, tb.names.qud, *tb.docs, show);
  textbase::LOADHASHDIR(rt, *tb.hashdir, tb.names.quq);
  if (check == Check::kStop) check_textbase_tables(rt, tb);
  if (check == Check::kStopButCitations)
    if (std::optional<TextbaseFault> fault = textbase_tables_fault_but_citations(rt, tb))
      textbase::ERRORSTOP(rt, textbase_fault_message(*fault, tb.names));
}

namespace {

void close_files(Textbase& tb) {
  for (platform::RecordFile* f : {&tb.qud, &tb.qui, &tb.qul, &tb.qut})
    if (f->is_open()) f->close();
}

// True when every open file of the set is still the one its name leads to.
bool set_unchanged(Textbase& tb) {
  return tb.qud.still_named() && tb.qui.still_named() && tb.qul.still_named() && tb.qut.still_named();
}

}  // namespace

void open_and_load(textbase::Runtime& rt, Textbase& tb, const LoadingShown& show, Check check) {
  for (int attempt = 1;; ++attempt) {
    open_files(rt, tb, Check::kCaller);
    std::optional<TextbaseFault> fault = textbase_files_fault(rt, tb);
    if (!fault) {
      load_tables(rt, tb, show, Check::kCaller);
      fault = check == Check::kStopButCitations ? textbase_tables_fault_but_citations(rt, tb)
                                                : textbase_tables_fault(rt, tb);
    }
    const bool last = attempt == kOpenTries;
    // A set that agrees is taken when nothing was replaced under it, or when
    // it keeps being replaced (a writer that never rests).
    if (!fault && (last || set_unchanged(tb))) return;
    if (last) {
      if (check != Check::kCaller) textbase::ERRORSTOP(rt, textbase_fault_message(*fault, tb.names));
      return;
    }
    close_files(tb);
    rt.host.pause(kOpenPauseMs);
  }
}

void open_textbase(textbase::Runtime& rt, Textbase& tb, std::string_view base) {
  tb.names = textbase::SETNAMES(std::string(base));
  allocate_tables(rt, tb);
  open_and_load(rt, tb);
}

}  // namespace query
