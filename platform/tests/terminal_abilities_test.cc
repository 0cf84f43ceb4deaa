#include "platform/terminal_abilities.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TerminalAbilities, TheLocalesCharacterSetIsReadFromItsName) {
  struct Case {
    const char* locale;
    bool utf8;
  };
  const Case cases[] = {
      {"C.UTF-8", true},  {"en_GB.utf8", true}, {"de_DE.UTF-8@euro", true}, {"", false},
      {"C", false},       {"POSIX", false},     {"en_US.ISO-8859-1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(locale_is_utf8(c.locale), c.utf8) << c.locale;
}

// Read from the system's terminfo database, as the viewer reads them.
TEST(TerminalAbilities, EntriesGiveTheirSequencesColoursAndCharacterSet) {
  AbilitiesRead xterm = read_terminal_abilities("xterm-256color", false);
  ASSERT_EQ(xterm.refusal, "");
  EXPECT_EQ(xterm.abilities.glyphs, GlyphSet::kLineDrawing);
  EXPECT_EQ(xterm.abilities.line_drawing['q'], 'q');
  EXPECT_EQ(xterm.abilities.line_drawing_on, "\x1b(0");
  EXPECT_EQ(xterm.abilities.wrap_off, "\x1b[?7l");
  EXPECT_EQ(xterm.abilities.colours, 16);
  EXPECT_TRUE(xterm.abilities.window_ops);
  EXPECT_EQ(read_terminal_abilities("xterm-256color", true).abilities.glyphs, GlyphSet::kUtf8);

  // A VT100: no alternate screen or colours, padding taken off its strings.
  AbilitiesRead vt100 = read_terminal_abilities("vt100", false);
  ASSERT_EQ(vt100.refusal, "");
  EXPECT_EQ(vt100.abilities.screen_on, "");
  EXPECT_EQ(vt100.abilities.colours, 0);
  EXPECT_TRUE(vt100.abilities.blink);
  EXPECT_FALSE(vt100.abilities.window_ops);
  EXPECT_EQ(vt100.abilities.leave_sequence().find('$'), std::string::npos);
  EXPECT_NE(vt100.abilities.leave_sequence().find("\x1b[2J"), std::string::npos);  // cleared on leaving

  // A set given in bytes above 127 is not used: ASCII instead.
  EXPECT_EQ(read_terminal_abilities("pcansi", false).abilities.glyphs, GlyphSet::kAscii);

  EXPECT_NE(read_terminal_abilities("dumb", true).refusal.find("TERM=dumb has no cursor addressing"),
            std::string::npos);
  EXPECT_NE(read_terminal_abilities("vt52", true).refusal.find("TERM=vt52 does not address the cursor"),
            std::string::npos);
}

}  // namespace
}  // namespace platform
