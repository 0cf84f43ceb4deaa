// The text scanned in parts side by side and cited in text order gives what
// one scan gives: the work files, the progress lines, the counts, and the
// same stop at the same point when a read or a work file write fails.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cite/exclusion.h"
#include "cite/indexer.h"
#include "cite/scan_in_parts.h"
#include "cite/term_builder.h"
#include "cite/tests/cite_fixture.h"
#include "platform/record_file.h"
#include "platform/test_host.h"
#include "textbase/citation_files.h"
#include "textbase/doctable.h"

namespace cite {
namespace {

using testing::all_work_records;

// Documents of terms that run over line ends (a hyphen at the end), blank
// lines, a term open at the very end, and enough lines for two read blocks
// and many progress lines.
std::vector<testing::Doc> sample_docs() {
  std::vector<testing::Doc> docs(15);
  for (size_t d = 0; d < docs.size(); ++d) {
    docs[d].name = "DOC" + std::to_string(d) + ".TXT";
    for (int i = 0; i < 40; ++i) {
      docs[d].lines.push_back("alpha beta the gamma-");
      docs[d].lines.push_back("ray and delta zeta-");
      docs[d].lines.push_back(i % 3 ? "" : "-omega quux 12 x");
    }
  }
  docs.back().lines.push_back("the last word is hyphen-");
  return docs;
}

struct Cited {
  int exit = 0;  // the exit code of a stop, 0 when the scan ended
  std::string output;
  std::vector<std::string> records;
  int32_t examined = 0, excluded = 0;
};

// Cites <dir>/BOOKS in one scan (part_lines 0) or in parts of that many
// lines; `fault` is set on the host just before the scan.
Cited cite_books(const std::string& dir, size_t part_lines, bool exclude,
                 const std::function<void(platform::TestHost&)>& fault = {}) {
  testsupport::ScopedChdir in(dir);
  platform::TestHost host;
  textbase::Runtime rt(host);
  std::unique_ptr<ExclusionTable> exclusion;
  if (exclude) exclusion = load_exclusion(rt, "BOOKS.QUX");
  textbase::DOCTABLE docs;
  platform::RecordFile qud(host);
  textbase::LOADDOCS(rt, qud, "BOOKS.QUD", docs);
  qud.close();
  platform::RecordFile qut(host);
  EXPECT_EQ(qut.open("BOOKS.QUT", textbase::kLineRecSize, platform::OpenMode::ReadOnly), platform::kOk);
  uint64_t lines = 0;
  qut.size(lines);
  textbase::CitationSets sets(host);
  sets.lines_total = static_cast<int32_t>(lines);
  textbase::OPENSETS(rt, sets, "", "BOOKS");
  Cited out;
  if (fault) fault(host);
  try {
    if (part_lines == 0) {
      WorkFileSink sink(rt, sets);
      Indexer indexer(rt, docs, exclusion.get(), sink);
      TermBuilder builder(indexer);
      SCANTEXT(rt, qut, builder);
      out.examined = indexer.examined;
      out.excluded = indexer.excluded;
    } else {
      CitingCounts counts;
      scan_text_in_parts(rt, qut, docs, exclusion.get(), sets, counts, part_lines);
      out.examined = counts.examined;
      out.excluded = counts.excluded;
    }
    textbase::CLOSESETS(rt, sets);
  } catch (const platform::TestExit& e) {
    out.exit = e.code;
  }
  qut.close();
  out.output = host.output;
  out.records = all_work_records(dir, "BOOKS");
  return out;
}

void expect_same(const Cited& got, const Cited& want) {
  EXPECT_EQ(got.exit, want.exit);
  EXPECT_EQ(got.output, want.output);
  EXPECT_EQ(got.records, want.records);
  EXPECT_EQ(got.examined, want.examined);
  EXPECT_EQ(got.excluded, want.excluded);
}

TEST(ScanInParts, PartsOfAnySizeGiveTheWorkFilesAndProgressOfOneScan) {
  for (bool exclude : {false, true}) {
    testsupport::TempDir dir;
    testing::write_textbase(dir / "BOOKS", sample_docs());
    testsupport::write_file(dir / "BOOKS.QUX", "BETA\r\nZETARAY\r\n");
    const Cited one = cite_books(dir.path(), 0, exclude);
    ASSERT_EQ(one.exit, 0);
    ASSERT_GT(one.records.size(), 3000u);
    ASSERT_NE(one.output.find("Indexed 3000 terms"), std::string::npos);
    for (size_t part_lines : {1, 2, 5, 64, 100000}) {
      SCOPED_TRACE("exclude " + std::to_string(exclude) + ", parts of " + std::to_string(part_lines));
      expect_same(cite_books(dir.path(), part_lines, exclude), one);
    }
  }
}

TEST(ScanInParts, AFailedReadOrAFullDiskStopsWhereOneScanStops) {
  testsupport::TempDir dir;
  testing::write_textbase(dir / "BOOKS", sample_docs());
  struct Case {
    const char* name;
    std::function<void(platform::TestHost&)> fault;
    bool stops;
  } cases[] = {
      {"first read fails", [](platform::TestHost& h) { h.fail_call(platform::HostCall::Read, 1, platform::kDiskRead); }, true},
      {"third read fails", [](platform::TestHost& h) { h.fail_call(platform::HostCall::Read, 3, platform::kDiskRead); }, true},
      {"second read short", [](platform::TestHost& h) { h.short_call(platform::HostCall::Read, 2); }, false},
      {"first write short", [](platform::TestHost& h) { h.fault_write(1, platform::WriteFault::Short); }, true},
      {"third write fails", [](platform::TestHost& h) { h.fault_write(3, platform::WriteFault::Fail); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Cited one = cite_books(dir.path(), 0, false, c.fault);
    EXPECT_EQ(one.exit != 0, c.stops);
    expect_same(cite_books(dir.path(), 64, false, c.fault), one);
  }
}

}  // namespace
}  // namespace cite
