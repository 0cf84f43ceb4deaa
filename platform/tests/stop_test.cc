#include "platform/stop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/test_host.h"
#include "tests/support/stop_code.h"

namespace platform {
namespace {

TEST(Stop, TheConsoleTextIsTheDosProgramsLines) {
  struct Case {
    const char* rule;
    Stop stop;
    const char* text;
    int code;
  } cases[] = {
      {"error", Stop::error("Disk full writing B.QUT"), "*ERROR* Disk full writing B.QUT\n", 1},
      {"control bytes", Stop::error("bad\x1b[2Jline"), "*ERROR* bad?[2Jline\n", 1},
      {"plain run-time error", Stop::runtime_error(101, "1A2B:0033"), "Runtime error 101 at 1A2B:0033.\n", 101},
      {"on a file", Stop::runtime_error(2, "0F00:0010", "NOSUCH\\TB.QUQ"),
       "Runtime error 2 at 0F00:0010.\nFile: NOSUCH\\TB.QUQ\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(console_text(c.stop), c.text);
    EXPECT_EQ(c.stop.exit_code(), c.code);
  }
}

TEST(Stop, TheHostRunsThePlanThenWritesTheTextAndTheTestTakesTheValue) {
  TestHost host;
  ExitToken restore = host.exit_plan().restore_terminal();
  const testsupport::Ending end =
      testsupport::run_until_stop([&] { raise_stop(host, Stop::runtime_error(5, "0000:0001", "A.QUT")); });
  EXPECT_EQ(end.code, 5);
  ASSERT_TRUE(end.stop);
  EXPECT_EQ(end.stop->file, "A.QUT");
  EXPECT_EQ(host.exit_steps, std::vector<std::string>{"restore terminal"});
  EXPECT_EQ(host.output_at_exit, "");
  EXPECT_EQ(host.output, "Runtime error 5 at 0000:0001.\nFile: A.QUT\n");
}

TEST(Stop, AWorkersStopComesBackToTheOwnerWhichRaisesItInOrder) {
  TestHost host;
  // Three jobs on threads of their own; the second and third stop.
  std::vector<std::optional<CaughtStop>> caught(3);
  std::vector<std::thread> workers;
  for (int i = 0; i < 3; ++i)
    workers.emplace_back([&, i] {
      caught[static_cast<size_t>(i)] = catch_stop([&] {
        if (i > 0) raise_stop(host, Stop::error("job " + std::to_string(i)));
      });
    });
  for (std::thread& t : workers) t.join();
  // No worker ended the program: nothing was written, no plan ran.
  EXPECT_EQ(host.output, "");
  EXPECT_EQ(host.exit_runs, 0);
  EXPECT_FALSE(caught[0]);
  ASSERT_TRUE(caught[1] && caught[2]);
  // The owner takes the results in order: the first stop ends the program.
  const testsupport::Ending end = testsupport::run_until_stop([&] {
    for (const auto& c : caught)
      if (c) c->raise_again();
  });
  EXPECT_EQ(end.code, 1);
  EXPECT_EQ(host.output, "*ERROR* job 1\n");
  // Outside catch_stop a stop ends the program again, on any thread.
  EXPECT_EQ(detail::catch_depth(), 0);
}

TEST(Stop, AnExceptionThatIsNoStopPassesThroughCatchStop) {
  EXPECT_THROW(catch_stop([] { throw std::runtime_error("x"); }), std::runtime_error);
  EXPECT_EQ(detail::catch_depth(), 0);
}

}  // namespace
}  // namespace platform
