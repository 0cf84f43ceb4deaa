// Every key of the keystroke table, typed into a real terminal (tmux), comes
// out of the probe with its EXTKEY code.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/tmux/tmux_harness.h"

namespace {

using tmuxtest::Session;

struct KeyCase {
  std::string name;   // tmux key name, or raw bytes when `raw`
  int code;           // the EXTKEY code
  int ch = 0;         // the character (0 for extended keys)
  bool raw = false;
};

std::vector<KeyCase> table() {
  std::vector<KeyCase> keys = {
      {"C-Space", 0},  {"BTab", 1},  {"IC", 2},  {"DC", 3},
      {"\x1b[57361;5u", 4, 0, true},  // Ctrl-PrtSc, as a terminal with full key reporting sends it
      {"C-Up", 5},     {"a", 6, 'a'},
      {"Home", 45},    {"End", 46},  {"PPage", 47}, {"NPage", 48},
      {"Up", 49},      {"Down", 50}, {"Left", 51},  {"Right", 52},
      {"\x1b[E", 53, 0, true},        // the keypad centre as xterm sends it
      {"\x1bOE", 53, 0, true},
      {"C-Home", 54},  {"C-End", 55}, {"C-PPage", 56}, {"C-NPage", 57},
      {"C-Left", 60},  {"C-Right", 61},
      {"M--", 43},     {"M-=", 44},
      {"Escape", 6, 27}, {"BSpace", 6, 8}, {"Enter", 6, 13}, {"Tab", 6, 9}, {"C-c", 6, 3},
      {"C-s", 6, 19},  {"C-q", 6, 17},
  };
  for (char c = 'a'; c <= 'z'; ++c) keys.push_back({std::string("M-") + c, 7 + (c - 'a')});
  for (int d = 1; d <= 10; ++d) keys.push_back({"M-" + std::to_string(d % 10), 32 + d});
  for (int f = 1; f <= 12; ++f) {
    std::string n = "F" + std::to_string(f);
    int plain = f <= 10 ? 61 + f : 72 + (f - 11);
    int shift = f <= 10 ? 73 + f : 84 + (f - 11);
    int ctrl = f <= 10 ? 85 + f : 96 + (f - 11);
    int alt = f <= 10 ? 97 + f : 108 + (f - 11);
    keys.push_back({n, plain});
    keys.push_back({"S-" + n, shift});
    keys.push_back({"C-" + n, ctrl});
    keys.push_back({"M-" + n, alt});
  }
  return keys;
}

TEST(RealTerminal, EveryKeyOfTheTableDecodesToItsCode) {
  if (tmuxtest::tmux_path().empty()) GTEST_SKIP() << "tmux is not installed";
  Session s(KEY_PROBE);
  std::string screen;
  ASSERT_TRUE(s.wait_for_text("ready", &screen)) << screen;
  int n = 0;
  for (const KeyCase& k : table()) {
    if (k.raw)
      s.send_bytes(k.name);
    else
      s.send_keys({k.name});
    ++n;
    std::regex line("n=" + std::to_string(n) + " ch=(\\d+) scan=(\\d+) code=(\\d+) \\.");
    std::smatch m;
    bool seen = s.wait_for([&](const std::string& cap) { return std::regex_search(cap, m, line); }, &screen);
    ASSERT_TRUE(seen) << "key " << testing::PrintToString(k.name) << " never arrived:\n" << screen;
    std::regex_search(screen, m, line);
    EXPECT_EQ(std::stoi(m[3]), k.code) << "key " << testing::PrintToString(k.name) << ": " << m[0];
    EXPECT_EQ(std::stoi(m[1]), k.ch) << "key " << testing::PrintToString(k.name) << ": " << m[0];
  }
}

}  // namespace
