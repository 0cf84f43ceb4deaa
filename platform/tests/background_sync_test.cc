#include "platform/background_sync.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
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

}  // namespace
}  // namespace platform
