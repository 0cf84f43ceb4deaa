#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/posix_host.h"
#include "tests/support/program_run.h"

namespace platform {
namespace {

std::span<const uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

class PrinterTest : public ::testing::Test {
 protected:
  void TearDown() override { ::unsetenv("QUOR_LPT1"); }
  testsupport::TempDir dir;
};

TEST_F(PrinterTest, FileDestinationIsAppendedWithBytesUnchanged) {
  testsupport::write_file(dir / "lpt.prn", "old\r\n");
  ::setenv("QUOR_LPT1", (dir / "lpt.prn").c_str(), 1);
  {
    PosixHost host;
    const std::string report("\x1b" "E\x80\x00x", 5);  // every byte value passes, NUL included
    ASSERT_EQ(host.printer_write(bytes_of(report)), kOk);
    ASSERT_EQ(host.printer_write(bytes_of("\r\n")), kOk);
  }
  EXPECT_EQ(testsupport::read_file(dir / "lpt.prn"), std::string("old\r\n\x1b" "E\x80", 8) + std::string("\0x\r\n", 4));
}

TEST_F(PrinterTest, PipedCommandReceivesTheBytesAndItsOutputIsDiscarded) {
  ::setenv("QUOR_LPT1", ("|cat > " + (dir / "piped.pcl") + "; echo noise").c_str(), 1);
  {
    PosixHost host;
    ASSERT_EQ(host.printer_write(bytes_of("report\r\n")), kOk);
  }  // the pipe is closed with the host
  EXPECT_EQ(testsupport::read_file(dir / "piped.pcl"), "report\r\n");
}

TEST_F(PrinterTest, CommandThatEndsEarlyMakesWritesFailInsteadOfKillingTheProgram) {
  ::setenv("QUOR_LPT1", "|true", 1);
  PosixHost host;
  std::string block(65536, 'x');
  ErrorCode last = kOk;
  for (int i = 0; i < 50 && last == kOk; ++i) last = host.printer_write(bytes_of(block));
  EXPECT_EQ(last, kDiskWrite);
}

}  // namespace
}  // namespace platform
