#include "quor/batch.h"

#include "textbase/fileset.h"
#include "textbase/hashdir.h"

namespace quor {

void open_batch_textbase(BatchRun& run, std::string_view base, OpenDepth depth) {
  textbase::Runtime& rt = run.rt;
  query::Textbase& tb = run.tb;
  tb.names = textbase::SETNAMES(textbase::base_name_of(base));
  {
    // One open, not a directory search: a folder of thousands of texts
    // beside the textbase costs nothing.
    platform::RecordFile qut(rt.host);
    if (qut.open(tb.names.qut, textbase::kLineRecSize, platform::OpenMode::ReadOnly) == platform::kFileNotFound)
      textbase::ERRORSTOP(rt, tb.names.qut + ": no such textbase file");
  }
  query::allocate_tables(rt, tb);
  query::open_files(rt, tb, depth == OpenDepth::kUnchecked ? query::Check::kCaller : query::Check::kStop);
  switch (depth) {
    case OpenDepth::kUnchecked:
    case OpenDepth::kFiles:
      break;
    case OpenDepth::kHashDir:
      textbase::LOADHASHDIR(rt, *tb.hashdir, tb.names.quq);
      break;
    case OpenDepth::kTables:
      query::load_tables(rt, tb);
      query::load_build_record(rt, tb);
      break;
  }
}

}  // namespace quor
