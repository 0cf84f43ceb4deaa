#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/test_host.h"
#include "sort/quorsort.h"
#include "sort/tests/sort_fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/stop_code.h"

namespace sort {
namespace {

using namespace sort::testing;
using testsupport::file_exists;
using testsupport::list_dir;
using testsupport::read_file;
using testsupport::write_file;

// Printed before anything else, even before a syntax error, so each whole-output comparison starts
// with it. The two figures agree: 8192 records of 20 bytes are 163840 bytes.
const std::string kHeader =
    "*** QUORSORT *** QUOR Index Sort/Build Utility ***\n\n"
    "Maximum Sort Capacity: 8192 records (163840 bytes) per hash set.\n\n";

using Names = std::vector<std::string>;

class Quorsort : public ::testing::Test {
 protected:
  int run(const std::vector<std::string>& args) {
    host.output.clear();
    textbase::Runtime rt(host);
    return testsupport::exit_code_of([&] { return sort::run(rt, args); });
  }

  // An empty `recs` still creates the file, with no bytes, which is a different case from a letter
  // that has no work file at all.
  void work(char set, const std::vector<CITREC>& recs, const std::string& prefix = "BOOKS") {
    write_file(dir / (prefix + ".I$" + set), encode_all(recs));
  }

  // Old index files whose contents must survive a run that stops.
  void old_index() {
    // Plain words instead of index records, so a byte comparison shows at once if a file was
    // replaced or partly written.
    write_file(dir / "BOOKS.QUI", "old terms");
    write_file(dir / "BOOKS.QUL", "old lines");
    write_file(dir / "BOOKS.QUQ", "old hash");
  }
  void expect_old_index() {
    EXPECT_EQ(read_file(dir / "BOOKS.QUI"), "old terms");
    EXPECT_EQ(read_file(dir / "BOOKS.QUL"), "old lines");
    EXPECT_EQ(read_file(dir / "BOOKS.QUQ"), "old hash");
  }

  // The parameters come in the order terms, lines, hash, but read_index wants the hash file first.
  textbase::IndexContents index(const std::string& qui = "BOOKS.QUI", const std::string& qul = "BOOKS.QUL",
                                const std::string& quq = "BOOKS.QUQ") {
    return read_index(dir / quq, dir / qui, dir / qul);
  }

