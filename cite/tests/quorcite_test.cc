// QUORCITE driven in-process on small textbases written record by record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cite/quorcite.h"
#include "cite/tests/cite_fixture.h"
#include "platform/test_host.h"
#include "tests/support/stop_code.h"

namespace cite {
namespace {

using platform::TestHost;
using testing::all_work_records;
using testing::Doc;
using testing::write_textbase;
using Records = std::vector<std::string>;

struct Outcome {
  int code = -1;
  std::string output;
};

Outcome run_cite(const std::string& dir, const std::vector<std::string>& args, double clock_step = 0,
                 void (*arrange)(TestHost&) = nullptr) {
  testsupport::ScopedChdir in(dir);
  TestHost host;
  host.clock_step_seconds = clock_step;
  if (arrange) arrange(host);
  textbase::Runtime rt(host);
  Outcome o;
  o.code = testsupport::exit_code_of([&] { return run(rt, args); });
  o.output = host.output;
  return o;
}

// The banner is followed by a blank line. Tests that compare the whole output put this in front,
// so text shown before the banner makes them fail as well.
const char* kBannerLines = "*** QUORCITE *** QUOR Text Citation Indexing Utility ***\n\n";

// The texts hold 5 and 2 terms, 7 in all. With no exclusion file THE, AND, THE and A are dropped,
// which leaves CAT, DOG and CAT cited: 3 cited and 4 excluded. The ratio shown, 0.33333, equals
// the 1.0 second of the stepped clock divided by the 3 cited terms.
TEST(Quorcite, StatisticsBlock) {
  testsupport::TempDir dir;
  write_textbase(dir / "BOOKS", {{"ONE.TXT", {"The cat and the dog"}}, {"TWO.TXT", {"a cat"}}});
  Outcome o = run_cite(dir.path(), {"BOOKS"}, 1.0);
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.output, std::string(kBannerLines) +
                          "\n"
                          "      7 terms from 2 documents were examined.\n"
                          "      3 terms were cited for indexing.\n"
                          "      4 terms were excluded from the citation list.\n"
                          "\n"
                          "Realtime clock: 1.0 seconds.\n"
                          "Cite T/R = 0.33333\n"
                          "\n"
                          "*** QUORCITE *** FIN ***\n");
  // A term goes to the work file named by its first letter, so the two CAT records share one file
  // and the excluded THE leaves nothing under T.
  EXPECT_EQ(testing::work_records(dir / "BOOKS.I$C"), (Records{"CAT 1/1", "CAT 2/1"}));
  EXPECT_EQ(testing::work_records(dir / "BOOKS.I$D"), (Records{"DOG 1/1"}));
  EXPECT_EQ(testing::work_records(dir / "BOOKS.I$T"), Records{});
}

// The blank line adds no term, so the count is 3 + 2 = 5. With nothing cited the ratio has to come
// out as zero although the clock shows 2.5 seconds.
TEST(Quorcite, NothingCitedShowsZeroRatio) {
  testsupport::TempDir dir;
  write_textbase(dir / "BOOKS", {{"ONE.TXT", {"a an the", "", "AND or"}}});
  Outcome o = run_cite(dir.path(), {"BOOKS"}, 2.5);
  EXPECT_EQ(o.code, 0);
  EXPECT_NE(o.output.find("      5 terms from 1 documents were examined.\n"
                          "      0 terms were cited for indexing.\n"
                          "      5 terms were excluded from the citation list.\n"
                          "\n"
                          "Realtime clock: 2.5 seconds.\n"
                          "Cite T/R = 0.00000\n"),
            std::string::npos)
      << o.output;
}

// A document without lines still counts as one document, and the run ends normally with zero terms
// and a zero ratio.
TEST(Quorcite, EmptyTextStillCreatesEveryWorkFile) {
  testsupport::TempDir dir;
  write_textbase(dir / "BOOKS", {{"EMPTY.TXT", {}}});
  Outcome o = run_cite(dir.path(), {"BOOKS"});
  EXPECT_EQ(o.code, 0) << o.output;
  EXPECT_NE(o.output.find("      0 terms from 1 documents were examined."), std::string::npos);
  EXPECT_NE(o.output.find("Cite T/R = 0.00000\n"), std::string::npos);
  EXPECT_EQ(all_work_records(dir.path(), "BOOKS"), Records{});
}

// The progress line ends in a carriage return and no line feed, so the first statistics line is
// written over it. Fifty lines of 5 terms reach 250 terms exactly at the end of the text, hence
// 100.000%.
TEST(Quorcite, ProgressReportIsOverwrittenByTheStatistics) {
  testsupport::TempDir dir;
  std::vector<std::string> lines;
  for (int i = 0; i < 50; ++i) lines.push_back("alpha beta gamma delta epsilon");  // 5 terms a line
  write_textbase(dir / "BOOKS", {{"ONE.TXT", lines}});
  Outcome o = run_cite(dir.path(), {"BOOKS"});
  EXPECT_EQ(o.code, 0);
  EXPECT_NE(o.output.find("\n\nIndexed 250 terms [100.000% complete].\r    250 terms from 1 documents were examined.\n"),
            std::string::npos)
      << o.output;
  // One more line of one term moves the end of the text past the report: 50 of 51 lines is
  // 98.039%. The total becomes 251, yet the last progress line still says 250.
  lines.push_back("zeta");
  write_textbase(dir / "BOOKS", {{"ONE.TXT", lines}});
  o = run_cite(dir.path(), {"BOOKS"});
  EXPECT_NE(o.output.find("Indexed 250 terms [98.039% complete].\r    251 terms from"), std::string::npos)
      << o.output;
}

// Which exclusion file the parameters choose. Each case starts in a fresh
// folder with the text and the listed exclusion files.
TEST(Quorcite, ChoiceOfExclusionFile) {
  // Each file excludes a different word of the text, so the word missing from the work files tells
  // which file was loaded. MINE and MINE.QUX differ for the same reason: the parameter MINE must
  // lead to COW being dropped, not YAK.
  const std::vector<std::pair<std::string, std::string>> all_files = {
      {"BOOKS.QUX", "cat\r\n"},   {"QUOR.QUX", "dog\r\n"},    {"MINE.QUX", "cow\r\n"},
      {"LIST.TXT", "hen\r\n"},    {"noplace.QUX", "pig\r\n"}, {"SUB.D/LIST", "owl\r\n"},
      {"MINE", "yak\r\n"},
  };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> present;  // exclusion files that exist
    // The value THE AND stands for both words and marks the cases where no table was loaded. With
    // a table loaded, THE and AND are cited like other words and just the listed one is missing.
    std::string excluded;              // the one term of 3+ letters not cited
    bool loaded;
  } cases[] = {
      {"own .QUX", {"BOOKS"}, {"BOOKS.QUX", "QUOR.QUX"}, "CAT", true},
      {"own .QUX with NOPLACE", {"BOOKS", "NOPLACE"}, {"BOOKS.QUX", "QUOR.QUX"}, "CAT", true},
      {"QUOR.QUX without own", {"BOOKS"}, {"QUOR.QUX"}, "DOG", true},
      {"none at all", {"BOOKS"}, {}, "THE AND", false},
      {"named without extension", {"BOOKS", "MINE"}, {"BOOKS.QUX", "MINE.QUX", "MINE"}, "COW", true},
      {"named with extension", {"BOOKS", "LIST.TXT"}, {"BOOKS.QUX", "LIST.TXT"}, "HEN", true},
      {"dot in a directory name", {"BOOKS", "SUB.D/LIST"}, {"SUB.D/LIST"}, "OWL", true},
      {"named but missing", {"BOOKS", "MISSING"}, {"BOOKS.QUX", "QUOR.QUX"}, "THE AND", false},
      {"/A", {"BOOKS", "/A"}, {"BOOKS.QUX", "QUOR.QUX"}, "THE AND", false},
      {"/ALL", {"BOOKS", "/ALL", "NOPLACE"}, {"BOOKS.QUX", "QUOR.QUX"}, "THE AND", false},
      {"lower-case noplace is a file name", {"BOOKS", "noplace"}, {"BOOKS.QUX", "noplace.QUX"}, "PIG", true},
      {"/a is a file name", {"BOOKS", "/a"}, {"BOOKS.QUX", "QUOR.QUX"}, "THE AND", false},
  };
  const std::vector<std::string> words = {"THE", "CAT", "DOG", "COW", "HEN", "PIG", "OWL", "YAK", "AND"};
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    write_textbase(dir / "BOOKS", {{"ONE.TXT", {"the cat dog cow hen pig owl yak and"}}});
    // The folder is made in every case, so its dotted name is there whether or not the case uses
    // SUB.D/LIST.
    std::filesystem::create_directory(dir / "SUB.D");
    for (const auto& [name, text] : all_files)
      if (std::find(c.present.begin(), c.present.end(), name) != c.present.end())
        testsupport::write_file(dir / name, text);
    Outcome o = run_cite(dir.path(), c.args);
    ASSERT_EQ(o.code, 0) << c.name << "\n" << o.output;
    // Comparing with c.loaded checks both directions: the message must appear when a table is
    // loaded and must be absent when none is.
    EXPECT_EQ(o.output.find("Loaded 1 items in term exclusion table.\n") != std::string::npos, c.loaded)
        << c.name << "\n" << o.output;
    Records expected;
    // A substring search is enough here, because the excluded text is either one three-letter word
    // or THE AND, and no other word of the list occurs inside that.
    for (const auto& w : words)
      if (c.excluded.find(w) == std::string::npos) expected.push_back(w + " 1/1");
    Records got;
    // Records are collected in the order of words, to match expected. CAT and COW share one work
    // file, which is therefore read twice, and the test on the word and its following space keeps
    // each record from being taken under both.
    for (const auto& w : words) {
      auto r = testing::work_records(dir / ("BOOKS.I$" + w.substr(0, 1)));
      for (const auto& x : r)
        if (x.rfind(w + " ", 0) == 0) got.push_back(x);
    }
    EXPECT_EQ(got, expected) << c.name;
  }
}

