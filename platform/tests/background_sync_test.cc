#include "platform/background_sync.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix_host.h"
#include "tests/support/program_run.h"

namespace platform {
namespace {

// Files written on several threads at once, each asking for its data to be
// synced after every write, as the files of a build are: every request is
// taken (the descriptors may be closed at once), none fails, and none is
// lost or held up by a file being synced by another thread.
TEST(BackgroundSync, FilesWrittenSideBySideAreSyncedWithoutErrors) {
  testsupport::TempDir dir;
  constexpr int kFiles = 5;
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) paths.push_back(dir / ("f" + std::to_string(i)));
  std::vector<std::thread> writers;
  for (const std::string& path : paths)
    writers.emplace_back([&path] {
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      ASSERT_GE(fd, 0);
      std::string block(4096, 'x');
      for (int n = 0; n < 40; ++n) {
        ASSERT_EQ(::write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
        BackgroundSync::instance().request(fd, path);
      }
      ::close(fd);
    });
  for (std::thread& t : writers) t.join();
  for (const std::string& path : paths) EXPECT_EQ(BackgroundSync::instance().take_error(path), 0) << path;
}

// A file to keep is synced once more when it is closed, and the sync before
// its rename only waits for that one: unless the file was opened for
// writing again, or something was written through a handle the host does
// not follow (it may reach the file), which leave that sync to do its own.
TEST(BackgroundSync, AFileClosedAfterItsLastWriteIsSyncedAtTheClose) {
  testsupport::TempDir dir;
  PosixHost host;
  BackgroundSync& syncer = BackgroundSync::instance();
  auto write_kept = [&](const std::string& path) {
    host.will_keep(path);
    Handle h = kNoHandle;
    ASSERT_EQ(host.create_new(path, h), kOk);
    size_t done = 0;
    ASSERT_EQ(host.write(h, "kept data", 9, done), kOk);
    ASSERT_EQ(host.close(h), kOk);
  };
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> after_close;
    bool final_kept;
  } cases[] = {
      {"nothing more", [](const std::string&) {}, true},
      {"opened for writing again",
       [&](const std::string& path) {
         Handle h = kNoHandle;
         ASSERT_EQ(host.open(path, OpenMode::ReadWrite, h), kOk);
         ASSERT_EQ(host.close(h), kOk);
       },
       false},
      {"another file written",
       [&](const std::string&) {
         Handle h = kNoHandle;
         ASSERT_EQ(host.create(dir / "OTHER", h), kOk);
         size_t done = 0;
         ASSERT_EQ(host.write(h, "x", 1, done), kOk);
         ASSERT_EQ(host.close(h), kOk);
       },
       false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / ("T" + std::to_string(++n) + ".QUT");
    write_kept(path);
    EXPECT_TRUE(syncer.has_final(path));
    c.after_close(path);
    EXPECT_EQ(syncer.has_final(path), c.final_kept);
    const std::string all[] = {path};
    EXPECT_EQ(host.make_all_data_durable(all), kOk);
    EXPECT_FALSE(syncer.has_final(path));  // waited for once, then forgotten
    EXPECT_EQ(testsupport::read_file(path), "kept data");
  }
}

// A file closed, made again and closed again while its first final sync
// runs has a second final sync of its own: the end of the first does not
// count for the second, whose data it may not hold.
TEST(BackgroundSync, AFinalSyncIsDoneByItsOwnRequestNotByAnEarlierOneOfThePath) {
  std::mutex m;
  std::condition_variable changed;
  int entered = 0, released = 0;
  // Never destroyed: its threads outlive the test.
  auto* syncer = new BackgroundSync([&](int) {
    std::unique_lock<std::mutex> lock(m);
    const int mine = ++entered;
    changed.notify_all();
    changed.wait(lock, [&] { return released >= mine; });
    return 0;
  });
  auto release = [&](int n) {
    std::lock_guard<std::mutex> lock(m);
    released = n;
    changed.notify_all();
  };
  auto wait_entered = [&](int n) {
    std::unique_lock<std::mutex> lock(m);
    changed.wait(lock, [&] { return entered >= n; });
  };
  testsupport::TempDir dir;
  const std::string path = dir / "f";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  syncer->request_final(fd, path);
  wait_entered(1);  // the first final sync runs
  syncer->forget_final(path);  // made again
  syncer->request_final(fd, path);
  release(1);
  wait_entered(2);  // the first has ended; the second runs
  EXPECT_TRUE(syncer->has_final(path));
  EXPECT_FALSE(syncer->final_done(path));
  release(2);
  EXPECT_TRUE(syncer->wait_final(path));
  EXPECT_EQ(syncer->take_error(path), 0);
  ::close(fd);
}

}  // namespace
}  // namespace platform
