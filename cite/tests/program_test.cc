// Whole-program runs: quorconv builds the textbase from text files, the
// built quorcite indexes it, and the work files are read back as records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cite/tests/cite_fixture.h"
#include "tests/support/program_run.h"

namespace cite {
namespace {

using testing::all_work_records;
using testing::work_records;
using testsupport::bin;
using testsupport::run_program;
using testsupport::RunOptions;
using testsupport::RunResult;
using Records = std::vector<std::string>;

RunOptions in_folder(const testsupport::TempDir& dir) {
  RunOptions o;
  o.cwd = dir.path();
  // Keeps a setting on the machine that runs the tests from pointing the programs at a CONFIG.SYS
  // of its own.
  o.unset_env = {"QUOR_DRIVE_C"};
  return o;
}

// Converts the given files (name, contents) of dir/in into dir/BOOKS.
void convert(const testsupport::TempDir& dir, const std::vector<std::pair<std::string, std::string>>& files) {
  std::filesystem::create_directory(dir / "in");
  for (const auto& [name, text] : files) testsupport::write_file(dir / ("in/" + name), text);
  // The expected records count on A.TXT becoming document 1 and B.TXT document 2.
  RunResult r = run_program(bin("quorconv"), {"BOOKS", "in\\*.TXT"}, in_folder(dir));
  // A failed ASSERT leaves this helper alone; the calling test goes on to its next statement.
  ASSERT_EQ(r.exit_code, 0) << r.output;
}

TEST(QuorciteProgram, EdgeCasesGiveTheseWorkFiles) {
  testsupport::TempDir dir;
  convert(dir, {{"A.TXT",
                 "don't E-MAIL infor-\r\n"
                 "mation well- known end-, A4B X25\r\n"
                 "abcdefghijklmnopqrst cat cat\r\n"
                 "open-\r\n"
                 "\r\n"
                 "the and THE\r\n"},
                {"B.TXT", "last word trail-\r\n"}});
  RunResult r = run_program(bin("quorcite"), {"BOOKS"}, in_folder(dir));
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // A work file that was not created would show as a "missing" entry, so this also proves that all
  // 26 exist, the empty ones included.
  EXPECT_EQ(all_work_records(dir.path(), "BOOKS"),
            (Records{"ABCDEFGHIJKLMNOP 1/3", "CAT 1/3", "CAT 1/3", "DON 1/1", "EMAIL 1/1", "END 1/2",
                     "INFORMATION 1/1", "LAST 2/1", "OPEN 1/4", "QRST 1/3", "TRAIL 2/1", "WELLKNOWN 1/2",
                     "WORD 2/1"}));
  // The 7 excluded terms are T, A, B and X, which are too short, and THE, AND, THE, which the rule
  // used without an exclusion file stops. With the 13 records above they make the 20 examined.
  EXPECT_NE(r.output.find("     20 terms from 2 documents were examined.\n"
                          "     13 terms were cited for indexing.\n"
                          "      7 terms were excluded from the citation list.\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("\n*** QUORCITE *** FIN ***\n"), std::string::npos);
}

TEST(QuorciteProgram, SetOf512IsWrittenWholeAndDocumentLinesFollowTheText) {
  testsupport::TempDir dir;
  std::string text;
  // 64 lines of 8 words give 512 citations for the letter B, exactly one full set; the BOOK of the
  // second document then has to start the next one.
  for (int i = 0; i < 64; ++i) text += "book book book book book book book book\r\n";
  // A form feed pads the page: the next document line is 56.
  std::string second = "one\r\ntwo\r\n\f\r\nbook\r\n";
  convert(dir, {{"A.TXT", text}, {"B.TXT", second}});
  RunResult r = run_program(bin("quorcite"), {"BOOKS", "/A"}, in_folder(dir));
  ASSERT_EQ(r.exit_code, 0) << r.output;
  Records b = work_records(dir / "BOOKS.I$B");
  ASSERT_EQ(b.size(), 513u);
  EXPECT_EQ(b[0], "BOOK 1/1");
  EXPECT_EQ(b[511], "BOOK 1/64");
  // The line is counted within the document, so the 64 lines of A.TXT do not enter into it.
  EXPECT_EQ(b[512], "BOOK 2/56");
  EXPECT_EQ(work_records(dir / "BOOKS.I$O"), (Records{"ONE 2/1"}));
  EXPECT_EQ(work_records(dir / "BOOKS.I$T"), (Records{"TWO 2/2"}));
  // Two progress reports (lines 32 and 63 of 120), each ended by a carriage
  // return alone; the statistics start over the last one.
  EXPECT_NE(r.output.find("\n\nIndexed 250 terms [26.667% complete].\rIndexed 500 terms [52.500% complete].\r"
                          "    515 terms from 2 documents were examined.\n"),
            std::string::npos)
      << r.output;
}

// Three runs over one textbase, with CONFIG.SYS first allowing too few open files, then enough,
// then gone.
TEST(QuorciteProgram, ConfigSysWithTooFewFilesStopsAtTheWorkFiles) {
  testsupport::TempDir dir;
  convert(dir, {{"A.TXT", "some words\r\n"}});
  std::filesystem::create_directory(dir / "c");
  testsupport::write_file(dir / "c/CONFIG.SYS", "DEVICE=HIMEM.SYS\r\nFILES=10\r\n");
  RunOptions o = in_folder(dir);
  // QUOR_DRIVE_C is set next, so it must not stay on the list of variables to remove.
  o.unset_env.clear();
  o.env["QUOR_DRIVE_C"] = dir / "c";
  RunResult r = run_program(bin("quorcite"), {"BOOKS"}, o);
  EXPECT_EQ(r.exit_code, 4) << r.output;
  EXPECT_NE(r.output.find("\nRuntime error 4 at "), std::string::npos) << r.output;
  // The files created before the handles ran out stay behind.
  EXPECT_TRUE(testsupport::file_exists(dir / "BOOKS.I$A"));
  EXPECT_FALSE(testsupport::file_exists(dir / "BOOKS.I$Z"));

  // The lower-case name and the blanks around the equals sign are accepted as well.
  testsupport::write_file(dir / "c/CONFIG.SYS", "files = 40\r\n");
  r = run_program(bin("quorcite"), {"BOOKS"}, o);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(work_records(dir / "BOOKS.I$W"), (Records{"WORDS 1/1"}));

  std::filesystem::remove(dir / "c/CONFIG.SYS");
  // The variable still names the folder, so the absent CONFIG.SYS is a run-time error stop,
  // whereas the other tests, which leave the variable unset, run without one.
  r = run_program(bin("quorcite"), {"BOOKS"}, o);
  EXPECT_EQ(r.exit_code, 2) << r.output;
}

TEST(QuorciteProgram, ExclusionFileAndPlacementTogether) {
  testsupport::TempDir dir;
  convert(dir, {{"A.TXT", "The index of the words, and of THE terms.\r\n"}});
  // The program is given COMMON and finds this file by the extension QUX.
  testsupport::write_file(dir / "COMMON.QUX", "the\r\nof\r\nand\r\n");
  std::filesystem::create_directory(dir / "hash");
  // H names the folder that receives the work files. The folder idx is not created here, and the
  // run completes all the same.
  testsupport::write_file(dir / "BOOKS.QUP", "  H=hash\r\n  I=idx\r\n\r\n");
  RunResult r = run_program(bin("quorcite"), {"BOOKS", "COMMON"}, in_folder(dir));
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // Comparing with 0 demands that the output begins with this text: the banner, the placement
  // lines with their indent, then the count of loaded entries.
  EXPECT_EQ(r.output.find("*** QUORCITE *** QUOR Text Citation Indexing Utility ***\n\n"
                          "  H=hash\n  I=idx\n\n"
                          "Loaded 3 items in term exclusion table.\n\n"),
            0u)
      << r.output;
  // THE and AND would be stopped without a list too, and OF is too short to be cited, so the
  // records show the placement, while the count of 3 above shows that the list was read.
  EXPECT_EQ(all_work_records(dir / "hash", "BOOKS"), (Records{"INDEX 1/1", "TERMS 1/1", "WORDS 1/1"}));
}

}  // namespace
}  // namespace cite
