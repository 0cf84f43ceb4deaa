#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/test_host.h"
#include "tests/support/program_run.h"
#include "textbase/citation_files.h"
#include "textbase/runtime.h"
#include "tests/support/stop_code.h"

namespace textbase {
namespace {

using platform::TestHost;
using testsupport::read_file;

CITREC citrec(std::string_view term, uint16_t doc, uint16_t line) {
  CITREC r;
  r.term = make_term(term);
  r.where = DOCLINE{doc, line};
  return r;
}

// Joins the encoded records without separators, so one string comparison checks their order and
// number as well as their contents.
std::string bytes_of(const std::vector<CITREC>& records) {
  std::string out;
  for (const auto& r : records) {
    uint8_t buf[kCitRecSize];
    encode(r, buf);
    out.append(reinterpret_cast<const char*>(buf), kCitRecSize);
  }
  return out;
}

// A fresh current folder with a host, a run and the citation sets, as
// QUORCITE has them when it opens the sets.
class CitationFilesOnDisk : public ::testing::Test {
 protected:
  // Member order matters: the folder must exist before `in` takes its path, and the host before
  // the run and the sets built on it. Destruction runs in reverse.
  testsupport::TempDir dir;
  testsupport::ScopedChdir in{dir.path()};
  TestHost host;
  Runtime rt{host};
  CitationSets sets{host};
};

TEST(CitationFiles, NamesAndSets) {
  EXPECT_EQ(work_file_name("", "BOOKS", 'A'), "BOOKS.I$A");
  // The directory is put in front of the base name as it stands, even when that name carries a
  // drive and path of its own.
  EXPECT_EQ(work_file_name("D:\\WORK\\", "C:\\TB\\BOOKS", 'Z'), "D:\\WORK\\C:\\TB\\BOOKS.I$Z");
  // Names are never cut, however long.
  std::string long_base(70, 'B');
  EXPECT_EQ(work_file_name("", long_base, 'Q'), long_base + ".I$Q");
  EXPECT_EQ(hash_set_of(make_term("APPLE")), 'A');
  EXPECT_EQ(hash_set_of(make_term("ZEBRA")), 'Z');
  // A term that does not start with a letter, the all-space term included, falls into set Z.
  EXPECT_EQ(hash_set_of(make_term("1ABC")), 'Z');
  EXPECT_EQ(hash_set_of(make_term("")), 'Z');
}

TEST_F(CitationFilesOnDisk, WritesEverySetInCitingOrderAndCreatesEmptyOnes) {
  // Set Q receives no citation below, so the loop over B to Y finds it empty only if opening the
  // sets drops the old contents.
  testsupport::write_file(dir / "BOOKS.I$Q", "stale contents of an earlier run");
  OPENSETS(rt, sets, "", "BOOKS");
  // APPLE 1,3 appears twice on purpose: duplicates are kept, and the records are not sorted.
  std::vector<CITREC> a = {citrec("APPLE", 1, 3), citrec("ALPHA", 1, 3), citrec("APPLE", 1, 3),
                           citrec("ANT", 2, 1)};
  CITE(rt, sets, a[0]);
  CITE(rt, sets, citrec("ZEBRA", 1, 3));
  CITE(rt, sets, a[1]);
  CITE(rt, sets, a[2]);
  CITE(rt, sets, a[3]);
  // Nothing reaches the files before a buffer fills or the sets are closed.
  EXPECT_EQ(read_file(dir / "BOOKS.I$A"), "");
  CLOSESETS(rt, sets);
  EXPECT_EQ(read_file(dir / "BOOKS.I$A"), bytes_of(a));
  EXPECT_EQ(read_file(dir / "BOOKS.I$Z"), bytes_of({citrec("ZEBRA", 1, 3)}));
  for (char c = 'B'; c <= 'Y'; ++c) {
    std::string name = std::string("BOOKS.I$") + c;
    ASSERT_TRUE(testsupport::file_exists(dir / name)) << name;
    EXPECT_EQ(read_file(dir / name), "") << name;
  }
  // Four citations in set A and one in Z; the duplicate counts too.
  EXPECT_EQ(sets.cited, 5);
  EXPECT_EQ(host.output, "");
}

TEST_F(CitationFilesOnDisk, WorkFilesGoIntoTheHDirectory) {
  std::filesystem::create_directory(dir / "WORK");
  OPENSETS(rt, sets, "WORK\\", "BOOKS");
  CITE(rt, sets, citrec("MOON", 4, 2));
  CLOSESETS(rt, sets);
  EXPECT_EQ(read_file(dir / "WORK/BOOKS.I$M"), bytes_of({citrec("MOON", 4, 2)}));
  EXPECT_FALSE(testsupport::file_exists(dir / "BOOKS.I$M"));
}

TEST_F(CitationFilesOnDisk, SetReaching512IsWrittenAtOnceAndNotAgain) {
  OPENSETS(rt, sets, "", "B");
  std::vector<CITREC> records;
  for (int i = 1; i <= 512; ++i) records.push_back(citrec("BOOK", 1, static_cast<uint16_t>(i)));
  // Stops one short of the limit, so the file must still be empty; the 512th citation then
  // triggers the write without a close.
  for (int i = 0; i < 511; ++i) CITE(rt, sets, records[static_cast<size_t>(i)]);
  EXPECT_EQ(read_file(dir / "B.I$B"), "");
  CITE(rt, sets, records[511]);
  EXPECT_EQ(read_file(dir / "B.I$B"), bytes_of(records));
  EXPECT_EQ(sets.of('B').count, 0);
  CLOSESETS(rt, sets);
  // Still 512 records of 20 bytes, 10240 in all: closing adds nothing once the buffer is empty.
  EXPECT_EQ(read_file(dir / "B.I$B").size(), 512 * kCitRecSize);
}

TEST_F(CitationFilesOnDisk, ProgressEvery250CitedTermsEndsWithCarriageReturn) {
  OPENSETS(rt, sets, "", "B");
  sets.lines_total = 3;
  sets.lines_read = 1;
  for (int i = 0; i < 249; ++i) CITE(rt, sets, citrec("CAT", 1, 1));
  EXPECT_EQ(host.output, "");
  // DOG is the 250th citation, and with one line of three read the share is 33.333%.
  CITE(rt, sets, citrec("DOG", 1, 1));
  EXPECT_EQ(host.output, "Indexed 250 terms [33.333% complete].\r");
  sets.lines_read = 3;
  for (int i = 0; i < 250; ++i) CITE(rt, sets, citrec("CAT", 1, 1));
  EXPECT_EQ(host.output, "Indexed 250 terms [33.333% complete].\rIndexed 500 terms [100.000% complete].\r");
  host.output.clear();
  sets.lines_total = 1000;
  sets.lines_read = 1;
  for (int i = 0; i < 250; ++i) CITE(rt, sets, citrec("CAT", 1, 1));
  EXPECT_EQ(host.output, "Indexed 750 terms [0.100% complete].\r");
  CLOSESETS(rt, sets);
}

TEST_F(CitationFilesOnDisk, ShortWriteWarnsThenStopsWithDiskFullAndRemovesTheWorkFiles) {
  testsupport::write_file(dir / "B.QUT", "text");
  OPENSETS(rt, sets, "", "B");
  CITE(rt, sets, citrec("CAT", 1, 1));
  CITE(rt, sets, citrec("COW", 1, 2));
  host.fault_write(1, platform::WriteFault::Short);
  EXPECT_EQ(testsupport::stop_code([&] { FLUSHSET(rt, sets, 'C'); }), 1);
  EXPECT_EQ(host.output, "*WARNING* Requested # of recs not flushed for C hash!\n*ERROR* Disk full writing B.I$C\n");
  // None of the 26 work files is left for QUORSORT to build half an index from.
  EXPECT_EQ(testsupport::list_dir(dir.path()), std::vector<std::string>{"B.QUT"});
}

TEST_F(CitationFilesOnDisk, FailedWriteIsRuntimeErrorStop) {
  OPENSETS(rt, sets, "", "B");
  CITE(rt, sets, citrec("CAT", 1, 1));
  host.fault_write(1, platform::WriteFault::Fail);
  EXPECT_EQ(testsupport::stop_code([&] { CLOSESETS(rt, sets); }), 101);
  EXPECT_EQ(host.output.rfind("Runtime error 101 at ", 0), 0u) << host.output;
}

TEST_F(CitationFilesOnDisk, MissingHDirectoryIsRuntimeErrorStop) {
  EXPECT_EQ(testsupport::stop_code([&] { OPENSETS(rt, sets, "NOWHERE\\", "B"); }), 3);
}

}  // namespace
}  // namespace textbase
