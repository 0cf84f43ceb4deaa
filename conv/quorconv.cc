#include "conv/conv.h"
#include "conv/convert.h"
#include "conv/directory.h"
#include "platform/threads.h"
#include "textbase/format.h"
#include "textbase/timer.h"
#include "textbase/writer_lock.h"

namespace conv {

using textbase::check;
using textbase::writeln;

namespace {

// Threads reading the files ahead of the conversion.
constexpr int kReaders = 2;

void write_summary(ConvState& s) {
  writeln(s.rt);
  writeln(s.rt, "QUOR processed " + std::to_string(s.documents) + " files consisting of " +
                    std::to_string(s.lines_total) + " lines [" + std::to_string(s.input_bytes) + " bytes].");
  if (s.truncated_bytes > 0)
    writeln(s.rt, "Truncation of " + std::to_string(s.truncated_bytes) + " bytes was necessary.");
  writeln(s.rt);
  writeln(s.rt, "QUOR text conversion required " + textbase::real_field(s.rt.timer.interval, 3, 1) + " seconds.");
  writeln(s.rt);
  writeln(s.rt, "*** QUORCONV *** FIN ***");
}

}  // namespace

std::string extra_parameters_note(size_t extra) {
  // Most often an unquoted pattern that the shell expanded: only its first
  // file would be converted, so say so before the run.
  const std::string count = std::to_string(extra) + (extra == 1 ? " extra parameter was" : " extra parameters were");
  return "Note: " + count + " ignored; quote a file pattern, as in \"docs/*.txt\".";
}

int run(ConvState& s, const std::vector<std::string>& args) {
  textbase::Runtime& rt = s.rt;
  textbase::clear_screen(rt);
  writeln(rt, kBanner);
  writeln(rt);
  writeln(rt);
  s.limits = textbase::LIMITS(rt);
  if (args.size() < 2) textbase::ERRORSTOP(rt, kSyntax);
  if (args.size() > 2) writeln(rt, extra_parameters_note(args.size() - 2));

  textbase::TIMERRESET(rt.timer);
  textbase::TIMERSTART(rt.timer, rt.host);
  allocate_buffers(s);

  // The file pattern is used whole; only the base name is cut (to 64).
  s.file_pattern = args[1];
  s.names = textbase::SETNAMES(textbase::base_name_of(args[0]));
  textbase::LOCKBASE(rt, s.names, "QUORCONV");

  DIR(s);
  if (s.dir_list.empty()) textbase::ERRORSTOP(rt, "No files found matching " + s.file_pattern);

  // Written under a temporary name, put in place with .QUD at the end. A
  // failure to create it names the file the user asked for.
  check(rt, s.qut.create_new(s.pending.add(s.names.qut), textbase::kLineRecSize), s.names.qut);
  s.documents = 0;
  s.lines_total = 0;
  s.input_bytes = 0;
  s.truncated_bytes = 0;
  s.out_count = 0;

  // With more than one file, readers open and read the next files while
  // one is converted.
  if (s.dir_list.size() > 1 && rt.host.files_from_threads() && platform::hardware_threads() > 1) {
    std::vector<std::string> paths;
    paths.reserve(s.dir_list.size());
    for (const platform::FindEntry& entry : s.dir_list) paths.push_back(s.dir + s.separator + entry.name);
    s.ahead = std::make_unique<ReadAhead>(rt.host, std::move(paths), kReadBlockBytes, kReaders);
  }
  s.files_converted = 0;
  for (const platform::FindEntry& entry : s.dir_list) CONVERTDOC(s, entry);
  s.ahead.reset();

  BIOPUT(s);
  check(rt, s.qut.close(), s.qut);
  WRITEDOCINDEX(s, s.pending.add(s.names.qud));
  check(rt, s.pending.commit());

  textbase::TIMERSTOP(rt.timer, rt.host);
  write_summary(s);
  return 0;
}

}  // namespace conv
