#include "sort/quorsort.h"

#include <memory>

#include "platform/record_file.h"
#include "sort/disk_merge.h"
#include "sort/index_writer.h"
#include "sort/large_sort.h"
#include "sort/tournament_sort.h"
#include "textbase/citation_files.h"
#include "textbase/fileset.h"
#include "textbase/writer_lock.h"
#include "textbase/format.h"
#include "textbase/handles.h"
#include "textbase/hashdir.h"
#include "textbase/pending_files.h"
#include "textbase/placement.h"
#include "textbase/transient_files.h"

namespace sort {

using namespace textbase;

namespace {


// The run state of one QUORSORT run.
struct QuorSort {
  explicit QuorSort(Runtime& rt) : pending(rt), held(rt), sort(rt.host), index(rt.host) {}

  PendingFiles pending;  // the three index files until the run has succeeded
  TransientFiles held;   // with the large limits: the work and run files, removed by any stop
  FileNames names;
  Placement placement;
  std::string quq_name, qui_name, qul_name;  // final names, placement directories in front
  std::string quq_temp;
  std::unique_ptr<HashDir> hashdir;
  SortState sort;
  IndexWriter index;
};

// Indexes hash set c when its work file exists.
void index_hash_set(Runtime& rt, QuorSort& q, const Limits& limits, char c) {
  std::string name = work_file_name(q.placement.h, q.names.base, c);
  if (!EXISTS(rt, name)) return;
  platform::RecordFile work(rt.host);
  check(rt, work.open(name, kCitRecSize, rt.open_mode()), work);
  writeln(rt, std::string("Indexing ") + c + " terms...");
  uint64_t records = 0;
  check(rt, work.size(records), work);
  if (records > static_cast<uint64_t>(limits.sort_capacity))
    ERRORSTOP(rt, std::string("Hash-index file ") + c + " too large to sort.");
  if (records > 0) sort_hash_set(rt, q.sort, q.index, work, c);
  check(rt, work.close(), work);
  check(rt, rt.host.remove(name), name);
}

}  // namespace

int run(Runtime& rt, const std::vector<std::string>& args) {
  clear_screen(rt);
  writeln(rt, kBanner);
  writeln(rt);
  SETHANDLES(rt);
  const Limits limits = LIMITS(rt);
  if (limits.sort_capacity != 0) {
    const int32_t capacity = limits.sort_capacity;
    writeln(rt, "Maximum Sort Capacity: " + std::to_string(capacity) + " records (" +
                    std::to_string(static_cast<int64_t>(capacity) * kCitRecSize) + " bytes) per hash set.");
  } else {
    writeln(rt, "Maximum Sort Capacity: no limit per hash set (sorted in runs of " +
                    std::to_string(limits.sort_run_records) + " records).");
  }
  writeln(rt);
  if (args.empty()) ERRORSTOP(rt, kSyntax);
  TIMERRESET(rt.timer);
  TIMERSTART(rt.timer, rt.host);

  auto q = std::make_unique<QuorSort>(rt);
  q->names = SETNAMES(base_name_of(args[0]));
  textbase::LOCKBASE(rt, q->names, "QUORSORT");
  std::string qup = q->names.qup();
  bool noplace = args.size() >= 2 && args[1] == "NOPLACE";
  if (EXISTS(rt, qup) && !noplace) READPLACEMENT(rt, qup, kQuorsortPlacement, q->placement);
  q->quq_name = q->placement.q + q->names.quq;
  q->qui_name = q->placement.i + q->names.qui;
  q->qul_name = q->placement.l + q->names.qul;

  // The index files replace the old ones only at the end of a complete run.
  SETREADWRITE(rt);
  check(rt, q->index.qui.create_new(q->pending.add(q->qui_name), kTermRecSize), q->qui_name);
  check(rt, q->index.qul.create_new(q->pending.add(q->qul_name), kDocLineSize), q->qul_name);
  q->quq_temp = q->pending.add(q->quq_name);

  q->sort.run_names[0] = q->placement.r + "ISORT$" + ".X$" + "A";
  q->sort.run_names[1] = q->placement.x + "ISORT$" + ".X$" + "B";
  // A full disk leaves no sort work file behind (other stops leave them for
  // a look at what went wrong).
  q->index.sort_runs = q->sort.run_names;

  q->hashdir = new_hashdir(rt);
  allocate_index_buffers(rt, q->index);
  allocate_run_buffer(rt, q->sort);
  CLEARHASHDIR(*q->hashdir);
  q->index.hashdir = q->hashdir.get();

  if (limits.sort_capacity != 0) {
    for (char c = 'A'; c <= 'Z'; ++c) index_hash_set(rt, *q, limits, c);
  } else {
    // The run files of a sort killed outright go first.
    for (const std::string& name : q->sort.run_names) rt.host.remove_stale_temps(name);
    LargeSortPlan plan{q->placement.h, q->names.base,
                       {rt.host.temp_name_for(q->sort.run_names[0]), rt.host.temp_name_for(q->sort.run_names[1])}};
    q->sort.citations_read = index_sets_large(rt, limits, plan, q->held, q->index);
  }

  writeln(rt, "Read " + std::to_string(q->sort.citations_read) + " citations");
  check(rt, q->index.qui.close(), q->index.qui);
  check(rt, q->index.qul.close(), q->index.qul);
  WRITEHASHDIR(rt, *q->hashdir, q->quq_temp);
  check(rt, q->pending.commit());
  TIMERSTOP(rt.timer, rt.host);
  const double seconds = rt.timer.interval;
  const int32_t doclines = q->index.doclines_written;
  writeln(rt, "Cited " + std::to_string(q->index.terms_written) + " index terms");
  writeln(rt, "Merge-Sorted " + std::to_string(doclines) + " records");
  writeln(rt, "Sort required " + real_field(seconds, 5, 3) + " realtime seconds");
  // With nothing written the time per record is shown as 0.
  writeln(rt, "Sort T/R = " + real_field(doclines > 0 ? seconds / doclines : 0.0, 7, 5));
  writeln(rt);
  writeln(rt, "*** QUORSORT *** FIN ***");
  return 0;
}

}  // namespace sort
