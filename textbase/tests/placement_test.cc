#include <gtest/gtest.h>

#include <string>

#include "platform/test_host.h"
#include "tests/support/program_run.h"
#include "textbase/placement.h"
#include "textbase/runtime.h"
#include "tests/support/stop_code.h"

namespace textbase {
namespace {

using platform::TestHost;

// Gathers what one run left behind, whether it returned or stopped, so that tests can compare
// after the host is gone.
struct Outcome {
  int exit_code = 0;  // 0: READPLACEMENT returned
  std::string output;
  Placement placement;
  FileMode mode_after = FileMode::ReadWrite;
};

Outcome read_qup(const std::string& contents, const PlacementStyle& style = kQuorcitePlacement,
                 FileMode mode_before = FileMode::ReadWrite) {
  testsupport::TempDir dir;
  testsupport::write_file(dir / "BOOKS.QUP", contents);
  TestHost host;
  Runtime rt(host);
  rt.file_mode = mode_before;
  Outcome o;
  o.placement.h = "old";
  const int code = testsupport::stop_code([&] { READPLACEMENT(rt, dir / "BOOKS.QUP", style, o.placement); });
  o.exit_code = code == testsupport::kDidNotStop ? 0 : code;
  o.output = host.output;
  o.mode_after = rt.file_mode;
  return o;
}

TEST(Placement, WhichLinesAreApplied) {
  struct Case {
    const char* name;
    const char* file;
    const char* h;
    const char* i;
    const char* shown;
  } cases[] = {
      {"single line", "  H=d:\\work", "D:\\WORK\\", "", "  H=d:\\work\n\n"},
      {"single line with line end", "  H=d:\\work\r\n", "D:\\WORK\\", "", "  H=d:\\work\n\n"},
      // The last line of a file of two or more is read but not applied or shown.
      {"two lines", "  H=A:\r\n  I=B:\\\r\n", "A:\\", "", "  H=A:\n\n"},
      {"two lines, no final line end", "  H=A:\r\n  I=B:\\", "A:\\", "", "  H=A:\n\n"},
      {"two lines and an empty line", "  H=A:\r\n  I=B:\\\r\n\r\n", "A:\\", "B:\\", "  H=A:\n  I=B:\\\n\n"},
      {"later line for a letter wins", "xxH=one\nxxH=two\n\n", "TWO\\", "", "xxH=one\nxxH=two\n\n"},
      {"nothing after the equals sign", "  H=\r\n", "\\", "", "  H=\n\n"},
      {"spaces trimmed", "  I=   tmp\\x   \r\n", "", "TMP\\X\\", "  I=   tmp\\x   \n\n"},
  };
  for (const auto& c : cases) {
    Outcome o = read_qup(c.file);
    EXPECT_EQ(o.exit_code, 0) << c.name;
    EXPECT_EQ(o.placement.h, c.h) << c.name;
    EXPECT_EQ(o.placement.i, c.i) << c.name;
    EXPECT_EQ(o.output, c.shown) << c.name;
  }
}

TEST(Placement, EveryLetterHasItsDirectory) {
  // The empty line at the end is needed, or the X line would be the last one and go unapplied.
  Outcome o = read_qup("  H=h\r\n  I=i\r\n  L=l\r\n  Q=q\r\n  R=r\r\n  X=x\r\n\r\n");
  ASSERT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.placement.h, "H\\");
  EXPECT_EQ(o.placement.i, "I\\");
  EXPECT_EQ(o.placement.l, "L\\");
  EXPECT_EQ(o.placement.q, "Q\\");
  EXPECT_EQ(o.placement.r, "R\\");
  EXPECT_EQ(o.placement.x, "X\\");
}

// The offending line appears twice: first as the normal echo, then inside the message. Lines
// before it have already been echoed, as with "H=A" ahead of the empty line.
TEST(Placement, ErrorStopsEchoTheLine) {
  struct Case {
    const char* name;
    const char* file;
    const char* output;
  } cases[] = {
      {"equals sign in column 5", "  H =X:\\\r\n\r\n",
       "  H =X:\\\n*ERROR* QUP file missing = in Column #4: " "  H =X:\\\n"},
      {"equals sign earlier than column 4", " =H=X\r\n\r\n", " =H=X\n*ERROR* QUP file missing = in Column #4:  =H=X\n"},
      {"no equals sign", "  HX\r\n", "  HX\n*ERROR* QUP file missing = in Column #4:   HX\n"},
      {"empty file", "", "\n*ERROR* QUP file missing = in Column #4: \n"},
      {"empty line that is not the last", "  H=A\r\n\r\n  I=B\r\n",
       "  H=A\n\n*ERROR* QUP file missing = in Column #4: \n"},
      {"lower-case letter", "  h=x:\\\r\n", "  h=x:\\\n*ERROR* Invalid QUP placement directive:   h=x:\\\n"},
      {"unknown letter", "  W=x\r\n", "  W=x\n*ERROR* Invalid QUP placement directive:   W=x\n"},
  };
  for (const auto& c : cases) {
    Outcome o = read_qup(c.file);
    EXPECT_EQ(o.exit_code, 1) << c.name;
    EXPECT_EQ(o.output, c.output) << c.name;
  }
}

// Columns 5 to 71 are 67 characters. With 66 letters and a backslash the cut falls right after the
// backslash, so none is added. Spaces are trimmed before the ending is judged, and an empty
// directory becomes a lone backslash.
TEST(Placement, DirectoryIsColumns5To71AndAlwaysEndsInBackslash) {
  std::string dir67(67, 'd');
  EXPECT_EQ(placement_directory("  H=" + dir67), std::string(67, 'D') + "\\");
  EXPECT_EQ(placement_directory("  H=" + dir67 + "IGNORED"), std::string(67, 'D') + "\\");
  EXPECT_EQ(placement_directory("  H=" + std::string(66, 'd') + "\\more"), std::string(66, 'D') + "\\");
  EXPECT_EQ(placement_directory("  H=  c:\\tb\\  "), "C:\\TB\\");
  EXPECT_EQ(placement_directory("  H="), "\\");
}

// Both runs start in ReadOnly so that a change of mode shows. The first style ends in ReadWrite
// and prints an empty line after the echo; the second does neither.
TEST(Placement, StylesDifferInFileModeAndEmptyLine) {
  Outcome cite = read_qup("  H=A\r\n", kQuorcitePlacement, FileMode::ReadOnly);
  EXPECT_EQ(cite.output, "  H=A\n\n");
  EXPECT_EQ(cite.mode_after, FileMode::ReadWrite);
  Outcome sort = read_qup("  H=A\r\n", kQuorsortPlacement, FileMode::ReadOnly);
  EXPECT_EQ(sort.output, "  H=A\n");
  EXPECT_EQ(sort.mode_after, FileMode::ReadOnly);
  EXPECT_EQ(sort.placement.h, "A\\");
}

TEST(Placement, MissingFileIsRuntimeErrorStop) {
  testsupport::TempDir dir;
  TestHost host;
  Runtime rt(host);
  Placement p;
  EXPECT_EQ(testsupport::stop_code([&] { READPLACEMENT(rt, dir / "NONE.QUP", kQuorsortPlacement, p); }), 2);
}

}  // namespace
}  // namespace textbase
