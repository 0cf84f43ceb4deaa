// Shared by the real-terminal tests of QUORVIEW: a fixture with a temporary
// folder for the textbase and a tmux session running the viewer, and waits
// on what the screen shows.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "query/tests/textbase_fixture.h"
#include "tests/support/program_run.h"
#include "tests/tmux/tmux_harness.h"

namespace viewertest {

inline constexpr const char* kPrompt = "QUOR Command [B/C/D/I/L/P/Q/S/?]:";

inline bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

struct ViewerTerminal : ::testing::Test {
  testsupport::TempDir dir;
  std::unique_ptr<tmuxtest::Session> s;
  std::string screen;  // the last screen a wait saw

  // Skips the test when tmux is missing; a derived SetUp calls this first
  // and returns when IsSkipped().
  void SetUp() override {
    if (tmuxtest::tmux_path().empty()) GTEST_SKIP() << "tmux is not installed";
  }
  // Runs `quorview <args>` in the textbase folder and waits for the prompt.
  void start_viewer(const std::string& args, const std::map<std::string, std::string>& env = {}) {
    tmuxtest::SessionOptions o;
    o.cwd = dir.path();
    o.env = env;
    s = std::make_unique<tmuxtest::Session>(testsupport::bin("quorview") + " " + args, o);
    ASSERT_TRUE(s->wait_for_text(kPrompt, &screen)) << screen;
  }
  bool row_is(int y, const std::string& prefix, bool colours = false) {
    return s->wait_for([&](const std::string& c) { return starts_with(tmuxtest::row_of(c, y), prefix); },
                       &screen, colours);
  }
  bool shows(const std::string& text, bool colours = false) {
    return s->wait_for([&](const std::string& c) { return c.find(text) != std::string::npos; }, &screen, colours);
  }
};

// The fixture with the engine's DEMO textbase (its three documents) built
// in the folder.
struct DemoTerminal : ViewerTerminal {
  void SetUp() override {
    ViewerTerminal::SetUp();
    if (IsSkipped()) return;
    query::fixture::build_textbase(dir.path(), "DEMO");
  }
};

}  // namespace viewertest
