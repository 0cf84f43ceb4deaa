#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cite/exclusion.h"
#include "platform/test_host.h"
#include "tests/support/program_run.h"
#include "tests/support/stop_code.h"

namespace cite {
namespace {

using platform::TestHost;
using textbase::make_term;

struct Loaded {
  std::unique_ptr<ExclusionTable> table;
  std::string output;
  textbase::FileMode mode_after = textbase::FileMode::ReadOnly;
  int32_t find(std::string_view term) const { return ISEXCLUDED(*table, make_term(term)); }
};

// `capacity` as the limits give it: 1024, or 0 (no cap) for the large ones.
Loaded load(const std::string& contents, int32_t capacity = kMaxExclusions) {
  testsupport::TempDir dir;
  testsupport::write_file(dir / "LIST.QUX", contents);
  TestHost host;
  textbase::Runtime rt(host);
  Loaded l;
  l.table = std::make_unique<ExclusionTable>(capacity);
  LOADEXCLUSION(rt, dir / "LIST.QUX", *l.table);
  SORTEXCLUSION(*l.table);
  INDEXEXCLUSION(*l.table);
  // Output and file mode are copied out here because the host and the runtime end with this
  // function.
  l.output = host.output;
  l.mode_after = rt.file_mode;
  return l;
}

TEST(Exclusion, EntryIsTheFirst16LettersOfTheLine) {
  // Other characters are skipped rather than taken as breaks: x4y gives XY and don't gives DONT,
  // where the term builder would end the term at the 4 or the apostrophe. Bytes above 127 are
  // dropped too, so the last case leaves Z.
  struct Case {
    const char* line;
    const char* entry;
  } cases[] = {
      {"the", "THE"},           {"E-MAIL", "EMAIL"},   {"two words", "TWOWORDS"},
      {"don't", "DONT"},        {"", ""},              {"  x4y\t", "XY"},
      {"abcdefghijklmnopqrst", "ABCDEFGHIJKLMNOP"},    {"\xe4\xf6z", "Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(exclusion_entry(c.line), make_term(c.entry)) << c.line;
}

TEST(Exclusion, LooksUpExactlyTheEntries) {
  Loaded l = load("the\r\nand\r\nof\r\n");
  EXPECT_EQ(l.table->count, 3);
  EXPECT_EQ(l.mode_after, textbase::FileMode::ReadWrite);
  // Positions follow the sort, not the file: THE is the first line but the third entry.
  EXPECT_EQ(l.find("AND"), 1);
  EXPECT_EQ(l.find("OF"), 2);
  EXPECT_EQ(l.find("THE"), 3);
  EXPECT_EQ(l.find("THEM"), 0);
  EXPECT_EQ(l.find("TH"), 0);
  EXPECT_EQ(l.find("ANDY"), 0);
  EXPECT_EQ(l.find("ZZZ"), 0);
}

TEST(Exclusion, EqualEntriesAnswerWithTheLast) {
  Loaded l = load("the\r\nzoo\r\nTHE\r\nabc\r\n");
  EXPECT_EQ(l.table->count, 4);
  EXPECT_EQ(l.find("THE"), 3);  // ABC, THE, THE, ZOO
  EXPECT_EQ(l.find("ZOO"), 4);
}

TEST(Exclusion, LongWordExcludesOnlyItsFirst16Letters) {
  Loaded l = load("abcdefghijklmnopqrst\r\ndon't\r\n");
  EXPECT_NE(l.find("ABCDEFGHIJKLMNOP"), 0);
  // The term builder cuts this word into ABCDEFGHIJKLMNOP and QRST, and the list stops just the
  // first.
  EXPECT_EQ(l.find("QRST"), 0);
  EXPECT_NE(l.find("DONT"), 0);
  // In the text the apostrophe ends the term, so don't gives DON there, which the entry DONT does
  // not match.
  EXPECT_EQ(l.find("DON"), 0);
}

TEST(Exclusion, EmptyFileGivesOneBlankEntry) {
  Loaded l = load("");
  EXPECT_EQ(l.table->count, 1);
  EXPECT_EQ(l.table->entries[1], make_term(""));
  EXPECT_EQ(l.find("ABC"), 0);
  EXPECT_EQ(l.output, "");
}

TEST(Exclusion, EveryLineIsAnEntryTheLastIncluded) {
  // A line end after the last word adds no entry; an empty line with its own line end does.
  EXPECT_EQ(load("the\r\nand").table->count, 2);
  EXPECT_EQ(load("the\r\nand\r\n").table->count, 2);
  EXPECT_EQ(load("the\r\nand\r\n\r\n").table->count, 3);
}

// Empty lines and single letters sort apart from the entries of the bucket
// their blank would name (xZ or ZZ); they must not hide those entries.
TEST(Exclusion, BlankAndSingleLetterEntriesDoNotDisturbLookups) {
  Loaded l = load("\r\nb\r\nbay\r\nbzzz\r\nzzz\r\nz\r\nazure\r\na\r\n\r\nzebra\r\n");
  // Both empty lines count, since equal entries are kept.
  EXPECT_EQ(l.table->count, 10);
  for (const char* t : {"BAY", "BZZZ", "ZZZ", "AZURE", "ZEBRA"}) EXPECT_NE(l.find(t), 0) << t;
  for (const char* t : {"BZZ", "ZZZZ", "AZZ", "ZZA"}) EXPECT_EQ(l.find(t), 0) << t;
}

TEST(Exclusion, BucketsOfMoreThan255EntriesAreSearchedInFull) {
  std::string file;
  auto word = [](int i) {
    std::string w = "AB";
    w += static_cast<char>('A' + i / 26 / 26 % 26);
    w += static_cast<char>('A' + i / 26 % 26);
    w += static_cast<char>('A' + i % 26);
    return w;
  };
  // The words run from ABAAA to ABALN, so all 300 share their first two letters and with them the
  // bucket.
  for (int i = 0; i < 300; ++i) file += word(i) + "\r\n";
  file += "ac\r\nacorn\r\n";
  Loaded l = load(file);
  ASSERT_EQ(l.table->count, 302);
  for (int i = 0; i < 300; ++i) ASSERT_NE(l.find(word(i)), 0) << word(i);
  EXPECT_NE(l.find("ACORN"), 0);
  // ABZZZ sorts behind all the words that share its bucket, so the lookup has to end there without
  // a match.
  EXPECT_EQ(l.find("ABZZZ"), 0);
}

// Lines WAAA, WAAB, ... in that order.
std::string numbered_exclusions(int n) {
  std::string file;
  // The three letters count in base 26 with A as 0, so file order is also sorted order and no word
  // repeats before 17,576 lines.
  for (int i = 0; i < n; ++i) {
    std::string w = "W";
    w += static_cast<char>('A' + i / 26 / 26 % 26);
    w += static_cast<char>('A' + i / 26 % 26);
    w += static_cast<char>('A' + i % 26);
    file += w + "\r\n";
  }
  return file;
}

TEST(Exclusion, LinesBeyond1024AreNotLoadedAndReported) {
  Loaded l = load(numbered_exclusions(1030));
  EXPECT_EQ(l.table->count, 1024);
  EXPECT_EQ(l.table->lines_dropped, 6);
  EXPECT_EQ(l.output, "*LOADEXCLUSION* Warning: table full at 1024 terms; 6 lines not loaded\n");
  EXPECT_NE(l.find("WAAA"), 0);
  EXPECT_NE(l.find("WBNJ"), 0);  // line 1024 (index 1023 = 1*676 + 13*26 + 9)
  EXPECT_EQ(l.find("WBNK"), 0);  // line 1025
}

TEST(Exclusion, WithTheLargeLimitsEveryLineIsLoaded) {
  Loaded l = load(numbered_exclusions(3000), 0);
  EXPECT_EQ(l.table->count, 3000);
  EXPECT_EQ(l.output, "");
  EXPECT_NE(l.find("WBNK"), 0);
  EXPECT_NE(l.find("WELJ"), 0);  // line 3000 (index 2999 = 4*676 + 11*26 + 9)
  EXPECT_EQ(l.find("WELK"), 0);
}

TEST(Exclusion, MissingFileIsRuntimeErrorStop) {
  testsupport::TempDir dir;
  TestHost host;
  textbase::Runtime rt(host);
  auto table = std::make_unique<ExclusionTable>();
  EXPECT_EQ(testsupport::stop_code([&] { LOADEXCLUSION(rt, dir / "NONE.QUX", *table); }), 2);
}

}  // namespace
}  // namespace cite
