// Words as people type them, on a textbase of today's words (quor build)
// and on one the DOS chain made: folded queries, identifiers, short and
// long words, and the note on standard error for each word that cannot
// match as typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quor/tests/quor_fixture.h"
#include "tests/support/program_run.h"
#include "textbase/build_record.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using fixture::run_quor;

struct Words : ::testing::Test {
  static testsupport::TempDir* dir;
  static void SetUpTestSuite() {
    dir = new testsupport::TempDir;
    fs::create_directories(dir->path() + "/in");
    testsupport::write_file(dir->path() + "/in/notes.txt",
                            "Un caf\xC3\xA9 au lait\n"
                            "CAF\xC3\x89 noir\n"
                            "cafe cr\xC3\xA8me\n"
                            "bzip2 -d file.bz2\n"
                            "ls -l and cp the files\n"
                            "pthread_create(&t, NULL, f, NULL);\n"
                            "then pthread_mutex_lock(&m);\n"
                            "open with O_RDONLY\n"
                            "internationalization of strings\n"
                            "Gr\xC3\xB6\xC3\x9F" "e und Stra\xC3\x9F" "e\n");
    auto r = run_quor(dir->path(), {"build", "-q", "BASE", "in"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }
  static void TearDownTestSuite() { delete dir; }
};
testsupport::TempDir* Words::dir = nullptr;

TEST_F(Words, QueriesFoldAsTheTextWasCutAndSayWhyAWordCannotMatchAsTyped) {
  struct Case {
    const char* query;
    const char* count;
    const char* note;  // standard error
  } cases[] = {
      {"caf\xC3\xA9", "3\n", ""},
      {"CAFE", "3\n", ""},
      {"Stra\xC3\x9F" "e", "1\n", ""},
      {"strasse", "1\n", ""},
      {"groesse", "0\n", ""},
      {"bzip2", "1\n", ""},
      {"ls", "1\n", ""},
      {"pthread_create", "1\n", ""},
      {"pthread*", "2\n", ""},
      {"o_rdonly", "1\n", ""},
      {"internationalization", "1\n",
       "quor find: INTERNATIONALIZATION: a term holds 16 characters; searched INTERNATIONALIZA\n"},
      {"internationaliza*", "1\n", ""},
      {"the", "0\n", "quor find: THE: this textbase's exclusion list leaves it out of the index; nothing can match it\n"},
      {"x", "0\n", "quor find: X: this textbase keeps terms of 2 characters or more; nothing can match it\n"},
  };
  for (const Case& c : cases) {
    auto r = run_quor(dir->path(), {"find", "-c", "BASE", c.query});
    EXPECT_EQ(r.out, c.count) << c.query;
    EXPECT_EQ(r.err, c.note) << c.query;
    EXPECT_EQ(r.exit_code, std::string(c.count) == "0\n" ? 1 : 0) << c.query;
  }
  // quor terms folds its prefix alike.
  EXPECT_EQ(run_quor(dir->path(), {"terms", "BASE", "caf\xC3\xA9"}).out, "CAFE 3\n");
  EXPECT_EQ(run_quor(dir->path(), {"terms", "BASE", "pthread_"}).out, "PTHREAD_CREATE 1\nPTHREAD_MUTEX_LO 1\n");
  // café and CAFE print the same lines.
  EXPECT_EQ(run_quor(dir->path(), {"find", "BASE", "caf\xC3\xA9"}).out, run_quor(dir->path(), {"find", "BASE", "CAFE"}).out);
}

TEST_F(Words, AnIndexCutByARuleThisProgramDoesNotKnowIsRefused) {
  testsupport::TempDir copy;
  for (const char* ext : {".QUT", ".QUD", ".QUI", ".QUL", ".QUQ", ".QUB"})
    fs::copy_file(dir->path() + "/BASE" + ext, copy.path() + "/BASE" + ext);
  const std::string qub = testsupport::read_file(copy.path() + "/BASE.QUB");
  textbase::BuildRecord rec;
  ASSERT_EQ(textbase::decode_build_record(std::vector<uint8_t>(qub.begin(), qub.end()), rec), "");
  rec.rule->name = "stems";
  const std::vector<uint8_t> bytes = textbase::encode(rec);
  testsupport::write_file(copy.path() + "/BASE.QUB", std::string(bytes.begin(), bytes.end()));
  auto r = run_quor(copy.path(), {"find", "-c", "BASE", "cafe"});
  EXPECT_EQ(r.exit_code, 2);  // an error, not "nothing matched"
  EXPECT_NE(r.err.find("names the term rule 'stems', which this program does not know"), std::string::npos) << r.err;
}

// On a textbase of the DOS chain, the words that its rule cannot hold say so.
TEST(WordsOnTheDosChain, AWordWithDigitsOrAccentsOrTooShortSaysWhatWasSearched) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "in");
  testsupport::write_file(dir / "in/A.TXT", "unpack with bzip2 and ls\r\n");
  testsupport::RunOptions o;
  o.cwd = dir.path();
  o.unset_env = {"QUOR_DRIVE_C", "QUOR_LIMITS"};
  for (const std::vector<std::string>& step : {std::vector<std::string>{"quorconv", "DOSB", "in/*.TXT"},
                                               std::vector<std::string>{"quorcite", "DOSB"},
                                               std::vector<std::string>{"quorsort", "DOSB"}}) {
    auto r = testsupport::run_program(testsupport::bin(step[0]), std::vector<std::string>(step.begin() + 1, step.end()), o);
    ASSERT_EQ(r.exit_code, 0) << step[0] << r.output;
  }
  auto r = run_quor(dir.path(), {"find", "-c", "DOSB", "bzip2"});
  EXPECT_EQ(r.out, "1\n");
  EXPECT_EQ(r.err, "quor find: BZIP2: this textbase keeps only letters in its terms; searched BZIP\n");
  r = run_quor(dir.path(), {"find", "-c", "DOSB", "caf\xC3\xA9"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "quor find: CAF\xC3\x89: this textbase keeps only letters in its terms; searched CAF\n");
  r = run_quor(dir.path(), {"find", "-c", "DOSB", "ls"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "quor find: LS: this textbase keeps terms of 3 letters or more; nothing can match it\n");
}

}  // namespace
}  // namespace quor
