// The page viewer on the screen grid: status rows, paging and its
// corrections at the text's ends, the citation and line jumps, the number
// prompts, the term marks and the pointer, the stay keys, and citations
// without text. The textbases are built by quorconv, quorcite and quorsort.
#include "view/retrieval/page_view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/scan_codes.h"
#include "platform/test_host.h"
#include "query/tests/textbase_fixture.h"
#include "tests/support/program_run.h"
#include "textbase/fileset.h"
#include "view/core/colors.h"
#include "view/core/labels.h"
#include "view/core/open_textbase.h"
#include "view/core/user_citations.h"
#include "view/core/view_state.h"
#include "tests/support/stop_code.h"

namespace view {
namespace {

using textbase::DOCLINE;

namespace scan = platform::scan;

// Line i of a generated document: its letter, the line number in two
// digits and " line " i ("B07 line 7").
std::string plain_line(char letter, int i) {
  std::string n = std::to_string(i);
  return std::string(1, letter) + (i < 10 ? "0" : "") + n + " line " + n;
}

std::string document(char letter, int lines, const std::map<int, std::string>& special = {}) {
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    auto it = special.find(i);
    text += (it != special.end() ? it->second : plain_line(letter, i)) + "\r\n";
  }
  return text;
}

// A.TXT (30 lines) holds the lines the marking cases need; B.TXT (45) and
// C.TXT (25) are plain. 100 lines: A is 1-30, B 31-75, C 76-100.
std::map<std::string, std::string> book() {
  std::string ends_at_80 = "A15 boats by the";
  ends_at_80.resize(73, ' ');
  ends_at_80 += "Harbour";
  return {
      {"A.TXT", document('A', 30,
                         {{10, "Computers and computing are studied here."},
                          {12, "the first compu-"},
                          {13, "ter of the town"},
                          {15, ends_at_80},
                          {16, "A16 " + std::string(74, 'z')},
                          {17, "A17 " + std::string(73, 'z')}})},
      {"B.TXT", document('B', 45)},
      {"C.TXT", document('C', 25, {{10, ""}})},
  };
}


// The textbases are built once for the whole suite; every test opens them
// afresh in-process.
class PageViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_ = new testsupport::TempDir();
    query::fixture::build_textbase(shared_->path(), "BOOK", book());
    std::string tiny = shared_->path() + "/tiny";
    ::mkdir(tiny.c_str(), 0755);
    query::fixture::build_textbase(tiny, "TINY", {{"T.TXT", document('T', 5)}});
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }

  void SetUp() override { open("BOOK"); }

  void open(const std::string& base) {
    here_.reset();
    here_ = std::make_unique<testsupport::ScopedChdir>(base == "TINY" ? shared_->path() + "/tiny" : shared_->path());
    st_ = std::make_unique<ViewState>(host, con);
    st = st_.get();
    st->textbase.names = textbase::SETNAMES(base);
    OPENTEXTBASE(*st);
    st->user_cits->count = 0;
    con.reset();
    st->labels.set_single(kDocumentScanLabel);
  }

  void labels(const std::vector<std::string>& ls) {
    st->labels.count = 0;
    for (const auto& l : ls) st->labels.push(textbase::make_term(l));
  }

  void keys(std::string_view text) { host.keys.type(text); }
  void ext(uint8_t code) { host.keys.press_extended(code); }

  // Shows the citations with the keys typed so far: true when the viewer
  // was left, false when it was still waiting for a key (the screen then
  // shows where it stands).
  bool view(const std::vector<DOCLINE>& cits, bool follow) {
    st->term_cits->count = 0;
    for (const DOCLINE& d : cits) st->term_cits->push(d);
    return run([&] { PAGEVIEW(*st, *st->term_cits, static_cast<uint16_t>(cits.size()), follow); });
  }
  bool run(const std::function<void()>& f) {
    const int code = testsupport::stop_code(f);
    if (code == testsupport::kDidNotStop) return true;
    EXPECT_EQ(code, -1) << "the program ended";
    return false;
  }

  std::string row(int y) const { return con.row_text(y); }
  std::string text(int x, int y, int n) const { return con.text_at(x, y, n); }
  uint8_t attr(int x, int y) const { return con.cell(x, y).attr; }
  // Screen row y starts with the text and is blank after it (plain mode
  // rows hold their 80 columns, so trailing blanks count too).
  bool row_is(int y, std::string s) const {
    s.resize(80, ' ');
    return row(y) == s;
  }
  // The status fields as the viewer writes them.
  static std::string fields(std::string_view name, int doc, int line, char mark, int cit, int count) {
    std::string n(name);
    n.resize(12, ' ');
    return "Doc : " + n + " Doc #" + std::to_string(doc) + " Line #" + std::to_string(line) + "  " +
           std::string(1, mark) + "Cit #" + std::to_string(cit) + " of " + std::to_string(count);
  }
  bool status_is(const std::string& f) const { return text(1, 2, static_cast<int>(f.size())) == f; }
  bool shows(int y, std::string_view s) const { return row(y).find(s) != std::string::npos; }
  std::vector<DOCLINE> user_entries() const {
    return std::vector<DOCLINE>(st->user_cits->at.begin() + 1, st->user_cits->at.begin() + 1 + st->user_cits->count);
  }

  platform::TestHost host;  // host.calls(HostCall::Read) counts the reads
  platform::Console con;
  ViewState* st = nullptr;

 private:
  static testsupport::TempDir* shared_;
  std::unique_ptr<testsupport::ScopedChdir> here_;
  std::unique_ptr<ViewState> st_;
};

