#include "quor/batch.h"

#include "query/textbase_check.h"
#include "textbase/fileset.h"
#include "textbase/hashdir.h"
#include "textbase/unusable_file.h"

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
  // A folder, FIFO or device at a name of the set is named as what it is,
  // not as a bare access denied (nor waited on, for a FIFO).
  for (const std::string* name : {&tb.names.qud, &tb.names.qui, &tb.names.qul, &tb.names.quq, &tb.names.qut})
    textbase::refuse_unusable_file(rt, *name);
  query::allocate_tables(rt, tb);
  switch (depth) {
    case OpenDepth::kUnchecked:
      query::open_and_load(rt, tb, {}, query::Check::kCaller);
      break;
    case OpenDepth::kFiles:
      query::open_files(rt, tb);
      break;
    case OpenDepth::kHashDir:
      query::open_files(rt, tb);
      textbase::LOADHASHDIR(rt, *tb.hashdir, tb.names.quq);
      break;
    case OpenDepth::kTables:
      query::open_and_load(rt, tb);
      break;
    case OpenDepth::kTablesCitationsOnUse:
      query::open_and_load(rt, tb, {}, query::Check::kStopButCitations);
      break;
  }
}

void check_citations_used(BatchRun& run, std::span<const textbase::DOCLINE> cits) {
  if (!query::cited_lines_held(*run.tb.docs, cits))
    textbase::ERRORSTOP(run.rt, query::textbase_fault_message(query::TextbaseFault::kCitationsOutsideText, run.tb.names));
}

}  // namespace quor
