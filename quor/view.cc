#include <string>
#include <vector>

#include "platform/program_exec.h"
#include "quor/batch.h"
#include "quor/commands.h"
#include "quor/options.h"

namespace quor {

namespace {

constexpr std::string_view kUsage =
    "usage: quor view BASE [OPTIONS]\n"
    "\n"
    "Opens the textbase BASE in QUORVIEW, the full-screen viewer installed\n"
    "beside quor. OPTIONS are the viewer's option letters, in one word:\n"
    "  B   do not use the index browse term list\n"
    "  H   no help summary at start\n";

}  // namespace

int view_main(platform::Host& host, Args args) {
  // The viewer's own parameters are passed on as they are: only a first
  // word asking for help is quor's.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return show_usage(kUsage);
  if (args.empty()) return usage_error("view", "the textbase BASE is missing", kUsage);
  if (args.size() > 2) return usage_error("view", "too many words: BASE and one word of options", kUsage);
  // A missing or damaged textbase is said here as quor find says it (one
  // line on standard error, exit code 2) before the viewer is started:
  // QUORVIEW itself keeps its DOS messages and codes. The check opens and
  // closes the files; the viewer opens them again on its own.
  {
    BatchRun run(host, "view");
    open_batch_textbase(run, args[0], OpenDepth::kTables);
  }
  std::string why = platform::exec_sibling("quorview", std::vector<std::string>(args.begin(), args.end()));
  return command_error("view", "cannot start quorview: " + why, 2);
}

}  // namespace quor