testsupport::TempDir* PageViewTest::shared_ = nullptr;

const std::string kEnd(kEndOfText);

TEST_F(PageViewTest, ScreenLayoutOfAPlainPage) {
  EXPECT_FALSE(view({{2, 1}}, false));
  EXPECT_TRUE(row_is(1, "Term: {Document Scan} "));
  EXPECT_EQ(attr(1, 1), colour(SCREENCOLOR));
  EXPECT_TRUE(row_is(2, fields("B.TXT", 2, 1, kDiamond, 1, 1)));
  EXPECT_EQ(attr(1, 2), colour(VIEWSTATUS));
  EXPECT_EQ(row(3), viewer_ruler());
  EXPECT_EQ(attr(40, 3), colour(RULERCOLOR));
  EXPECT_EQ(viewer_ruler(),
            "L\xc4\xc4" "010\xc4\xc4\xc4\xc5\xc4\xc4\xc4" "020\xc4\xc4\xc4\xc5\xc4\xc4\xc4" "030\xc4\xc4\xc4\xc5"
            "\xc4\xc4\xc4" "040\xc4\xc4\xc4\xc5\xc4\xc4\xc4" "050\xc4\xc4\xc4\xc5\xc4\xc4\xc4" "060\xc4\xc4\xc4\xc5"
            "\xc4\xc4\xc4" "070\xc4\xc4\xc4\xc5\xc4\xc4\xc4" "080\xc4\xc4\xc4R");
  for (int r = 1; r <= 20; ++r) EXPECT_TRUE(row_is(3 + r, plain_line('B', r))) << r;
  EXPECT_EQ(attr(1, 4), colour(PLAINCOLOR));
  EXPECT_TRUE(row_is(24, ""));
  EXPECT_TRUE(row_is(25, ""));
  EXPECT_EQ(st->pages_displayed, 1);
}

TEST_F(PageViewTest, FollowModeCitationOnLineThreeShowsTheOffsetAndHomeComesBack) {
  labels({"LINE"});
  for (int home : {0, 1}) {
    if (home) {
      ext(scan::kPgDn);
      ext(scan::kHome);
    }
    EXPECT_FALSE(view({{1, 3}}, true));
    // Top is corrected to the text's first line: the fields name it, with
    // the downward triangle and L+3 in the offset colour.
    EXPECT_TRUE(status_is(fields("A.TXT", 1, 1, kDownTriangle, 1, 1))) << row(2);
    EXPECT_EQ(text(73, 2, 8), "L+3     ");
    EXPECT_EQ(attr(73, 2), colour(OFFSETCOLOR));
    EXPECT_EQ(text(1, 4, 10), "A01 line 1");
    // The cited line is row 3 (screen row 6), with the pointer after it.
    EXPECT_EQ(text(1, 6, 13), "A03 line 3 \x11 ");
    EXPECT_EQ(attr(12, 6), colour(MARKCOLOR));
    EXPECT_EQ(attr(5, 6), colour(MARKCOLOR));   // LINE marked
    EXPECT_EQ(attr(1, 6), colour(PLAINCOLOR));
    EXPECT_EQ(text(1, 5, 12), "A02 line 2  ");  // no pointer on other rows
  }
  EXPECT_EQ(st->pages_displayed, 1 + 3);
}

