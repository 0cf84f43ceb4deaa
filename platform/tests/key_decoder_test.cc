/*
 * Plays scripted terminal input to a KeyDecoder and compares the keys it yields with the expected
 * character and scan code. ScriptSource supplies the bytes and pauses, and decode_all drains a new
 * decoder over them. The tables of complete sequences go through check and one, which expects
 * exactly one key for a sequence. Input with pauses, a zero byte or several keys is passed to
 * decode_all as a list of integers.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

// Negative, so it cannot equal a byte value of 0 to 255.
constexpr int kPause = -100;  // a pause longer than any sequence delay

// Bytes with pauses between them, as a terminal would deliver them.
class ScriptSource : public ByteSource {
 public:
  explicit ScriptSource(std::vector<int> items) : items_(std::move(items)) {}
  // A pause is used up either way: a timed read gets kTimeout at once, without real waiting, while
  // a read with a negative timeout skips it and takes the next byte. With 27, kPause, 'a', a timed
  // read after 27 times out and the following read gets 'a'.
  int next(int timeout_ms) override {
    while (pos_ < items_.size()) {
      int b = items_[pos_++];
      if (b != kPause) return b;
      if (timeout_ms >= 0) return kTimeout;
    }
    return kEnd;
  }

 private:
  std::vector<int> items_;
  size_t pos_ = 0;
};

std::vector<int> bytes(std::string_view s) {
  std::vector<int> v;
  // Where char is signed, 0xC3 would otherwise become -61 instead of 195 and look like a special
  // value rather than a byte.
  for (char c : s) v.push_back(static_cast<unsigned char>(c));
  return v;
}

// The loop ends only when the decoder reports no more keys, so a decoder that kept yielding keys
// without consuming input would hang here.
std::vector<BiosKey> decode_all(std::vector<int> items) {
  ScriptSource src(std::move(items));
  KeyDecoder d;
  std::vector<BiosKey> keys;
  while (auto k = d.next(src)) keys.push_back(*k);
  return keys;
}

// Uses EXPECT because ASSERT cannot return from a function with a result. With no key the caller
// gets a default BiosKey, and with several the first, so the rest of the table still runs.
BiosKey one(std::string_view seq) {
  auto keys = decode_all(bytes(seq));
  EXPECT_EQ(keys.size(), 1u) << "for " << testing::PrintToString(std::string(seq));
  return keys.empty() ? BiosKey{} : keys[0];
}

// seq ends at its first NUL, so a case cannot contain byte 0.
struct Case {
  const char* seq;
  uint8_t ch, scan;
};

void check(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    BiosKey k = one(c->seq);
    EXPECT_EQ(k.ch, c->ch) << testing::PrintToString(std::string(c->seq));
    EXPECT_EQ(k.scan, c->scan) << testing::PrintToString(std::string(c->seq));
  }
}

TEST(KeyDecoder, EditingKeysInEveryCommonForm) {
  // The modifier parameter is 1 plus a bit sum: Shift 1, Alt 2, Ctrl 4. So 5 is Ctrl, and 7 is Alt
  // with Ctrl, which gives the Alt code: 155 for Left.
  static const Case cases[] = {
      {"\x1b[A", 0, 72},      {"\x1b[B", 0, 80},      {"\x1b[D", 0, 75},      {"\x1b[C", 0, 77},
      {"\x1bOA", 0, 72},      {"\x1bOD", 0, 75},      {"\x1b[H", 0, 71},      {"\x1b[F", 0, 79},
      {"\x1bOH", 0, 71},      {"\x1bOF", 0, 79},      {"\x1b[1~", 0, 71},     {"\x1b[4~", 0, 79},
      {"\x1b[7~", 0, 71},     {"\x1b[8~", 0, 79},     {"\x1b[5~", 0, 73},     {"\x1b[6~", 0, 81},
      {"\x1b[2~", 0, 82},     {"\x1b[3~", 0, 83},     {"\x1b[E", 0, 76},      {"\x1bOE", 0, 76},
      {"\x1b[G", 0, 76},      {"\x1b[Z", 0, 15},
      // Ctrl
      {"\x1b[1;5D", 0, 115},  {"\x1b[1;5C", 0, 116},  {"\x1bOd", 0, 115},     {"\x1bOc", 0, 116},
      {"\x1b[1;5H", 0, 119},  {"\x1b[1;5F", 0, 117},  {"\x1b[5;5~", 0, 132},  {"\x1b[6;5~", 0, 118},
      {"\x1b[7^", 0, 119},    {"\x1b[8^", 0, 117},    {"\x1b[5^", 0, 132},    {"\x1b[6^", 0, 118},
      {"\x1b[1;5A", 0, 141},  {"\x1b[2;5~", 0, 146},
      // Shift gives the plain key; Alt its own code
      {"\x1b[1;2A", 0, 72},   {"\x1b[a", 0, 72},      {"\x1b[5;2~", 0, 73},   {"\x1b[2$", 0, 82},
      {"\x1b[1;3B", 0, 160},  {"\x1b[3;3~", 0, 163},  {"\x1b\x1b[A", 0, 152}, {"\x1b[1;7D", 0, 155},
  };
  check(std::begin(cases), std::end(cases));
}

TEST(KeyDecoder, FunctionKeysWithShiftCtrlAndAlt) {
  // F1 to F10 run in four blocks starting at 59 plain, 84 Shift, 94 Ctrl and 104 Alt, so Ctrl-F10
  // is 94 + 9 = 103. F11 and F12 lie outside them, at 133 to 140. Modifier 9 is 1 + 8, the Meta
  // bit, and counts as Alt.
  static const Case cases[] = {
      {"\x1bOP", 0, 59},       {"\x1bOS", 0, 62},       {"\x1b[11~", 0, 59},    {"\x1b[15~", 0, 63},
      {"\x1b[17~", 0, 64},     {"\x1b[21~", 0, 68},     {"\x1b[23~", 0, 133},   {"\x1b[24~", 0, 134},
      {"\x1b[[A", 0, 59},      {"\x1b[[E", 0, 63},      {"\x1b[P", 0, 59},
      {"\x1b[1;2P", 0, 84},    {"\x1b[1;2S", 0, 87},    {"\x1b[15;2~", 0, 88},  {"\x1b[21;2~", 0, 93},
      {"\x1b[23;2~", 0, 135},  {"\x1b[24;2~", 0, 136},  {"\x1bO2P", 0, 84},
      {"\x1b[1;5P", 0, 94},    {"\x1b[21;5~", 0, 103},  {"\x1b[23;5~", 0, 137}, {"\x1b[24;5~", 0, 138},
      {"\x1b[1;3P", 0, 104},   {"\x1b[21;3~", 0, 113},  {"\x1b[23;3~", 0, 139}, {"\x1b[24;3~", 0, 140},
      {"\x1b\x1bOP", 0, 104},  {"\x1b[1;9Q", 0, 105},
      // Alt before Ctrl before Shift, as the BIOS decides.
      {"\x1b[1;7P", 0, 104},   {"\x1b[1;6P", 0, 94},    {"\x1b[24;8~", 0, 140},
  };
  check(std::begin(cases), std::end(cases));
}

TEST(KeyDecoder, AltLettersDigitsAndPunctuation) {
  // The literals are split before a, 1, 9 and 0 because a hex escape would swallow those
  // characters as further digits. The last two cases carry the character as a number: 97 is 'a'
  // and 113 is 'q', both with modifier 3 for Alt.
  static const Case cases[] = {
      {"\x1b" "a", 0, 30},  {"\x1bq", 0, 16},  {"\x1bQ", 0, 16},  {"\x1bm", 0, 50},  {"\x1bz", 0, 44},
      {"\x1b" "1", 0, 120}, {"\x1b" "9", 0, 128}, {"\x1b" "0", 0, 129}, {"\x1b-", 0, 130},
      {"\x1b=", 0, 131},    {"\x1b\x7f", 0, 14}, {"\x1b\r", 0, 28}, {"\x1b,", 0, 51},
      {"\x1b[97;3u", 0, 30}, {"\x1b[27;3;113~", 0, 16},
  };
  check(std::begin(cases), std::end(cases));
  // Alt with every letter gives the 26 distinct letter scan codes.
  std::vector<int> seen;
  for (char c = 'a'; c <= 'z'; ++c) seen.push_back(one(std::string("\x1b") + c).scan);
  std::sort(seen.begin(), seen.end());
  // unique only finds equal neighbours, hence the sort before it; it returns the end when nothing
  // was repeated.
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

TEST(KeyDecoder, OrdinaryBytesAndTheirPcForms) {
  static const Case cases[] = {
      {"a", 'a', 0},     {"\r", 13, 28},    {"\t", 9, 15},     {"\x7f", 8, 14},   {"\x08", 8, 14},
      {"\x03", 3, 0},    {"\x13", 19, 0},   {"\x11", 17, 0},   {"\x1a", 26, 0},   {"\n", 10, 0},
      {"\xc3\xa9", 130, 0},  // é as UTF-8 is code page 437's 130
      {"\xe2\x95\x94", 201, 0},
      {"\x82", 0x82, 0},     // not UTF-8: the byte itself
      {"\xe2\x82\xac", 0, kUnlistedScan},  // the euro sign has no byte
      {"\x1b[57361;5u", 0, 114},           // Ctrl-PrtSc
      {"\x1b[50;5u", 0, 3},  {"\x1b[9;2u", 0, 15}, {"\x1b[120;5u", 24, 0},
  };
  check(std::begin(cases), std::end(cases));
  // Byte 0 gives the same key as Ctrl-2 in the table above: character 0, scan 3.
  auto nul = decode_all({0});
  ASSERT_EQ(nul.size(), 1u);
  EXPECT_EQ(nul[0].ch, 0);
  EXPECT_EQ(nul[0].scan, 3);
}

TEST(KeyDecoder, LoneEscapeNeedsAPauseAndDoublesAreTwoKeys) {
  // The pause after 27, 27 makes them two Esc keys; without it, ESC ESC [ A is Alt-Up, as in the
  // editing table. The second pause in a row adds no key.
  auto keys = decode_all({27, kPause, 'a', 27, 27, kPause, kPause, 27, '[', 'A'});
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys[0].ch, 27);
  EXPECT_EQ(keys[1].ch, 'a');
  EXPECT_EQ(keys[2].ch, 27);
  EXPECT_EQ(keys[3].ch, 27);
  EXPECT_EQ(keys[4].scan, 72);
  // At the end of the input a pending ESC is the Esc key.
  auto last = decode_all({'x', 27});
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[1].ch, 27);
  // ESC [ or ESC O with nothing after them are Alt-[ and Alt-O.
  auto alt = decode_all({27, '[', kPause, 27, 'O', kPause});
  ASSERT_EQ(alt.size(), 2u);
  EXPECT_EQ(alt[0].scan, 26);
  EXPECT_EQ(alt[1].scan, 24);
}

TEST(KeyDecoder, UnknownOrCutSequencesAreUnlistedKeysAndDecodingGoesOn) {
  // One key per input means the tail is swallowed too: no stray letter after an unknown sequence,
  // and no second key from the last byte of an é. The long number would overflow a 32-bit int.
  std::vector<std::vector<int>> inputs = {
      bytes("\x1b[99~"),     bytes("\x1b[1;5X"),       bytes("\x1b[?1;2c"),   bytes("\x1b[1 q"),
      bytes("\x1bO~"),       bytes("\x1b[[Z"),         bytes("\x1b\x01"),     bytes("\x1b\xc3\xa9"),
      bytes("\x1b[999999999999999999~"),
  };
  for (const auto& in : inputs) {
    auto keys = decode_all(in);
    ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(in);
    EXPECT_EQ(keys[0].ch, 0);
    EXPECT_EQ(keys[0].scan, kUnlistedScan);
  }
  // Cut by a pause, or by a byte that cannot belong to it: the rest is read again.
  auto cut = decode_all({27, '[', '1', ';', kPause, 'x'});
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0].scan, kUnlistedScan);
  EXPECT_EQ(cut[1].ch, 'x');
  // The carriage return ends ESC [ 1 and is still decoded itself. 0xC3 opens a two-byte UTF-8
  // character, but 'q' cannot continue it, so both come out as separate keys.
  auto broken = decode_all({27, '[', '1', '\r', 0xC3, 'q'});
  ASSERT_EQ(broken.size(), 4u);
  EXPECT_EQ(broken[0].scan, kUnlistedScan);
  EXPECT_EQ(broken[1].ch, 13);
  EXPECT_EQ(broken[2].ch, 0xC3);
  EXPECT_EQ(broken[3].ch, 'q');
}

TEST(KeyDecoder, ArbitraryBytesNeverHangOrLoseTheEnd) {
  // Every byte pair and triple after ESC decodes to something and the
  // decoder reaches the end of the input.
  for (int a = 0; a < 256; ++a)
    for (int b : std::vector<int>{0, 27, '[', 'O', '1', ';', 'A', '~', 0x80, 0xC3, 0xFF}) {
      auto keys = decode_all({27, a, b, 'z'});
      ASSERT_FALSE(keys.empty());
      // Four bytes go in, so more than four keys would mean that some byte was decoded twice.
      EXPECT_LE(keys.size(), 4u);
    }
}

}  // namespace
}  // namespace platform
