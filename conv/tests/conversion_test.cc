// Whole-program tests of the conversion: each fixture file goes through the
// built quorconv, and the .QUT and .QUD bytes are compared with records
// built from the expected lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "conv/tests/expected.h"
#include "textbase/format.h"

namespace conv::testing {
namespace {

using testsupport::TempDir;

// The text L1, L2 up to Ln with `end` after each line, the last one included, so the file closes
// on a line end and not on an open line.
std::string numbered_lines(int n, const char* end) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "L" + std::to_string(i) + end;
  return s;
}

// The records expected from numbered_lines(n, ...). Both build the same text from the same count,
// so a change to one needs the same change in the other.
std::vector<std::string> numbered(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("L" + std::to_string(i));
  return v;
}

// Both ends are included. The counter is an int, so that hi = 255 ends the loop; an 8-bit counter
// would wrap round and never pass it.
std::string bytes_from(int lo, int hi) {
  std::string s;
  for (int b = lo; b <= hi; ++b) s.push_back(static_cast<char>(b));
  return s;
}

// A file whose byte 61439, the last of the first read block, is the CR of a
// CR LF pair whose LF opens the second block.
std::string crlf_across_read_blocks() {
  // Each full line is 9 letters and CR LF, 11 bytes. The loop stops at 5585 lines, 61435 bytes,
  // because one more would pass 61439.
  std::string s;
  while (s.size() + 11 <= 61439) s += "abcdefghi\r\n";
  // 61439 - 61435 leaves room for four z's. The text is then 61439 bytes long, so the CR appended
  // next has index 61439 and its LF index 61440, the first byte of the second 61440-byte block.
  s += std::string(61439 - s.size(), 'z');
  s += "\r\nlast\n";
  return s;
}

// The same sums seen from the record side: 61439 / 11 = 5585 full lines, 61439 % 11 = 4 z's, then
// "last", 5587 records in all. If the CR were forgotten between the blocks, the LF would add an
// empty record before "last".
std::vector<std::string> crlf_across_read_blocks_lines() {
  std::vector<std::string> v(61439 / 11, "abcdefghi");
  v.push_back(std::string(61439 % 11, 'z'));
  v.push_back("last");
  return v;
}

// One input file with everything the run must make of it. The constructor gives the two truncation
// fields defaults, so a row that cuts nothing can leave them out.
struct Case {
  Case(const char* r, std::string in, std::vector<std::string> l, long t = 0, std::vector<int> tl = {})
      : rule(r), input(std::move(in)), lines(std::move(l)), truncated(t), truncation_lines(std::move(tl)) {}
  // Also the name of the generated test, so it must be unique and made only of characters
  // GoogleTest accepts in a name: no spaces or hyphens.
  const char* rule;
  std::string input;
  std::vector<std::string> lines;
  // Tabs past the edge and ignored control bytes are not in this count: 80 x's followed by "abc",
  // a tab and "Z" give 4, for a, b, c and Z.
  long truncated;                     // bytes dropped past column 80
  // Line numbers count from 1. A line is listed once however much of it was cut, so 500 q's give
  // one entry here and 420 in `truncated`.
  std::vector<int> truncation_lines;  // lines reported, in order
};

// GoogleTest finds this by argument lookup and prints the rule for a failing case, in place of a
// dump of the object's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.rule; }

// The form feed rows rest on a page of 55 lines. With 2 lines on the page 53 blanks follow, with
// 54 one blank, and with 0 or 1 none; 55 lines count as 0 on a new page. The blanks go out at the
// form feed itself, ahead of text already on the open line, and the next line end is swallowed. So
// C, form feed, D, line end, E comes out after the blanks as the single line "CDE".
std::vector<Case> cases() {
  // Exactly fills columns 1 to 80, so whatever character is stored after it is the first one to be
  // cut.
  std::string x80(80, 'x');
  return {
      {"TabsStopEveryEightColumns", "\tA\tB\r\nab\tc\r\n1234567\t8\r\n",
       {"        A       B", "ab      c", "1234567 8"}},
      {"TabAtColumn80TruncatesTheRest", x80 + "\tYZ\r\n", {x80}, 2, {1}},
      {"TabPastColumn80OnlyBeepsAndIsNotCounted", x80 + "abc\tZ\r\n", {x80}, 4, {1}},
      {"FormFeedWithNoLineOnPageAddsNothingAndJoins", "\fA\r\nB\r\n", {"AB"}},
      {"FormFeedOnItsOwnLineAtTopAddsNothing", "\f\r\nA\r\n", {"A"}},
      {"FormFeedWithOneLineOnPageAddsNothing", "A\r\n\f\r\nB\r\n", {"A", "B"}},
      {"FormFeedWithTwoLinesOnPagePadsThePage", "A\r\nB\r\n\f\r\nC\r\n",
       std::vector<std::string>{"A", "B"} + blanks(53) + std::vector<std::string>{"C"}},
      {"FormFeedWith54LinesOnPageAddsOneBlank", numbered_lines(54, "\r\n") + "\f\r\nX\r\n",
       numbered(54) + blanks(1) + std::vector<std::string>{"X"}},
      {"FormFeedAfterAFullPageAddsNothing", numbered_lines(55, "\r\n") + "\f\r\nX\r\n",
       numbered(55) + std::vector<std::string>{"X"}},
      {"FormFeedOnItsOwnLineInLfOnlyFile", "A\nB\n\f\nC\n",
       std::vector<std::string>{"A", "B"} + blanks(53) + std::vector<std::string>{"C"}},
      {"FormFeedOnItsOwnLineInLfOnlyFileWithOneLine", "A\n\f\nB\n", {"A", "B"}},
      {"TextAroundFormFeedJoinsTheNextLine", "A\r\nB\r\nC\fD\r\nE\r\nF\r\n",
       std::vector<std::string>{"A", "B"} + blanks(53) + std::vector<std::string>{"CDE", "F"}},
      {"LfOnlyFileConvertsLineByLine", "one\ntwo\n\nthree", {"one", "two", "", "three"}},
      {"CrOnlyFileConvertsLineByLine", "one\rtwo\r\rthree\r", {"one", "two", "", "three"}},
      {"MixedLineEnds", "a\r\nb\nc\rd\n\r\ne", {"a", "b", "c", "d", "", "e"}},
      {"LfCrIsTwoLineEnds", "a\n\rb\r\n", {"a", "", "b"}},
      {"CtrlZIsIgnoredWherever", "ab\x1a" "cd\r\n\x1a" "ef\r\n\x1a", {"abcd", "ef"}},
      {"HighBytesStoredOtherControlBytesIgnored",
       bytes_from(128, 207) + "\r\n" + std::string("\x01\x07\x08\x0b\x1b\x1f", 6) + std::string(1, '\0') +
           bytes_from(208, 255) + "\x7f\r\n",
       {bytes_from(128, 207), bytes_from(208, 255) + "\x7f"}},
      {"LineOf80IsNotTruncated", x80 + "\r\n", {x80}},
      {"The81stCharacterIsReportedOnce", "ok\r\n" + x80 + "yz\r\nok\r\n", {"ok", x80, "ok"}, 2, {2}},
      {"SeveralHundredCharactersReportOnceCountAll", std::string(500, 'q'), {std::string(80, 'q')}, 420, {1}},
      {"EachLongLineIsReported", x80 + "1\r\n" + x80 + "2\r\n", {x80, x80}, 2, {1, 2}},
      {"EmptyFileHasNoLines", "", {}},
      {"LastLineWithoutLineEnd", "A\r\nB", {"A", "B"}},
      {"CrLfAtTheEndAddsNoLine", "A\r\n", {"A"}},
      {"BlankLinesAreKept", "\r\n\r\n   \r\n\t\r\nA\r\n", {"", "", "", "", "A"}},
      {"LeadingSpacesKeepTheirColumns", "   indented  \r\n", {"   indented"}},
      {"FullOutputBuffer", numbered_lines(747, "\r\n"), numbered(747)},
      {"OneRecordPastAFullOutputBuffer", numbered_lines(748, "\n"), numbered(748)},
      {"CrLfAcrossTwoReadBlocks", crlf_across_read_blocks(), crlf_across_read_blocks_lines()},
  };
}

class Conversion : public ::testing::TestWithParam<Case> {};

// Each case runs alone in its own folder as docs/A.TXT, and is checked three ways: the line
// records, the single document record, and the screen output up to the truncation total.
TEST_P(Conversion, GivesExactRecords) {
  const Case& c = GetParam();
  TempDir dir;
  Converted out = convert_files(dir, {{"A.TXT", c.input}});
  ASSERT_EQ(out.run.exit_code, 0) << out.run.output;
  // Compared inside EXPECT_TRUE so that a failure shows two line counts and not pages of binary
  // records. A line record takes 82 bytes, hence the division.
  EXPECT_TRUE(out.qut == qut_of(c.lines)) << "records differ; got " << out.qut.size() / 82 << " lines, want "
                                          << c.lines.size();
  // The first line is 1 even for the empty file, whose count is 0. The cast matches the 16-bit
  // count field, so a case must stay within 65535 lines.
  EXPECT_EQ(out.qud, qud_of({{"A.TXT", 1, static_cast<uint16_t>(c.lines.size())}}));

  // The reports stand between the file's "Converting" line and the index message, because they are
  // shown while the file is being converted.
  std::string reports;
  for (int l : c.truncation_lines) reports += "Truncation at Line #" + std::to_string(l) + "\n";
  // The line total includes blanks added by form feeds, while the byte total is the raw input
  // size, with line ends and ignored bytes counted. "A\r\nB" gives 2 lines and 4 bytes.
  std::string tail = "\nQUOR processed 1 files consisting of " + std::to_string(c.lines.size()) + " lines [" +
                     std::to_string(c.input.size()) + " bytes].\n";
  if (c.truncated > 0) tail += "Truncation of " + std::to_string(c.truncated) + " bytes was necessary.\n";
  // The name is right-aligned in 12 columns, written out here by hand, and the size in 8. Another
  // fixture name would need its own number of spaces.
  std::string expected = "Converting        A.TXT:" + textbase::int_field(static_cast<long long>(c.input.size()), 8) + " bytes.\n" + reports +
                         "Writing document index to disk.\n" + tail;
  // Only the start is compared, since the elapsed time further on differs from run to run. A run
  // without its banner fails here too, because after_banner then puts its own marker in front.
  EXPECT_EQ(after_banner(out.run.output).substr(0, expected.size()), expected);
}

// Names each test after its rule, so that one case can be picked with a filter and a failure says
// which rule broke.
INSTANTIATE_TEST_SUITE_P(EdgeCases, Conversion, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.rule); });

