// Whole-program tests of the stops: a wrong command line, nothing matching,
// no separator, the document and line limits and a failed create write
// nothing, and leave an earlier textbase of the same name as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "conv/conv.h"
#include "conv/tests/expected.h"

namespace conv::testing {
namespace {

using testsupport::TempDir;

// Short plain text, unlike real records, so that any write to the earlier files shows up in the
// comparison.
const std::string kOldQut = "old text records";
const std::string kOldQud = "old document index";

// A folder with docs/one.txt, x.txt at its top and an earlier textbase BOOK.
void make_fixture(const TempDir& dir) {
  ::mkdir((dir / "docs").c_str(), 0777);
  testsupport::write_file(dir / "docs/one.txt", "one\r\n");
  // Gives the pattern *.txt something to match in the working folder, so the separator error is
  // also tested when files do exist.
  testsupport::write_file(dir / "x.txt", "x\r\n");
  testsupport::write_file(dir / "BOOK.QUT", kOldQut);
  testsupport::write_file(dir / "BOOK.QUD", kOldQud);
}

// The names are compared in order and in full, so a temporary file left behind fails the check as
// surely as a changed textbase does.
void expect_old_textbase_only(const TempDir& dir, const std::vector<std::string>& names) {
  EXPECT_EQ(testsupport::list_dir(dir.path()), names);
  EXPECT_EQ(testsupport::read_file(dir / "BOOK.QUT"), kOldQut);
  EXPECT_EQ(testsupport::read_file(dir / "BOOK.QUD"), kOldQud);
}

// For a run-time error `message` stops after "at ", because the location that follows is not
// fixed. `file_line` has a default so that the other rows can omit it.
struct StopCase {
  const char* rule;
  std::vector<std::string> args;
  std::string message;  // the line after the banner
  int exit_code;
  std::string file_line = {};  // after a run-time error line: the file it names
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.rule; }

class Stops : public ::testing::TestWithParam<StopCase> {};

TEST_P(Stops, WriteNothing) {
  const StopCase& c = GetParam();
  TempDir dir;
  make_fixture(dir);
  testsupport::RunOptions opt;
  opt.cwd = dir.path();
  testsupport::RunResult r = testsupport::run_program(testsupport::bin("quorconv"), c.args, opt);
  EXPECT_EQ(r.exit_code, c.exit_code);
  std::string shown = after_banner(r.output);
  // After the message come a location of 9 characters, four on each side of a colon, then a full
  // stop and a line feed: 11 in all. For error 3 that makes 19 + 11 + 21 = 51 characters. The size
  // is asserted first, so the indexing below stays within the string.
  if (c.message.rfind("Runtime error ", 0) == 0) {
    // The location is the program's own; only its form is fixed.
    ASSERT_EQ(shown.size(), c.message.size() + 11 + c.file_line.size()) << shown;
    EXPECT_EQ(shown.substr(0, c.message.size()), c.message);
    EXPECT_EQ(shown[c.message.size() + 4], ':');
    EXPECT_EQ(shown.substr(c.message.size() + 9), ".\n" + c.file_line);
  } else {
    // The whole output must match, which also proves that no file was announced before the stop.
    EXPECT_EQ(shown, c.message + "\n");
  }
  expect_old_textbase_only(dir, {"BOOK.QUD", "BOOK.QUT", "docs", "x.txt"});
}

// The program's own errors end with code 1, a run-time error with its own number. A missing input
// folder counts as nothing found, while a missing folder for the textbase is run-time error 3. A
// pattern without a separator gets the same message whether or not files match, and a drive colon
// does not count as one.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Stops,
    ::testing::Values(
        StopCase{"NoParameters", {}, "*ERROR* Syntax:  QUORCONV <quorbase-name> <ascii-text-filespsec>", 1},
        StopCase{"OneParameter", {"BOOK"}, "*ERROR* Syntax:  QUORCONV <quorbase-name> <ascii-text-filespsec>", 1},
        StopCase{"NothingMatches", {"BOOK", "docs\\*.none"}, "*ERROR* No files found matching docs\\*.none", 1},
        StopCase{"MissingDirectory", {"BOOK", "nodir/*.*"}, "*ERROR* No files found matching nodir/*.*", 1},
        StopCase{"NoSeparatorWhenFilesMatch", {"BOOK", "*.txt"}, "*ERROR* Pathspec must contain at least 1 backslash",
                 1},
        StopCase{"NoSeparatorWhenNothingMatches", {"BOOK", "*.none"},
                 "*ERROR* Pathspec must contain at least 1 backslash", 1},
        StopCase{"DriveWithoutSeparator", {"BOOK", "C:*.txt"}, "*ERROR* Pathspec must contain at least 1 backslash",
                 1},
        StopCase{"TextbaseDirectoryMissing", {"nodir/BOOK", "docs/*.txt"}, "Runtime error 3 at ", 3,
                 "File: nodir/BOOK.QUT\n"}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.rule); });

