#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/scan_codes.h"
#include "platform/test_host.h"
#include "tests/support/program_run.h"
#include "textbase/format.h"
#include "textbase/handles.h"
#include "textbase/keys.h"
#include "textbase/runtime.h"
#include "textbase/strings.h"
#include "textbase/timer.h"
#include "tests/support/stop_code.h"

namespace textbase {
namespace {

using platform::TestHost;

TEST(Strings, TrimAndNoBlanks) {
  EXPECT_EQ(TRIM("  A B  "), "A B");
  EXPECT_EQ(NOBLANKS("  A B  "), "AB");
  EXPECT_EQ(TRIMLEFT("   "), "");
  EXPECT_EQ(TRIMRIGHT("   "), "");
  EXPECT_EQ(TRIMLEFT("  x "), "x ");
  EXPECT_EQ(TRIMRIGHT("  x "), "  x");
  EXPECT_EQ(TRIM("q"), "q");
  EXPECT_EQ(TRIM(""), "");
  // The byte above ASCII must pass through unchanged.
  EXPECT_EQ(UPPERCASE("files=30 \xe4"), "FILES=30 \xe4");
  EXPECT_EQ(LOWERLETTER('Q'), 'q');
  EXPECT_EQ(LOWERLETTER('1'), '1');
}

// A result of 0 stands for no usable number, whether the line is about something else or has no
// digits after the equals sign. Letter case and blanks around the name and the sign do not matter.
// FILES=4000 yields 400.
TEST(ConfigSys, FilesLines) {
  struct Case {
    const char* line;
    int files;
  } cases[] = {
      {"FILES=30", 30},     {"files = 30", 30}, {"FILES=120", 120}, {"BUFFERS=20", 0},
      {"FILES=ABC", 0},     {"FILES=", 0},      {"FILES=4000", 400}, {"  Files  =  7", 7},
      // The digits are read after the first "=" of the line, not after FILES=.
      {"DEVICE=FILES=9", 0}, {"REM nothing", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(files_value(c.line), c.files) << c.line;
}

TEST(ConfigSys, SethandlesReadsMappedDriveOrBuiltIn) {
  testsupport::TempDir dir;
  TestHost host;
  Runtime rt(host);
  SETHANDLES(rt);
  EXPECT_EQ(host.handle_limit, 40);  // the built-in CONFIG.SYS

  host.settings["QUOR_DRIVE_C"] = dir.path();
  testsupport::write_file(dir / "config.sys", "BUFFERS=20\r\nFILES=ABC\r\nFILES=25\r\nFILES=99\r\n");
  SETHANDLES(rt);
  EXPECT_EQ(host.handle_limit, 25);

  testsupport::write_file(dir / "config.sys", "BUFFERS=20\r\n");
  SETHANDLES(rt);
  EXPECT_EQ(host.handle_limit, 0);
  EXPECT_EQ(rt.file_mode, FileMode::ReadWrite);

  std::remove((dir / "config.sys").c_str());
  EXPECT_EQ(testsupport::stop_code([&] { SETHANDLES(rt); }), 2) << "a missing CONFIG.SYS must stop the program";
  EXPECT_NE(host.output.find("Runtime error 2 at "), std::string::npos);
}

TEST(Stops, ErrorStopAndRuntimeErrorStop) {
  TestHost host;
  Runtime rt(host);
  platform::ExitToken restore = host.exit_plan().restore_terminal();
  const testsupport::Ending end = testsupport::run_until_stop([&] { ERRORSTOP(rt, "Something failed"); });
  EXPECT_EQ(end.code, 1);
  ASSERT_TRUE(end.stop);
  EXPECT_EQ(end.stop->kind, platform::Stop::Kind::Error);
  EXPECT_EQ(end.stop->message, "Something failed");
  EXPECT_EQ(host.output, "*ERROR* Something failed\n");
  EXPECT_EQ(host.exit_steps, std::vector<std::string>{"restore terminal"});
  EXPECT_EQ(host.exit_runs, 1);  // once, before the message
  EXPECT_EQ(host.output_at_exit, "");

  host.output.clear();
  std::string first, second;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(testsupport::stop_code([&] { check(rt, 5); }), 5);
    (i == 0 ? first : second) = host.output;
    host.output.clear();
  }
  // "Runtime error 5 at SSSS:OOOO." with upper-case hex, the same place each time.
  ASSERT_EQ(first.size(), std::string("Runtime error 5 at 0000:0000.\n").size()) << first;
  EXPECT_EQ(first.rfind("Runtime error 5 at ", 0), 0u);
  EXPECT_EQ(first[23], ':');
  for (int i : {19, 20, 21, 22, 24, 25, 26, 27})
    EXPECT_TRUE(isdigit(first[i]) || (first[i] >= 'A' && first[i] <= 'F')) << first;
  EXPECT_EQ(first, second);
  EXPECT_EQ(host.exit_runs, 1);  // each action runs once over the run
}

// A failed operation on a file names the file on the line after the stop's,
// with control bytes of the name shown as '?'; the stop is otherwise the same.
TEST(Stops, AFileStopNamesTheFileOnTheNextLine) {
  TestHost host;
  Runtime rt(host);
  const testsupport::TempDir dir;
  const std::string missing = dir / "BIG\x1b]0;x\a.QUI";
  struct Case {
    const char* rule;
    std::function<void()> stop;
    std::string file_line;
  } cases[] = {
      {"RecordFile", [&] {
         platform::RecordFile f(host);
         check(rt, f.open(missing, 22, platform::OpenMode::ReadOnly), f);
       }, "File: " + (dir / "BIG?]0;x?.QUI") + "\n"},
      {"TextReader", [&] {
         platform::TextReader f(host);
         check(rt, f.open("NOPE.QUP"), f);
       }, "File: NOPE.QUP\n"},
      {"NameOnly", [&] { check(rt, platform::kDiskWrite, std::string("B.QUN")); }, "File: B.QUN\n"},
      {"NoName", [&] { check(rt, platform::kDiskWrite, std::string()); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    host.output.clear();
    EXPECT_NE(testsupport::stop_code(c.stop), testsupport::kDidNotStop) << "the failure must stop the program";
    const size_t end = host.output.find('\n');
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(host.output.rfind("Runtime error ", 0), 0u) << host.output;
    EXPECT_EQ(host.output.substr(end + 1), c.file_line);
  }
}

// The scan code decides only when the character is 0: scan 30 alone gives 7, but with 'a' it gives
// 6 and the character is kept.
TEST(Keys, ExtkeyCodes) {
  struct Case {
    uint8_t scan;
    uint8_t code;
  } cases[] = {
      {59, 62},  {84, 74},  {94, 86},  {104, 98}, {16, 23},  {71, 45},  {77, 52},  {3, 0},
      {15, 1},   {82, 2},   {83, 3},   {114, 4},  {141, 5},  {0, 6},    {30, 7},   {44, 32},
      {50, 19},  {120, 33}, {129, 42}, {130, 43}, {131, 44}, {79, 46},  {73, 47},  {81, 48},
      {72, 49},  {80, 50},  {75, 51},  {76, 53},  {119, 54}, {117, 55}, {132, 56}, {118, 57},
      {115, 60}, {116, 61}, {68, 71},  {133, 72}, {134, 73}, {93, 83},  {135, 84}, {136, 85},
      {103, 95}, {137, 96}, {138, 97}, {113, 107}, {139, 108}, {140, 109}, {255, 5},
  };
  // The cast makes a failure print the scan code as a number, since a uint8_t would be streamed as
  // a character.
  for (const auto& c : cases) EXPECT_EQ(classify_key({0, c.scan}).code, c.code) << int(c.scan);
  EXPECT_EQ(classify_key({'a', 30}).code, 6);
  EXPECT_EQ(classify_key({'a', 30}).ch, 'a');

  TestHost host;
  Runtime rt(host);
  // The key is queued before the call so that the wait finds one. Nothing may be pending
  // afterwards, or the rest of an extended key would reach the next read.
  host.keys.press_extended(platform::scan::kF1);
  PRESSANYKEY(rt);
  EXPECT_EQ(host.output, "Press any key to continue...");
  EXPECT_EQ(host.keys.pending(), 0u);
}

// In the second row the clock goes from 86390 to 5 seconds, a difference of -86385 that becomes 15
// after a day is added. The total is then 90.5 + 15 = 105.5, still one whole minute. The timer is
// reset once, before the loop, because the totals must carry over.
TEST(Timer, IntervalsSplitAndCrossMidnight) {
  // One timer over a row of intervals: each interval is split into minutes
  // and seconds, and the total runs on across them.
  struct Interval {
    platform::DateTime from, to;
    double interval;
    int interval_minutes;
    double interval_seconds, total;
    int total_minutes;
  };
  auto at = [](uint16_t hour, uint16_t minute, uint16_t second, uint16_t hundredths) {
    platform::DateTime d;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    d.hundredths = hundredths;
    return d;
  };
  const Interval intervals[] = {
      {at(10, 0, 0, 0), at(10, 1, 30, 50), 90.5, 1, 30.5, 90.5, 1},
      {at(23, 59, 50, 0), at(0, 0, 5, 0), 15, 0, 15, 105.5, 1},  // across midnight
  };
  TestHost host;
  RunTimer t;
  TIMERRESET(t);
  for (const Interval& c : intervals) {
    host.clock = c.from;
    TIMERSTART(t, host);
    host.clock = c.to;
    TIMERSTOP(t, host);
    EXPECT_NEAR(t.interval, c.interval, 1e-9);
    EXPECT_EQ(t.interval_minutes, c.interval_minutes);
    EXPECT_NEAR(t.interval_seconds, c.interval_seconds, 1e-9);
    EXPECT_NEAR(t.total, c.total, 1e-9);
    EXPECT_EQ(t.total_minutes, c.total_minutes);
  }
}

// The arguments are value, minimum width and decimals. A short result is padded on the left and a
// long one is never cut: 100.0 with width 5 and 3 decimals takes 7 characters.
TEST(Format, PascalFields) {
  EXPECT_EQ(real_field(0.04, 3, 1), "0.0");
  EXPECT_EQ(real_field(12.345, 3, 1), "12.3");
  EXPECT_EQ(real_field(1.5, 7, 5), "1.50000");
  EXPECT_EQ(real_field(0.5, 9, 5), "  0.50000");
  EXPECT_EQ(real_field(3.14159, 5, 3), "3.142");
  EXPECT_EQ(real_field(100.0, 5, 3), "100.000");
  // Half-way rounds away from zero, also where the half is exact in binary.
  EXPECT_EQ(real_field(0.25, 3, 1), "0.3");
  EXPECT_EQ(real_field(1.25, 3, 1), "1.3");
  EXPECT_EQ(real_field(0.125, 7, 2), "   0.13");
  EXPECT_EQ(real_field(2.5, 0, 0), "3");
  EXPECT_EQ(real_field(99.96, 3, 1), "100.0");
  EXPECT_EQ(real_field(-0.25, 3, 1), "-0.3");
  // A negative value that rounds to zero loses its sign.
  EXPECT_EQ(real_field(-0.04, 3, 1), "0.0");
  EXPECT_EQ(real_field(0.24999, 3, 1), "0.2");
  // A value of more digits than a short buffer holds (2 to the 400th, an
  // integer, so printf's digits are the exact ones).
  char exact[200];
  // 2 to the 400th has 121 digits, so with ".0" and the terminator it fits in the 200 bytes.
  std::snprintf(exact, sizeof exact, "%.1f", std::ldexp(1.0, 400));
  EXPECT_EQ(real_field(std::ldexp(1.0, 400), 5, 1), exact);
  EXPECT_EQ(int_field(42, 7), "     42");
  EXPECT_EQ(int_field(12345678, 7), "12345678");
  EXPECT_EQ(int_field(-3), "-3");
  // Keeps the low 16 bits: 65538 - 65536 = 2.
  EXPECT_EQ(low16(65538), 2);
}

// The file is found in another letter case and through a wildcard, while an existing directory
// does not count.
TEST(Exists, FindsFilesNotDirectories) {
  testsupport::TempDir dir;
  TestHost host;
  Runtime rt(host);
  testsupport::write_file(dir / "BOOKS.QUX", "THE\r\n");
  EXPECT_TRUE(EXISTS(rt, dir / "books.qux"));
  EXPECT_TRUE(EXISTS(rt, dir / "*.QUX"));
  EXPECT_FALSE(EXISTS(rt, dir / "books.qup"));
  EXPECT_FALSE(EXISTS(rt, dir.path()));
}

}  // namespace
}  // namespace textbase
