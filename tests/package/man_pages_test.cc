// The man pages of docs/man: each renders with `man -l` without a warning
// (skipped where man is not installed), and each documents every option its
// program accepts. The options of the quor commands are read from their
// --help, so an option added to a command and not to quor(1) fails here.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::bin;
using testsupport::file_exists;
using testsupport::read_file;
using testsupport::run_program;

std::string page_path(const std::string& page) { return std::string(QUOR_SOURCE_DIR) + "/docs/man/" + page; }

const char* const kPages[] = {"quor.1",     "quorconv.1", "quorcite.1",     "quorsort.1",
                              "quorview.1", "rtemsg.1",   "quor-textbase.5"};

// The page's source with roff's escapes for '-' and fonts taken out.
std::string page_text(const std::string& page) {
  std::string s = read_file(page_path(page));
  s = std::regex_replace(s, std::regex(R"(\\-)"), "-");
  s = std::regex_replace(s, std::regex(R"(\\f[BIRP])"), "");
  s = std::regex_replace(s, std::regex(R"(\\&)"), "");
  return s;
}

// A one-letter option (the viewer's B, F, H) must stand as a bold tag of
// its own; a longer one anywhere as a whole word.
bool documents(const std::string& text, const std::string& option) {
  if (option.size() == 1) return text.find("\n.B " + option + "\n") != std::string::npos;
  size_t at = 0;
  while ((at = text.find(option, at)) != std::string::npos) {
    size_t end = at + option.size();
    bool word_end = end == text.size() || !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-');
    bool word_start = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '-');
    if (word_start && word_end) return true;
    at = end;
  }
  return false;
}

// The options a usage text names: words that begin with '-' or "--".
std::set<std::string> options_in_usage(const std::string& usage) {
  std::set<std::string> found;
  static const std::regex option(R"((^|[\s\[,|(])(--?[A-Za-z][A-Za-z0-9-]*))");
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it)
    found.insert((*it)[2]);
  return found;
}

TEST(ManPages, EachPageRendersWithoutAWarning) {
  if (!file_exists("/usr/bin/man")) GTEST_SKIP() << "man is not installed";
  testsupport::RunOptions o;
  o.env["MANWIDTH"] = "80";
  for (const char* page : kPages) {
    auto r = run_program("/usr/bin/man", {"--warnings", "-l", page_path(page)}, o);
    EXPECT_EQ(r.exit_code, 0) << page << "\n" << r.output;
    EXPECT_EQ(r.output.find("warning"), std::string::npos) << page << "\n" << r.output;
    EXPECT_NE(r.output.find("NAME"), std::string::npos) << page;
  }
}

TEST(ManPages, EachDosProgramsPageDocumentsEveryParameterWordAndTheHelpWords) {
  struct Case {
    const char* page;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"quorconv.1", {}},
      {"quorcite.1", {"/A", "/ALL", "NOPLACE"}},
      {"quorsort.1", {"NOPLACE"}},
      {"quorview.1", {"B", "F", "H"}},
      {"rtemsg.1", {}},
  };
  for (const Case& c : cases) {
    const std::string text = page_text(c.page);
    std::vector<std::string> all = c.options;
    all.insert(all.end(), {"--help", "-h", "--version"});
    for (const std::string& opt : all) EXPECT_TRUE(documents(text, opt)) << c.page << " lacks " << opt;
  }
}

TEST(ManPages, QuorsPageDocumentsEveryOptionOfEveryCommand) {
  const std::string text = page_text("quor.1");
  for (const char* command : {"build", "find", "terms", "info", "view"}) {
    auto r = run_program(bin("quor"), {command, "--help"});
    ASSERT_EQ(r.exit_code, 0) << command;
    std::set<std::string> options = options_in_usage(r.output);
    for (const std::string& opt : options) EXPECT_TRUE(documents(text, opt)) << "quor " << command << " " << opt;
    EXPECT_TRUE(documents(text, "quor " + std::string(command))) << command;
  }
  auto top = run_program(bin("quor"), {"--help"});
  for (const std::string& opt : options_in_usage(top.output)) EXPECT_TRUE(documents(text, opt)) << "quor " << opt;
}

}  // namespace
