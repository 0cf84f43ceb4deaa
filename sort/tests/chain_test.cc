// The whole build chain run as a user runs it: quorconv, quorcite and
// quorsort as programs on a folder of text files, the index read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "sort/tests/sort_fixtures.h"
#include "tests/support/program_run.h"

namespace sort {
namespace {

using namespace sort::testing;
using testsupport::bin;
using testsupport::run_program;
using testsupport::RunOptions;
using testsupport::RunResult;
using textbase::DOCLINE;

class Chain : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "in");
    options.cwd = dir.path();
    options.unset_env = {"QUOR_DRIVE_C"};
  }

  RunResult step(const std::string& program, const std::vector<std::string>& args) {
    RunResult r = run_program(bin(program), args, options);
    EXPECT_EQ(r.exit_code, 0) << program << "\n" << r.output;
    return r;
  }

  // quorconv and quorcite; returns every citation of the 26 work files.
  std::vector<CITREC> convert_and_cite() {
    step("quorconv", {"BOOKS", "in/*.TXT"});
    step("quorcite", {"BOOKS", "/ALL"});
    std::vector<CITREC> recs;
    for (char c = 'A'; c <= 'Z'; ++c) {
      std::string bytes = testsupport::read_file(dir / (std::string("BOOKS.I$") + c));
      for (size_t off = 0; off + 20 <= bytes.size(); off += 20)
        recs.push_back(textbase::decode_citrec(reinterpret_cast<const uint8_t*>(bytes.data()) + off));
    }
    return recs;
  }

  textbase::IndexContents index() { return read_index(dir / "BOOKS.QUQ", dir / "BOOKS.QUI", dir / "BOOKS.QUL"); }

  testsupport::TempDir dir;
  RunOptions options;
};

TEST_F(Chain, SmallTextGivesItsIndex) {
  testsupport::write_file(dir / "in/A.TXT",
                          "The fox saw a fox, and the FOX ran.\r\n"
                          "Azure skies over the ayes; azaleas bloom.\r\n"
                          "Zebras zigzag.\r\n");
  testsupport::write_file(dir / "in/B.TXT", "A fox in Zanzibar.\r\n");
  std::vector<CITREC> cited = convert_and_cite();
  RunResult r = step("quorsort", {"BOOKS"});
  EXPECT_NE(r.output.find("Indexing Z terms...\nRead " + std::to_string(cited.size()) + " citations\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("\n*** QUORSORT *** FIN ***\n"), std::string::npos);

  textbase::IndexContents got = index();
  EXPECT_EQ(textbase::check_index(got), std::vector<std::string>{});
  struct Want {
    const char* term;
    std::vector<DOCLINE> lines;
  } want[] = {
      // Without an exclusion table only THE and AND are left out.
      {"AYES", {{1, 2}}},  {"AZALEAS", {{1, 2}}},      {"AZURE", {{1, 2}}},
      {"BLOOM", {{1, 2}}}, {"FOX", {{1, 1}, {2, 1}}},  // three times in line 1: one citation
      {"OVER", {{1, 2}}},  {"RAN", {{1, 1}}},          {"SAW", {{1, 1}}},
      {"SKIES", {{1, 2}}}, {"ZANZIBAR", {{2, 1}}},     {"ZEBRAS", {{1, 3}}},
      {"ZIGZAG", {{1, 3}}},
  };
  ASSERT_EQ(got.terms.size(), std::size(want));
  for (size_t n = 0; n < std::size(want); ++n) {
    const textbase::TERMREC& t = got.terms[n];
    EXPECT_EQ(t.term, textbase::make_term(want[n].term)) << n;
    ASSERT_EQ(t.count, want[n].lines.size()) << want[n].term;
    for (size_t k = 0; k < want[n].lines.size(); ++k)
      EXPECT_EQ(got.doclines[static_cast<size_t>(t.first - 1) + k], want[n].lines[k]) << want[n].term;
  }
  // AZALEAS (601) and AZURE (621) fold their Z into Y; every Z term shares 15626.
  EXPECT_EQ(got.hashdir[601 - 1], 2);
  EXPECT_EQ(got.hashdir[621 - 1], 3);
  EXPECT_EQ(got.hashdir[15626 - 1], 10);
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_FALSE(testsupport::file_exists(dir / (std::string("BOOKS.I$") + c)));
}

TEST_F(Chain, GeneratedCollectionGivesTheIndexOfItsCitations) {
  // 28 documents of words from a vocabulary weighted towards a few letters,
  // so that some sets need two runs and the disk merge.
  std::mt19937 gen(5);
  std::vector<std::string> vocab;
  for (int i = 0; i < 1500; ++i) {
    std::string w(1, "SSSSSTTTTPAZBQ"[gen() % 14]);
    for (int k = 1 + static_cast<int>(gen() % 8); k > 0; --k) w.push_back(static_cast<char>('a' + gen() % 26));
    vocab.push_back(w);
  }
  for (int d = 0; d < 28; ++d) {
    std::string text;
    for (int line = 0; line < 60; ++line) {
      std::string l;
      while (l.size() < 68) l += vocab[gen() % vocab.size()] + (gen() % 7 == 0 ? ", " : " ");
      text += l + "\r\n";
    }
    testsupport::write_file(dir / ("in/D" + std::to_string(d) + ".TXT"), text);
  }
  std::vector<CITREC> cited = convert_and_cite();
  RunResult r = step("quorsort", {"BOOKS"});
  EXPECT_NE(r.output.find("Disk-Merged "), std::string::npos) << "no set needed two runs";

  textbase::IndexContents got = index();
  ExpectedIndex want = expected_index(cited);
  EXPECT_TRUE(same_terms(got.terms, want.terms));
  EXPECT_EQ(got.doclines, want.doclines);
  EXPECT_EQ(textbase::check_index(got), std::vector<std::string>{});
}

}  // namespace
}  // namespace sort
