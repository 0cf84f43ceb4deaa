// quor build BASE PATH...: one command from folders of today's text files to
// a textbase (quor/build_run.h has the stages).
#include <string>

#include "quor/build_options.h"
#include "quor/build_run.h"
#include "quor/commands.h"
#include "quor/source_paths.h"

namespace quor {

int build_main(platform::Host& host, Args args) {
  BuildOptions options;
  std::string error;
  if (!parse_build_options(args, options, error)) {
    host.err("quor build: " + error + "\n");
    host.err(kBuildUsage);
    return 2;
  }
  if (options.help) {
    host.out(kBuildUsage);
    return 0;
  }
  if (options.folder.empty()) options.folder = current_folder();
  BuildFigures figures;
  int code = run_build(host, options, figures);
  if (code == 0 && !options.quiet) host.out(summary_text(options.base, figures));
  return code;
}

}  // namespace quor