// An empty exclusion file is not treated as a missing one: it is reported as one item and replaces
// the default exclusions. Both THE and END are then cited and none is excluded.
TEST(Quorcite, EmptyExclusionFileLoadsOneItem) {
  testsupport::TempDir dir;
  write_textbase(dir / "BOOKS", {{"ONE.TXT", {"the end"}}});
  testsupport::write_file(dir / "BOOKS.QUX", "");
  Outcome o = run_cite(dir.path(), {"BOOKS"});
  EXPECT_EQ(o.code, 0);
  EXPECT_NE(o.output.find(std::string(kBannerLines) + "Loaded 1 items in term exclusion table.\n\n"),
            std::string::npos)
      << o.output;
  // With a table in use THE is cited unless the table lists it.
  EXPECT_EQ(testing::work_records(dir / "BOOKS.I$T"), (Records{"THE 1/1"}));
  EXPECT_NE(o.output.find("      2 terms from 1 documents were examined.\n"
                          "      2 terms were cited for indexing.\n"
                          "      0 terms were excluded"),
            std::string::npos);
}

// NOPLACE counts as the second or third parameter, in capitals. In any other form or position
// tried here the placement file stays in force and the work files go to the directory it names.
TEST(Quorcite, PlacementPutsWorkFilesInTheHDirectory) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool placed;
  } cases[] = {
      {"applied", {"BOOKS"}, true},
      {"with an exclusion file", {"BOOKS", "LIST"}, true},
      {"NOPLACE second", {"BOOKS", "NOPLACE"}, false},
      {"NOPLACE third", {"BOOKS", "/A", "NOPLACE"}, false},
      {"lower-case third is ignored", {"BOOKS", "/A", "noplace"}, true},
      {"fourth is ignored", {"BOOKS", "/A", "x", "NOPLACE"}, true},
  };
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    write_textbase(dir / "BOOKS", {{"ONE.TXT", {"moon"}}});
    std::filesystem::create_directory(dir / "work");
    testsupport::write_file(dir / "BOOKS.QUP", "  H=work\r\n");
    Outcome o = run_cite(dir.path(), c.args);
    ASSERT_EQ(o.code, 0) << c.name << "\n" << o.output;
    // The directive is shown after the banner just when the placement file is applied, so this
    // line and the location of the work file must agree.
    EXPECT_EQ(o.output.find(std::string(kBannerLines) + "  H=work\n\n") != std::string::npos, c.placed)
        << c.name;
    std::string where = c.placed ? dir / "work" : dir.path();
    EXPECT_EQ(testing::work_records(where + "/BOOKS.I$M"), (Records{"MOON 1/1"})) << c.name;
    // Looking in the textbase's own folder as well catches a run that writes the file in both
    // places.
    EXPECT_EQ(testsupport::file_exists(dir / "BOOKS.I$M"), !c.placed) << c.name;
  }
}

