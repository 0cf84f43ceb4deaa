#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// A name on a console line keeps every printable byte, UTF-8 included, and
// shows each control byte (and each encoded C1 control) as one '?'.
TEST(PrintableName, ControlBytesBecomeQuestionMarksAndNothingElseChanges) {
  struct Case {
    std::string name, shown;
  } cases[] = {
      {"LETTERS.TXT", "LETTERS.TXT"},
      {"a\x1b]0;owned\a.txt", "a?]0;owned?.txt"},
      {"b\bc\nd\re\x7f", "b?c?d?e?"},
      {std::string("n\0l", 3), "n?l"},
      {"caf\xc3\xa9.txt", "caf\xc3\xa9.txt"},       // UTF-8 é kept
      {"x\xc2\x9b" "2J.txt", "x?2J.txt"},           // U+009B, the C1 CSI
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},             // U+00A0 is not a control
      {"trail\xc2", "trail\xc2"},                   // a cut sequence stays as it is
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(printable_name(c.name), c.shown) << c.name;
}

}  // namespace
}  // namespace platform
