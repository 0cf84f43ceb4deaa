// The text cited in parts side by side gives the work files and the
// progress lines of one scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cite/quorcite.h"
#include "cite/tests/cite_fixture.h"
#include "cite/tests/citing_run.h"
#include "platform/test_host.h"

namespace cite {
namespace {

using testing::all_work_records;
using testing::Way;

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

TEST(PartCiting, PartsOfAnySizeGiveTheWorkFilesAndProgressOfOneScan) {
  testing::expect_parts_give_one_scan(Way::CiteInParts, sample_docs(), 500);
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