// A lower-case h is refused. The directive is shown first and then repeated in the error with its
// two leading spaces, which is why three spaces follow the colon.
TEST(Quorcite, PlacementErrorStopsBeforeAnyWorkFile) {
  testsupport::TempDir dir;
  write_textbase(dir / "BOOKS", {{"ONE.TXT", {"moon"}}});
  testsupport::write_file(dir / "BOOKS.QUP", "  h=work\r\n");
  Outcome o = run_cite(dir.path(), {"BOOKS"});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.output, std::string(kBannerLines) + "  h=work\n*ERROR* Invalid QUP placement directive:   h=work\n");
  EXPECT_FALSE(testsupport::file_exists(dir / "BOOKS.I$A"));
}

// A table the heap refuses is run-time error 203, and no work file of the
// run is left behind.
TEST(Quorcite, ARefusedHeapIsRuntimeError203) {
  testsupport::TempDir dir;
  write_textbase(dir / "BOOKS", {{"ONE.TXT", {"The cat and the dog"}}});
  Outcome o = run_cite(dir.path(), {"BOOKS", "/A"}, 0, [](TestHost& h) { h.refuse_allocation(1); });
  EXPECT_EQ(o.code, 203);
  EXPECT_NE(o.output.find("Runtime error 203 at "), std::string::npos) << o.output;
  // The whole folder is compared, so a leftover under any name fails the test, not just one of the
  // lettered work files.
  EXPECT_EQ(testsupport::list_dir(dir.path()), (Records{"BOOKS.QUD", "BOOKS.QUT"}));
}

