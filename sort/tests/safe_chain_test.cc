// The build chain on the sample texts when the disk fills up, when links
// are planted at the names of its work files, after a run that was killed
// outright, and on files with their own permissions: a good textbase is
// never replaced by a broken one, no planted link is written through, no
// temporary file stays, and a rebuilt file keeps its permissions.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace sort {
namespace {

using testsupport::bin;
using testsupport::file_exists;
using testsupport::list_dir;
using testsupport::read_file;
using testsupport::run_program;
using testsupport::RunOptions;
using testsupport::RunResult;
using testsupport::write_file;

const char* const kTextbase[] = {"S.QUT", "S.QUD", "S.QUI", "S.QUL", "S.QUQ"};

mode_t mode_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

class SafeChain : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "t");
    const std::string samples = std::string(QUOR_SOURCE_DIR) + "/samples";
    for (const auto& e : std::filesystem::directory_iterator(samples))
      if (e.path().extension() == ".TXT") std::filesystem::copy_file(e.path(), dir / ("t/" + e.path().filename().string()));
    options.cwd = dir.path();
    options.unset_env = {"QUOR_DRIVE_C"};
  }

  RunResult run(const std::string& program, const std::vector<std::string>& args) {
    return run_program(bin(program), args, options);
  }
  // The program under bash with a file-size limit of `kib` KiB; with
  // `ignore_xfsz` the shell ignores SIGXFSZ first, as the reproduction did.
  RunResult run_limited(int kib, bool ignore_xfsz, const std::string& program, const std::string& args) {
    std::string script = "ulimit -f " + std::to_string(kib) + "; " + (ignore_xfsz ? "trap '' XFSZ; " : "") +
                         "exec " + bin(program) + " " + args;
    return run_program("/bin/bash", {"-c", script}, options);
  }
  void build() {
    for (auto [program, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"quorconv", {"S", "t/*.TXT"}}, {"quorcite", {"S"}}, {"quorsort", {"S"}}}) {
      RunResult r = run(program, args);
      ASSERT_EQ(r.exit_code, 0) << program << "\n" << r.output;
    }
  }
  std::map<std::string, std::string> textbase_bytes() {
    std::map<std::string, std::string> files;
    for (const char* name : kTextbase) files[name] = read_file(dir / name);
    return files;
  }
  // Every name in the folder but the texts and the five files of the set.
  std::vector<std::string> left_over() {
    std::vector<std::string> names;
    for (const std::string& n : list_dir(dir.path())) {
      bool known = n == "t";
      for (const char* name : kTextbase) known = known || n == name;
      if (!known) names.push_back(n);
    }
    return names;
  }

  testsupport::TempDir dir;
  RunOptions options;
};

TEST_F(SafeChain, AFullDiskStopsEachProgramWithItsWarningAndReplacesNothing) {
  build();
  if (HasFatalFailure()) return;
  const auto good = textbase_bytes();
  ASSERT_GT(good.at("S.QUT").size(), 51200u);

  // QUORCONV: the 50 KiB limit cuts the first block of .QUT; with SIGXFSZ
  // ignored (the reproduction) or left as it is (the program ignores it).
  for (bool ignore : {true, false}) {
    SCOPED_TRACE(ignore);
    RunResult r = run_limited(50, ignore, "quorconv", "S 't/*.TXT'");
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_NE(r.output.find("*BIOPUT* Warning: Requested # of records not flushed\n"
                            "*ERROR* Disk full writing S.QUT\n"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("FIN"), std::string::npos);
    EXPECT_EQ(textbase_bytes(), good);
    EXPECT_EQ(left_over(), std::vector<std::string>{});
  }

  // QUORCITE: a work file reaches the limit; none of the 26 is left, so
  // QUORSORT finds nothing to build half an index from.
  RunResult r = run_limited(25, false, "quorcite", "S");
  EXPECT_EQ(r.exit_code, 1) << r.output;
  const size_t warning = r.output.find("*WARNING* Requested # of recs not flushed for ");
  ASSERT_NE(warning, std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" hash!\n*ERROR* Disk full writing S.I$", warning), std::string::npos) << r.output;
  EXPECT_EQ(left_over(), std::vector<std::string>{});

  // QUORSORT: the index files reach the limit; the old index stays, and
  // neither a temporary file nor a sort work file is left.
  ASSERT_EQ(run("quorcite", {"S"}).exit_code, 0);
  r = run_limited(20, false, "quorsort", "S");
  EXPECT_EQ(r.exit_code, 1) << r.output;
  // The sort's own error line stays as it was, after the reason.
  EXPECT_NE(r.output.find("Disk full writing ISORT$.X$A\n*ERROR* WRITETAREA1: Unable to write record\n"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(textbase_bytes(), good);
  for (const std::string& n : left_over()) EXPECT_EQ(n.rfind("S.I$", 0), 0u) << n;
}

TEST_F(SafeChain, PlantedLinksAtWorkAndRunFilesAreReplacedNotWrittenThrough) {
  write_file(dir / "victim", "precious");
  for (const char* name : {"S.I$H", "S.I$T", "ISORT$.X$A", "ISORT$.X$B"})
    ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / name).c_str()), 0);
  build();
  EXPECT_EQ(read_file(dir / "victim"), "precious");
  EXPECT_EQ(left_over(), std::vector<std::string>{"victim"});
}

TEST_F(SafeChain, ALaterRunRemovesWhatAKilledRunLeftAndARebuildKeepsPermissions) {
  build();
  if (HasFatalFailure()) return;
  // A run killed outright leaves its temporary file; its process is gone.
  pid_t child = ::fork();
  if (child == 0) std::_Exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string stale = "S.QUT.~" + std::to_string(child) + ".k3j9x0qzabcd";
  write_file(dir / stale, "half a text");
  for (const char* name : kTextbase) ::chmod((dir / name).c_str(), 0600);
  build();
  EXPECT_FALSE(file_exists(dir / stale));
  for (const char* name : kTextbase) EXPECT_EQ(mode_of(dir / name), 0600u) << name;
}

}  // namespace
}  // namespace sort
