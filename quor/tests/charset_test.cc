/*
 * Checks the conversion of UTF-8 to code page 437 and the test that tells whether bytes are UTF-8
 * text. The conversion cases share one helper, which feeds a fresh transcoder in one or two
 * blocks, closes it, and returns the output with the count of replaced characters. The last test
 * feeds the UTF-8 check directly and reads its verdict.
 */
#include "quor/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace quor {
namespace {

std::string transcode(std::string_view utf8, int64_t* replaced = nullptr, size_t split = 0) {
  Cp437Transcoder t;
  std::string out;
  auto bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  if (split == 0 || split >= utf8.size()) {
    t.feed(bytes, utf8.size(), out);
  } else {
    t.feed(bytes, split, out);
    t.feed(bytes + split, utf8.size() - split, out);
  }
  // Only here can a sequence still open be judged: a feed cannot know whether its last bytes go on
  // in the next block.
  t.finish(out);
  if (replaced) *replaced = t.replaced();
  return out;
}

TEST(Charset, LettersTheCodePageHasBecomeItsBytes) {
  struct Case {
    const char* utf8;
    const char* cp437;
  } cases[] = {
      {"Stra\xC3\x9F" "e", "Stra\xE1" "e"},
      {"Gr\xC3\xBCne", "Gr\x81ne"},
      {"caf\xC3\xA9", "caf\x82"},
      {"\xC2\xBD \xE2\x94\x80 \xCF\x80", "\xAB \xC4 \xE3"},  // one half, a box line, pi
      {"plain ASCII\r\n\t\f", "plain ASCII\r\n\t\f"},
  };
  for (const Case& c : cases) {
    int64_t replaced = -1;
    EXPECT_EQ(transcode(c.utf8, &replaced), c.cp437) << c.utf8;
    EXPECT_EQ(replaced, 0) << c.utf8;
  }
}

TEST(Charset, CharactersTheCodePageLacksTakeAPlainFormAndAreCounted) {
  struct Case {
    const char* utf8;
    const char* cp437;
    // Counts characters, not output bytes: the em dash gives two hyphens but adds one.
    int64_t replaced;
  } cases[] = {
      {"\xE2\x80\x9EGr\xC3\xBCne\xE2\x80\x9C", "\"Gr\x81ne\"", 2},  // German quotes
      {"it\xE2\x80\x99s \xE2\x80\x98x\xE2\x80\x99", "it's 'x'", 3},
      {"a\xE2\x80\x93" "b\xE2\x80\x94" "c", "a-b--c", 2},              // en and em dash
      {"wait\xE2\x80\xA6", "wait...", 1},
      {"10\xC2\xA0kg", "10 kg", 1},                                   // no-break space
      {"\xC4\x8D" "esky \xC5\x81\xC3\xB3" "d\xC5\xBA", "cesky L\xA2" "dz", 3},  // accented Latin letters
      {"\xE4\xB8\xAD\xE6\x96\x87", "??", 2},                          // no plain form
      {"\xEF\xBB\xBFtext", "text", 0},                                // byte order mark dropped
  };
  for (const Case& c : cases) {
    int64_t replaced = -1;
    EXPECT_EQ(transcode(c.utf8, &replaced), c.cp437) << c.utf8;
    EXPECT_EQ(replaced, c.replaced) << c.utf8;
  }
}

TEST(Charset, InvalidSequencesBecomeOneQuestionMarkEach) {
  int64_t replaced = 0;
  // A lone continuation byte, an overlong slash, a surrogate, a cut-off
  // sequence before ASCII, and one left open at the end.
  EXPECT_EQ(transcode("a\x80" "b\xC0\xAF" "c\xED\xA0\x80" "d\xE2\x82" "e\xC3", &replaced), "a?b??c?d?e?");
  // The marks add up as 1 + 2 + 1 + 1 + 1: the overlong slash gives one for each of its two bytes,
  // the surrogate one for all three.
  EXPECT_EQ(replaced, 6);
}

TEST(Charset, ASequenceSplitAcrossBlocksIsOneCharacter) {
  std::string text = "x\xE2\x80\x94y\xC3\xBC";
  // The text is 7 bytes, so splits 1 to 6 run; 2 and 3 cut the dash, 6 cuts the last letter.
  for (size_t split = 1; split < text.size(); ++split) EXPECT_EQ(transcode(text, nullptr, split), "x--y\x81") << split;
}

TEST(Charset, CheckTakesOnlyValidUtf8WithAMultiByteSequence) {
  struct Case {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"plain ASCII only, long enough for the eight-byte steps", false},
      {"caf\xC3\xA9 au lait, and more ASCII after it", true},
      {"CP437 box \xC4\xC4\xC4 and \x82", false},
      {"cut at the end \xE2\x80", false},
      {"overlong \xC1\x81", false},
      {"", false},
  };
  for (const Case& c : cases) {
    Utf8Check check;
    check.feed(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    // No closing call comes first, so a sequence cut at the end must already count against the
    // text.
    EXPECT_EQ(check.is_utf8_text(), c.utf8) << c.bytes;
  }
}

}  // namespace
}  // namespace quor
