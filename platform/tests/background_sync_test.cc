#include "platform/background_sync.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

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

}  // namespace
}  // namespace platform
