// The viewer on a textbase made by quor build, on a real terminal (tmux):
// command D takes the tail of a path, the status row names the document by
// its path, and the list shows the paths in path order, a UTF-8 name in
// its PC characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "quor/tests/quor_fixture.h"
#include "tests/tmux/tmux_harness.h"

namespace {

TEST(ViewerPaths, CommandDTakesAPathTailAndTheViewerNamesDocumentsByPath) {
  if (tmuxtest::tmux_path().empty()) GTEST_SKIP() << "tmux is not installed";
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "in/usb");
  std::filesystem::create_directories(dir / "in/notes");
  // Documents of a page each, so that the one chosen stands at the top.
  auto page = [](const std::string& line) {
    std::string text;
    for (int i = 0; i < 55; ++i) text += line + "\n";
    return text;
  };
  testsupport::write_file(dir / "in/usb/gadget.txt", page("the gadget driver"));
  testsupport::write_file(dir / "in/notes/r\xC3\xA9sum\xC3\xA9.txt", page("a summary"));
  testsupport::write_file(dir / "in/aaa.txt", page("first by path"));
  auto built = quor::fixture::run_quor(dir.path(), {"build", "-q", "BASE", "in"});
  ASSERT_EQ(built.exit_code, 0) << built.err;

  tmuxtest::SessionOptions o;
  o.cwd = dir.path();
  tmuxtest::Session s(testsupport::bin("quorview") + " BASE H; echo EXIT-$?", o);
  std::string screen;
  ASSERT_TRUE(s.wait_for_text("QUOR Command", &screen)) << screen;
  s.send_keys({"d"});
  ASSERT_TRUE(s.wait_for_text("Document Name:", &screen)) << screen;
  s.send_text("usb/gadget.txt");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Doc : in/usb/gadget.txt Doc #", &screen)) << screen;
  EXPECT_NE(screen.find("the gadget driver"), std::string::npos) << screen;
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_for_text("Document Name:", &screen)) << screen;
  s.send_text("?");
  ASSERT_TRUE(s.wait_for_text("QUOR Documents", &screen)) << screen;
  // In the list, below its title (the page behind it names a path too).
  const size_t list = screen.find("QUOR Documents");
  const size_t a = screen.find("in/aaa.txt", list), n = screen.find("in/notes/r\xC3\xA9sum\xC3\xA9.txt", list),
               u = screen.find("in/usb/gadget.txt", list);
  ASSERT_NE(a, std::string::npos) << screen;
  ASSERT_NE(n, std::string::npos) << screen;
  ASSERT_NE(u, std::string::npos) << screen;
  EXPECT_LT(a, n);
  EXPECT_LT(n, u);
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_for_text("QUOR Command", &screen)) << screen;
  s.send_keys({"q", "y"});
  ASSERT_TRUE(s.wait_for_text("EXIT-0", &screen)) << screen;
}

}  // namespace