TEST_F(PageViewTest, CitationNearTheEndMovesThePageUpAndShowsTheEndMarker) {
  // Plain mode: C line 20 is record 95; the page shows records 81 to 100.
  EXPECT_FALSE(view({{3, 20}}, false));
  EXPECT_TRUE(status_is(fields("C.TXT", 3, 6, kUpTriangle, 1, 1))) << row(2);
  EXPECT_EQ(text(73, 2, 4), "L-14");
  EXPECT_TRUE(row_is(4, "C06 line 6"));
  EXPECT_TRUE(row_is(23, "C25 line 25"));
  // The 80-column rows leave the cursor on row 24: the marker is on 25.
  EXPECT_TRUE(row_is(25, kEnd));
  EXPECT_EQ(attr(1, 25), colour(TITLECOLOR));

  // PgDn on the last page shows it again.
  ext(scan::kPgDn);
  EXPECT_FALSE(view({{3, 20}}, false));
  EXPECT_TRUE(row_is(4, "C06 line 6"));
  EXPECT_TRUE(row_is(25, kEnd));
}

TEST_F(PageViewTest, TheEndMarkerGoesWhenALaterPageDoesNotReachTheEnd) {
  labels({"LINE"});
  // Follow mode: the marker stands on row 24, below row 20's text.
  EXPECT_FALSE(view({{3, 20}}, true));
  EXPECT_EQ(text(1, 23, 11), "C25 line 25");
  EXPECT_TRUE(row_is(24, kEnd));
  ext(scan::kPgUp);
  EXPECT_FALSE(view({{3, 20}}, true));
  EXPECT_EQ(text(1, 4, 11), "B31 line 31");
  EXPECT_TRUE(row_is(24, ""));
  ext(scan::kPgDn);
  ext(scan::kPgUp);
  ext(scan::kPgDn);
  EXPECT_FALSE(view({{3, 20}}, true));
  EXPECT_TRUE(row_is(24, kEnd));
  // With the pointer after row 20 the cursor has gone to row 24 already:
  // the marker is on row 25.
  open("BOOK");
  labels({"LINE"});
  EXPECT_FALSE(view({{3, 25}}, true));
  EXPECT_EQ(text(1, 23, 14), "C25 line 25 \x11 ");
  EXPECT_TRUE(row_is(24, ""));
  EXPECT_TRUE(row_is(25, kEnd));
}

TEST_F(PageViewTest, PagingKeysAndTheFirstPage) {
  struct Case {
    DOCLINE cit;
    const char* keys;          // characters of the key table
    std::vector<uint8_t> ext;  // then these extended keys
    const char* first_row;
    int offset_shown;  // 0: the diamond
  } cases[] = {
      // PgUp, Ctrl-R and Up on the text's first page show it again.
      {{1, 1}, "", {scan::kPgUp}, "A01 line 1", 0},
      {{1, 1}, "\x12", {}, "A01 line 1", 0},
      {{1, 1}, "", {scan::kUp}, "A01 line 1", 0},
      {{2, 1}, "", {scan::kPgUp}, "A11 line 11", -20},
      {{2, 1}, "", {scan::kPgDn}, "B21 line 21", 20},
      {{2, 1}, "\x03", {}, "B21 line 21", 20},       // Ctrl-C
      {{2, 1}, "", {scan::kDown, scan::kDown}, "B03 line 3", 2},
      {{2, 1}, "\x18", {}, "B02 line 2", 1},         // Ctrl-X
      {{2, 1}, "", {scan::kPgDn, scan::kUp}, "B20 line 20", 19},
      {{2, 1}, "\x03\x05", {}, "B20 line 20", 19},   // Ctrl-E
      {{2, 1}, "", {scan::kUp}, "A30 line 30", -1},
      {{2, 1}, "", {scan::kPgDn, scan::kPgDn, scan::kHome}, "B01 line 1", 0},
  };
  for (const Case& c : cases) {
    open("BOOK");
    keys(c.keys);
    for (uint8_t e : c.ext) ext(e);
    EXPECT_FALSE(view({c.cit}, false));
    EXPECT_TRUE(row_is(4, c.first_row)) << c.keys << " " << row(4);
    if (c.offset_shown == 0) {
      EXPECT_EQ(con.cell(36, 2).ch, kDiamond) << c.keys;
    } else {
      std::string field = (c.offset_shown > 0 ? "L+" : "L") + std::to_string(c.offset_shown);
      EXPECT_EQ(text(73, 2, 8), field + std::string(8 - field.size(), ' ')) << c.keys;
    }
  }
}

