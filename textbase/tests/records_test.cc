/*
 * Fixes the byte layout of the line, document and term records by encoding values, looking at
 * single bytes and decoding them again.
 */
#include <gtest/gtest.h>

#include "textbase/records.h"

namespace textbase {
namespace {

// Columns count from 1, so three blanks put the first at 4. In the buffer two column bytes precede
// the text, which places column 4 at index 5.
TEST(Records, LineRecRoundTripsAndFindsItsColumns) {
  LINEREC r = make_linerec("   abc  d");
  EXPECT_EQ(r.first, 4);
  EXPECT_EQ(r.last, 9);
  uint8_t buf[kLineRecSize];
  encode(r, buf);
  EXPECT_EQ(buf[0], 4);
  EXPECT_EQ(buf[1], 9);
  EXPECT_EQ(buf[2], ' ');
  EXPECT_EQ(buf[5], 'a');
  LINEREC back = decode_linerec(buf);
  EXPECT_EQ(back.view(), "   abc  d");
}

TEST(Records, BlankLineHasZeroColumns) {
  LINEREC r = make_linerec("");
  EXPECT_EQ(r.first, 0);
  EXPECT_EQ(r.last, 0);
}

TEST(Records, IntegersAreLittleEndian) {
  DOCREC d;
  d.name = {'D', 'O', 'C', '1', '.', 'T', 'X', 'T', ' ', ' ', ' ', ' '};
  d.first_line = 0x01020304;
  d.line_count = 0xA0B0;
  std::vector<uint8_t> buf(kDocRecSize, 0);
  encode(d, buf.data());
  EXPECT_EQ(buf[12], 0x04);
  EXPECT_EQ(buf[15], 0x01);
  EXPECT_EQ(buf[16], 0xB0);
  EXPECT_EQ(buf[17], 0xA0);
  // The buffer began as zeros, so the spaces prove that encode fills the rest of the record
  // itself.
  for (size_t i = 18; i < kDocRecSize; ++i) ASSERT_EQ(buf[i], ' ') << i;
  DOCREC back = decode_docrec(buf.data());
  EXPECT_EQ(back.first_line, 0x01020304);
  EXPECT_EQ(back.line_count, 0xA0B0);

  TERMREC t;
  t.term = make_term("CAT");
  t.first = -2;
  t.count = 7;
  uint8_t tb[kTermRecSize];
  encode(t, tb);
  EXPECT_EQ(tb[16], 0xFE);
  EXPECT_EQ(tb[19], 0xFF);
  EXPECT_EQ(decode_termrec(tb).first, -2);
  EXPECT_EQ(decode_termrec(tb).count, 7);
}

// Terms are padded with spaces, so CAT meets S with a space and sorts first. CAU against CATS is
// already decided at the third letter.
TEST(Records, TermsCompareAsUnsignedBytesWithSpaceFirst) {
  EXPECT_LT(compare_terms(make_term("CAT"), make_term("CATS")), 0);
  EXPECT_GT(compare_terms(make_term("CAU"), make_term("CATS")), 0);
  EXPECT_EQ(compare_terms(make_term("DOG"), make_term("DOG")), 0);
}

}  // namespace
}  // namespace textbase