// The conversion state starts afresh with each document: a form feed left
// on, a CR at the very end and the count of lines on the page all stay
// behind in their own document.
TEST(Documents, EachStartsAfreshOnAPageOfItsOwn) {
  // Each file ends in a state that would spoil a later one. The form feed ending a.txt would
  // swallow the line end after b1, and the CR ending c.txt would, even across the empty c2.txt,
  // swallow the LF that opens d.txt.
  TempDir dir;
  Converted out = convert_files(dir, {{"a.txt", "a1\r\n\f"},
                                      {"b.txt", "b1\r\nb2"},
                                      {"c.txt", "c1\r"},
                                      {"c2.txt", ""},
                                      {"d.txt", "\nd2\r\nd3\r\n\fd4"}});
  ASSERT_EQ(out.run.exit_code, 0) << out.run.output;
  // In d.txt three lines stand before the form feed, so 55 - 3 = 52 blanks follow and the document
  // has 3 + 52 + 1 = 56 lines. If the four lines of the earlier documents still counted on the
  // page, there would be only 48 blanks.
  std::vector<std::string> lines = std::vector<std::string>{"a1", "b1", "b2", "c1", "", "d2", "d3"} + blanks(52) +
                                   std::vector<std::string>{"d4"};
  EXPECT_TRUE(out.qut == qut_of(lines));
  // An empty document still gets a record. Its first line is the next line to be written, so
  // c2.txt and d.txt both start at 5.
  EXPECT_EQ(out.qud, qud_of({{"a.txt", 1, 1}, {"b.txt", 2, 2}, {"c.txt", 4, 1}, {"c2.txt", 5, 0}, {"d.txt", 5, 56}}));
}

