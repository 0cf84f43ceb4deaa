// quor find against the viewer itself: on the demo's sample textbase, the
// demo query's citations as command B shows them on a real terminal (tmux),
// stepped through one by one with '+', are the lines quor find prints, in
// the same order.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "quor/tests/quor_fixture.h"
#include "tests/tmux/tmux_harness.h"

namespace {

// "NAME:LINE" of each line quor find printed.
std::vector<std::string> names_and_lines(const std::string& out) {
  std::vector<std::string> cits;
  static const std::regex line(R"(^([^:]*):([0-9]+):)");
  for (size_t at = 0; at < out.size(); at = out.find('\n', at) + 1) {
    std::smatch m;
    std::string one = out.substr(at, out.find('\n', at) - at);
    if (std::regex_search(one, m, line)) cits.push_back(m[1].str() + ":" + m[2].str());
  }
  return cits;
}

TEST(FindMatchesTheViewer, TheDemoQueryListsCommandBsCitationsInItsOrder) {
  if (tmuxtest::tmux_path().empty()) GTEST_SKIP() << "tmux is not installed";
  testsupport::TempDir dir;
  quor::fixture::build_sample(dir.path());
  const std::string query = "lamp winter, bread";
  auto found = quor::fixture::run_quor(dir.path(), {"find", "SAMPLE", query});
  ASSERT_EQ(found.exit_code, 0) << found.err;
  const std::vector<std::string> expected = names_and_lines(found.out);
  ASSERT_GT(expected.size(), 2u);

  tmuxtest::SessionOptions o;
  o.cwd = dir.path();
  tmuxtest::Session s(testsupport::bin("quorview") + " SAMPLE H; echo EXIT-$?", o);
  std::string screen;
  ASSERT_TRUE(s.wait_for_text("QUOR Command", &screen)) << screen;
  s.send_keys({"b"});
  ASSERT_TRUE(s.wait_for_text("Boolean Query", &screen)) << screen;
  s.send_text(query);
  s.send_keys({"Enter"});

  // The status row: "Doc : NAME Doc #d Line #l  <mark>Cit #n of N".
  static const std::regex status(R"(Doc : (.{12}) Doc #\s*[0-9]+ Line #\s*([0-9]+) .*Cit #\s*([0-9]+) of\s*([0-9]+))");
  std::vector<std::string> shown;
  for (size_t n = 1; n <= expected.size(); ++n) {
    std::smatch m;
    const std::string want = "Cit #" + std::to_string(n) + " of";
    ASSERT_TRUE(s.wait_for_text(want, &screen)) << screen;
    ASSERT_TRUE(std::regex_search(screen, m, status)) << screen;
    EXPECT_EQ(std::stoul(m[4].str()), expected.size());
    std::string name = m[1].str();
    name.erase(name.find_last_not_of(' ') + 1);
    shown.push_back(name + ":" + m[2].str());
    if (n < expected.size()) s.send_keys({"+"});
  }
  EXPECT_EQ(shown, expected);

  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_for_text("Boolean Query", &screen)) << screen;
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("QUOR Command", &screen)) << screen;
  s.send_keys({"q", "y"});
  ASSERT_TRUE(s.wait_for_text("EXIT-0", &screen)) << screen;
}

}  // namespace