TEST_F(PageViewTest, StepsThroughCitationsAndLeavesAtEitherEnd) {
  const std::vector<DOCLINE> three = {{1, 1}, {2, 1}, {3, 1}};
  struct Case {
    const char* keys;
    std::vector<uint8_t> ext;
    bool leaves;
    int cit;  // the citation on view when it does not leave
  } cases[] = {
      {"-", {}, true, 0},    {"\b", {}, true, 0},  {"+++", {}, true, 0},  {"   ", {}, true, 0},
      {"", {scan::kCtrlEnd}, false, 3},            {"+", {scan::kCtrlEnd}, false, 3},
      {"\r\t", {}, false, 3},                     {"++", {scan::kCtrlHome}, false, 1},
      {"E", {}, true, 0},    {"q", {}, true, 0},   {"x", {}, true, 0},    {"\x1b", {}, true, 0},
  };
  for (const Case& c : cases) {
    open("BOOK");
    keys(c.keys);
    for (uint8_t e : c.ext) ext(e);
    EXPECT_EQ(view(three, false), c.leaves) << c.keys;
    if (!c.leaves) {
      EXPECT_TRUE(shows(2, "Cit #" + std::to_string(c.cit) + " of 3")) << c.keys;
    }
  }
  // Ctrl-End, then + leaves.
  open("BOOK");
  ext(scan::kCtrlEnd);
  keys("+");
  EXPECT_TRUE(view(three, false));
}

TEST_F(PageViewTest, JumpCitationPrompt) {
  const std::vector<DOCLINE> three = {{1, 1}, {2, 1}, {3, 1}};
  keys("#2\r");
  EXPECT_FALSE(view(three, false));
  EXPECT_TRUE(status_is(fields("B.TXT", 2, 1, kDiamond, 2, 3)));
  EXPECT_TRUE(row_is(24, ""));

  // 0, typed or empty, leaves.
  for (const char* k : {"#0\r", "# ", "#00 "}) {
    open("BOOK");
    keys(k);
    EXPECT_TRUE(view(three, false)) << k;
  }

  // Above the count: the blinking warning, then another key asks again.
  open("BOOK");
  keys("#7\r");
  EXPECT_FALSE(view(three, false));
  const std::string warn = "Citation #7 <<< Max cit# = 3; re-enter (or E to end) ";
  EXPECT_EQ(text(1, 24, static_cast<int>(warn.size())), warn);
  EXPECT_EQ(attr(1, 24), colour(VIEWSTATUS));
  EXPECT_EQ(attr(12, 24), colour(TITLECOLOR) | platform::kBlink);
  open("BOOK");
  keys("#7\rz3\r");
  EXPECT_FALSE(view(three, false));
  EXPECT_TRUE(status_is(fields("C.TXT", 3, 1, kDiamond, 3, 3)));
  for (const char* k : {"#9\re", "#9\rQ", "#9\r\x1b"}) {
    open("BOOK");
    keys(k);
    EXPECT_TRUE(view(three, false)) << k;
    EXPECT_TRUE(row_is(24, "")) << k;
  }
  // 65538 is 2 in 16 bits.
  open("BOOK");
  keys("#65538\r");
  EXPECT_FALSE(view(three, false));
  EXPECT_TRUE(shows(2, "Cit #2 of 3"));
}

TEST_F(PageViewTest, AResultPastSixteenBitsIsShownAndJumpedThrough) {
  // A Boolean result of the large limits: 8 x 65535 citations.
  const uint32_t count = 8u * 65535u;
  st->term_cits = query::new_growing_citation_list(st->rt);
  ASSERT_TRUE(query::make_room(st->rt, *st->term_cits, count));
  for (uint32_t i = 1; i <= count; ++i) st->term_cits->at[i] = DOCLINE{static_cast<uint16_t>(i % 3 + 1), 1};
  st->term_cits->count = count;
  st->user_cits->push(DOCLINE{1, 1});
  // The last one by number (past 16 bits, taken whole), then one back.
  keys("#524280\r-");
  EXPECT_FALSE(run([&] { PAGEVIEW(*st, *st->term_cits, count, false); }));
  EXPECT_TRUE(status_is(fields("C.TXT", 3, 1, kDiamond, 524279, 524280))) << row(2);
  EXPECT_EQ(text(64, 2, 3), "T=1");
  // Past the count: the warning names it.
  open("BOOK");
  st->term_cits = query::new_growing_citation_list(st->rt);
  ASSERT_TRUE(query::make_room(st->rt, *st->term_cits, 70000));
  for (uint32_t i = 1; i <= 70000; ++i) st->term_cits->at[i] = DOCLINE{1, 1};
  st->term_cits->count = 70000;
  keys("#70001\r");
  EXPECT_FALSE(run([&] { PAGEVIEW(*st, *st->term_cits, 70000, false); }));
  EXPECT_TRUE(shows(24, "Citation #70001 <<< Max cit# = 70000;")) << row(24);
}

