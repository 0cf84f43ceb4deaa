// The text cited in parts side by side gives the work files and the
// progress lines of one scan.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cite/exclusion.h"
#include "cite/indexer.h"
#include "cite/part_citing.h"
#include "cite/quorcite.h"
#include "cite/term_builder.h"
#include "cite/tests/cite_fixture.h"
#include "platform/record_file.h"
#include "platform/test_host.h"
#include "textbase/citation_files.h"
#include "textbase/doctable.h"

namespace cite {
namespace {

using testing::all_work_records;

// Three documents of terms that run over line ends (a hyphen at the end),
// blank lines, and more than 250 citations so that progress lines appear.
std::vector<testing::Doc> sample_docs() {
  std::vector<testing::Doc> docs(3);
  for (int d = 0; d < 3; ++d) {
    docs[d].name = "DOC" + std::to_string(d) + ".TXT";
    for (int i = 0; i < 40; ++i) {
      docs[d].lines.push_back("alpha beta the gamma-");
      docs[d].lines.push_back("ray and delta zeta-");
      docs[d].lines.push_back(i % 3 ? "" : "-omega quux 12 x");
    }
  }
  return docs;
}

struct Cited {
  std::string output;
  std::vector<std::string> records;
  int32_t examined = 0, excluded = 0;
};

// Cites <dir>/BOOKS in one scan (part_lines 0) or in parts of that many lines.
Cited cite_books(const std::string& dir, size_t part_lines, bool exclude) {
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
  if (part_lines == 0) {
    WorkFileSink sink(rt, sets);
    Indexer indexer(rt, docs, exclusion.get(), sink);
    TermBuilder builder(indexer);
    SCANTEXT(rt, qut, builder);
    out.examined = indexer.examined;
    out.excluded = indexer.excluded;
  } else {
    CitingCounts counts;
    CITEINPARTS(rt, qut, docs, exclusion.get(), sets, counts, part_lines);
    out.examined = counts.examined;
    out.excluded = counts.excluded;
  }
  textbase::CLOSESETS(rt, sets);
  qut.close();
  out.output = host.output;
  out.records = all_work_records(dir, "BOOKS");
  return out;
}

TEST(PartCiting, PartsOfAnySizeGiveTheWorkFilesAndProgressOfOneScan) {
  for (bool exclude : {false, true}) {
    testsupport::TempDir dir;
    testing::write_textbase(dir / "BOOKS", sample_docs());
    testsupport::write_file(dir / "BOOKS.QUX", "BETA\r\nZETARAY\r\n");
    const Cited one = cite_books(dir.path(), 0, exclude);
    ASSERT_GT(one.records.size(), 500u);
    ASSERT_NE(one.output.find("Indexed 500 terms"), std::string::npos);
    for (size_t part_lines : {1, 2, 5, 64, 100000}) {
      SCOPED_TRACE("exclude " + std::to_string(exclude) + ", parts of " + std::to_string(part_lines));
      const Cited parts = cite_books(dir.path(), part_lines, exclude);
      EXPECT_EQ(parts.output, one.output);
      EXPECT_EQ(parts.records, one.records);
      EXPECT_EQ(parts.examined, one.examined);
      EXPECT_EQ(parts.excluded, one.excluded);
    }
  }
}

TEST(PartCiting, QuorciteWithTheLargeLimitsWritesWhatTheDosLimitsWrite) {
  testsupport::TempDir dir;
  testing::write_textbase(dir / "BOOKS", sample_docs());
  std::string output[2];
  std::vector<std::string> records[2];
  for (int large = 0; large < 2; ++large) {
    testsupport::ScopedChdir in(dir.path());
    platform::TestHost host;
    if (large) host.settings["QUOR_LIMITS"] = "large";
    textbase::Runtime rt(host);
    EXPECT_EQ(run(rt, {"BOOKS", "/A"}), 0) << host.output;
    output[large] = host.output;
    records[large] = all_work_records(dir.path(), "BOOKS");
  }
  EXPECT_EQ(output[1], output[0]);
  EXPECT_EQ(records[1], records[0]);
}

}  // namespace
}  // namespace cite
