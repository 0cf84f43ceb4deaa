// quor build at the edges of its resources and of its input: out of open
// files or memory is one error and the old textbase kept, never a skipped
// file or an abort; a file is read to the size it had when opened; another
// user's links inside the tree are not followed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/base_lock.h"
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
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // The sanitizers' runtime needs descriptors of its own (a pipe to test
  // memory before it reports) and maps memory of its own that counts as
  // data: under such limits it fails, not the program.
  GTEST_SKIP() << "limits of descriptors and memory are for the plain build";
#endif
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
  // descriptors leave it two. 12 MB of data (the heap; the program's own
  // text does not count, however large it grows) hold the program but not
  // its work.
  for (const char* limit : {"ulimit -n 5", "ulimit -d 12000"}) {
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

namespace quor {
namespace {

// A folder that may not be listed, one that may be listed but not searched,
// and a file named inside the latter: each named with "access denied".
// Root passes every permission, so as root the build runs as user nobody.
TEST(BuildProgramPermissions, FoldersAndFilesThatMayNotBeReadAreNamedAsAccessDenied) {
  const bool root = ::geteuid() == 0;
  if (root && (!fs::exists("/usr/bin/setpriv") || read_file("/etc/passwd").find("nobody:") == std::string::npos))
    GTEST_SKIP() << "as root this needs setpriv and the user nobody";
  testsupport::TempDir dir;
  fs::create_directories(dir / "tree/closed");
  fs::create_directories(dir / "tree/unsearchable");
  write_file(dir / "tree/a.txt", "lamp a\n");
  write_file(dir / "tree/closed/b.txt", "lamp b\n");
  write_file(dir / "tree/unsearchable/c.txt", "lamp c\n");
  ::chmod((dir / "tree/closed").c_str(), 0);
  ::chmod((dir / "tree/unsearchable").c_str(), 0644);
  if (root) {
    for (const auto& e : fs::recursive_directory_iterator(dir.path(), fs::directory_options::skip_permission_denied))
      (void)::lchown(e.path().c_str(), 65534, 65534);
    (void)::chown(dir.path().c_str(), 65534, 65534);
  }
  auto run = [&](const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"-c", "exec 2>&1; exec \"$@\"", "sh"};
    if (root) argv.insert(argv.end(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    argv.push_back(testsupport::bin("quor"));
    argv.insert(argv.end(), args.begin(), args.end());
    testsupport::RunOptions o;
    o.cwd = dir.path();
    return testsupport::run_program("/bin/sh", argv, o);
  };
  auto tree = run({"build", "B", "tree"});
  EXPECT_EQ(tree.exit_code, 0) << tree.output;
  EXPECT_NE(tree.output.find("quor build: warning: tree/closed: file access denied, skipped"), std::string::npos)
      << tree.output;
  EXPECT_NE(tree.output.find("quor build: warning: tree/unsearchable: file access denied, skipped"), std::string::npos)
      << tree.output;
  EXPECT_NE(tree.output.find("2 unreadable"), std::string::npos) << tree.output;
  auto file = run({"build", "C", "tree/unsearchable/c.txt"});
  EXPECT_EQ(file.exit_code, 1);
  EXPECT_EQ(file.output, "quor build: tree/unsearchable/c.txt: file access denied\n");
  ::chmod((dir / "tree/closed").c_str(), 0755);
  ::chmod((dir / "tree/unsearchable").c_str(), 0755);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// The work and run files of a build killed outright (its process gone) are
// removed by the next build; a live process's and another user's are kept.
TEST(BuildProgramLimits, TheWorkFilesOfADeadBuildAreRemovedByTheNext) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "in");
  write_file(dir / "in/a.txt", "lamp a\n");
  // A process that has ended: its id is free (until the system reuses it).
  pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ::waitpid(dead, nullptr, 0);
  const std::string d = std::to_string(dead), alive = std::to_string(::getpid());
  const std::vector<std::string> stale = {"BG.~" + d + ".abcdefghijkl.I$A", "BG.~" + d + ".abcdefghijkl.I$Z",
                                          "ISORT$.X$A.~" + d + ".abcdefghijkl", "ISORT$.X$B.~" + d + ".mnopqrstuvwx"};
  const std::vector<std::string> kept = {"BG.~" + alive + ".abcdefghijkl.I$A", "ISORT$.X$A.~" + alive + ".abcdefghijkl"};
  for (const std::string& n : stale) write_file(dir / n, "work");
  for (const std::string& n : kept) write_file(dir / n, "work");
  std::string foreign = "BG.~" + d + ".zzzzzzzzzzzz.I$B";
  const bool root = ::geteuid() == 0;
  if (root) {
    write_file(dir / foreign, "theirs");
    ASSERT_EQ(::chown((dir / foreign).c_str(), 65534, 65534), 0);
  }
  auto r = fixture::run_quor(dir.path(), {"build", "-q", "BG", "in"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  for (const std::string& n : stale) EXPECT_FALSE(fs::exists(dir / n)) << n;
  for (const std::string& n : kept) EXPECT_TRUE(fs::exists(dir / n)) << n;
  if (root) {
    EXPECT_TRUE(fs::exists(dir / foreign));
  }
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// A process that holds the lock of a base until `release` is called.
class LockHolder {
 public:
  explicit LockHolder(const std::string& host_base) {
    int ready[2], done[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(done, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(done[1]);
      platform::lock_base(host_base, {});
      char c = 'L';
      (void)!::write(ready[1], &c, 1);
      (void)!::read(done[0], &c, 1);  // until the parent closes its end
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    release_fd_ = done[1];
    char c = 0;
    (void)!::read(ready[0], &c, 1);
    ::close(ready[0]);
  }
  ~LockHolder() { release(); }
  pid_t pid() const { return pid_; }
  void release() {
    if (release_fd_ < 0) return;
    ::close(release_fd_);
    release_fd_ = -1;
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
  int release_fd_ = -1;
};

// Runs `sh -c script` in the background in `dir`, its output to `out`.
pid_t spawn_shell(const std::string& dir, const std::string& script, const std::string& out) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::execl("/bin/sh", "sh", "-c", ("exec >" + out + " 2>&1; " + script).c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

TEST(WriterLock, ASecondWriterOfABaseWaitsNamingTheHolderAndTheDosChainTakesTheLockToo) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "in");
  write_file(dir / "in/A.TXT", "lamp first\r\n");
  ASSERT_EQ(fixture::run_quor(dir.path(), {"build", "-q", "BG", "in"}).exit_code, 0);
  const std::string before = read_file(dir / "BG.QUD");
  write_file(dir / "in/B.TXT", "lamp second\r\n");
  struct Case {
    const char* writer;
    std::string script;
    const char* waiting;  // the start of the line that says it waits
  } cases[] = {
      {"quor build", "exec '" + testsupport::bin("quor") + "' build -q BG in", "quor build: BG is being written by "},
      {"quorconv", "exec '" + testsupport::bin("quorconv") + "' BG 'in\\*.TXT'", "QUORCONV: BG is being written by "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    write_file(dir / "BG.QUD", before);
    LockHolder holder(dir / "BG");
    const std::string out = dir / "out";
    // The last case's words must not be taken for this one's.
    fs::remove(out);
    pid_t writer = spawn_shell(dir.path(), c.script, out);
    // The writer says once that it waits, and touches nothing meanwhile.
    std::string said;
    for (int i = 0; i < 500 && said.find("waiting") == std::string::npos; ++i) {
      ::usleep(10000);
      said = read_file(out);
    }
    EXPECT_NE(said.find(c.waiting), std::string::npos) << said;
    EXPECT_NE(said.find("process " + std::to_string(holder.pid()) + "; waiting until it is done\n"), std::string::npos)
        << said;
    EXPECT_EQ(::waitpid(writer, nullptr, WNOHANG), 0);
    EXPECT_TRUE(read_file(dir / "BG.QUD") == before);
    holder.release();
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file(out);
    EXPECT_EQ(read_file(dir / "BG.QUD").size(), 2u * 1698);
    // The last writer took its lock file with it.
    EXPECT_FALSE(fs::exists(platform::base_lock_path(dir / "BG")));
  }
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// A file larger than a reading thread takes (2 MB) is read on its own and
// its lines handed on in parts as they come, a document of 65,535 lines
// ending inside one of them: the textbase is still the utilities' one.
TEST(BuildProgramLimits, AFileReadAndCitedAsItComesGivesTheUtilitiesTextbase) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "in");
  const char* words[] = {"alpha", "beta", "infor-", "mation", "zebra", "quick-", "x-ray", "THE", "and", "lamp"};
  uint32_t seed = 11;
  std::string big;
  for (int l = 0; big.size() < (size_t{5} << 19); ++l) {  // 2.5 MB, about 100,000 lines
    int n = static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 6;
    for (int w = 0; w < n; ++w) big += std::string(words[((seed = seed * 1103515245 + 12345) >> 16) % 10]) + " ";
    if (l % 5 == 0) big += "end-";
    big += "\r\n";
  }
  write_file(dir / "in/A.TXT", "lamp before\r\n");
  write_file(dir / "in/BIG.TXT", big);
  write_file(dir / "in/C.TXT", "lamp after\r\n");
  testsupport::RunOptions options;
  options.cwd = dir.path();
  options.unset_env = {"QUOR_DRIVE_C"};
  options.env = {{"QUOR_LIMITS", "large"}};
  using testsupport::bin;
  using testsupport::run_program;
  ASSERT_EQ(run_program(bin("quorconv"), {"OLD", "in/*.TXT"}, options).exit_code, 0);
  ASSERT_EQ(run_program(bin("quorcite"), {"OLD"}, options).exit_code, 0);
  ASSERT_EQ(run_program(bin("quorsort"), {"OLD"}, options).exit_code, 0);
  options.env.clear();
  auto r = run_program(bin("quor"), {"build", "-q", "--dos-terms", "--charset=cp437", "--no-wrap", "NEW", "in"}, options);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  for (const char* ext : {".QUT", ".QUD", ".QUI", ".QUL", ".QUQ"})
    EXPECT_TRUE(read_file(dir / (std::string("NEW") + ext)) == read_file(dir / (std::string("OLD") + ext))) << ext;
  EXPECT_GT(read_file(dir / "NEW.QUD").size(), 3u * 1698);  // the big file made two documents
}

}  // namespace
}  // namespace quor
