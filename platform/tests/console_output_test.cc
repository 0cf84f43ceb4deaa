#include "platform/console_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

namespace platform {
namespace {

// A pipe standing for the screen; reads take what has been written so far.
class Screen {
 public:
  Screen() {
    EXPECT_EQ(::pipe(fds_), 0);
    ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~Screen() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int fd() const { return fds_[1]; }
  std::string shown() {
    char buf[65536];
    ssize_t n = ::read(fds_[0], buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }
  // Waits (at most 10 s, so a fault fails instead of hanging) for text.
  std::string wait_shown() {
    pollfd p{fds_[0], POLLIN, 0};
    ::poll(&p, 1, 10000);
    return shown();
  }

 private:
  int fds_[2];
};

TEST(ConsoleOutput, LinesThatWaitAppearByThemselves) {
  Screen screen;
  ConsoleOutput out(screen.fd());
  out.append("Indexed 100 terms\r");
  out.append("Indexed 200 terms\r");
  // The program goes on working without writing: the text still appears.
  EXPECT_EQ(screen.wait_shown(), "Indexed 100 terms\rIndexed 200 terms\r");
}

TEST(ConsoleOutput, LinesWaitForAFlushOrAFullBuffer) {
  Screen screen;
  ConsoleOutput out(screen.fd(), std::chrono::hours(1));
  out.append("Indexed 100 terms\r");
  out.append("Sorting");
  EXPECT_EQ(screen.shown(), "");
  out.flush();  // before a wait for a key, and at the end
  EXPECT_EQ(screen.shown(), "Indexed 100 terms\rSorting");
  // More than the buffer holds goes out in order.
  std::string big(ConsoleOutput::kCapacity + 10, 'x');
  out.append("a");
  out.append(big);
  out.append("b");
  out.flush();
  std::string got;
  for (std::string part = screen.shown(); !part.empty(); part = screen.shown()) got += part;
  EXPECT_EQ(got, "a" + big + "b");
}

TEST(ConsoleOutput, WithoutTheTimerTextWaitsForTheNextTextAfterItsTime) {
  Screen screen;
  ConsoleOutput out(screen.fd(), std::chrono::milliseconds(1));
  out.set_timer(false);
  out.append("closing report\n");
  ::usleep(20000);
  EXPECT_EQ(screen.shown(), "");
  out.append("FIN\n");
  EXPECT_EQ(screen.shown(), "closing report\nFIN\n");
}

TEST(ConsoleOutput, ASignalHandlerWritesWhatWaits) {
  Screen screen;
  {
    ConsoleOutput out(screen.fd());
    out.append("last line\n");
    ConsoleOutput::write_pending_from_signal();
    EXPECT_EQ(screen.shown(), "last line\n");
  }
  ConsoleOutput::write_pending_from_signal();  // none registered: nothing
}

// A handler that runs while the program and the timer thread write (here
// on a thread of its own, as a signal taken while another thread writes)
// writes each waiting byte at most once: nothing shows twice, nothing is
// lost.
TEST(ConsoleOutput, ASignalHandlerBesideTheWritersShowsNoTextTwice) {
  char name[] = "/tmp/quor-console-XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ::unlink(name);
  constexpr int kLines = 20000;
  const std::string line = "line text\n";
  {
    ConsoleOutput out(fd, std::chrono::milliseconds(1));
    std::atomic<bool> done{false};
    std::thread handler([&] {
      while (!done.load()) ConsoleOutput::write_pending_from_signal();
    });
    for (int i = 0; i < kLines; ++i) {
      out.append(line);
      out.flush();
    }
    done.store(true);
    handler.join();
    out.flush();
  }
  EXPECT_EQ(::lseek(fd, 0, SEEK_END), static_cast<off_t>(kLines * line.size()));
  ::close(fd);
}

}  // namespace
}  // namespace platform
