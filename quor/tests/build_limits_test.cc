// quor build at the edges of its resources and of its input: out of open
// files or memory is one error and the old textbase kept, never a skipped
// file or an abort; a file is read to the size it had when opened; another
// user's links inside the tree are not followed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/test_host.h"
#include "quor/build_run.h"
#include "quor/commands.h"
#include "quor/tests/quor_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/stop_code.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::write_file;

std::map<std::string, std::string> files_of(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const std::string& n : testsupport::list_dir(dir))
    if (fs::is_regular_file(fs::path(dir) / n)) out[n] = read_file(dir + "/" + n);
  return out;
}

class BuildLimits : public ::testing::Test {
 protected:
  BuildLimits() : chdir(dir.path()) {
    fs::create_directories(dir / "in");
    for (int i = 0; i < 6; ++i) write_file(dir / ("in/f" + std::to_string(i) + ".txt"), "lamp word" + std::to_string(i) + "\n");
  }

  int build(std::vector<std::string> args) { return build_on(host, args); }
  static int build_on(platform::TestHost& host, std::vector<std::string> args) {
    host.errors.clear();
    return testsupport::exit_code_of([&] { return build_main(host, Args(args)); });
  }

  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir;
  platform::TestHost host;
};

TEST_F(BuildLimits, OutOfOpenFilesOrMemoryStopsTheBuildAndNeverSkipsAFile) {
  ASSERT_EQ(build({"-q", "BASE", "in"}), 0) << host.errors;
  write_file(dir / "in/g.txt", "lamp more\n");
  // Each open of the build in turn finds the process out of handles or
  // memory: the build stops with one line naming the resource, or (past
  // the last open) completes with every file.
  for (platform::ErrorCode code : {platform::kTooManyOpenFiles, platform::kHeapOverflow}) {
    const std::map<std::string, std::string> before = files_of(dir.path());
    int nth = 1;
    for (;; ++nth) {
      platform::TestHost faulty;
      faulty.fail_call(platform::HostCall::Open, nth, code);
      int exit = build_on(faulty, {"-q", "BASE", "in"});
      if (exit == 0) break;
      EXPECT_EQ(exit, 1) << nth;
      EXPECT_NE(faulty.errors.find(code == platform::kTooManyOpenFiles ? "too many open files" : "out of memory"),
                std::string::npos)
          << faulty.errors;
      EXPECT_EQ(std::count(faulty.errors.begin(), faulty.errors.end(), '\n'), 1) << faulty.errors;
      EXPECT_TRUE(files_of(dir.path()) == before) << nth;
    }
    EXPECT_GT(nth, 7);
    EXPECT_EQ(read_file(dir / "BASE.QUD").size(), 7u * 1698);
  }
}

TEST_F(BuildLimits, AFileIsReadToTheSizeItHadWhenOpenedAndOneFoundShorterStopsTheBuild) {
  // Every read of the growing file first appends a line to it, as a log
  // being written would: the build takes the file as it stood when opened.
  struct GrowingHost : platform::TestHost {
    platform::ErrorCode read(platform::Handle h, void* buf, size_t bytes, size_t& done) override {
      if (appended < 10000) {
        std::ofstream(grower, std::ios::app) << "lamp growing line\n";
        ++appended;
      }
      return TestHost::read(h, buf, bytes, done);
    }
    std::string grower;
    int appended = 0;
  } growing;
  fs::create_directories(dir / "grow");
  growing.grower = dir / "grow/log.txt";
  write_file(growing.grower, "lamp first line\n");
  BuildOptions options;
  options.base = "GROW";
  options.paths = {"grow"};
  options.quiet = true;
  BuildFigures figures;
  ASSERT_EQ(run_build(growing, options, figures), 0) << growing.errors;
  EXPECT_EQ(figures.lines, 1);
  EXPECT_EQ(figures.input_bytes, 16);

  ASSERT_EQ(build({"-q", "BASE", "in"}), 0) << host.errors;
  const std::map<std::string, std::string> before = files_of(dir.path());
  host.short_call(platform::HostCall::Read, 1);  // the file ends before its size
  EXPECT_EQ(build({"-q", "BASE", "in"}), 1);
  EXPECT_NE(host.errors.find("in/f0.txt: changed while it was read"), std::string::npos) << host.errors;
  EXPECT_TRUE(files_of(dir.path()) == before);
}

// The program itself under the shell's limits, as a user meets them.
TEST(BuildProgramLimits, LowLimitsOfOpenFilesAndMemoryGiveOneMessageAndKeepTheTextbase) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "big");
  for (int i = 0; i < 400; ++i) write_file(dir / ("big/f" + std::to_string(i) + ".txt"), "lamp w" + std::to_string(i) + "\n");
  // A file of 2 MB of distinct words: its citations alone take more memory
  // than the limit below leaves the program.
  std::string words;
  for (int i = 0; i < 60000; ++i) words += "lamp w" + std::to_string(i) + " x" + std::to_string(i * 7) + "\n";
  write_file(dir / "big/words.txt", words);
  ASSERT_EQ(fixture::run_quor(dir.path(), {"build", "-q", "BG", "big"}).exit_code, 0);
  const std::map<std::string, std::string> before = files_of(dir.path());
  // A small build opens few files at once and starts no threads: five
  // descriptors leave it two, and 12 MB of address space hold the program
  // but not its work.
  for (const char* limit : {"ulimit -n 5", "ulimit -v 12000"}) {
    SCOPED_TRACE(limit);
    testsupport::RunOptions o;
    o.cwd = dir.path();
    auto r = testsupport::run_program(
        "/bin/sh", {"-c", "exec 2>&1; " + std::string(limit) + "; exec \"$0\" build BG big", testsupport::bin("quor")}, o);
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_EQ(r.output.rfind("quor build: ", 0), 0u) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_TRUE(files_of(dir.path()) == before);
  }
}

// A link that user nobody planted in the tree, to a file only root may
// read, must not put that file into the textbase.
TEST(BuildProgramLinks, AnotherUsersLinkInTheTreeIsCountedAndNotFollowedUnlessAsked) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  const uid_t nobody = 65534;
  if (!fs::exists("/etc/passwd") || read_file("/etc/passwd").find("nobody:") == std::string::npos)
    GTEST_SKIP() << "no user nobody";
  testsupport::TempDir dir;
  fs::create_directories(dir / "tree");
  write_file(dir / "secret.txt", "rootsecret hidden words\n");
  ::chmod((dir / "secret.txt").c_str(), 0600);
  write_file(dir / "tree/a.txt", "lamp ordinary text\n");
  fs::create_symlink(dir / "secret.txt", dir / "tree/zz.txt");
  fs::create_symlink(dir / "secret.txt", dir / "tree/mine.txt");
  ASSERT_EQ(::lchown((dir / "tree/zz.txt").c_str(), nobody, nobody), 0);

  auto r = fixture::run_quor(dir.path(), {"build", "B", "tree"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("tree/zz.txt: a symbolic link owned by another user, skipped"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("1 links of other users"), std::string::npos) << r.out;
  // The user's own link is followed as before: the secret is there once.
  EXPECT_EQ(fixture::run_quor(dir.path(), {"find", "-c", "B", "rootsecret"}).out, "1\n");

  r = fixture::run_quor(dir.path(), {"build", "-q", "--follow-links", "B", "tree"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(fixture::run_quor(dir.path(), {"find", "-c", "B", "rootsecret"}).out, "2\n");
}

}  // namespace
}  // namespace quor
