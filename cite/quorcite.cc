#include "cite/quorcite.h"

#include <cstdint>
#include <memory>

#include "cite/exclusion.h"
#include "cite/indexer.h"
#include "cite/part_citing.h"
#include "cite/scan_in_parts.h"
#include "cite/term_builder.h"
#include "platform/record_file.h"
#include "textbase/allocate.h"
#include "textbase/citation_files.h"
#include "textbase/doctable.h"
#include "textbase/fileset.h"
#include "textbase/writer_lock.h"
#include "textbase/format.h"
#include "textbase/handles.h"
#include "textbase/placement.h"
#include "textbase/transient_files.h"

namespace cite {

using textbase::Runtime;

namespace {

// The exclusion file the parameters choose, or empty for none.
std::string choose_exclusion_file(Runtime& rt, const std::vector<std::string>& args,
                                  const textbase::FileNames& names) {
  bool second = args.size() >= 2;
  bool all = second && (args[1] == "/A" || args[1] == "/ALL");
  if (second && !all && args[1] != "NOPLACE")
    return args[1].find('.') != std::string::npos ? args[1] : args[1] + ".QUX";
  if (all) return {};
  return default_exclusion_file(rt, names);
}

}  // namespace

int run(Runtime& rt, const std::vector<std::string>& args) {
  textbase::clear_screen(rt);
  textbase::writeln(rt, kBanner);
  textbase::writeln(rt);
  const textbase::Limits limits = textbase::LIMITS(rt);
  if (args.empty()) textbase::ERRORSTOP(rt, kSyntax);

  textbase::TIMERRESET(rt.timer);
  textbase::TIMERSTART(rt.timer, rt.host);
  // 32 files are open at once during the scan: the standard ones, the text
  // and the 26 work files.
  textbase::SETHANDLES(rt);

  const std::string base = textbase::base_name_of(args[0]);
  const textbase::FileNames names = textbase::SETNAMES(base);
  textbase::LOCKBASE(rt, names, "QUORCITE");

  textbase::Placement placement;
  bool noplace = (args.size() >= 2 && args[1] == "NOPLACE") || (args.size() >= 3 && args[2] == "NOPLACE");
  if (!noplace && textbase::EXISTS(rt, names.qup()))
    textbase::READPLACEMENT(rt, names.qup(), textbase::kQuorcitePlacement, placement);

  std::unique_ptr<ExclusionTable> exclusion;
  std::string exclusion_name = choose_exclusion_file(rt, args, names);
  if (!exclusion_name.empty() && textbase::EXISTS(rt, exclusion_name)) {
    exclusion = load_exclusion(rt, exclusion_name);
    textbase::writeln(rt, "Loaded " + std::to_string(exclusion->count) + " items in term exclusion table.");
  }

  auto docs = allocate<textbase::DOCTABLE>(rt);
  uint64_t doc_records = 0;
  {
    platform::RecordFile qud(rt.host);
    textbase::LOADDOCS(rt, qud, names.qud, *docs);
    textbase::check(rt, qud.size(doc_records), qud);
    textbase::check(rt, qud.close(), qud);
  }

  platform::RecordFile qut(rt.host);
  textbase::SETREADONLY(rt);
  textbase::check(rt, qut.open(names.qut, textbase::kLineRecSize, rt.open_mode()), qut);
  textbase::SETREADWRITE(rt);
  uint64_t lines = 0;
  textbase::check(rt, qut.size(lines), qut);
  // Citations of a text that the document table does not describe would
  // name the wrong documents.
  if (!textbase::documents_cover_text(*docs, lines, doc_records <= static_cast<uint64_t>(docs->count)))
    textbase::ERRORSTOP(rt, textbase::documents_mismatch_message(names.qud, names.qut));
  textbase::writeln(rt);

  auto sets = std::make_unique<textbase::CitationSets>(rt.host);
  sets->lines_total = static_cast<int32_t>(lines);
  // With the large limits a run that stops part-way leaves no work files
  // behind; complete, they are QUORSORT's input.
  textbase::TransientFiles work_files(rt);
  if (limits.large)
    for (char c = 'A'; c <= 'Z'; ++c) work_files.hold(textbase::work_file_name(placement.h, base, c));
  textbase::OPENSETS(rt, *sets, placement.h, base);
  // The text is cited in parts side by side; the work files are the same.
  // With the large limits each part's citations go to the work files set by
  // set; otherwise they are handed to CITE one by one in text order, so
  // that every write, progress line and stop is that of one scan.
  CitingCounts counts;
  if (limits.large)
    CITEINPARTS(rt, qut, *docs, exclusion.get(), *sets, counts);
  else
    scan_text_in_parts(rt, qut, *docs, exclusion.get(), *sets, counts);
  textbase::CLOSESETS(rt, *sets);
  work_files.release_all();
  textbase::check(rt, qut.close(), qut);

  textbase::TIMERSTOP(rt.timer, rt.host);
  const double seconds = rt.timer.interval;
  const int32_t cited = sets->cited;
  // With nothing cited the ratio has no value; it is shown as 0.
  const double ratio = cited > 0 ? seconds / cited : 0.0;
  textbase::writeln(rt, textbase::int_field(counts.examined, 7) + " terms from " +
                            std::to_string(docs->count) + " documents were examined.");
  textbase::writeln(rt, textbase::int_field(cited, 7) + " terms were cited for indexing.");
  textbase::writeln(rt, textbase::int_field(counts.excluded, 7) + " terms were excluded from the citation list.");
  textbase::writeln(rt);
  textbase::writeln(rt, "Realtime clock: " + textbase::real_field(seconds, 3, 1) + " seconds.");
  textbase::writeln(rt, "Cite T/R = " + textbase::real_field(ratio, 7, 5));
  textbase::writeln(rt);
  textbase::writeln(rt, "*** QUORCITE *** FIN ***");
  return 0;
}

}  // namespace cite
