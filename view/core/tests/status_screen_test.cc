#include "view/core/status_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "textbase/fileset.h"
#include "view/core/colors.h"
#include "view/core/open_textbase.h"
#include "view/core/tests/viewer_fixture.h"
#include "view/core/user_citations.h"
#include "tests/support/stop_code.h"

namespace view {
namespace {

// A text attribute holds the foreground in its low four bits and the background from bit 4 up.
uint8_t on(ColourRole fore, ColourRole back) { return static_cast<uint8_t>(colour(fore) | colour(back) << 4); }

// Takes the expected count from the file itself, so the tests do not depend on how many records
// the fixture writes.
std::string records(const std::string& file, size_t size) {
  return std::to_string(std::filesystem::file_size(file) / size);
}

std::string right12(const std::string& v) { return v.size() >= 12 ? v : std::string(12 - v.size(), ' ') + v; }

// A textbase whose name is longer than the 12-character value field.
constexpr const char* kBase = "HARBOURLOGBOOK1993";

struct StatusTest : fixture::ViewerTest {
  void SetUp() override {
    fixture::build_textbase(dir.path(), kBase);
    fixture::set_file_date(path(std::string(kBase) + ".QUT"), 1993, 3, 7);
    st->textbase.names = textbase::SETNAMES(kBase);
    OPENTEXTBASE(*st);
  }
  // The 15 columns of label and 12 of value start at column 8 and end at column 34.
  std::string line(int row) const { return text(8, row, 27); }
};

TEST_F(StatusTest, TheBoxShowsEveryFigureInItsRowAndColours) {
  host.disk_total = 270553174016;  // more than 12 digits would fit: written whole
  host.disk_free = 84331122688;
  host.memory_available = 655360;
  host.memory_largest = 600000;
  st->pages_displayed = 12;
  st->pages_printed = 3;
  ADDUSERCIT(*st, {1, 1});
  ADDUSERCIT(*st, {0, 0});
  STATUSSCREEN(*st);

  std::string b = kBase;
  EXPECT_EQ(text(8, 7, 26), "*** QUOR System Status ***");
  EXPECT_EQ(line(8), "Release Level:         2.0c");
  // 15 characters of label and 18 of name: the value is not cut and runs on to column 40, past the
  // frame's edge at 37. Row 9 is therefore read with its own width.
  EXPECT_EQ(text(8, 9, 33), "QUOR Text Set: HARBOURLOGBOOK1993");
  EXPECT_EQ(line(10), "Creation Date:  1993 MAR 07");
  EXPECT_EQ(line(11), "Set Documents:            3");
  EXPECT_EQ(line(12), "  Index Terms: " + right12(records(path(b + ".QUI"), 22)));
  EXPECT_EQ(line(13), "Sys Citations: " + right12(records(path(b + ".QUL"), 4)));
  EXPECT_EQ(line(14), "Usr Citations:            2");
  EXPECT_EQ(line(15), "Lines of Text: " + right12(records(path(b + ".QUT"), 82)));
  EXPECT_EQ(line(16), "#Pgs Displayd:           12");
  EXPECT_EQ(line(17), "#Pgs Printed :            3");
  EXPECT_EQ(line(18), "Totl Disk Spc: 270553174016");
  EXPECT_EQ(line(19), "Free Disk Spc:  84331122688");
  EXPECT_EQ(line(20), "Available RAM:       655360");
  EXPECT_EQ(line(21), "Max Coreblock:       600000");
  // \xF1 is the plus-minus sign in code page 437; with the blank and the 1 it makes three
  // characters, after nine blanks.
  EXPECT_EQ(line(22), "AND Proximity:          \xF1 1");

  // Frame rows 6 to 23, columns 6 to 37; the fill behind it rows 6 to 22.
  EXPECT_TRUE(frame_corners_at(6, 6, 37, 23));
  EXPECT_EQ(con.cell(6, 15).ch, 186);
  EXPECT_EQ(con.cell(20, 23).ch, 205);
  for (auto [x, y] : {std::pair{6, 6}, {37, 23}, {6, 15}, {37, 15}}) EXPECT_EQ(attr(x, y), on(FRAMECOLOR, STATUSBACK));
  EXPECT_EQ(attr(8, 7), on(TITLECOLOR, STATUSBACK));
  for (int row = 8; row <= 22; ++row) EXPECT_EQ(attr(8, row), on(STATUSTEXT, STATUSBACK)) << row;
  // Column 36 lies behind the value field, which ends at 34, so this cell shows the fill and not
  // text.
  EXPECT_EQ(attr(36, 21) >> 4, colour(STATUSBACK));             // the fill: spaces on STATUSBACK
  EXPECT_EQ(con.cell(38, 10).ch, ' ');                          // nothing right of the frame
  EXPECT_EQ(con.textattr(), colour(PLAINCOLOR));                // on black afterwards
}

TEST_F(StatusTest, TheRecordCountsAreTheFileSizesAtThatMoment) {
  // One TERMREC more appears in .QUI while the file is open.
  std::string qui = path(std::string(kBase) + ".QUI");
  std::string before = records(qui, 22);
  {
    // The end of the inner block closes the stream, which flushes the 22 bytes before STATUSSCREEN
    // asks for the size.
    std::ofstream f(qui, std::ios::binary | std::ios::app);
    f << std::string(22, ' ');
  }
  STATUSSCREEN(*st);
  EXPECT_EQ(line(12), "  Index Terms: " + right12(std::to_string(std::stoll(before) + 1)));
}

struct NoDiskHost : platform::TestHost {
  platform::ErrorCode disk_figures(uint64_t& total, uint64_t& free) override {
    // Zeros come with the error code, so a box that ignored the code would show 0 and not -1.
    total = free = 0;
    return platform::kAccessDenied;
  }
};

TEST_F(StatusTest, DiskFiguresTheHostCannotTellShowAsMinusOne) {
  NoDiskHost other;
  platform::Console other_con;
  ViewState s(other, other_con);
  s.textbase.names = textbase::SETNAMES(kBase);
  OPENTEXTBASE(s);
  STATUSSCREEN(s);
  EXPECT_EQ(other_con.text_at(8, 18, 27), "Totl Disk Spc:           -1");
  EXPECT_EQ(other_con.text_at(8, 19, 27), "Free Disk Spc:           -1");
}

// ---- The AND proximity prompt.

struct ProximityTest : fixture::ViewerTest {
  void type_and_prompt(const std::vector<platform::BiosKey>& keys) {
    for (const auto& k : keys) host.keys.press(k);
    PROXIMITYPROMPT(*st);
  }
};

platform::BiosKey ch(char c) { return {static_cast<uint8_t>(c), 0}; }
std::vector<platform::BiosKey> typed(const std::string& s) {
  std::vector<platform::BiosKey> v;
  for (char c : s) v.push_back(ch(c));
  return v;
}

TEST_F(ProximityTest, TypedDigitsSetTheProximityAsSixteenBits) {
  // The low 16 bits are kept: 65536 gives 0 and 2147483647 gives 65535. With no digit before the
  // ending key the start value stays, as with 9 and 3.
  struct Case {
    std::string keys;
    uint16_t start, result;
  } cases[] = {
      {"0\r", 1, 0},           {"57a", 1, 57},           {"70000\r", 1, 4464}, {"\r", 9, 9},
      {"65536 ", 1, 0},        {"2147483647\r", 1, 65535}, {"0000012\r", 1, 12}, {"x", 3, 3},
  };
  for (const Case& c : cases) {
    st->and_proximity = c.start;
    type_and_prompt(typed(c.keys));
    EXPECT_EQ(st->and_proximity, c.result) << testing::PrintToString(c.keys);
    EXPECT_EQ(host.keys.pending(), 0u);
    EXPECT_EQ(con.row_text(1), std::string(80, ' '));  // row 1 cleared afterwards
  }
}

TEST_F(ProximityTest, AnExtendedKeyEndsTheInputLikeAnyOtherKey) {
  type_and_prompt({ch('4'), ch('2'), platform::BiosKey{0, 59}});
  EXPECT_EQ(st->and_proximity, 42);
}

TEST_F(ProximityTest, ThePromptAndTheEchoStandOnRowOne) {
  host.keys.type("57");
  EXPECT_EQ(testsupport::stop_code([&] { PROXIMITYPROMPT(*st); }), -1);  // still reading
  EXPECT_EQ(con.row_text(1).substr(0, 49), "Current AND Proximity = 1 --- New Setting ---> 57");

  // Digits past the row's end are taken without an echo on the rows below.
  con.reset();
  host.keys.type(std::string(40, '0') + "7");
  EXPECT_EQ(testsupport::stop_code([&] { PROXIMITYPROMPT(*st); }), -1);
  EXPECT_EQ(con.row_text(1), "Current AND Proximity = 1 --- New Setting ---> " + std::string(33, '0'));
  EXPECT_EQ(con.row_text(2), std::string(80, ' '));
}

TEST_F(ProximityTest, ANumberTooLargeForThirtyTwoBitsKeepsTheProximityAndSaysSo) {
  for (const std::string& digits : std::vector<std::string>{"2147483648", "99999999999", std::string(255, '9') + "99"}) {
    st->and_proximity = 7;
    host.keys.type(digits + "\r");
    EXPECT_EQ(testsupport::stop_code([&] { PROXIMITYPROMPT(*st); }), -1);  // waiting for a key under the message
    EXPECT_EQ(st->and_proximity, 7);
    EXPECT_EQ(con.row_text(25).substr(0, 50), "*ERROR* Number too large: AND Proximity unchanged.");
  }
  // After the key the message goes.
  host.keys.type("99999999999\r ");
  PROXIMITYPROMPT(*st);
  EXPECT_EQ(con.row_text(25), std::string(80, ' '));
  EXPECT_EQ(st->and_proximity, 7);
}

TEST(ReadInt32, DigitsAsASignedThirtyTwoBitNumber) {
  EXPECT_EQ(read_int32("0"), 0);
  EXPECT_EQ(read_int32("2147483647"), 2147483647);
  EXPECT_EQ(read_int32("2147483648"), std::nullopt);
  EXPECT_EQ(read_int32(""), std::nullopt);
  // Leading zeros do not count towards the size, so 301 digits can still be in range.
  EXPECT_EQ(read_int32(std::string(300, '0') + "5"), 5);
}

}  // namespace
}  // namespace view