TEST(Quorcite, ErrorStops) {
  testsupport::TempDir dir;
  Outcome o = run_cite(dir.path(), {});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.output, std::string(kBannerLines) +
                          "*ERROR* Syntax: QUORCITE <quor-fileset-name> [<exclusion-file>|/A[LL]] [NOPLACE]\n");

  o = run_cite(dir.path(), {"NOSUCH"});
  EXPECT_EQ(o.code, 2);
  // Finding the text at position 0 ties it to the start of the output, while what follows "at " is
  // left unchecked.
  EXPECT_EQ(o.output.find(std::string(kBannerLines) + "Runtime error 2 at "), 0u) << o.output;

  // A document table that does not cover the two lines of the text exactly
  // is another run's: a line before the first document, a text longer than
  // its documents (the new .QUT beside the old .QUD of a replacement cut
  // short), documents past the end of the text.
  struct Mismatch {
    int32_t first_line;
    uint16_t line_count;
  } mismatches[] = {{2, 1}, {1, 1}, {1, 3}};
  for (const Mismatch& m : mismatches) {
    SCOPED_TRACE(m.line_count);
    // The textbase is written again in each round, and then its document file is replaced by the
    // single encoded record, so no round sees the record of the one before.
    write_textbase(dir / "BAD", {{"ONE.TXT", {"first", "second"}}});
    textbase::DOCREC r;
    r.first_line = m.first_line;
    r.line_count = m.line_count;
    std::vector<uint8_t> buf(textbase::kDocRecSize);
    textbase::encode(r, buf.data());
    testsupport::write_file(dir / "BAD.QUD", std::string(buf.begin(), buf.end()));
    o = run_cite(dir.path(), {"BAD"});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.output, std::string(kBannerLines) + "*ERROR* QUOR document file BAD.QUD does not match BAD.QUT\n");
    // FIRST begins with F, so this is a file that a run which went on would have put a record in.
    EXPECT_FALSE(testsupport::file_exists(dir / "BAD.I$F"));
  }
}

}  // namespace
}  // namespace cite

namespace cite {
namespace {

// With the large limits a run that stops part-way leaves no work file
// behind (with the DOS limits the files created so far stay as they are).
TEST(Quorcite, WithTheLargeLimitsAStopLeavesNoWorkFiles) {
  for (bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "dos");
    testsupport::TempDir dir;
    testing::write_textbase(dir / "BOOKS", {{"A.TXT", {"alpha beta gamma"}}, {"B.TXT", {"delta"}}});
    testsupport::ScopedChdir in(dir.path());
    platform::TestHost host;
    textbase::Runtime rt(host);
    if (large) host.settings["QUOR_LIMITS"] = "large";
    host.fault_write(2, platform::WriteFault::Fail);
    int code = 0;
    code = testsupport::exit_code_of([&] { return run(rt, {"BOOKS", "/A"}); });
    EXPECT_EQ(code, 101) << host.output;
    std::vector<std::string> left = testsupport::list_dir(dir.path());
    EXPECT_EQ(left.size(), large ? 2u : 28u);
  }
}

}  // namespace
}  // namespace cite
