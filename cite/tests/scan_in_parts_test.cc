// The text scanned in parts side by side and cited in text order gives what
// one scan gives, with the work files written in turn or behind the citing:
// the work files, the progress lines, the counts, and the same stop at the
// same point when a read or a work file write fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cite/tests/cite_fixture.h"
#include "cite/tests/citing_run.h"
#include "platform/test_host.h"

namespace cite {
namespace {

using testing::cite_books;
using testing::Cited;
using testing::expect_same;
using testing::Way;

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

TEST(ScanInParts, PartsOfAnySizeGiveTheWorkFilesAndProgressOfOneScan) {
  testing::expect_parts_give_one_scan(Way::ScanInParts, sample_docs(), 3000);
  testing::expect_parts_give_one_scan(Way::ScanInPartsWritingBehind, sample_docs(), 3000);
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
      {"tenth write short", [](platform::TestHost& h) { h.fault_write(10, platform::WriteFault::Short); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Cited one = cite_books(dir.path(), Way::OneScan, 0, false, c.fault);
    EXPECT_EQ(one.exit != 0, c.stops);
    expect_same(cite_books(dir.path(), Way::ScanInParts, 64, false, c.fault), one);
    for (int round = 0; round < 3; ++round)
      expect_same(cite_books(dir.path(), Way::ScanInPartsWritingBehind, 64, false, c.fault), one);
  }
}

}  // namespace
}  // namespace cite