TEST(Documents, FollowInNameOrderByteByByte) {
  // Each file's text tells which one it came from, so the .QUT bytes alone show the order. A.TXT
  // and a.txt must be able to exist side by side, which needs a file system that respects case.
  // The name starting with byte 0xC3 comes last only if bytes compare as unsigned.
  TempDir dir;
  Converted out = convert_files(
      dir, {{"b.txt", "b"}, {"A.TXT", "A"}, {"a.txt", "a"}, {"ab.txt", "ab"}, {"\xc3\xa9.txt", "e"}, {"a", "x"}});
  ASSERT_EQ(out.run.exit_code, 0) << out.run.output;
  EXPECT_EQ(out.qut, qut_of({"A", "x", "a", "ab", "b", "e"}));
  EXPECT_EQ(out.qud, qud_of({{"A.TXT", 1, 1},
                             {"a", 2, 1},
                             {"a.txt", 3, 1},
                             {"ab.txt", 4, 1},
                             {"b.txt", 5, 1},
                             {"\xc3\xa9.txt", 6, 1}}));
}

// The full screen output of a run: a long host name is shown whole (and
// opened whole), its document name is its first 12 characters.
TEST(Screen, ShowsEveryFileAndTheSummary) {
  TempDir dir;
  // The first file is 7 + 87 = 94 bytes, and 5 of its 85 x's are cut. With the 5 bytes of the
  // second file the summary reaches 99.
  Converted out = convert_files(dir, {{"A.TXT", "first\r\n" + std::string(85, 'x') + "\r\n"},
                                      {"a_very_long_file_name.text", "long\n"}});
  ASSERT_EQ(out.run.exit_code, 0);
  // The elapsed seconds vary, so they are replaced by # before the whole output is compared.
  EXPECT_EQ(testsupport::normalise_after(out.run.output, "required "),
            "*** QUORCONV *** QUOR ASCII Text Conversion Utility ***\n"
            "\n"
            "\n"
            "Converting        A.TXT:      94 bytes.\n"
            "Truncation at Line #2\n"
            "Converting a_very_long_file_name.text:       5 bytes.\n"
            "Writing document index to disk.\n"
            "\n"
            "QUOR processed 2 files consisting of 3 lines [99 bytes].\n"
            "Truncation of 5 bytes was necessary.\n"
            "\n"
            "QUOR text conversion required # seconds.\n"
            "\n"
            "*** QUORCONV *** FIN ***\n");
  EXPECT_EQ(out.qud, qud_of({{"A.TXT", 1, 2}, {"a_very_long_", 3, 1}}));
}

