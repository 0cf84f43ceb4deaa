// --help, -h and --version as the first parameter of every program: the
// usage (the DOS programs' own syntax message) or the version on standard
// output, exit code 0, and no file made, also where a base name of that
// spelling used to build a textbase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::bin;
using testsupport::list_dir;
using testsupport::run_program;

struct Program {
  const char* name;
  const char* usage_start;  // the first words of its usage
};

const Program kPrograms[] = {
    {"quorconv",
     "*** QUORCONV *** QUOR ASCII Text Conversion Utility ***\n\n"
     "Syntax:  QUORCONV <quorbase-name> <ascii-text-filespsec>\n"},
    {"quorcite",
     "*** QUORCITE *** QUOR Text Citation Indexing Utility ***\n\n"
     "Syntax: QUORCITE <quor-fileset-name> [<exclusion-file>|/A[LL]] [NOPLACE]\n"},
    {"quorsort",
     "*** QUORSORT *** QUOR Index Sort/Build Utility ***\n\nSyntax: QUORSORT <quor-fileset-name> [NOPLACE]\n"},
    {"quorview",
     "*** QUOR Desk 2.0c *** Rapid Document Lookup ***\n\nSyntax:  QUORVIEW <quor-fileset-name> [options]\n"},
    {"rtemsg",
     "*** RTEMSG *** Turbo Pascal Version 6.0 Runtime Error Analyzer ***\n\nSyntax: RTEMSG <runtime-error#>\n"},
    {"quor", "usage: quor COMMAND"},
};

TEST(HelpAndVersion, EveryProgramAnswersBothHelpWordsWithItsUsageAndMakesNoFile) {
  for (const Program& p : kPrograms) {
    for (const char* word : {"--help", "-h"}) {
      testsupport::TempDir dir;
      testsupport::RunOptions o;
      o.cwd = dir.path();
      // Extra parameters do not change the answer.
      auto r = run_program(bin(p.name), {word, "BOOKS", "texts/*.*"}, o);
      EXPECT_EQ(r.exit_code, 0) << p.name << " " << word << "\n" << r.output;
      EXPECT_EQ(r.output.rfind(p.usage_start, 0), 0u) << p.name << " " << word << "\n" << r.output;
      EXPECT_EQ(r.output.find("*ERROR*"), std::string::npos) << p.name;
      EXPECT_TRUE(list_dir(dir.path()).empty()) << p.name << " " << word << " made a file";
    }
  }
}

TEST(HelpAndVersion, EveryProgramAnswersVersionWithThePackageVersion) {
  for (const Program& p : kPrograms) {
    testsupport::TempDir dir;
    testsupport::RunOptions o;
    o.cwd = dir.path();
    auto r = run_program(bin(p.name), {"--version"}, o);
    EXPECT_EQ(r.exit_code, 0) << p.name;
    EXPECT_EQ(r.output, std::string(p.name) + " (QUOR Desk) 2.0c\n");
    EXPECT_TRUE(list_dir(dir.path()).empty()) << p.name;
  }
}

TEST(HelpAndVersion, TheWordsCountOnlyAsTheFirstParameter) {
  // As the second parameter of QUORSORT "--help" is not NOPLACE: the
  // program runs as before and stops on the missing work of BOOKS.
  testsupport::TempDir dir;
  testsupport::RunOptions o;
  o.cwd = dir.path();
  auto r = run_program(bin("quorsort"), {"BOOKS", "--help"}, o);
  EXPECT_NE(r.output.find("Maximum Sort Capacity"), std::string::npos) << r.output;
  // RTEMSG without a parameter keeps its syntax message and exit code 1.
  auto e = run_program(bin("rtemsg"), {});
  EXPECT_EQ(e.exit_code, 1);
  EXPECT_NE(e.output.find("Syntax: RTEMSG <runtime-error#>"), std::string::npos);
}

TEST(HelpAndVersion, EveryQuorCommandAnswersHelp) {
  for (const char* command : {"build", "find", "terms", "info", "view"}) {
    for (const char* word : {"--help", "-h"}) {
      testsupport::TempDir dir;
      testsupport::RunOptions o;
      o.cwd = dir.path();
      auto r = run_program(bin("quor"), {command, word}, o);
      EXPECT_EQ(r.exit_code, 0) << command << " " << word << "\n" << r.output;
      EXPECT_EQ(r.output.rfind(std::string("usage: quor ") + command, 0), 0u) << r.output;
      EXPECT_TRUE(list_dir(dir.path()).empty()) << command;
    }
  }
}

}  // namespace
