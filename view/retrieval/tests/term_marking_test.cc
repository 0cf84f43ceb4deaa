#include "view/retrieval/term_marking.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/test_host.h"
#include "textbase/runtime.h"
#include "tests/support/stop_code.h"

namespace view {
namespace {

using platform::TestHost;
using Marks = std::vector<std::pair<int, int>>;

// `text` placed so that its first character stands in column k.
std::string at_col(int k, std::string_view text) {
  // Columns count from 1: at_col(79, "ca") puts 78 blanks in front and fills columns 79 and 80. A
  // k of 0 would wrap to a huge size_t.
  return std::string(static_cast<size_t>(k - 1), ' ') + std::string(text);
}

PageBuffer page_of(const std::vector<std::string>& rows, int cited) {
  PageBuffer page;
  for (size_t i = 0; i < rows.size() && i < kPageRows; ++i)
    page.set_row(static_cast<int>(i) + 1, textbase::make_linerec(rows[i]), static_cast<uint16_t>(i + 1));
  page.cited_row = cited;
  return page;
}

query::TermLabels labels_of(const std::vector<std::string>& labels) {
  query::TermLabels out;
  for (const auto& l : labels) out.push(textbase::make_term(l));
  return out;
}

// The scan goes by row, then by column, so expected lists must be in that order to compare equal.
Marks marks_of(const SearchImage& image) {
  Marks out;
  for (int r = 1; r <= kPageRows; ++r)
    for (int k = 1; k <= kPageWidth; ++k)
      if (image.marked(r, k)) out.emplace_back(r, k);
  return out;
}

// Columns of row r drawn in MARKCOLOR.
std::vector<int> mark_columns(const RowDrawing& d) {
  std::vector<int> out;
  for (int k = 1; k <= kPageWidth; ++k)
    if (d.mark_colour[static_cast<size_t>(k - 1)]) out.push_back(k);
  return out;
}

std::vector<int> span(int from, int to) {
  std::vector<int> out;
  for (int k = from; k <= to; ++k) out.push_back(k);
  return out;
}

// hit is the value MARKTERMS returns: true where a label is found on the cited row, false where
// the fallback marks that row or the page has no cited row.
struct MarkCase {
  const char* rule;
  std::vector<std::string> rows;
  int cited;
  std::vector<std::string> labels;
  Marks marks;
  bool hit;
};

// The fallback marks where the last word of the cited row begins and where the next row with text
// begins, the two places a split term would stand. With row 2 cited, CAT keeps its mark at row 1,
// column 79, but "sat" at column 3 is marked too, because the cited row has no hit of its own.
TEST(MarkTerms, MarksAndFallbacks) {
  const MarkCase cases[] = {
      {"a key is found inside a longer word; the other word stays unmarked",
       {"Computers and computing"}, 1, {"COMPUTER"}, {{1, 1}}, true},
      {"overlapping occurrences are each marked", {"aaa"}, 1, {"AA"}, {{1, 1}, {1, 2}}, true},
      {"a key across a row end belongs to the row of its first character",
       {at_col(79, "ca"), "t sat"}, 1, {"CAT"}, {{1, 79}}, true},
      {"found only on the row before the cited one: the cited row gets the fallback",
       {at_col(79, "ca"), "t sat"}, 2, {"CAT"}, {{1, 79}, {2, 3}}, false},
      {"two labels, one outside the cited row: every occurrence, no fallback",
       {"The education of", "", "", "", "a dog"}, 1, {"CAT", "DOG"}, {{1, 8}, {5, 3}}, true},
      {"cited line not on the page: occurrences marked, no fallback",
       {"nothing here", "a dog"}, 0, {"CAT", "DOG"}, {{2, 3}}, false},
      {"whole word with a hyphen inside equals the label: its whole span",
       {"send E-mail now"}, 1, {"EMAIL"}, {{1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 11}}, true},
      {"a whole word is compared on its first 16 letters",
       {"the inter-nationalization act"}, 1, {"INTERNATIONALIZA"},
       [] {
         // The word is 21 columns wide, hyphen included. Without the hyphen it has 20 letters; the
         // first 16 equal the label, yet the marks cover the whole word.
         Marks m;
         for (int k = 5; k <= 25; ++k) m.emplace_back(1, k);
         return m;
       }(),
       true},
      {"term split at a line end: last word of the cited row, first word of the next text row",
       {"the first compu-", "", "   ter of all"}, 1, {"COMPUTER"}, {{1, 11}, {3, 4}}, false},
      {"a word that runs up to column 80 is not compared; the last-word fallback marks it",
       {at_col(75, "E-mail"), "next line"}, 1, {"EMAIL"}, {{1, 75}, {2, 1}}, false},
      {"last word without a break before it starts at column 1", {"onlyoneword"}, 1, {"ZZZ"},
       {{1, 1}}, false},
      {"last word before closing punctuation", {"the end."}, 1, {"ZZZ"}, {{1, 5}}, false},
      {"empty keys and the document-scan label mark nothing",
       {"{Document Scan} here", "  spaced  "}, 0, {"{Document Scan} ", " X"}, {}, false},
  };
  for (const auto& c : cases) {
    TestHost host;
    textbase::Runtime rt(host);
    PageBuffer page = page_of(c.rows, c.cited);
    SearchImage image;
    bool hit = MARKTERMS(rt, page, labels_of(c.labels), image);
    EXPECT_EQ(hit, c.hit) << c.rule;
    EXPECT_EQ(marks_of(image), c.marks) << c.rule;
  }
}

// Under today's words the PC letters of a page are letters, not marks: a
// page of accented words is marked where the query's term stands and
// nowhere else (code page 437: 0x8A è, 0x97 ù, 0x82 é, 0x8D ì).
TEST(MarkTerms, AccentedLettersOfAPageAreNotMarksUnderTodaysWords) {
  TestHost host;
  textbase::Runtime rt(host);
  PageBuffer page = page_of({"il caff\x8a \x8a molto pi\x97 buono, perch\x82 s\x8d"}, 1);
  SearchImage image;
  EXPECT_TRUE(MARKTERMS(rt, page, labels_of({"PIU"}), image, textbase::TermRule::words()));
  EXPECT_EQ(marks_of(image), (Marks{{1, 18}}));
  EXPECT_EQ(mark_columns(follow_row_drawing(page, image, 1, textbase::TermRule::words())), span(18, 20));

  image = SearchImage();
  EXPECT_TRUE(MARKTERMS(rt, page, labels_of({"CAFFE"}), image, textbase::TermRule::words()));
  EXPECT_EQ(marks_of(image), (Marks{{1, 4}}));
}

// Eleven columns are copied and 69 stay blank. With no labels, the one mark comes from the byte
// itself, at column 7 after two blanks, abc and the hyphen; it is copied unchanged while the
// letters become upper case.
TEST(MarkTerms, SearchImageIsUpperCaseCopyOfFirstToLastColumn) {
  TestHost host;
  textbase::Runtime rt(host);
  PageBuffer page;
  textbase::LINEREC rec = textbase::make_linerec("  abc-\xe4z 9. tail");
  rec.last = 11;  // "tail" lies beyond the last column and is not copied
  page.set_row(2, rec, 7);
  SearchImage image;
  MARKTERMS(rt, page, query::TermLabels{}, image);
  EXPECT_EQ(image.row_text(2), std::string("  ABC-\xe4Z 9.") + std::string(69, ' '));
  EXPECT_EQ(image.row_text(1), std::string(80, ' '));
  EXPECT_EQ(marks_of(image), (Marks{{2, 7}}));  // the byte of 128 or more
}

TEST(FollowDrawing, MarkedWordRunsOverLettersDigitsAndHyphens) {
  TestHost host;
  textbase::Runtime rt(host);
  PageBuffer page = page_of({"Computers and computing", "caf\x82s-2x, ok", at_col(75, "E-mail"), "next"}, 1);
  SearchImage image;
  // COMPUTER is found on the cited row, which holds off the last-word fallback; otherwise
  // "computing" at column 15 would be coloured as well.
  MARKTERMS(rt, page, labels_of({"COMPUTER", "MAIL"}), image);

  RowDrawing cited = follow_row_drawing(page, image, 1);
  EXPECT_EQ(cited.length, 23);
  EXPECT_EQ(mark_columns(cited), span(1, 9));  // Computers, not computing
  EXPECT_EQ(cited.pointer_column, 24);

  // A text byte of 128 or more is a mark of its own in the search copy.
  RowDrawing high = follow_row_drawing(page, image, 2);
  // Colour starts at the mark, not at the start of the word: from the byte at column 4 up to x,
  // where the comma at column 9 ends it.
  EXPECT_EQ(mark_columns(high), span(4, 8));
  EXPECT_EQ(high.pointer_column, 0);

  // A marked word ending at column 80: the next row starts plain.
  EXPECT_EQ(mark_columns(follow_row_drawing(page, image, 3)), span(77, 80));
  EXPECT_EQ(mark_columns(follow_row_drawing(page, image, 4)), std::vector<int>{});

  RowDrawing plain = plain_row_drawing();
  EXPECT_EQ(plain.length, 80);
  EXPECT_EQ(mark_columns(plain), std::vector<int>{});
  EXPECT_EQ(plain.pointer_column, 0);
}

// The pointer stands one column after the last character, at column 78 at the latest: a last
// column of 77 gives 78, and 78 gives 0, no pointer.
TEST(FollowDrawing, PointerAfterCitedRowOnlyWhenThereIsRoom) {
  const struct {
    int last;
    int pointer;
  } cases[] = {{1, 2}, {77, 78}, {78, 0}, {79, 0}, {80, 0}};
  for (const auto& c : cases) {
    PageBuffer page = page_of({"", std::string(static_cast<size_t>(c.last), 'x')}, 2);
    SearchImage image;
    EXPECT_EQ(follow_row_drawing(page, image, 2).pointer_column, c.pointer) << "l=" << c.last;
    page.cited_row = 1;
    EXPECT_EQ(follow_row_drawing(page, image, 2).pointer_column, 0) << "not the cited row";
  }
}

TEST(MarkLastWordOnLine, EmptyCitedRowIsIndexErrorAfterTerminalRestored) {
  struct Case {
    int cited;
    const char* lnum;
  } cases[] = {{3, "LNUM=3 LASTCHR=0\n"}, {21, "LNUM=21 LASTCHR=0\n"}};
  for (const auto& c : cases) {
    TestHost host;
    textbase::Runtime rt(host);
    platform::ExitToken restore = host.exit_plan().restore_terminal();
    PageBuffer page = page_of({"some text", "more"}, c.cited);
    if (c.cited <= kPageRows) page.row(c.cited).text[0] = '\x1b';  // a damaged blank row
    SearchImage image;
    EXPECT_EQ(testsupport::stop_code([&] { MARKTERMS(rt, page, labels_of({"ZZZ"}), image); }), 1);
    std::string text = c.cited <= kPageRows ? "." + std::string(79, ' ') : std::string(80, ' ');
    EXPECT_EQ(host.exit_steps, std::vector<std::string>{"restore terminal"});
    EXPECT_EQ(host.output_at_exit, "");
    EXPECT_EQ(host.output, "TEXT=" + text + "\n" + c.lnum +
                               "*ERROR* Index error detected by MARKLASTWORDONLINE\n");
  }
}

TEST(MarkTerms, DamagedColumnsStayWithinTheRow) {
  TestHost host;
  textbase::Runtime rt(host);
  PageBuffer page;
  // Bounds are pulled into 1 to 80, and a first column beyond the last is pulled back to it, so 60
  // to 10 becomes 10 to 10. A last column of 0 leaves the row empty.
  const struct {
    uint8_t first, last;
  } damaged[] = {{200, 255}, {0, 5}, {60, 10}, {81, 81}, {0, 0}};
  for (int r = 1; r <= 5; ++r) {
    textbase::LINEREC rec = textbase::make_linerec(std::string(79, 'c') + "a");
    rec.first = damaged[r - 1].first;
    rec.last = damaged[r - 1].last;
    page.set_row(r, rec, static_cast<uint16_t>(r));
  }
  page.cited_row = 1;
  SearchImage image;
  // The stored text has "ca" at columns 79 and 80, but no row copies both letters, so CA must not
  // be found.
  EXPECT_FALSE(MARKTERMS(rt, page, labels_of({"ZZZ", "CA"}), image));
  // Row 1 reads as columns 80 to 80, row 2 as 1 to 5, row 3 as 10 to 10, row 4 as 80 to 80.
  EXPECT_EQ(image.row_text(3), std::string(9, ' ') + "C" + std::string(70, ' '));
  EXPECT_EQ(image.row_text(4), std::string(79, ' ') + "A");
  EXPECT_EQ(image.row_text(5), std::string(80, ' '));
  // No key on the cited row 1: the last-word fallback marks its column 80
  // and the first column of row 2.
  EXPECT_EQ(marks_of(image), (Marks{{1, 80}, {2, 1}}));
  const int lengths[] = {80, 5, 10, 80, 0};
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(follow_row_drawing(page, image, r).length, lengths[r - 1]);
}

}  // namespace
}  // namespace view