  // The order of these members matters: `cd` needs the path of `dir`, so `dir` is constructed
  // first and, in reverse, destroyed last. Being inside the folder is what lets the tests pass a
  // bare name such as BOOKS.
  testsupport::TempDir dir;
  testsupport::ScopedChdir cd{dir.path()};
  TestHost host;
};

// `read` counts the input records with their duplicates, `lines` those left once duplicates are
// gone. The times are passed as text so that the number of decimals is checked too.
std::string closing(int32_t read, int32_t terms, int32_t lines, const std::string& seconds, const std::string& tr) {
  return "Read " + std::to_string(read) + " citations\nCited " + std::to_string(terms) + " index terms\n" +
         "Merge-Sorted " + std::to_string(lines) + " records\nSort required " + seconds +
         " realtime seconds\nSort T/R = " + tr + "\n\n*** QUORSORT *** FIN ***\n";
}

TEST_F(Quorsort, NoWorkFilesGiveAnEmptyIndex) {
  // The second pass finds the three files of the first already there and must replace them with
  // the same result.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_EQ(run({"BOOKS"}), 0);
    // No DOCLINE written: the time per record is shown as 0, not a division by 0.
    EXPECT_EQ(host.output, kHeader + closing(0, 0, 0, "0.000", "0.00000"));
    EXPECT_EQ(list_dir(dir.path()), (Names{"BOOKS.QUI", "BOOKS.QUL", "BOOKS.QUQ"}));
    EXPECT_EQ(read_file(dir / "BOOKS.QUI"), "");
    EXPECT_EQ(read_file(dir / "BOOKS.QUL"), "");
    // The hash file has its full size even when there are no terms, while the other two files are
    // empty.
    EXPECT_EQ(read_file(dir / "BOOKS.QUQ"), std::string(62504, '\0'));
  }
}

TEST_F(Quorsort, ReportsEverySetAndTheMergeProgress) {
  work('A', {cit("ALDER", 1, 2), cit("ACORN", 1, 1), cit("ACORN", 1, 1)});
  work('B', {});
  std::vector<CITREC> cedar;
  for (int i = 0; i < 4097; ++i)
    cedar.push_back(cit("CEDAR", static_cast<uint16_t>(1 + (i * 7919) % 4097 / 100),
                        static_cast<uint16_t>(1 + (i * 7919) % 4097 % 100)));
  work('C', cedar);
  host.clock_step_seconds = 2.5;
  ASSERT_EQ(run({"BOOKS"}), 0) << host.output;

  // The counts are the program-wide DOCLINE count: A gave 2 before C began.
  std::string merge;
  // With A's 2 already counted, the first report comes at C's 248th record. The last multiple of
  // 250 below 4099 is 4000. In the closing text, 3 + 4097 = 4100 records are read, one duplicate
  // goes, and 2.5 seconds / 4099 rounds to 0.00061.
  for (int n = 250; n <= 4000; n += 250) merge += "Disk-Merged " + std::to_string(n) + " citations\r";
  merge += "Disk-Merged 4099 citations\n";
  EXPECT_EQ(host.output, kHeader + "Indexing A terms...\nIndexing B terms...\nIndexing C terms...\n" + merge +
                             closing(4100, 3, 4099, "2.500", "0.00061"));
  EXPECT_EQ(list_dir(dir.path()), (Names{"BOOKS.QUI", "BOOKS.QUL", "BOOKS.QUQ"}));
  std::vector<CITREC> all = cedar;
  all.insert(all.end(), {cit("ALDER", 1, 2), cit("ACORN", 1, 1)});
  textbase::IndexContents got = index();
  EXPECT_TRUE(same_terms(got.terms, expected_index(all).terms));
  EXPECT_EQ(got.doclines, expected_index(all).doclines);
  EXPECT_EQ(textbase::check_index(got), Names{});
}

TEST_F(Quorsort, ASetAboveCapacityStopsAndLeavesThePreviousIndex) {
  old_index();
  work('A', {cit("ACORN", 1, 1)});
  work('B', random_set('B', 8193, 1));
  work('D', {cit("DOVE", 2, 2)});
  EXPECT_EQ(run({"BOOKS"}), 1);
  EXPECT_EQ(host.output, kHeader + "Indexing A terms...\nIndexing B terms...\n"
                                   "*ERROR* Hash-index file B too large to sort.\n");
  // That set's and the later work files stay; the done set's is gone; no
  // temporary or sort work file is left behind.
  EXPECT_EQ(list_dir(dir.path()), (Names{"BOOKS.I$B", "BOOKS.I$D", "BOOKS.QUI", "BOOKS.QUL", "BOOKS.QUQ"}));
  expect_old_index();

  // Exactly the capacity is sorted.
  work('A', {cit("ACORN", 1, 1)});
  std::vector<CITREC> b = random_set('B', 8192, 2);
  work('B', b);
  ASSERT_EQ(run({"BOOKS"}), 0) << host.output;
  // DOVE comes from the D work file that the stopped run left in place; A had to be written again
  // because that run had already used it up.
  b.insert(b.end(), {cit("ACORN", 1, 1), cit("DOVE", 2, 2)});
  textbase::IndexContents got = index();
  EXPECT_EQ(got.doclines, expected_index(b).doclines);
  EXPECT_EQ(textbase::check_index(got), Names{});
}

TEST_F(Quorsort, AFailedWriteLeavesThePreviousIndex) {
  struct Case {
    // Which write fails, counting from 1. One host serves all the cases, so the numbers rely on
    // the count starting afresh at each fault_write call.
    int nth;
    platform::WriteFault fault;
    std::string tail;
    // BOOKS.I$A is absent only from the last case: the hash file is written after the set is
    // finished and its work file removed.
    Names left;  // what stays in the folder
  } cases[] = {
      // One record in set A: its run record, <base>.QUI, <base>.QUL, then <base>.QUQ.
      // A full disk leaves no sort work file either.
      {1, platform::WriteFault::Short, "Disk full writing ISORT$.X$A\n*ERROR* WRITETAREA1: Unable to write record\n",
       {"BOOKS.I$A", "BOOKS.QUI", "BOOKS.QUL", "BOOKS.QUQ"}},
      {2, platform::WriteFault::Short, "Disk full writing BOOKS.QUI\n*ERROR* BIOFLUSHQUI: Requested # of records not flushed\n",
       {"BOOKS.I$A", "BOOKS.QUI", "BOOKS.QUL", "BOOKS.QUQ"}},
      {3, platform::WriteFault::Short, "Disk full writing BOOKS.QUL\n*ERROR* BIOFLUSHQUL: Requested # of records not flushed\n",
       {"BOOKS.I$A", "BOOKS.QUI", "BOOKS.QUL", "BOOKS.QUQ"}},
      {3, platform::WriteFault::Fail, "Runtime error 101 at ",
       {"BOOKS.I$A", "BOOKS.QUI", "BOOKS.QUL", "BOOKS.QUQ", "ISORT$.X$A"}},
      {4, platform::WriteFault::Short, "Runtime error 101 at ", {"BOOKS.QUI", "BOOKS.QUL", "BOOKS.QUQ"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    old_index();
    work('A', {cit("ACORN", 1, 1)});
    host.fault_write(c.nth, c.fault);
    EXPECT_NE(run({"BOOKS"}), 0);
    EXPECT_NE(host.output.find(c.tail), std::string::npos) << host.output;
    expect_old_index();
    // No temporary file is left; the set's work file stays when the stop
    // came during the set, and so does its sort work file unless the disk
    // was full.
    EXPECT_EQ(list_dir(dir.path()), c.left);
    // Only the Fail case leaves this file; it is removed here so that it cannot appear in the next
    // case's listing. The result is ignored because the file is usually absent.
    std::remove((dir / "ISORT$.X$A").c_str());
  }
}

// The host failing QUORSORT part-way: the heap refusing a table (203), or
// the work file of a set that cannot be removed once it is indexed. The old
// index stays whole and none of the new one is left.
TEST_F(Quorsort, AHeapOrRemoveFailureLeavesThePreviousIndex) {
  struct Case {
    const char* what;
    void (*arrange)(TestHost&);
    // Serves both as the exit code and as the number in the "Runtime error" line.
    int code;
    Names left;
  } cases[] = {
      {"refused heap", [](TestHost& h) { h.refuse_allocation(1); }, 203,
       {"BOOKS.I$A", "BOOKS.QUI", "BOOKS.QUL", "BOOKS.QUQ"}},
      {"work file kept", [](TestHost& h) { h.fail_call(platform::HostCall::Remove, 1, platform::kAccessDenied); }, 5,
       {"BOOKS.I$A", "BOOKS.QUI", "BOOKS.QUL", "BOOKS.QUQ", "ISORT$.X$A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    old_index();
    work('A', {cit("ACORN", 1, 1)});
    // Armed only after the fixture files are written, just before the run it is meant for.
    c.arrange(host);
    EXPECT_EQ(run({"BOOKS"}), c.code);
    EXPECT_NE(host.output.find("Runtime error " + std::to_string(c.code) + " at "), std::string::npos) << host.output;
    expect_old_index();
    EXPECT_EQ(list_dir(dir.path()), c.left);
    std::remove((dir / "ISORT$.X$A").c_str());
  }
}

TEST_F(Quorsort, AFileThatCannotBeMadeIsNamedAsTheUserKnowsIt) {
  // The hash directory is written under a temporary name; the stop names
  // the file it stands for.
  old_index();
  write_file(dir / "BOOKS.QUP", "  Q=NOSUCH\r\n\r\n");
  work('A', {cit("ACORN", 1, 1)});
  EXPECT_EQ(run({"BOOKS"}), 3);
  const size_t file = host.output.find("\nFile: ");
  ASSERT_NE(file, std::string::npos) << host.output;
  EXPECT_EQ(host.output.substr(file), "\nFile: NOSUCH\\BOOKS.QUQ\n");
  expect_old_index();
}

TEST_F(Quorsort, PlacementDirectivesPlaceEveryFile) {
  for (const char* d : {"WORK", "IDX", "LST", "HSH", "RUNA", "RUNB"}) std::filesystem::create_directory(dir / d);
  // The values vary on purpose: `work` must find the folder WORK, and the spaces around LST must
  // not become part of the name. The echo keeps each line as written, but the blank last line is
  // not shown.
  write_file(dir / "BOOKS.QUP", "  H=work\r\n  I=IDX\r\n  L= LST \r\n  Q=HSH\r\n  R=RUNA\r\n  X=RUNB\r\n\r\n");
  write_file(dir / "WORK/BOOKS.I$A", encode_all({cit("ACORN", 1, 1)}));
  ASSERT_EQ(run({"BOOKS"}), 0) << host.output;
  EXPECT_EQ(host.output.rfind(kHeader + "  H=work\n  I=IDX\n  L= LST \n  Q=HSH\n  R=RUNA\n  X=RUNB\n"
                                        "Indexing A terms...\n",
                              0),
            0u)
      << host.output;
  EXPECT_FALSE(file_exists(dir / "WORK/BOOKS.I$A"));
  EXPECT_EQ(textbase::check_index(index("IDX/BOOKS.QUI", "LST/BOOKS.QUL", "HSH/BOOKS.QUQ")), Names{});
  EXPECT_EQ(index("IDX/BOOKS.QUI", "LST/BOOKS.QUL", "HSH/BOOKS.QUQ").terms.size(), 1u);

  // The sort work files lie in R and X: a stop while run 2 is being made
  // leaves both behind.
  std::vector<CITREC> recs = random_set('A', 4097, 3);
  // The first 4096 records fill run 1, so this last one, with a term of the wrong letter, is met
  // only in run 2.
  recs.back() = cit("BEECH", 1, 1);
  write_file(dir / "WORK/BOOKS.I$A", encode_all(recs));
  EXPECT_EQ(run({"BOOKS"}), 1);
  EXPECT_NE(host.output.find("*ERROR* Hash-index file A holds an invalid citation record.\n"), std::string::npos);
  EXPECT_TRUE(file_exists(dir / "RUNA/ISORT$.X$A"));
  EXPECT_TRUE(file_exists(dir / "RUNB/ISORT$.X$B"));
  EXPECT_EQ(read_file(dir / "RUNA/ISORT$.X$A").size() % 20, 0u);
}

TEST_F(Quorsort, OnlyUpperCaseNoplaceIgnoresTheDirectives) {
  std::filesystem::create_directory(dir / "ELSEWHERE");
  write_file(dir / "BOOKS.QUP", "  I=ELSEWHERE\r\n");
  work('A', {cit("ACORN", 1, 1)});
  ASSERT_EQ(run({"BOOKS", "NOPLACE"}), 0);
  EXPECT_EQ(host.output.find("I=ELSEWHERE"), std::string::npos);
  EXPECT_TRUE(file_exists(dir / "BOOKS.QUI"));

  work('A', {cit("ACORN", 1, 1)});
  // In lower case the word is neither the switch nor an error. BOOKS.QUI from the first run is
  // still in the main folder, so the check on ELSEWHERE is the one that tells.
  ASSERT_EQ(run({"BOOKS", "noplace"}), 0);
  EXPECT_NE(host.output.find(kHeader + "  I=ELSEWHERE\nIndexing A terms...\n"), std::string::npos);
  EXPECT_TRUE(file_exists(dir / "ELSEWHERE/BOOKS.QUI"));
}

TEST_F(Quorsort, LongNamesAreNeverCut) {
  // A 60-character H directory before a 50-character base name.
  std::string hdir = "WORKFILES_" + std::string(50, 'H');
  std::string base = "T" + std::string(49, 'B');
  std::filesystem::create_directory(dir / hdir);
  write_file(dir / (base + ".QUP"), "  H=" + hdir + "\r\n");
  // The whole relative path has 60 + 1 + 50 + 4 = 115 characters. That the file is gone after the
  // run shows that the full name was used for removing it as well as for reading it.
  write_file(dir / (hdir + "/" + base + ".I$Q"), encode_all({cit("QUILL", 4, 4)}));
  ASSERT_EQ(run({base}), 0) << host.output;
  EXPECT_NE(host.output.find("Indexing Q terms...\n"), std::string::npos);
  EXPECT_FALSE(file_exists(dir / (hdir + "/" + base + ".I$Q")));
  EXPECT_EQ(index(base + ".QUI", base + ".QUL", base + ".QUQ").terms.size(), 1u);
}

TEST_F(Quorsort, WithoutAParameterTheSyntaxStops) {
  EXPECT_EQ(run({}), 1);
  EXPECT_EQ(host.output, kHeader + "*ERROR* Syntax: QUORSORT <quor-fileset-name> [NOPLACE]\n");
  EXPECT_EQ(list_dir(dir.path()), Names{});
}

TEST_F(Quorsort, GeneratedCollectionsGiveSoundIndexes) {
  for (unsigned seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    std::mt19937 gen(seed);
    std::vector<CITREC> all;
    for (char c = 'A'; c <= 'Z'; ++c) {
      if (gen() % 5 == 0) continue;  // no work file for this letter
      // About one letter in three draws from 0 to 8192 records, the others fewer than 300. A draw
      // of 0 still writes an empty work file.
      size_t n = gen() % 3 == 0 ? gen() % 8193 : gen() % 300;
      std::vector<CITREC> recs = random_set(c, n, gen(), 50 + static_cast<int>(gen() % 900));
      // AYZ, AZZ and AZYGOUS share hash entry 625, and AZA shares 601 with AYAH, while AYB has
      // 602. So AZA sorts after AYB although its entry comes before it.
      if (c == 'A')  // terms whose hash values fold Z into Y
        for (const char* t : {"AYZ", "AZA", "AZZ", "AYB", "AZYGOUS", "AYAH"}) recs.push_back(cit(t, 3, 3));
      all.insert(all.end(), recs.begin(), recs.end());
      work(c, recs);
    }
    ASSERT_EQ(run({"BOOKS"}), 0) << host.output;
    textbase::IndexContents got = index();
    ExpectedIndex want = expected_index(all);
    EXPECT_TRUE(same_terms(got.terms, want.terms));
    EXPECT_EQ(got.doclines, want.doclines);
    EXPECT_EQ(textbase::check_index(got), Names{});
    EXPECT_EQ(list_dir(dir.path()), (Names{"BOOKS.QUI", "BOOKS.QUL", "BOOKS.QUQ"}));
  }
}

}  // namespace
}  // namespace sort
