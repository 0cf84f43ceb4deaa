// Cites a small textbase one of three ways, for the tests that hold the
// side-by-side ways to what one scan gives: the same work files, progress
// lines, counts and stops.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cite/exclusion.h"
#include "cite/indexer.h"
#include "cite/part_citing.h"
#include "cite/scan_in_parts.h"
#include "cite/term_builder.h"
#include "cite/tests/cite_fixture.h"
#include "platform/record_file.h"
#include "platform/test_host.h"
#include "textbase/citation_files.h"
#include "textbase/doctable.h"
#include "tests/support/stop_code.h"

namespace cite::testing {

// How the text is cited: in one scan, in parts cited side by side (the
// large limits), or scanned in parts side by side and cited in text order,
// the work files written in turn or behind the citing (on a host that lets
// files be written from another thread).
enum class Way { OneScan, CiteInParts, ScanInParts, ScanInPartsWritingBehind };

struct Cited {
  int exit = 0;  // the exit code of a stop, 0 when the scan ended
  std::string output;
  std::vector<std::string> records;
  int32_t examined = 0, excluded = 0;
};

// Cites <dir>/BOOKS the given way, in parts of `part_lines` (the side-by-side
// ways), with BOOKS.QUX as the exclusion list when `exclude`; `fault` is set
// on the host just before the scan.
inline Cited cite_books(const std::string& dir, Way way, size_t part_lines, bool exclude,
                        const std::function<void(platform::TestHost&)>& fault = {}) {
  testsupport::ScopedChdir in(dir);
  std::unique_ptr<platform::TestHost> test_host;
  if (way == Way::ScanInPartsWritingBehind)
    test_host = std::make_unique<platform::ThreadedTestHost>();
  else
    test_host = std::make_unique<platform::TestHost>();
  platform::TestHost& host = *test_host;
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
  const testsupport::Ending end = testsupport::run_until_stop([&] {
      if (way == Way::OneScan) {
        WorkFileSink sink(rt, sets);
        Indexer indexer(rt, docs, exclusion.get(), sink);
        TermBuilder builder(indexer);
        SCANTEXT(rt, qut, builder);
        out.examined = indexer.examined;
        out.excluded = indexer.excluded;
      } else {
        CitingCounts counts;
        if (way == Way::CiteInParts)
          CITEINPARTS(rt, qut, docs, exclusion.get(), sets, counts, part_lines);
        else
          scan_text_in_parts(rt, qut, docs, exclusion.get(), sets, counts, part_lines);
        out.examined = counts.examined;
        out.excluded = counts.excluded;
      }
      textbase::CLOSESETS(rt, sets);
  });
  if (end.ended()) out.exit = end.code;
  qut.close();
  out.output = host.output;
  out.records = all_work_records(dir, "BOOKS");
  return out;
}

inline void expect_same(const Cited& got, const Cited& want) {
  EXPECT_EQ(got.exit, want.exit);
  EXPECT_EQ(got.output, want.output);
  EXPECT_EQ(got.records, want.records);
  EXPECT_EQ(got.examined, want.examined);
  EXPECT_EQ(got.excluded, want.excluded);
}

// Cites the documents in one scan and then `way` in parts of 1 to 100,000
// lines, with and without an exclusion list: every run gives what the one
// scan gave, which holds at least `progress_terms` citations (and so shows
// the progress line of that count).
inline void expect_parts_give_one_scan(Way way, const std::vector<Doc>& docs, size_t progress_terms) {
  for (bool exclude : {false, true}) {
    testsupport::TempDir dir;
    write_textbase(dir / "BOOKS", docs);
    testsupport::write_file(dir / "BOOKS.QUX", "BETA\r\nZETARAY\r\n");
    const Cited one = cite_books(dir.path(), Way::OneScan, 0, exclude);
    ASSERT_EQ(one.exit, 0);
    ASSERT_GT(one.records.size(), progress_terms);
    ASSERT_NE(one.output.find("Indexed " + std::to_string(progress_terms) + " terms"), std::string::npos);
    for (size_t part_lines : {1, 2, 5, 64, 100000}) {
      SCOPED_TRACE("exclude " + std::to_string(exclude) + ", parts of " + std::to_string(part_lines));
      expect_same(cite_books(dir.path(), way, part_lines, exclude), one);
    }
  }
}

}  // namespace cite::testing
