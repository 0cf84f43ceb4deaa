// Terms of more than 65535 citations in a textbase made by quor build: the
// index keeps them all, and find (-c, -l, lines, prefixes), terms and info
// see the whole list. On a textbase without a build record (OLD: the same
// files, as an older build left them) a term of exactly 65535, where older
// builds cut a list, is named with the way to make it whole.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "quor/tests/quor_fixture.h"
#include "tests/support/index_check.h"

namespace {

using quor::fixture::run_quor;

struct LongLists : ::testing::Test {
  static testsupport::TempDir* dir;
  static void SetUpTestSuite() {
    dir = new testsupport::TempDir;
    const std::string src = dir->path() + "/src";
    std::filesystem::create_directories(src);
    auto lines = [&src](const std::string& name, const std::string& word, int n) {
      std::ofstream f(src + "/" + name);
      for (int i = 1; i <= n; ++i) f << word << ' ' << i << '\n';
    };
    lines("big.txt", "kernel", 70000);  // two documents of one file
    lines("atlas.txt", "atlas", 65535);
    lines("small.txt", "kernels", 2);
    // Letters-only terms, so that the numbers of the lines are no terms.
    auto r = run_quor(dir->path(), {"build", "-q", "--dos-terms", "BIG", "src"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    for (const char* ext : {".QUT", ".QUD", ".QUI", ".QUL", ".QUQ"})
      std::filesystem::copy_file(dir->path() + "/BIG" + ext, dir->path() + "/OLD" + ext);
  }
  static void TearDownTestSuite() { delete dir; }
};
testsupport::TempDir* LongLists::dir = nullptr;

TEST_F(LongLists, TheIndexHoldsEveryCitationWithTheCountFieldSaturated) {
  auto bytes = [](const std::string& path) {
    std::string s = testsupport::read_file(path);
    return std::vector<uint8_t>(s.begin(), s.end());
  };
  const std::string base = dir->path() + "/BIG";
  textbase::IndexContents index =
      textbase::decode_index(bytes(base + ".QUQ"), bytes(base + ".QUI"), bytes(base + ".QUL"));
  EXPECT_EQ(textbase::check_index(index), std::vector<std::string>{});
  ASSERT_EQ(index.terms.size(), 3u);  // ATLAS, KERNEL, KERNELS
  EXPECT_EQ(index.terms[1].count, textbase::kSaturatedCount);
  EXPECT_EQ(index.terms[2].first - index.terms[1].first, 70000);
}

TEST_F(LongLists, EveryCommandSeesTheWholeList) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    bool warned;  // a term of exactly 65535 is named on standard error
  } cases[] = {
      {{"find", "-c", "BIG", "kernel"}, "70000\n", false},
      {{"find", "-c", "BIG", "kern*"}, "70002\n", false},
      {{"find", "-c", "BIG", "kernel, kernels"}, "70002\n", false},
      {{"find", "-c", "-p", "0", "BIG", "kernel kernel"}, "70000\n", false},
      {{"find", "-c", "BIG", "atlas"}, "65535\n", false},
      {{"find", "-c", "OLD", "atlas"}, "65535\n", true},
      {{"find", "-c", "OLD", "atl*"}, "65535\n", true},
      {{"find", "-c", "OLD", "kernel"}, "70000\n", false},
      {{"terms", "BIG"}, "ATLAS 65535\nKERNEL 70000\nKERNELS 2\n", false},
  };
  for (const Case& c : cases) {
    const std::string what = c.args[c.args.size() - 2] + " " + c.args.back();
    auto r = run_quor(dir->path(), c.args);
    EXPECT_EQ(r.exit_code, 0) << what << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << what;
    EXPECT_EQ(r.err.find("has exactly 65535 citations") != std::string::npos, c.warned) << what << ": " << r.err;
  }
  // The last line of the long file is found, by its own line number.
  auto r = run_quor(dir->path(), {"find", "BIG", "kernel"});
  EXPECT_NE(r.out.find("src/big.txt:70000:kernel 70000\n"), std::string::npos);
  r = run_quor(dir->path(), {"find", "-l", "BIG", "kernel"});
  EXPECT_NE(r.out.find("big.txt\n"), std::string::npos) << r.out;
}

TEST_F(LongLists, InfoNamesTheLongListsAndTheTermsAnOlderBuildMayHaveCut) {
  for (const char* base : {"BIG", "OLD"}) {
    auto r = run_quor(dir->path(), {"info", base});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("counts:     1 term has more than 65535 citations, all indexed (the DOS edition reads the "
                         "first 65535 of each): KERNEL 70000\n"),
              std::string::npos)
        << r.out;
    const bool named = r.out.find("maybe cut:  1 term has exactly 65535 citations and may have been cut there by an "
                                  "older build: ATLAS; a rebuild with this version keeps all their citations\n") !=
                       std::string::npos;
    EXPECT_EQ(named, std::string(base) == "OLD") << r.out;
  }
}

}  // namespace
