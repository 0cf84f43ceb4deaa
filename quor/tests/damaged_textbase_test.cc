// Citations checked against the text: an index over the .QUT and .QUD of
// another textbase is damaged in quor info, an error in quor find and quor
// terms, and refused by the viewer at start-up.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "quor/tests/quor_fixture.h"
#include "tests/support/program_run.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

TEST(DamagedTextbase, AnIndexOverAnotherTextbasesTextIsRefusedByEveryReader) {
  testsupport::TempDir dir, other;
  fixture::build_sample(dir.path());
  query::fixture::build_textbase(other.path(), "DEMO");
  // The sample's index under the three short documents of another textbase.
  for (const char* ext : {".QUT", ".QUD"})
    fs::copy_file(other / (std::string("DEMO") + ext), dir / (std::string("SAMPLE") + ext),
                  fs::copy_options::overwrite_existing);
  const std::string message = "QUOR index file SAMPLE.QUL cites lines that SAMPLE.QUD and SAMPLE.QUT do not hold";

  auto info = fixture::run_quor(dir.path(), {"info", "SAMPLE"});
  EXPECT_EQ(info.exit_code, 1);
  EXPECT_NE(info.out.find("files:      do not belong together: " + message), std::string::npos) << info.out;
  for (std::vector<std::string> args : {std::vector<std::string>{"find", "SAMPLE", "harbour"},
                                        std::vector<std::string>{"find", "-c", "SAMPLE", "harbour"},
                                        std::vector<std::string>{"terms", "SAMPLE"}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    auto r = fixture::run_quor(dir.path(), args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "quor " + args[0] + ": " + message + "\n");
  }
  testsupport::RunOptions o;
  o.cwd = dir.path();
  auto view = testsupport::run_program(testsupport::bin("quorview"), {"SAMPLE"}, o);
  EXPECT_EQ(view.exit_code, 1);
  EXPECT_NE(view.output.find("*ERROR* " + message), std::string::npos);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST(DamagedTextbase, AFifoOrFolderAtANameOfTheSetIsNamedAsWhatItIs) {
  testsupport::TempDir dir;
  query::fixture::build_textbase(dir.path(), "DEMO");
  fs::remove(dir / "DEMO.QUI");
  ASSERT_EQ(::mkfifo((dir / "DEMO.QUI").c_str(), 0644), 0);
  fs::remove(dir / "DEMO.QUL");
  fs::create_directory(dir / "DEMO.QUL");
  for (const char* command : {"find", "terms", "info"}) {
    SCOPED_TRACE(command);
    auto r = fixture::run_quor(dir.path(), {command, "DEMO", "lamp"});
    if (std::string(command) != "find") r = fixture::run_quor(dir.path(), {command, "DEMO"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "quor " + std::string(command) + ": QUOR file DEMO.QUI is a FIFO (named pipe), not a regular file\n");
  }
}

}  // namespace
}  // namespace quor