// A file name with control bytes (a window-title sequence, a tone, a
// backspace, a line feed) is shown with '?' for each; nothing of it reaches
// the terminal as a command, and the document keeps its name as it is.
TEST(Screen, ControlBytesOfAFileNameAreShownAsQuestionMarks) {
  TempDir dir;
  // The first 12 bytes end with the X, so all four control bytes fall within the stored document
  // name and the record check below covers them.
  const std::string name = "T\x1b]0;pwn\a\b\nX.TXT";
  Converted out = convert_files(dir, {{name, "one\r\n"}}, {"BOOK", "docs/*.txt"});
  ASSERT_EQ(out.run.exit_code, 0) << out.run.output;
  // rfind with position 0 succeeds only at the very start, so this is a starts-with test.
  EXPECT_EQ(after_banner(out.run.output).rfind("Converting T?]0;pwn???X.TXT:       5 bytes.\n", 0), 0u)
      << out.run.output;
  // Line feeds are let through because the program ends its own lines with them; the exact line
  // above already accounts for the one in the name. Without the cast, bytes from 128 up could be
  // negative and be taken for control bytes.
  EXPECT_TRUE(std::none_of(out.run.output.begin(), out.run.output.end(), [](char c) {
    return c != '\n' && (static_cast<unsigned char>(c) < 32 || c == 127);
  })) << out.run.output;
  EXPECT_EQ(out.qud, qud_of({{name.substr(0, 12), 1, 1}}));
}

