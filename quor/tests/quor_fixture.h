// Textbases for the quor tests: the query engine's three-document fixture
// and the demo's sample collection, built by the package's own programs,
// and a run of the quor program with standard output and standard error
// apart.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "query/tests/textbase_fixture.h"
#include "tests/support/program_run.h"

namespace quor::fixture {

// The demo's collection (samples/*.TXT and its exclusion file), built as
// `make demo` builds it, into <dir>/SAMPLE.*.
inline void build_sample(const std::string& dir) {
  namespace fs = std::filesystem;
  const fs::path samples = fs::path(QUOR_SOURCE_DIR) / "samples";
  fs::create_directories(fs::path(dir) / "texts");
  for (const auto& e : fs::directory_iterator(samples)) {
    std::string ext = e.path().extension().string();
    if (ext == ".TXT" || ext == ".txt") fs::copy_file(e.path(), fs::path(dir) / "texts" / e.path().filename());
  }
  fs::copy_file(samples / "SAMPLE.QUX", fs::path(dir) / "SAMPLE.QUX");
  testsupport::RunOptions o;
  o.cwd = dir;
  o.unset_env = {"QUOR_DRIVE_C", "QUOR_LIMITS"};
  for (const std::vector<std::string>& step :
       {std::vector<std::string>{"quorconv", "SAMPLE", "texts/*.*"},
        std::vector<std::string>{"quorcite", "SAMPLE", "SAMPLE.QUX"}, std::vector<std::string>{"quorsort", "SAMPLE"}}) {
    auto r =
        testsupport::run_program(testsupport::bin(step[0]), std::vector<std::string>(step.begin() + 1, step.end()), o);
    ASSERT_EQ(r.exit_code, 0) << step[0] << "\n" << r.output;
  }
}

struct QuorRun {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `quor ARGS` in `dir`, with NO_COLOR unset unless `env` sets it.
inline QuorRun run_quor(const std::string& dir, const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env = {}) {
  testsupport::TempDir scratch;
  // Standard error goes to a file of its own through the shell.
  std::string script = "exec \"$0\" \"$@\" 2>" + scratch.path() + "/err";
  std::vector<std::string> sh_args = {"-c", script, testsupport::bin("quor")};
  sh_args.insert(sh_args.end(), args.begin(), args.end());
  testsupport::RunOptions o;
  o.cwd = dir;
  o.env = env;
  if (!env.count("NO_COLOR")) o.unset_env.push_back("NO_COLOR");
  auto r = testsupport::run_program("/bin/sh", sh_args, o);
  return {r.exit_code, r.output, testsupport::read_file(scratch.path() + "/err")};
}

}  // namespace quor::fixture