TEST(StatusFields, FiveAndSixDigitNumbersLeaveAColumnBeforeTheUserCount) {
  struct Case {
    uint16_t doc, line;
    uint32_t number, count;
    std::string before, after;  // either side of the mark
  } cases[] = {
      // The DOS tables: today's fields.
      {1024, 9999, 4096, 4096, " Doc #1024 Line #9999  ", "Cit #4096 of 4096"},
      // Ending at column 62: still today's.
      {65535, 65535, 9999, 65535, " Doc #65535 Line #65535  ", "Cit #9999 of 65535"},
      // Column 63 would touch "T=" at 64: one space before the mark.
      {65535, 65535, 65535, 65535, " Doc #65535 Line #65535 ", "Cit #65535 of 65535"},
      // Six digits with small documents and lines fit as they are.
      {2, 1, 524280, 524280, " Doc #2 Line #1  ", "Cit #524280 of 524280"},
      // Six digits with five-digit documents and lines: "k/n".
      {65535, 65535, 524280, 524280, " Doc #65535 Line #65535 ", "Cit #524280/524280"},
      {65535, 65535, 1234567, 1234567, " Doc #65535 Line #65535 ", "#1234567/1234567"},
  };
  for (const Case& c : cases) {
    const StatusFields f = status_fields(18, DOCLINE{c.doc, c.line}, c.number, c.count);
    EXPECT_EQ(f.before_mark, c.before) << c.number;
    EXPECT_EQ(f.after_mark, c.after) << c.number;
    EXPECT_LE(18 + f.before_mark.size() + 1 + f.after_mark.size(), 62u) << c.number;
  }
}

TEST_F(PageViewTest, NumberPromptEditingAndTheConversionWarning) {
  const std::vector<DOCLINE> three = {{1, 1}, {2, 1}, {3, 1}};
  // Backspace and 127 take back digits; other keys are ignored.
  keys("#9\b2a\x7f" "3 ");
  EXPECT_FALSE(view(three, false));
  EXPECT_TRUE(shows(2, "Cit #3 of 3"));

  // More than 32 bits: the warning on the row below, 0, so the viewer ends.
  open("BOOK");
  keys("#99999999999\r");
  EXPECT_TRUE(view(three, false));
  EXPECT_TRUE(row_is(25, std::string(kGetWordWarning)));
  // The screen did not scroll.
  EXPECT_TRUE(row_is(1, "Term: {Document Scan} "));
  EXPECT_TRUE(row_is(4, "A01 line 1"));

  // At the line prompt the warning stands on row 25, " <<< Max line# = "
  // behind the digits on row 24, and E keeps the page.
  open("BOOK");
  keys("L9999999999999999999999\r");  // 18 digits are taken, the rest ignored
  EXPECT_FALSE(view(three, false));
  EXPECT_TRUE(row_is(25, std::string(kGetDeltaWordWarning)));
  EXPECT_EQ(text(1, 24, 33), "Document Line #" + std::string(18, '9'));
  EXPECT_EQ(text(34, 24, 17), " <<< Max line# = ");
  open("BOOK");
  keys("L9999999999999999999999\re");
  EXPECT_FALSE(view(three, false));
  EXPECT_TRUE(row_is(4, "A01 line 1"));
  EXPECT_TRUE(row_is(24, ""));
}

TEST_F(PageViewTest, JumpLineMovesByDisplacementOrToADocumentLine) {
  struct Case {
    std::vector<uint8_t> before;  // extended keys first
    const char* keys;
    bool follow;
    const char* first_row;
  } cases[] = {
      {{}, "L+3\r", false, "B04 line 4"},
      {{scan::kPgDn}, "L-3\r", false, "B18 line 18"},
      {{}, "L7\r", false, "B07 line 7"},
      {{scan::kPgDn}, "l7 ", false, "B07 line 7"},
      // Follow mode: line 7 is on the first text row as well.
      {{}, "L7\r", true, "B07 line 7"},
      {{}, "L+3\r", true, "A29 line 29"},  // from B01's page (starting at A26) 3 down
      // 0, nothing, or above the maximum (45): the warning; E keeps the page.
      {{}, "L0\rE", false, "B01 line 1"},
      {{}, "L\rX", false, "B01 line 1"},
      {{scan::kDown}, "L46\rq", false, "B02 line 2"},
      // Any other key asks again.
      {{}, "L46\rz5\r", false, "B05 line 5"},
      // +0 asks again without a warning.
      {{}, "L+0\r+2\r", false, "B03 line 3"},
      // A sign typed later replaces the earlier one.
      {{}, "L+-+4\r", false, "B05 line 5"},
  };
  for (const Case& c : cases) {
    open("BOOK");
    labels({"LINE"});
    for (uint8_t e : c.before) ext(e);
    keys(c.keys);
    EXPECT_FALSE(view({{2, 1}}, c.follow));
    EXPECT_EQ(text(1, 4, 11).substr(0, std::string(c.first_row).size()), c.first_row) << c.keys;
    EXPECT_TRUE(row_is(24, "")) << c.keys << ": " << row(24);
  }

  // The warning names the line count of the document after the page.
  open("BOOK");
  keys("L0\r");
  EXPECT_FALSE(view({{2, 1}}, false));
  const std::string warn = "Document Line #0 <<< Max line# = 45; re-enter (or E to end) ";
  EXPECT_EQ(text(1, 24, static_cast<int>(warn.size())), warn);
  EXPECT_EQ(attr(17, 24), colour(TITLECOLOR) | platform::kBlink);
  // +0 leaves the prompt up, fresh.
  open("BOOK");
  keys("L+0\r");
  EXPECT_FALSE(view({{2, 1}}, false));
  EXPECT_TRUE(row_is(24, "Document Line #"));
}

