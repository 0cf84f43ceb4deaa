// quor terms, quor info and quor view on small textbases: the listings in
// index order, the description with the viewer's start-up check, and the
// viewer started on the textbase.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "quor/tests/quor_fixture.h"
#include "textbase/records.h"

namespace {

using quor::fixture::run_quor;

struct OnFixture : ::testing::Test {
  testsupport::TempDir dir;
  void SetUp() override { query::fixture::build_textbase(dir.path(), "BASE"); }
};

TEST_F(OnFixture, TermsListsEveryTermWithItsCountInIndexOrder) {
  auto r = run_quor(dir.path(), {"terms", "BASE"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 42), "BREAKWATER 1\nCLIMBS 1\nCORMORANTS 1\nDAWN 1\n");
  EXPECT_NE(r.out.find("\nHARBOUR 3\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nTERNS 2\n"), std::string::npos);
  // Each term once, ascending.
  std::vector<std::string> terms;
  for (size_t at = 0; at < r.out.size(); at = r.out.find('\n', at) + 1)
    terms.push_back(r.out.substr(at, r.out.find(' ', at) - at));
  EXPECT_TRUE(std::is_sorted(terms.begin(), terms.end()));
  EXPECT_EQ(std::adjacent_find(terms.begin(), terms.end()), terms.end());
}

TEST_F(OnFixture, TermsWithAPrefixListOnlyThoseThatBeginWithIt) {
  struct Case {
    std::string prefix, out;
    int exit_code;
  };
  const Case cases[] = {
      {"t", "TERNS 2\nTIDE 1\nTIDES 1\n", 0},
      {"TIDE", "TIDE 1\nTIDES 1\n", 0},
      {"tides", "TIDES 1\n", 0},
      {"TIDESX", "", 1},
      {"ZZ", "", 1},
      {"A", "", 1},
  };
  for (const Case& c : cases) {
    auto r = run_quor(dir.path(), {"terms", "BASE", c.prefix});
    EXPECT_EQ(r.out, c.out) << c.prefix;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.prefix;
  }
  auto bad = run_quor(dir.path(), {"terms", "BASE", "ti-"});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_EQ(bad.err.rfind("quor terms: a PREFIX holds letters only\n", 0), 0u);
  auto missing = run_quor(dir.path(), {"terms", "NOSUCH"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.err, "quor terms: NOSUCH.QUT: no such textbase file\n");
}

TEST_F(OnFixture, InfoDescribesTheTextbaseAndItsFiles) {
  auto r = run_quor(dir.path(), {"info", "BASE"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "textbase:   BASE\n"
            "documents:  3\n"
            "lines:      9\n"
            "pages:      3\n"
            "terms:      23\n"
            "citations:  27\n"
            "file:       BASE.QUT 738 bytes\n"
            "file:       BASE.QUD 5094 bytes\n"
            "file:       BASE.QUI 506 bytes\n"
            "file:       BASE.QUL 108 bytes\n"
            "file:       BASE.QUQ 62504 bytes\n"
            "limits:     dos\n"
            "files:      belong together\n");
}

TEST_F(OnFixture, InfoSaysWhenTheFilesDoNotBelongTogetherAndExitsOne) {
  // A .QUL of another build: one citation short.
  const std::string qul = testsupport::read_file(dir / "BASE.QUL");
  testsupport::write_file(dir / "BASE.QUL", qul.substr(0, qul.size() - textbase::kDocLineSize));
  auto r = run_quor(dir.path(), {"info", "BASE"});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.out.find("citations:  26\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("files:      do not belong together: QUOR index file BASE.QUL does not match BASE.QUI\n"),
            std::string::npos)
      << r.out;
  // A hash directory that points past the terms: found once the tables are loaded.
  testsupport::write_file(dir / "BASE.QUL", qul);
  std::string quq = testsupport::read_file(dir / "BASE.QUQ");
  quq[0] = 100;
  testsupport::write_file(dir / "BASE.QUQ", quq);
  auto h = run_quor(dir.path(), {"info", "BASE"});
  EXPECT_EQ(h.exit_code, 1);
  EXPECT_NE(h.out.find("do not belong together: QUOR index file BASE.QUQ does not match BASE.QUI"), std::string::npos);
  // No textbase is an error, not a verdict.
  auto missing = run_quor(dir.path(), {"info", "NOSUCH"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.out, "");
}

TEST_F(OnFixture, ADamagedTermFoundOnlyWhenItIsReadNamesTheFile) {
  // The citations of the second term (CLIMBS) said to lie past .QUL's end:
  // the opening check sees only the first and last terms.
  std::string qui = testsupport::read_file(dir / "BASE.QUI");
  textbase::put_i32(reinterpret_cast<uint8_t*>(qui.data()) + textbase::kTermRecSize + 16, 1000000);
  testsupport::write_file(dir / "BASE.QUI", qui);
  auto r = run_quor(dir.path(), {"find", "BASE", "climbs"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "quor find: BASE.QUL: damaged: it does not match the rest of the textbase (run-time error 100)\n");
}

// A textbase the viewer could not open is said as quor find says it, on
// standard error with exit code 2, before the viewer is started.
TEST_F(OnFixture, ViewRefusesAMissingOrDamagedTextbaseAsFindDoes) {
  auto missing = run_quor(dir.path(), {"view", "NOSUCH"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "quor view: NOSUCH.QUT: no such textbase file\n");

  std::filesystem::rename(dir / "BASE.QUL", dir / "KEEP.QUL");
  auto no_qul = run_quor(dir.path(), {"view", "BASE"});
  EXPECT_EQ(no_qul.exit_code, 2);
  EXPECT_EQ(no_qul.out, "");
  EXPECT_EQ(no_qul.err.rfind("quor view: BASE.QUL: ", 0), 0u) << no_qul.err;
  std::filesystem::rename(dir / "KEEP.QUL", dir / "BASE.QUL");

  const std::string qui = testsupport::read_file(dir / "BASE.QUI");
  testsupport::write_file(dir / "BASE.QUI", qui.substr(0, qui.size() - 1));
  auto damaged = run_quor(dir.path(), {"view", "BASE"});
  EXPECT_EQ(damaged.exit_code, 2);
  EXPECT_EQ(damaged.out, "");
  EXPECT_EQ(damaged.err, "quor view: QUOR index file BASE.QUI is not a file of 22-byte term records\n");
  testsupport::write_file(dir / "BASE.QUI", qui);

  // A sound one reaches the viewer, whose keys here run out at once.
  auto viewed = run_quor(dir.path(), {"view", "BASE", "H"});
  EXPECT_NE(viewed.out.find("QUOR Command"), std::string::npos) << viewed.out;
  EXPECT_EQ(viewed.err, "");

  auto none = run_quor(dir.path(), {"view"});
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_EQ(none.err.rfind("quor view: the textbase BASE is missing\nusage: quor view", 0), 0u);
}

}  // namespace
