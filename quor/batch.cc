#include "quor/batch.h"

#include <cctype>

#include "platform/record_file.h"
#include "query/textbase_check.h"
#include "textbase/fileset.h"
#include "textbase/hashdir.h"
#include "textbase/unusable_file.h"

namespace quor {

namespace {

// True when `name` ends in the extension of a file of a textbase, in any case.
bool ends_in_textbase_extension(std::string_view name) {
  static constexpr std::string_view kExtensions[] = {".QUT", ".QUD", ".QUI", ".QUL", ".QUQ",
                                                     ".QUB", ".QUC", ".QUM", ".QUN"};
  if (name.size() <= 4) return false;
  const std::string_view tail = name.substr(name.size() - 4);
  for (std::string_view ext : kExtensions) {
    bool same = true;
    for (size_t i = 0; i < 4 && same; ++i)
      same = std::toupper(static_cast<unsigned char>(tail[i])) == static_cast<unsigned char>(ext[i]);
    if (same) return true;
  }
  return false;
}

bool text_file_there(platform::Host& host, const std::string& qut) {
  platform::RecordFile file(host);
  return file.open(qut, textbase::kLineRecSize, platform::OpenMode::ReadOnly) != platform::kFileNotFound;
}

}  // namespace

void open_batch_textbase(BatchRun& run, std::string_view base, OpenDepth depth) {
  textbase::Runtime& rt = run.rt;
  query::Textbase& tb = run.tb;
  tb.names = textbase::SETNAMES(textbase::base_name_of(base));
  // One open, not a directory search: a folder of thousands of texts beside
  // the textbase costs nothing.
  if (!text_file_there(rt.host, tb.names.qut)) {
    // A base named by one of its files ("NOTES.QUT", as a shell completes
    // it) is that textbase, when no textbase bears the whole name.
    const std::string& whole = tb.names.base;
    if (!ends_in_textbase_extension(whole)) textbase::ERRORSTOP(rt, tb.names.qut + ": no such textbase file");
    const textbase::FileNames without = textbase::SETNAMES(whole.substr(0, whole.size() - 4));
    if (!text_file_there(rt.host, without.qut)) textbase::ERRORSTOP(rt, without.qut + ": no such textbase file");
    tb.names = without;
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
