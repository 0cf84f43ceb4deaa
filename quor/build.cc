// quor build BASE PATH...: one command from folders of today's text files to
// a textbase (quor/build_run.h has the stages).
#include <algorithm>
#include <string>
#include <vector>

#include "quor/build_options.h"
#include "quor/build_run.h"
#include "quor/commands.h"
#include "quor/source_paths.h"
#include "textbase/build_record.h"
#include "textbase/fileset.h"

namespace quor {

namespace {

// The build record of `base` for a rebuild, or why there is none to use.
std::string rebuild_spec(platform::Host& host, const std::string& base, textbase::BuildSpec& out) {
  const textbase::FileNames names = textbase::SETNAMES(base);
  const std::string qub = names.qub();
  const std::string none = "no PATH to build from, and no build record " + qub + " to build " + base + " again from";
  platform::FolderEntry entry;
  if (host.path_entry(qub, entry) != platform::kOk) return none;
  platform::Handle h = platform::kNoHandle;
  if (host.open(qub, platform::OpenMode::ReadOnly, h) != platform::kOk) return qub + ": cannot be read";
  std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(entry.size, uint64_t{1} << 34)));
  size_t done = 0;
  platform::ErrorCode code = host.read(h, bytes.data(), bytes.size(), done);
  host.close(h);
  if (code != platform::kOk) return qub + ": cannot be read";
  bytes.resize(done);
  textbase::BuildRecord record;
  if (std::string why = textbase::decode_build_record(bytes, record); !why.empty())
    return qub + ": " + why + "; name the PATHs to build from";
  textbase::Fingerprint now;
  std::string failed;
  if (textbase::fingerprint_files(host, names.qut, names.qud, names.qui, names.qul, names.quq, now, failed) !=
          platform::kOk ||
      !(now == record.bind))
    return qub + " belongs to other files (the DOS programs rebuilt " + base + " since?); name the PATHs to build from";
  if (!record.spec || record.spec->paths.empty()) return qub + " holds no PATHs; name the PATHs to build from";
  out = *record.spec;
  return {};
}

// The options of a rebuild: the recorded option words, then those given
// now, then the recorded PATHs (joined to the build's folder when it runs
// from another one, and recorded as they were named).
std::string rebuild_options(platform::Host& host, Args args, BuildOptions& options) {
  textbase::BuildSpec spec;
  if (std::string why = rebuild_spec(host, options.base, spec); !why.empty()) return why;
  const std::string here = current_folder();
  std::vector<std::string> words;
  for (size_t i = 0; i < spec.options.size(); ++i) {
    words.push_back(spec.options[i]);
    // A file the options name is named from the build's folder.
    if (spec.options[i] == "--exclude" && i + 1 < spec.options.size())
      words.push_back(open_path(spec.options[++i], spec.folder, here));
  }
  words.insert(words.end(), args.begin(), args.end());
  for (const std::string& p : spec.paths) words.push_back(open_path(p, spec.folder, here));
  BuildOptions again;
  std::string error;
  if (!parse_build_options(Args(words), again, error)) return "the recorded options: " + error;
  again.named_paths = spec.paths;
  again.folder = spec.folder;
  if (spec.folder != here) again.record_prefix = spec.folder.ends_with('/') ? spec.folder : spec.folder + "/";
  options = std::move(again);
  return {};
}

}  // namespace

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
  if (options.paths.empty()) {
    if (std::string why = rebuild_options(host, args, options); !why.empty()) {
      host.err("quor build: " + why + "\n");
      host.err(kBuildUsage);
      return 2;
    }
  }
  if (options.folder.empty()) options.folder = current_folder();
  BuildFigures figures;
  int code = run_build(host, options, figures);
  if (code == 0 && !options.quiet) host.out(summary_text(options.base, figures));
  return code;
}

}  // namespace quor
