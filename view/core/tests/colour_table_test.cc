/*
 * Checks the colour table twice: in memory, as the block that colour_block() returns, and on disk,
 * inside the built probe program. The second test finds the table's markers in the program's
 * bytes, runs the program, changes one colour byte in a copy and runs that. Both the escape
 * sequences sent to the screen and the table the probe lists must follow the change.
 */
#include "view/core/colors.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/program_run.h"

namespace view {
namespace {

using testsupport::TempDir;

TEST(ColourTable, IsTheFiftyByteBlockWithTheDeliveredColours) {
  auto block = colour_block();
  std::string bytes(block.begin(), block.end());
  // The marker is a length byte of 12 and 12 characters, so 13 bytes; the 24 colours follow at 13
  // to 36, and the end marker takes 37 to 49.
  EXPECT_EQ(bytes.substr(0, 13), std::string("\x0c$$COLORSEG$$"));
  EXPECT_EQ(bytes.substr(37, 13), std::string("\x0c$$ENDCOLOR$$"));
  const uint8_t delivered[24] = {1, 15, 12, 10, 3, 1, 7, 1, 7, 4, 2, 12, 1, 13, 12, 2, 6, 12, 3, 14, 3, 14, 10, 3};
  for (size_t i = 0; i < kColourRoles; ++i) {
    EXPECT_EQ(colour(static_cast<ColourRole>(i)), delivered[i]) << "role " << i + 1;
    EXPECT_EQ(block[kFirstColourOffset + i], delivered[i]);
  }
  EXPECT_EQ(colour(FRAMECOLOR), 13);
  EXPECT_EQ(colour(TAGCOLOR), 3);
}

// The probe's output: what it drew, and the table it listed.
struct ProbeRun {
  std::string screen, table;
};

ProbeRun run_probe(const std::string& path) {
  auto r = testsupport::run_program(path, {"dump"});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  ProbeRun p;
  // Without this word the whole output counts as screen and the table stays empty.
  size_t at = r.output.find("colours:");
  p.screen = r.output.substr(0, at);
  if (at != std::string::npos) p.table = r.output.substr(at, r.output.find('\n', at) - at);
  return p;
}

TEST(ColourTable, PatchingTheProgramFileChangesTheColoursOnScreen) {
  std::string program = testsupport::read_file(COLOUR_PROBE);
  ASSERT_FALSE(program.empty());
  const std::string start("\x0c$$COLORSEG$$");
  size_t at = program.find(start);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(program.find(start, at + 1), std::string::npos) << "the marker must be unique";
  EXPECT_EQ(program.substr(at + 37, 13), "\x0c$$ENDCOLOR$$");
  size_t frame_byte = at + kFirstColourOffset + FRAMECOLOR;
  ASSERT_EQ(program[frame_byte], 13);

  ProbeRun before = run_probe(COLOUR_PROBE);
  // Light magenta on black, then the top-left corner of the frame.
  EXPECT_NE(before.screen.find("\x1b[0;95;40m\xe2\x95\x94"), std::string::npos);
  EXPECT_NE(before.table.find("colours: 1 15 12 10 3 1 7 1 7 4 2 12 1 13 "), std::string::npos) << before.table;

  TempDir dir;
  std::string patched = dir / "colour_probe";
  // One byte replaces another, so no offset in the file moves; 13 was sent as code 95, and 9 must
  // come out as 94.
  program[frame_byte] = 9;  // light blue
  testsupport::write_file(patched, program);
  ASSERT_EQ(::chmod(patched.c_str(), 0755), 0);
  ProbeRun after = run_probe(patched);
  EXPECT_NE(after.screen.find("\x1b[0;94;40m\xe2\x95\x94"), std::string::npos);
  EXPECT_EQ(after.screen.find("\x1b[0;95;40m"), std::string::npos);
  EXPECT_NE(after.table.find("colours: 1 15 12 10 3 1 7 1 7 4 2 12 1 9 "), std::string::npos) << after.table;
}

}  // namespace
}  // namespace view