TEST_F(PageViewTest, TermMarksAndThePointer) {
  // COMPUTER marks the whole word Computers, not computing.
  labels({"COMPUTER"});
  EXPECT_FALSE(view({{1, 10}}, true));
  EXPECT_EQ(text(1, 9, 44), "Computers and computing are studied here. \x11 ");
  for (int x = 1; x <= 9; ++x) EXPECT_EQ(attr(x, 9), colour(MARKCOLOR)) << x;
  for (int x = 10; x <= 41; ++x) EXPECT_EQ(attr(x, 9), colour(PLAINCOLOR)) << x;
  EXPECT_EQ(attr(43, 9), colour(MARKCOLOR));

  // compu- at the end of the cited line and ter on the next: both marked.
  open("BOOK");
  labels({"COMPUTER"});
  EXPECT_FALSE(view({{1, 12}}, true));
  EXPECT_EQ(text(1, 9, 16), "the first compu-");
  EXPECT_EQ(attr(10, 9), colour(PLAINCOLOR));
  for (int x = 11; x <= 16; ++x) EXPECT_EQ(attr(x, 9), colour(MARKCOLOR)) << x;
  EXPECT_EQ(text(1, 10, 15), "ter of the town");
  for (int x = 1; x <= 3; ++x) EXPECT_EQ(attr(x, 10), colour(MARKCOLOR)) << x;
  EXPECT_EQ(attr(4, 10), colour(PLAINCOLOR));
  EXPECT_EQ(attr(5, 10), colour(PLAINCOLOR));
  // Computers on line 10, not the cited line, is marked too (row 4 of the page).
  EXPECT_EQ(attr(1, 7), colour(MARKCOLOR));

  // A marked word that ends at column 80: no pointer, and the next line
  // stands on the next screen row.
  open("BOOK");
  labels({"HARBOUR"});
  EXPECT_FALSE(view({{1, 15}}, true));
  EXPECT_EQ(text(74, 9, 7), "Harbour");
  for (int x = 74; x <= 80; ++x) EXPECT_EQ(attr(x, 9), colour(MARKCOLOR)) << x;
  EXPECT_EQ(attr(73, 9), colour(PLAINCOLOR));
  EXPECT_EQ(text(1, 10, 4), "A16 ");
  EXPECT_EQ(attr(1, 10), colour(PLAINCOLOR));
  EXPECT_EQ(text(1, 11, 4), "A17 ");

  // Last column 78: no pointer; 77: the pointer in columns 78 and 79.
  for (int line : {16, 17}) {
    open("BOOK");
    labels({"HARBOUR"});
    EXPECT_FALSE(view({{1, static_cast<uint16_t>(line)}}, true));
    std::string z(static_cast<size_t>(line == 16 ? 74 : 73), 'z');
    EXPECT_EQ(text(1, 9, 80).substr(0, 4 + z.size()), "A" + std::to_string(line) + " " + z);
    if (line == 16) {
      EXPECT_EQ(text(79, 9, 2), "  ");
    } else {
      EXPECT_EQ(text(78, 9, 3), " \x11 ");
      EXPECT_EQ(attr(79, 9), colour(MARKCOLOR));
    }
  }
}

