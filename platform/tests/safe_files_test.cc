// The host's safe file handling: no planted link followed, exclusive
// creation, unpredictable temporary names and the removal of a dead run's
// ones, only regular files opened (a FIFO never blocks), permissions kept
// by a replacement, and signals held across a critical sequence.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/posix_host.h"
#include "platform/test_host.h"
#include "tests/support/program_run.h"

namespace platform {
namespace {

using testsupport::file_exists;
using testsupport::list_dir;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// The user a planted link belongs to when the test runs as root.
constexpr uid_t kOther = 65534;

bool is_root() { return ::geteuid() == 0; }

// A symbolic link at `at` to `to`, owned by another user when `foreign`.
void plant_link(const std::string& to, const std::string& at, bool foreign = false) {
  ASSERT_EQ(::symlink(to.c_str(), at.c_str()), 0) << at;
  if (foreign) {
    ASSERT_EQ(::lchown(at.c_str(), kOther, kOther), 0);
  }
}

bool is_link(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// The pid of a process that has ended (and been waited for).
pid_t dead_pid() {
  pid_t child = ::fork();
  if (child == 0) std::_Exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(SafeFiles, CreateRemovesWhatStoodAtTheNameAndNeverWritesThroughIt) {
  TempDir dir;
  write_file(dir / "victim", "precious");
  TestHost host;
  // A link (the work file and run file case) and a second name of the
  // victim's data (a hard link): the new file takes the name, the victim
  // keeps its bytes.
  plant_link(dir / "victim", dir / "S.I$H");
  ASSERT_EQ(::link((dir / "victim").c_str(), (dir / "ISORT$.X$A").c_str()), 0);
  for (const char* name : {"S.I$H", "ISORT$.X$A"}) {
    SCOPED_TRACE(name);
    Handle h = kNoHandle;
    ASSERT_EQ(host.create(dir / name, h), kOk);
    size_t done = 0;
    ASSERT_EQ(host.write(h, "new", 3, done), kOk);
    ASSERT_EQ(host.close(h), kOk);
    EXPECT_FALSE(is_link(dir / name));
    EXPECT_EQ(read_file(dir / name), "new");
    EXPECT_EQ(read_file(dir / "victim"), "precious");
  }
  ::mkdir((dir / "A.DIR").c_str(), 0755);
  Handle h = kNoHandle;
  EXPECT_EQ(host.create(dir / "A.DIR", h), kAccessDenied);
}

TEST(SafeFiles, CreateNewNeverOpensAnExistingName) {
  TempDir dir;
  write_file(dir / "victim", "precious");
  write_file(dir / "S.QUT.~1.taken", "x");
  plant_link(dir / "victim", dir / "S.QUT.~1.link");
  plant_link(dir / "nothing-yet", dir / "S.QUT.~1.dangling");
  TestHost host;
  for (const char* name : {"S.QUT.~1.taken", "S.QUT.~1.link", "S.QUT.~1.dangling"}) {
    Handle h = kNoHandle;
    EXPECT_EQ(host.create_new(dir / name, h), kAccessDenied) << name;
  }
  EXPECT_EQ(read_file(dir / "victim"), "precious");
  EXPECT_FALSE(file_exists(dir / "nothing-yet"));
  Handle h = kNoHandle;
  ASSERT_EQ(host.create_new(dir / "S.QUT.~1.free", h), kOk);
  host.close(h);
}

TEST(SafeFiles, TemporaryNamesCarryTheProcessAndCannotBePredicted) {
  TestHost host;
  const std::string a = host.temp_name_for("S.QUT"), b = host.temp_name_for("S.QUT");
  const std::string prefix = "S.QUT.~" + std::to_string(::getpid()) + ".";
  ASSERT_EQ(a.rfind(prefix, 0), 0u) << a;
  EXPECT_EQ(a.size(), prefix.size() + 12);
  EXPECT_NE(a, b);
}

TEST(SafeFiles, ALaterRunRemovesOnlyTheTemporaryFilesOfRunsThatAreGone) {
  TempDir dir;
  const std::string gone = std::to_string(dead_pid()), alive = std::to_string(::getppid());
  const std::string me = std::to_string(::getpid());
  for (const std::string& name : std::vector<std::string>{"S.QUT.~" + gone + ".k3j9x0qzabcd", "S.QUT.~" + gone + "_1",
                                                         "S.QUT.~" + alive + ".a", "S.QUT.~" + me + ".b",
                                                         "S.QUD.~" + gone + ".c", "S.QUT", "S.QUT.~x.d"})
    write_file(dir / name, "x");
  TestHost host;
  host.remove_stale_temps(dir / "S.QUT");
  // The ended child's process id may have gone to a new process meanwhile
  // (many tests start processes at once): then nothing can be told.
  if (::kill(static_cast<pid_t>(std::stol(gone)), 0) == 0) GTEST_SKIP() << "process id " << gone << " reused";
  std::vector<std::string> kept = {"S.QUD.~" + gone + ".c", "S.QUT", "S.QUT.~" + alive + ".a", "S.QUT.~" + me + ".b",
                                   "S.QUT.~x.d"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(list_dir(dir.path()), kept);
}

TEST(SafeFiles, OnlyRegularFilesOpenAndAFifoNeverBlocks) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "S.QUI").c_str(), 0644), 0);
  ::mkdir((dir / "S.QUT").c_str(), 0755);
  plant_link("S.QUL", dir / "S.QUL");
  TestHost host;
  for (const char* name : {"S.QUI", "S.QUT", "S.QUL"}) {
    SCOPED_TRACE(name);
    Handle h = kNoHandle;
    EXPECT_EQ(host.open(dir / name, OpenMode::ReadOnly, h), kAccessDenied);
    EXPECT_EQ(host.open_append(dir / name, h), kAccessDenied);
  }
  EXPECT_EQ(host.kind_of(dir / "S.QUI"), FileKind::Fifo);
  EXPECT_EQ(host.kind_of(dir / "S.QUT"), FileKind::Directory);
  EXPECT_EQ(host.kind_of(dir / "S.QUL"), FileKind::LinkLoop);
  EXPECT_EQ(host.kind_of(dir / "S.QUD"), FileKind::Missing);
  EXPECT_EQ(host.kind_of("/dev/null"), FileKind::Device);
}

TEST(SafeFiles, ALinkOfTheUsersOwnIsFollowed) {
  TempDir dir;
  write_file(dir / "elsewhere.qun", "notes\r\n");
  plant_link(dir / "elsewhere.qun", dir / "S.QUN");
  TestHost host;
  Handle h = kNoHandle;
  ASSERT_EQ(host.open_append(dir / "S.QUN", h), kOk);
  size_t done = 0;
  host.write(h, "more\r\n", 6, done);
  host.close(h);
  EXPECT_EQ(read_file(dir / "elsewhere.qun"), "notes\r\nmore\r\n");
  EXPECT_EQ(host.kind_of(dir / "S.QUN"), FileKind::Regular);
}

TEST(SafeFiles, ALinkPlantedByAnotherUserIsNotFollowed) {
  if (!is_root()) GTEST_SKIP() << "needs root to plant a link as another user";
  TempDir dir;
  write_file(dir / "victim", "precious");
  TestHost host;
  // Files of a textbase, read or written, and any file opened for writing.
  for (const char* name : {"S.QUT", "S.QUD", "S.QUI", "S.QUL", "S.QUQ", "S.QUC", "s.qum", "S.QUN", "NOTES.TXT"}) {
    SCOPED_TRACE(name);
    plant_link(dir / "victim", dir / name, true);
    Handle h = kNoHandle;
    EXPECT_EQ(host.open(dir / name, OpenMode::ReadWrite, h), kAccessDenied);
    EXPECT_EQ(host.open_append(dir / name, h), kAccessDenied);
    if (std::string(name) != "NOTES.TXT") {
      EXPECT_EQ(host.open(dir / name, OpenMode::ReadOnly, h), kAccessDenied);
      EXPECT_EQ(host.kind_of(dir / name), FileKind::ForeignLink);
    }
  }
  // A link to a file that does not exist yet creates nothing through it.
  plant_link(dir / "created", dir / "T.QUM", true);
  Handle h = kNoHandle;
  EXPECT_EQ(host.open_append(dir / "T.QUM", h), kAccessDenied);
  EXPECT_FALSE(file_exists(dir / "created"));
  EXPECT_EQ(read_file(dir / "victim"), "precious");
  // An input the user named (a text to convert) is read through it.
  ASSERT_EQ(host.open(dir / "NOTES.TXT", OpenMode::ReadOnly, h), kOk);
  host.close(h);
}

TEST(SafeFiles, TheDefaultPrinterFileRefusesAForeignLinkAndANamedPathIsFollowed) {
  if (!is_root()) GTEST_SKIP() << "needs root to plant a link as another user";
  TempDir dir;
  testsupport::ScopedChdir in(dir.path());
  write_file("victim", "precious");
  plant_link("victim", "LPT1.PRN", true);
  const char* saved = std::getenv("QUOR_LPT1");
  const std::string old = saved ? saved : "";
  ::unsetenv("QUOR_LPT1");
  const uint8_t bytes[] = {'r', 'e', 'p'};
  {
    PosixHost host;
    PrintResult r = host.print_job(bytes);
    EXPECT_FALSE(r.delivered);
    EXPECT_EQ(r.reason, "a symbolic link owned by another user");
  }
  EXPECT_EQ(read_file("victim"), "precious");
  ::setenv("QUOR_LPT1", (dir / "LPT1.PRN").c_str(), 1);
  {
    PosixHost host;
    EXPECT_TRUE(host.print_job(bytes).delivered);
  }
  if (saved) ::setenv("QUOR_LPT1", old.c_str(), 1); else ::unsetenv("QUOR_LPT1");
  EXPECT_EQ(read_file("victim"), "preciousrep");
}

TEST(SafeFiles, AFileToKeepIsSyncedAsItGrowsAndClosingItAnyTimeIsSafe) {
  // The background syncer holds its own descriptor of a file to keep: the
  // file closed at once, and its descriptor number taken by another file,
  // neither file takes the other's bytes and the final sync succeeds.
  TempDir dir;
  PosixHost host;
  const std::string kept = dir / "S.QUT.~1.kept", other = dir / "S.I$A";
  host.will_keep(kept);
  Handle h = kNoHandle;
  ASSERT_EQ(host.create_new(kept, h), kOk);
  std::string block(1 << 20, 'k');
  for (int i = 0; i < 5; ++i) {
    size_t done = 0;
    ASSERT_EQ(host.write(h, block.data(), block.size(), done), kOk);
    ASSERT_EQ(done, block.size());
  }
  ASSERT_EQ(host.close(h), kOk);
  Handle o = kNoHandle;
  ASSERT_EQ(host.create(other, o), kOk);
  size_t done = 0;
  ASSERT_EQ(host.write(o, "other", 5, done), kOk);
  ASSERT_EQ(host.close(o), kOk);
  EXPECT_EQ(host.make_data_durable(kept), kOk);
  std::string bytes = read_file(kept);
  EXPECT_EQ(bytes.size(), 5u << 20);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'k'), static_cast<long>(bytes.size()));
  EXPECT_EQ(read_file(other), "other");
}

