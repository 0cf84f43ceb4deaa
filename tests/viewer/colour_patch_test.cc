// The colours of QUORVIEW come from the 24-byte table between its two marker
// strings in the program file: patching a byte of a copy of the program
// changes what that copy draws.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "query/tests/textbase_fixture.h"
#include "tests/support/program_run.h"

namespace {

// FRAMECOLOR is the 14th colour: the frame of the help box.
constexpr size_t kFrameColourIndex = 13;

TEST(QuorviewColours, PatchingTheTableInTheProgramFileChangesTheFrameColour) {
  testsupport::TempDir dir;
  query::fixture::build_textbase(dir.path(), "DEMO");
  std::string program = testsupport::read_file(testsupport::bin("quorview"));
  const std::string start("\x0c$$COLORSEG$$");
  size_t at = program.find(start);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(program.find(start, at + 1), std::string::npos) << "the marker must be unique";
  ASSERT_EQ(program.substr(at + 13 + 24, 13), "\x0c$$ENDCOLOR$$");
  size_t frame_byte = at + 13 + kFrameColourIndex;
  ASSERT_EQ(program[frame_byte], 13);  // light magenta as delivered

  std::string patched = dir / "quorview";
  program[frame_byte] = 9;  // light blue
  testsupport::write_file(patched, program);
  ASSERT_EQ(::chmod(patched.c_str(), 0755), 0);

  testsupport::RunOptions o;
  o.cwd = dir.path();
  o.stdin_text = "Qy";  // the help box is drawn at start-up
  auto original = testsupport::run_program(testsupport::bin("quorview"), {"DEMO"}, o);
  auto changed = testsupport::run_program(patched, {"DEMO"}, o);
  ASSERT_EQ(original.exit_code, 0) << original.output;
  ASSERT_EQ(changed.exit_code, 0) << changed.output;
  // Foreground light magenta (95) or light blue (94) on light grey (47), then
  // the frame's top-left corner.
  EXPECT_NE(original.output.find("95;47m\xe2\x95\x94"), std::string::npos);
  EXPECT_EQ(changed.output.find("95;47m\xe2\x95\x94"), std::string::npos);
  EXPECT_NE(changed.output.find("94;47m\xe2\x95\x94"), std::string::npos);
}

}  // namespace