TEST_F(PageViewTest, ATextOfFewerThanTwentyLines) {
  open("TINY");
  EXPECT_FALSE(view({{1, 1}}, false));
  EXPECT_TRUE(status_is(fields("T.TXT", 1, 1, kDiamond, 1, 1)));
  for (int r = 1; r <= 5; ++r) EXPECT_TRUE(row_is(3 + r, plain_line('T', r))) << r;
  for (int y = 9; y <= 23; ++y) EXPECT_TRUE(row_is(y, "")) << y;
  EXPECT_TRUE(row_is(25, kEnd));

  // Follow mode on line 3: the page starts at line 1, PgDn and PgUp stay.
  for (uint8_t k : {uint8_t{0}, scan::kPgDn, scan::kPgUp}) {
    open("TINY");
    labels({"LINE"});
    if (k) ext(k);
    EXPECT_FALSE(view({{1, 3}}, true));
    EXPECT_EQ(text(73, 2, 3), "L+3");
    EXPECT_EQ(text(1, 4, 10), "T01 line 1");
    EXPECT_EQ(text(1, 6, 12), "T03 line 3 \x11");
    EXPECT_EQ(text(1, 8, 10), "T05 line 5");
    EXPECT_TRUE(row_is(9, ""));
    EXPECT_TRUE(row_is(24, kEnd));
  }
}

TEST_F(PageViewTest, CitationsThatNameNoLineShowAPageWithoutText) {
  // As command C can hand them over: an untagged (blank) entry, a document
  // past the table, a line past the document's end, then a real one.
  const std::vector<DOCLINE> cits = {{0, 0}, {9, 1}, {2, 46}, {2, 3}};
  st->user_cits->count = 0;
  for (const DOCLINE& d : cits) st->user_cits->push(d);
  const int reads_before = host.calls(platform::HostCall::Read);
  keys("T");
  ext(scan::kPgDn);
  keys("L");  // ignored: there is no page to move
  EXPECT_FALSE(run([&] { PAGEVIEW(*st, *st->user_cits, 4, false); }));
  EXPECT_EQ(host.calls(platform::HostCall::Read), reads_before);
  EXPECT_TRUE(status_is(fields("", 0, 0, kDiamond, 1, 4)));
  EXPECT_EQ(text(64, 2, 3), "T=4");
  EXPECT_TRUE(row_is(4, std::string(kNoTextBlank)));
  EXPECT_EQ(attr(1, 4), colour(TITLECOLOR));
  for (int y = 5; y <= 23; ++y) EXPECT_TRUE(row_is(y, "")) << y;
  EXPECT_EQ(st->user_cits->count, 4);  // T did nothing
  EXPECT_EQ(st->pages_displayed, 0);

  // Each later entry, reached with "+" from the first.
  struct Case {
    const char* keys;
    const char* doc;
    int doc_number, line, user;
    std::string row4;
  } cases[] = {
      {"+", "", 9, 1, 2, std::string(kNoTextOutside)},
      {"++", "B.TXT", 2, 46, 3, std::string(kNoTextOutside)},
      {"+++", "B.TXT", 2, 3, 4, "B03 line 3"},
  };
  for (const Case& c : cases) {
    open("BOOK");
    for (const DOCLINE& d : cits) st->user_cits->push(d);
    keys(c.keys);
    EXPECT_FALSE(run([&] { PAGEVIEW(*st, *st->user_cits, 4, false); })) << c.keys;
    EXPECT_TRUE(status_is(fields(c.doc, c.doc_number, c.line, kDiamond, c.user, 4))) << c.keys;
    EXPECT_TRUE(row_is(4, c.row4)) << c.keys;
  }
  EXPECT_EQ(st->pages_displayed, 1);
}

TEST_F(PageViewTest, TagKeysKeepTheCountFieldInStep) {
  keys("T");
  EXPECT_FALSE(view({{2, 1}}, false));
  EXPECT_EQ(text(64, 2, 6), "T=1   ");
  EXPECT_EQ(attr(64, 2), colour(VIEWSTATUS));
  EXPECT_EQ(user_entries(), (std::vector<DOCLINE>{{2, 1}}));

  // The top line is the page's first row: after Down, B line 2.
  open("BOOK");
  ext(scan::kDown);
  keys("TTU");
  EXPECT_FALSE(view({{2, 1}}, false));
  EXPECT_EQ(text(64, 2, 6), "T=2   ");
  EXPECT_EQ(user_entries(), (std::vector<DOCLINE>{{0, 0}, {2, 2}}));
  // The count field survives the next page and Ctrl-U blanks it.
  ext(scan::kPgDn);
  EXPECT_FALSE(view({{2, 1}}, false));
  EXPECT_EQ(text(64, 2, 3), "T=2");
  keys("\x15");
  EXPECT_FALSE(view({{2, 1}}, false));
  EXPECT_EQ(text(60, 2, 21), std::string(21, ' '));
  EXPECT_EQ(st->user_cits->count, 0);

  // A user list of the large limits with five digits leaves none behind.
  open("BOOK");
  st->user_cits = query::new_citation_list(st->rt, query::kFormatMaxCitations);
  for (uint16_t i = 1; i <= 10000; ++i) st->user_cits->push(DOCLINE{1, i});
  keys("\x15");
  EXPECT_FALSE(view({{2, 1}}, false));
  EXPECT_EQ(text(60, 2, 21), std::string(21, ' '));
}

