// make install and make uninstall into a staging folder (DESTDIR): the six
// programs and the seven man pages land under PREFIX, the installed quor
// finds the installed quorview beside it, and uninstall removes exactly
// what install put there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::run_program;

std::set<std::string> files_under(const std::string& root) {
  std::set<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) found.insert(fs::relative(e.path(), root).string());
  return found;
}

testsupport::RunResult make(const std::string& target, const std::string& destdir) {
  return run_program("/usr/bin/make", {"-s", "-C", QUOR_SOURCE_DIR, target, std::string("BUILD=") + QUOR_BUILD_DIR,
                                       "DESTDIR=" + destdir, "PREFIX=/opt/quor"});
}

TEST(Install, InstallsTheProgramsAndPagesAndUninstallRemovesExactlyThose) {
  if (!testsupport::file_exists("/usr/bin/make")) GTEST_SKIP() << "make is not installed";
  testsupport::TempDir stage;
  // Something of the user's beside them stays.
  fs::create_directories(stage.path() + "/opt/quor/bin");
  testsupport::write_file(stage.path() + "/opt/quor/bin/mine", "keep");

  auto in = make("install-files", stage.path());
  ASSERT_EQ(in.exit_code, 0) << in.output;
  const std::set<std::string> expected = {
      "opt/quor/bin/mine",
      "opt/quor/bin/quor",
      "opt/quor/bin/quorcite",
      "opt/quor/bin/quorconv",
      "opt/quor/bin/quorsort",
      "opt/quor/bin/quorview",
      "opt/quor/bin/rtemsg",
      "opt/quor/share/man/man1/quor.1",
      "opt/quor/share/man/man1/quorcite.1",
      "opt/quor/share/man/man1/quorconv.1",
      "opt/quor/share/man/man1/quorsort.1",
      "opt/quor/share/man/man1/quorview.1",
      "opt/quor/share/man/man1/rtemsg.1",
      "opt/quor/share/man/man5/quor-textbase.5",
  };
  EXPECT_EQ(files_under(stage.path()), expected);

  // The installed quor starts the quorview installed beside it.
  testsupport::TempDir work;
  testsupport::RunOptions o;
  o.cwd = work.path();
  std::filesystem::create_directories(work.path() + "/texts");
  testsupport::write_file(work.path() + "/texts/A.TXT", "Harbour lights.\n");
  auto built = run_program(stage.path() + "/opt/quor/bin/quor", {"build", "BASE", "texts"}, o);
  ASSERT_EQ(built.exit_code, 0) << built.output;
  // Its keys run out at once: the viewer's screen, then its stop.
  auto v = run_program(stage.path() + "/opt/quor/bin/quor", {"view", "BASE", "H"}, o);
  EXPECT_EQ(v.exit_code, 1);
  EXPECT_NE(v.output.find("QUOR Command"), std::string::npos) << v.output;

  auto out = make("uninstall", stage.path());
  ASSERT_EQ(out.exit_code, 0) << out.output;
  EXPECT_EQ(files_under(stage.path()), std::set<std::string>{"opt/quor/bin/mine"});
}

}  // namespace