TEST(Stops, ParametersAfterTheSecondAreIgnoredWithOneLineThatSaysSo) {
  TempDir dir;
  make_fixture(dir);
  testsupport::RunOptions opt;
  opt.cwd = dir.path();
  testsupport::RunResult r =
      testsupport::run_program(testsupport::bin("quorconv"), {"BOOK", "docs/*.txt", "extra", "more"}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::string note = "Note: 2 extra parameters were ignored; quote a file pattern, as in \"docs/*.txt\".\n";
  // The note must come straight after the banner and before the first file is announced.
  EXPECT_EQ(after_banner(r.output).rfind(note + "Converting ", 0), 0u) << r.output;
  // The singular wording is checked by calling the function directly, without another run of the
  // program.
  EXPECT_EQ(conv::extra_parameters_note(1), "Note: 1 extra parameter was ignored; quote a file pattern, as in \"docs/*.txt\".");
  EXPECT_EQ(testsupport::read_file(dir / "BOOK.QUT"), qut_of({"one"}));
  // The earlier textbase is replaced, and no temporary file is left.
  EXPECT_EQ(testsupport::list_dir(dir.path()), (std::vector<std::string>{"BOOK.QUD", "BOOK.QUT", "docs", "x.txt"}));
}

// n files F0001.TXT ... in docs, one line each.
void make_many(const TempDir& dir, int n) {
  ::mkdir((dir / "docs").c_str(), 0777);
  // Four digits with leading zeros make name order equal number order up to 9999, so file
  // F1024.TXT is also document 1024.
  char name[32];
  for (int i = 1; i <= n; ++i) {
    std::snprintf(name, sizeof name, "F%04d.TXT", i);
    testsupport::write_file(dir / (std::string("docs/") + name), "text\r\n");
  }
}

TEST(Limits, The1024thDocumentIsConverted) {
  TempDir dir;
  make_many(dir, 1024);
  testsupport::RunOptions opt;
  opt.cwd = dir.path();
  testsupport::RunResult r = testsupport::run_program(testsupport::bin("quorconv"), {"BOOK", "docs/*.txt"}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.output.substr(r.output.size() - 300);
  std::string qud = testsupport::read_file(dir / "BOOK.QUD");
  ASSERT_EQ(qud.size(), 1024u * textbase::kDocRecSize);
  // 1023 records of 1698 bytes come before the last one. Its name is padded with spaces to 12
  // characters, and its first line is 1024 because each earlier document has one line.
  textbase::DOCREC last = textbase::decode_docrec(reinterpret_cast<const uint8_t*>(qud.data()) + 1023 * 1698);
  EXPECT_EQ(std::string(last.name.data(), 12), "F1024.TXT   ");
  EXPECT_EQ(last.first_line, 1024);
  EXPECT_NE(r.output.find("QUOR processed 1024 files consisting of 1024 lines [6144 bytes]."), std::string::npos);
}

// 1500 matches fill the directory list (warned although no file is missing);
// the 1025th document stops the run and the earlier textbase survives whole.
TEST(Limits, The1025thDocumentStopsAndLeavesTheOldTextbase) {
  TempDir dir;
  // The list holds 1500 entries at most, so exactly 1500 files fill it without any being left out.
  make_many(dir, 1500);
  testsupport::write_file(dir / "BOOK.QUT", kOldQut);
  testsupport::write_file(dir / "BOOK.QUD", kOldQud);
  testsupport::RunOptions opt;
  opt.cwd = dir.path();
  testsupport::RunResult r = testsupport::run_program(testsupport::bin("quorconv"), {"BOOK", "docs/*.txt"}, opt);
  EXPECT_EQ(r.exit_code, 1);
  std::string shown = after_banner(r.output);
  EXPECT_EQ(shown.rfind("*DIR* Directory list too large for core; list incomplete\n"
                        "Converting    F0001.TXT:       6 bytes.\n",
                        0),
            0u)
      << shown.substr(0, 200);
  // The 1025th file is still announced: the stop comes after its "Converting" line, not before.
  const std::string tail =
      "Converting    F1024.TXT:       6 bytes.\n"
      "Converting    F1025.TXT:       6 bytes.\n"
      "*ERROR* Maximum document limit exceeded.\n";
  // Without this check a shorter output would make the subtraction below wrap round to a huge
  // position.
  ASSERT_GE(shown.size(), tail.size());
  EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
  expect_old_textbase_only(dir, {"BOOK.QUD", "BOOK.QUT", "docs"});
}

TEST(Limits, ADocumentHoldsAtMost65535Lines) {
  TempDir dir;
  // Each line feed ends an empty line, so 65535 of them give the largest count that the 16-bit
  // field can hold.
  Converted ok = convert_files(dir, {{"A.TXT", std::string(65535, '\n')}});
  ASSERT_EQ(ok.run.exit_code, 0) << ok.run.output;
  EXPECT_EQ(ok.qud, qud_of({{"A.TXT", 1, 65535}}));
  EXPECT_EQ(ok.qut.size(), 65535u * 82);

  TempDir over;
  testsupport::write_file(over / "BOOK.QUT", kOldQut);
  testsupport::write_file(over / "BOOK.QUD", kOldQud);
  Converted stopped = convert_files(over, {{"A.TXT", std::string(65535, '\n') + "last"}});
  EXPECT_EQ(stopped.run.exit_code, 1);
  EXPECT_EQ(after_banner(stopped.run.output),
            "Converting        A.TXT:   65539 bytes.\n"
            "*ERROR* Maximum of 65535 lines per document exceeded.\n");
  expect_old_textbase_only(over, {"BOOK.QUD", "BOOK.QUT", "docs"});
}

}  // namespace
}  // namespace conv::testing