TEST_F(PageViewTest, HelpBoxStaysUntilTheNextPage) {
  keys("?TU");
  EXPECT_FALSE(view({{2, 1}}, false));
  EXPECT_EQ(con.cell(20, 4).ch, 201);
  EXPECT_EQ(con.cell(59, 24).ch, 188);
  EXPECT_EQ(text(22, 5, 34), "  **** QUOR Level 2.0c Paging ****");
  EXPECT_EQ(text(22, 7, 28), " # - jump to user citation #");
  EXPECT_EQ(text(22, 23, 17), "^W - screen Write");
  EXPECT_EQ(attr(22, 7), colour(HELPTEXT) | colour(HELPBACK) << 4);
  EXPECT_EQ(attr(20, 4), colour(FRAMECOLOR) | colour(HELPBACK) << 4);
  EXPECT_EQ(con.textattr(), colour(PLAINCOLOR));
  // The next page key draws the text again and takes the box's edge off row 24.
  open("BOOK");
  keys("?TU");
  ext(scan::kPgDn);
  EXPECT_FALSE(view({{2, 1}}, false));
  EXPECT_TRUE(row_is(4, "B21 line 21"));
  EXPECT_EQ(attr(30, 10), colour(PLAINCOLOR));
  EXPECT_TRUE(row_is(24, ""));
}

TEST_F(PageViewTest, APageKeyCostsOneBlockReadAndAStayKeyNone) {
  keys("");
  EXPECT_FALSE(view({{2, 1}}, false));
  int reads = host.calls(platform::HostCall::Read);
  for (int i = 0; i < 3; ++i) ext(scan::kPgDn);
  EXPECT_FALSE(view({{2, 1}}, false));  // 4 pages: the first and 3 more
  // At most one read a page: the read-ahead may hold the next pages already.
  EXPECT_LE(host.calls(platform::HostCall::Read) - reads, 4);
  EXPECT_EQ(st->pages_displayed, 1 + 4);
  reads = host.calls(platform::HostCall::Read);
  keys("?TU\x15");
  EXPECT_FALSE(view({{2, 1}}, false));  // only the first page
  EXPECT_LE(host.calls(platform::HostCall::Read) - reads, 1);
}

TEST_F(PageViewTest, WritesAndPrintsTheTopLineOfThePage) {
  ext(scan::kDown);
  ext(scan::kDown);
  keys("\x17%");
  EXPECT_FALSE(view({{2, 1}, {3, 1}}, false));
  std::string qum = testsupport::read_file("BOOK.QUM");
  std::remove("BOOK.QUM");
  EXPECT_NE(qum.substr(0, qum.find("\r\n")).find(" Document: B.TXT Line #3 ***"), std::string::npos) << qum;
  EXPECT_NE(qum.find("B22 line 22"), std::string::npos);
  EXPECT_TRUE(row_is(25, ""));  // the Ctrl-W message was taken away
  std::string printed(host.printed.begin(), host.printed.end());
  EXPECT_NE(printed.find("Citation #:  1 of 2\r\n"), std::string::npos);
  EXPECT_NE(printed.find("Printed text is offset 2 lines from the original citation."), std::string::npos);
  EXPECT_EQ(st->pages_printed, 1);
  EXPECT_EQ(text(1, 1, 6), "Term: ");
}

TEST_F(PageViewTest, ACitedEmptyLineIsTheIndexErrorWithItsLinesAfterTheScreen) {
  // An index that does not fit its text: C line 10 is empty.
  labels({"LINE"});
  platform::ExitToken restore = host.exit_plan().restore_terminal();
  st->term_cits->push({3, 10});
  EXPECT_EQ(testsupport::stop_code([&] { PAGEVIEW(*st, *st->term_cits, 1, true); }), 1);
  EXPECT_EQ(host.exit_steps, std::vector<std::string>{"restore terminal"});
  EXPECT_EQ(host.output_at_exit, "");
  const size_t lines = host.output.find("TEXT=" + std::string(80, ' ') + "\nLNUM=6 LASTCHR=0\n");
  const size_t message = host.output.find("*ERROR* Index error detected by MARKLASTWORDONLINE");
  EXPECT_NE(lines, std::string::npos) << host.output;
  EXPECT_NE(message, std::string::npos) << host.output;
  EXPECT_LT(lines, message);
}

}  // namespace
}  // namespace view
