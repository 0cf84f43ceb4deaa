#include <gtest/gtest.h>

#include "platform/test_host.h"
#include "tests/support/program_run.h"
#include "tests/support/stop_code.h"
#include "textbase/hashdir.h"
#include "textbase/runtime.h"

namespace textbase {
namespace {

using platform::TestHost;

// The value is 1 + 625 * first + 25 * second + third, with A as 0. THE gives 1 + 11875 + 175 + 4 =
// 12055. Y and Z both count 24 in the second and third place, a first Z goes to 15626 whatever
// follows, and a character that is no letter counts as A.
TEST(Hashterm, ExamplesOfTheHashTable) {
  struct Case {
    const char* term;
    int hash;
  } cases[] = {
      {"AAA", 1},       {"AAB", 2},      {"ABA", 26},     {"ABC", 28},      {"AZA", 601},
      {"AYZ", 625},     {"AZZ", 625},    {"BAA", 626},    {"THE", 12055},   {"the", 12055},
      {"ThE", 12055},   {"YYY", 15625},  {"YZZ", 15625},  {"ZEBRA", 15626}, {"ZAA", 15626},
      {"Z", 15626},     {"zulu", 15626}, {"A1B", 2},      {"A B", 2},       {"THEORY", 12055},
      // Shorter texts hash with 'A' for each missing letter: TH as THA.
      {"TH", 12051},    {"THA", 12051},  {"T", 11876},    {"", 1},          {"\xff\x80Z", 25},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HASHTERM(std::string_view(c.term)), c.hash) << c.term;
    EXPECT_EQ(HASHTERM(make_term(c.term)), c.hash) << c.term;
  }
}

TEST(Hashdir, FirstTermOfAValueKeepsTheSlot) {
  HashDir dir;
  dir.set_entry(5, 9);
  CLEARHASHDIR(dir);
  for (int h = 1; h <= kHashEntries; ++h) ASSERT_EQ(dir.entry(h), 0) << h;
  SETHASHDIR(dir, make_term("AYZ"), 3);
  SETHASHDIR(dir, make_term("AZZ"), 7);  // same value 625: left alone
  SETHASHDIR(dir, make_term("ZEBRA"), 8);
  SETHASHDIR(dir, make_term("ZOO"), 9);
  EXPECT_EQ(dir.entry(625), 3);
  EXPECT_EQ(dir.entry(kHashEntries), 8);
  // Entry h sits at offset 4 * (h - 1), little-endian.
  EXPECT_EQ(dir.bytes[4 * 624], 3);
  EXPECT_EQ(dir.bytes[4 * 624 + 1], 0);
  dir.set_entry(2, 0x01020304);
  EXPECT_EQ(dir.bytes[4], 4);
  EXPECT_EQ(dir.bytes[7], 1);
}

// Order matters: cd is built from dir's path and rt from host, and members are constructed in the
// order declared.
class HashdirFiles : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  testsupport::ScopedChdir cd{dir.path()};
  TestHost host;
  Runtime rt{host};
};

TEST_F(HashdirFiles, WrittenAsOneRecordAndLoadedBack) {
  HashDir out;
  SETHASHDIR(out, make_term("THE"), 12);
  SETHASHDIR(out, make_term("ZOO"), 70000);
  rt.file_mode = FileMode::ReadOnly;
  WRITEHASHDIR(rt, out, "IDX.QUQ");
  EXPECT_EQ(rt.file_mode, FileMode::ReadWrite);
  std::string bytes = testsupport::read_file(dir / "IDX.QUQ");
  ASSERT_EQ(bytes.size(), kHashDirSize);
  EXPECT_EQ(std::string_view(bytes).substr(4 * 12054, 4), std::string("\x0c\0\0\0", 4));

  HashDir in;
  // A non-zero entry beforehand shows that loading overwrites slots that are zero in the file.
  in.set_entry(1, 5);
  LOADHASHDIR(rt, in, "idx.quq");  // existing names are found in any case
  EXPECT_EQ(in.bytes, out.bytes);
  EXPECT_EQ(rt.file_mode, FileMode::ReadWrite);
}

TEST_F(HashdirFiles, FailuresAreTheRuntimeErrorStop) {
  HashDir d;
  EXPECT_EQ(testsupport::stop_code([&] { LOADHASHDIR(rt, d, "NONE.QUQ"); }), 2);
  EXPECT_NE(host.output.find("Runtime error 2 at "), std::string::npos);
  // One byte less than the 15626 four-byte entries need, so the read comes up short.
  testsupport::write_file(dir / "SHORT.QUQ", std::string(62503, '\0'));
  EXPECT_EQ(testsupport::stop_code([&] { LOADHASHDIR(rt, d, "SHORT.QUQ"); }), 100);
  host.fault_write(1, platform::WriteFault::Short);
  EXPECT_EQ(testsupport::stop_code([&] { WRITEHASHDIR(rt, d, "FULL.QUQ"); }), 101);
  host.fault_write(1, platform::WriteFault::Fail);
  EXPECT_EQ(testsupport::stop_code([&] { WRITEHASHDIR(rt, d, "FAIL.QUQ"); }), 101);
  EXPECT_EQ(testsupport::stop_code([&] { WRITEHASHDIR(rt, d, "NODIR/X.QUQ"); }), 3);
}

}  // namespace
}  // namespace textbase