TEST(SafeFiles, FilesSyncedSideBySideTellTheFirstFailureInTheirOrder) {
  TempDir dir;
  PosixHost host;
  const std::string a = dir / "S.QUI.~1.a", b = dir / "S.QUL.~1.b", c = dir / "S.QUQ.~1.c";
  write_file(a, "aaa");
  write_file(b, "bbb");
  write_file(c, "ccc");
  const std::string all[] = {a, b, c};
  EXPECT_EQ(host.make_all_data_durable(all), kOk);
  EXPECT_EQ(host.make_all_data_durable(std::span<const std::string>()), kOk);
  // A missing file fails; the files around it are still synced and intact.
  const std::string gap[] = {a, dir / "S.QUL.~1.gone", c, dir / "NOWHERE/S.QUQ"};
  EXPECT_EQ(host.make_all_data_durable(gap), kFileNotFound);
  const std::string folder_first[] = {dir / "NOWHERE/S.QUQ", dir / "S.QUL.~1.gone"};
  EXPECT_EQ(host.make_all_data_durable(folder_first), kPathNotFound);
  EXPECT_EQ(read_file(a), "aaa");
  EXPECT_EQ(read_file(c), "ccc");
}

TEST(SafeFiles, AReplacementKeepsTheOldFilesPermissions) {
  TempDir dir;
  write_file(dir / "S.QUC", "old");
  ::chmod((dir / "S.QUC").c_str(), 0600);
  write_file(dir / "S.QUC.~1.new", "new");
  ::chmod((dir / "S.QUC.~1.new").c_str(), 0644);
  if (is_root()) {
    ASSERT_EQ(::chown((dir / "S.QUC").c_str(), kOther, kOther), 0);
  }
  TestHost host;
  ASSERT_EQ(host.rename(dir / "S.QUC.~1.new", dir / "S.QUC"), kOk);
  EXPECT_EQ(read_file(dir / "S.QUC"), "new");
  EXPECT_EQ(mode_of(dir / "S.QUC"), 0600u);
  if (is_root()) {
    struct stat st {};
    ::stat((dir / "S.QUC").c_str(), &st);
    EXPECT_EQ(st.st_uid, kOther);
    EXPECT_EQ(st.st_gid, kOther);
  }
  // A new file follows the umask.
  const mode_t mask = ::umask(027);
  Handle h = kNoHandle;
  ASSERT_EQ(host.create_new(dir / "FRESH.QUT", h), kOk);
  host.close(h);
  ::umask(mask);
  EXPECT_EQ(mode_of(dir / "FRESH.QUT"), 0640u);
}

int usr1_seen = 0;

TEST(SafeFiles, HeldSignalsArriveAtTheRelease) {
  struct sigaction sa {}, old {};
  sa.sa_handler = [](int) { ++usr1_seen; };
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGUSR1, &sa, &old);
  TestHost host;
  usr1_seen = 0;
  {
    SignalHold outer(host);
    {
      SignalHold inner(host);
      ::raise(SIGUSR1);
    }
    EXPECT_EQ(usr1_seen, 0);  // still held by the outer hold
  }
  EXPECT_EQ(usr1_seen, 1);
  ::sigaction(SIGUSR1, &old, nullptr);
}

}  // namespace
}  // namespace platform