TEST(Screen, NoTruncationLineWhenNothingWasCut) {
  TempDir dir;
  Converted out = convert_files(dir, {{"ONE.TXT", "one\r\n"}}, {"BOOK", "docs/*.txt"});
  ASSERT_EQ(out.run.exit_code, 0);
  EXPECT_EQ(testsupport::normalise_after(after_banner(out.run.output), "required "),
            "Converting      ONE.TXT:       5 bytes.\n"
            "Writing document index to disk.\n"
            "\n"
            "QUOR processed 1 files consisting of 1 lines [5 bytes].\n"
            "\n"
            "QUOR text conversion required # seconds.\n"
            "\n"
            "*** QUORCONV *** FIN ***\n");
}

// The base name is cut to 64 characters; the extension is always added
// whole, so .QUT and .QUD never collide.
TEST(Names, BaseIsCutTo64AndExtensionsStayWhole) {
  // 61 characters fit, but with ".QUT" make 65, which shows that the extension is not counted in
  // the 64. 64 is the exact limit, and 70 is cut.
  for (size_t length : {61u, 64u, 70u}) {
    TempDir dir;
    std::string base(length, 'b');
    Converted out = convert_files(dir, {{"A.TXT", "one\r\ntwo\r\n"}}, {base, "docs/*.*"});
    ASSERT_EQ(out.run.exit_code, 0) << out.run.output;
    std::string kept(std::min<size_t>(length, 64), 'b');
    // Read here by name, because convert_files collects only BOOK.QUT and BOOK.QUD.
    EXPECT_EQ(testsupport::read_file(dir / (kept + ".QUT")), qut_of({"one", "two"})) << length;
    EXPECT_EQ(testsupport::read_file(dir / (kept + ".QUD")), qud_of({{"A.TXT", 1, 2}})) << length;
    // docs and the two textbase files: nothing is left under the uncut name or a temporary one.
    EXPECT_EQ(testsupport::list_dir(dir.path()).size(), 3u) << length;
  }
}

// The file pattern is matched without regard to case and used whole,
// however long its path.
TEST(Names, LongSpecificationPathIsUsedWhole) {
  TempDir dir;
  // Six folders of 31 characters each, slash included, bring the path to 190 characters before the
  // pattern is added.
  std::string deep = "docs";
  for (int i = 0; i < 6; ++i) deep += "/a_rather_long_directory_name_" + std::to_string(i);
  std::filesystem::create_directories(dir / deep);
  testsupport::write_file(dir / (deep + "/Text.Txt"), "deep\r\n");
  testsupport::RunOptions opt;
  opt.cwd = dir.path();
  // Slashes inside the path and a backslash before the pattern: the last separator, of either
  // kind, ends the directory part. *.TXT must find Text.Txt, and the document keeps the spelling
  // found on disk.
  testsupport::RunResult r = testsupport::run_program(testsupport::bin("quorconv"), {"BOOK", deep + "\\*.TXT"}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(testsupport::read_file(dir / "BOOK.QUT"), qut_of({"deep"}));
  EXPECT_EQ(testsupport::read_file(dir / "BOOK.QUD"), qud_of({{"Text.Txt", 1, 1}}));
}

}  // namespace
}  // namespace conv::testing
