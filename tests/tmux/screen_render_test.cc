// The grid as a real terminal (tmux) shows it: every byte as its code page
// 437 glyph, the PC colours and blink, and a clear message instead of the
// screen while the terminal is too small.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/tmux/tmux_harness.h"

namespace {

using tmuxtest::Session;

TEST(RealTerminal, EveryByteShowsAsItsGlyphAndColoursAsThePcs) {
  if (tmuxtest::tmux_path().empty()) GTEST_SKIP() << "tmux is not installed";
  Session s(std::string(KEY_PROBE) + " glyphs");
  std::string screen;
  ASSERT_TRUE(s.wait_for_text("blinking title", &screen)) << screen;
  auto lines = tmuxtest::rows_of(screen);
  ASSERT_GE(lines.size(), 11u);
  for (int row = 0; row < 4; ++row) {
    std::string expected;
    for (int b = row * 64; b < row * 64 + 64; ++b) expected += platform::cp437_utf8(static_cast<uint8_t>(b));
    if (row == 3) expected.resize(expected.size() - 2);  // 255, no-break space: trimmed at the line end
    EXPECT_EQ(lines[4 + row].substr(0, expected.size()), expected) << "bytes from " << row * 64;
  }
  std::string coloured;
  ASSERT_TRUE(s.wait_for_text("blinking title", nullptr));
  coloured = s.capture(true);
  auto clines = tmuxtest::rows_of(coloured);
  ASSERT_GE(clines.size(), 11u);
  // FRAMECOLOR (light magenta) on HELPBACK (light grey); TITLECOLOR (red) + 128 blinks.
  EXPECT_NE(clines[9].find("\x1b[95m\x1b[47mframe on help"), std::string::npos) << clines[9];
  EXPECT_NE(clines[10].find("\x1b[5m\x1b[31mblinking title"), std::string::npos) << clines[10];
}

TEST(RealTerminal, TooSmallATerminalGetsAMessageUntilItGrows) {
  if (tmuxtest::tmux_path().empty()) GTEST_SKIP() << "tmux is not installed";
  tmuxtest::SessionOptions small;
  small.columns = 60;
  small.rows = 20;
  Session s(KEY_PROBE, small);
  std::string screen;
  ASSERT_TRUE(s.wait_for_text("80 x 24", &screen)) << screen;
  EXPECT_NE(screen.find("60 x 20"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("KEY PROBE"), std::string::npos);
  s.resize(80, 25);
  ASSERT_TRUE(s.wait_for_text("KEY PROBE pid=", &screen)) << screen;
  EXPECT_EQ(screen.find("80 x 24"), std::string::npos) << screen;
  s.send_keys({"F1"});
  ASSERT_TRUE(s.wait_for_text("n=1 ch=0 scan=59 code=62", &screen)) << screen;
  s.resize(70, 25);
  ASSERT_TRUE(s.wait_for_text("70 x 25", &screen)) << screen;
  s.resize(100, 30);
  ASSERT_TRUE(s.wait_for([](const std::string& c) { return c.find("n=1 ch=0") != std::string::npos &&
                                                            c.find("70 x 25") == std::string::npos; },
                         &screen))
      << screen;
}

}  // namespace
