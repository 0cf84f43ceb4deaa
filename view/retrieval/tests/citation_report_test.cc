#include "view/retrieval/citation_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/test_host.h"
#include "query/citation_list.h"
#include "tests/support/text_lines.h"
#include "textbase/runtime.h"
#include "view/core/labels.h"
#include "view/retrieval/term_marking.h"
#include "tests/support/stop_code.h"

namespace view {
namespace {

using platform::TestHost;
using testsupport::pad80;

// The literal is split because a hex escape takes every hex digit that follows it: written in one
// piece, E would become part of the number.
const std::string kReset = "\x1b" "E";
const std::string kNormal = "\x1b(10U\x1b(s0p10.00h12.0v0s0b3T";
// Differs from kNormal only in 3b against 0b, the stroke weight, so a switch between them keeps
// every column in place.
const std::string kBold = "\x1b(10U\x1b(s0p10.00h12.0v0s3b3T";
const std::string kEject = "\x1b&l0H";
const std::string kRuler = "L--010---+---020---+---030---+---040---+---050---+---060---+---070---+---080---R";

PageBuffer page_of(const std::vector<std::string>& rows) {
  // Rows that are not given keep the buffer's blank state and still print, as 80 spaces each.
  PageBuffer page;
  for (size_t i = 0; i < rows.size(); ++i)
    page.set_row(static_cast<int>(i) + 1, textbase::make_linerec(rows[i]), static_cast<uint16_t>(i + 1));
  return page;
}

// The search image with bit 7 set at the given (row, column) places, over
// the upper-case copy of the page.
SearchImage image_of(const PageBuffer& page, const std::vector<std::pair<int, int>>& marks) {
  TestHost host;
  textbase::Runtime rt(host);
  SearchImage image;
  PageBuffer unmarked = page;
  // With no cited row and no labels MARKTERMS sets no marks of its own, so the image holds just
  // the places listed by the case. The change is made on a copy because the caller's page is
  // const.
  unmarked.cited_row = 0;
  MARKTERMS(rt, unmarked, query::TermLabels{}, image);
  for (auto [r, k] : marks) image.mark(r, k);
  return image;
}

// Fixed values, the date included, so that no clock is needed. The document number is not among
// them: it comes from the view's citation.
ReportFacts facts() {
  ReportFacts f;
  f.citation_count = 9;
  f.doc_name = "DOC1.TXT";
  f.doc_count = 3;
  f.doc_line_count = 120;
  f.termrec_number = 17;
  f.termrec_count = 250;
  f.when = {"Sunday, January 05, 1992", "13:04:59"};
  return f;
}

// The bytes of the 20 text rows: after the first ruler line, up to the
// normal font string that comes before the closing ruler.
std::string rows_part(const std::string& report) {
  std::string open = kRuler + "\r\n";
  size_t from = report.find(open) + open.size();
  // Rows with bold text contain kNormal too, so the search is for kNormal directly followed by the
  // ruler. The opening ruler follows a line end instead and cannot match.
  size_t to = report.rfind(kNormal + kRuler);
  return report.substr(from, to - from);
}

// The report has 20 text rows whatever the page holds, so the rows spelled out in a case and the
// count given here must add up to 20.
std::string blank_rows(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(80, ' ') + "\r\n";
  return out;
}

TEST(CitReport, WholeReportThroughThePrinter) {
  TestHost host;
  host.clock = {1992, 1, 5, 0, 13, 4, 59, 12};
  textbase::Runtime rt(host);
  PageBuffer page = page_of({"Computers and computing", "", "end"});
  page.cited_row = 1;
  query::TermLabels labels;
  labels.set_single("COMPUTER");
  SearchImage image;
  MARKTERMS(rt, page, labels, image);

  textbase::DOCTABLE docs;
  docs.count = 3;
  docs.set_name(2, {'D', 'O', 'C', '1', '.', 'T', 'X', 'T', ' ', ' ', ' ', ' '});
  docs[2].line_count = 120;
  std::vector<std::string> screen;
  ReportScreen hooks{
      .show_printing = [&] { screen.push_back("PRNT, printed " + std::to_string(host.printed.size())); },
      .show_done = [&] { screen.push_back("Term"); }};
  int32_t pages_printed = 6;
  CITREPORT(rt,
            ReportView{.page = page, .search = image, .term = textbase::make_term("COMPUTER"),
                       .citation = {2, 56}, .offset = -3, .citation_number = 4},
            ReportSources{.citation_count = 9, .docs = docs, .termrec_number = 17, .termrec_count = 250},
            pages_printed, hooks);

  const std::string expected =
      kReset + kNormal +
      "*** QUOR 2.0c *** Citation Report ***\r\n"
      "\r\n"
      "Index Term:  COMPUTER         [#17 of 250]\r\n"
      "Citation #:  4 of 9\r\n"
      "\r\n"
      "Document  :      DOC1.TXT     [#2 of 3]\r\n"
      "Doc Page #:                 2 [Line #56 of 120]\r\n"
      "\r\n"
      "Printed text is offset -3 lines from the original citation.\r\n"
      "\r\n"
      "Hard copy produced on Sunday, January 05, 1992 at 13:04:59.\r\n"
      "\r\n" +
      kRuler + "\r\n" + kBold + "Computers" + kNormal + pad80("Computers and computing").substr(9) + "\r\n" +
      blank_rows(1) +
      pad80("end") + "\r\n" + blank_rows(17) + kNormal + kRuler + "\r\n" + kEject + "\r\n";
  EXPECT_EQ(std::string(host.printed.begin(), host.printed.end()), expected);
  EXPECT_EQ(pages_printed, 7);
  EXPECT_EQ(screen, (std::vector<std::string>{"PRNT, printed 0", "Term"}));
}

TEST(CitReport, BoldRunsFromMarks) {
  // Marks are (row, column) pairs counted from 1. A mark starts bold, which lasts until a
  // character that is no part of a word, and a further mark inside the run sends the bold string
  // again: in "well-being" the marks at 8 and 13 give "well-" and "being" a string each.
  const struct {
    const char* rule;
    std::vector<std::string> rows;
    std::vector<std::pair<int, int>> marks;
    std::string expected;  // the rows part of the report
  } cases[] = {
      {"no marks: every row in the normal font", {"Computers and computing", "  more"}, {},
       pad80("Computers and computing") + "\r\n" + pad80("  more") + "\r\n" + blank_rows(18)},
      {"bold left on at column 80 goes on in the next row up to a non-word character",
       {std::string(76, ' ') + "some", "thing, else"}, {{1, 77}},
       std::string(76, ' ') + kBold + "some\r\n" + kBold + "thing" + kNormal + pad80("thing, else").substr(5) +
           "\r\n" +
           blank_rows(18)},
      {"every character marked: the bold font before each; at each mark of a compound",
       {"E-MAIL well-being"}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 8}, {1, 13}},
       kBold + "E" + kBold + "-" + kBold + "M" + kBold + "A" + kBold + "I" + kBold + "L" + kNormal + " " +
           kBold + "well-" + kBold + "being" + kNormal + std::string(63, ' ') + "\r\n" + blank_rows(19)},
      {"a byte of 128 or more ends a bold run and prints normal in its column",
       {"caf\x82 ok"}, {{1, 1}},
       kBold + "caf" + kNormal + pad80("caf\x82 ok").substr(3) + "\r\n" + blank_rows(19)},
      {"a digit ends a bold run; the at sign goes on; a marked non-word character is normal",
       {"abc1 me@host .x"}, {{1, 1}, {1, 6}, {1, 14}},
       kBold + "abc" + kNormal + "1 " + kBold + "me@host" + kNormal + pad80("abc1 me@host .x").substr(12) +
           "\r\n" +
           blank_rows(19)},
  };
  for (const auto& c : cases) {
    PageBuffer page = page_of(c.rows);
    SearchImage image = image_of(page, c.marks);
    // Bold depends on the image and not on this term: the x in the last case stays normal although
    // the term is X.
    ReportView view{.page = page, .search = image, .term = textbase::make_term("X"), .citation = {1, 1}};
    EXPECT_EQ(rows_part(citation_report_bytes(view, facts())), c.expected) << c.rule;
  }
}

// The header lines, each up to its line end.
std::vector<std::string> header_lines(const std::string& report) {
  std::vector<std::string> out;
  size_t at = kReset.size() + kNormal.size();
  for (;;) {
    size_t end = report.find("\r\n", at);
    std::string line = report.substr(at, end - at);
    // The ruler is the only way out of the loop, so the report must contain one after its header.
    if (line == kRuler) break;
    out.push_back(line);
    at = end + 2;
  }
  return out;
}

TEST(CitReport, HeaderLines) {
  PageBuffer page;
  SearchImage image;
  auto header = [&](std::string_view term, textbase::DOCLINE citation, int32_t offset) {
    ReportView view{.page = page, .search = image, .term = textbase::make_term(term), .citation = citation,
                    .offset = offset, .citation_number = 1};
    return header_lines(citation_report_bytes(view, facts()));
  };

  // The scan label gets no record number, and offset 0 leaves out both the offset line and the
  // blank line after it, which makes 10 lines instead of 12.
  std::vector<std::string> scan = header(kDocumentScanLabel, {1, 55}, 0);
  EXPECT_EQ(scan, (std::vector<std::string>{
                      "*** QUOR 2.0c *** Citation Report ***", "", "Index Term:  {Document Scan} ",
                      "Citation #:  1 of 9", "", "Document  :      DOC1.TXT     [#1 of 3]",
                      "Doc Page #:                 1 [Line #55 of 120]", "",
                      "Hard copy produced on Sunday, January 05, 1992 at 13:04:59.", ""}));

  EXPECT_EQ(header("COMPUTER", {1, 56}, 5)[6], "Doc Page #:                 2 [Line #56 of 120]");
  EXPECT_EQ(header("COMPUTER", {1, 56}, 5)[8], "Printed text is offset 5 lines from the original citation.");
  EXPECT_EQ(header("COMPUTER", {1, 110}, 0)[6], "Doc Page #:                 2 [Line #110 of 120]");
  EXPECT_EQ(header("COMPUTER", {1, 111}, 0)[6], "Doc Page #:                 3 [Line #111 of 120]");
  // Braces alone do not drop the record number.
  EXPECT_EQ(header("{User Citations}", {1, 1}, 0)[2], "Index Term:  {User Citations} [#17 of 250]");
}

TEST(CitReport, CitationOutsideTheDocumentTable) {
  TestHost host;
  textbase::Runtime rt(host);
  PageBuffer page;
  SearchImage image;
  textbase::DOCTABLE docs;
  docs.count = 2;
  int32_t pages = 0;
  // Document 0 has no table entry, so the name prints as 12 blanks and the line count as 0. The
  // page is still printed and counted.
  CITREPORT(rt,
            ReportView{.page = page, .search = image, .term = textbase::make_term("A"), .citation = {0, 0}},
            ReportSources{.citation_count = 1, .docs = docs}, pages);
  std::string report(host.printed.begin(), host.printed.end());
  EXPECT_NE(report.find("Document  :                   [#0 of 2]\r\n"), std::string::npos);
  EXPECT_NE(report.find("Doc Page #:                 0 [Line #0 of 0]\r\n"), std::string::npos);
  EXPECT_EQ(pages, 1);
}

TEST(CitReport, AFailedJobIsReportedAndNotCounted) {
  TestHost host;
  host.printer_fails = true;
  textbase::Runtime rt(host);
  PageBuffer page;
  SearchImage image;
  textbase::DOCTABLE docs;
  bool done = false;
  int32_t pages = 0;
  host.printer_failure = "command not found";
  platform::PrintResult r =
      CITREPORT(rt, ReportView{.page = page, .search = image, .term = textbase::make_term("A"), .citation = {1, 1}},
                ReportSources{.citation_count = 1, .docs = docs}, pages,
                ReportScreen{.show_done = [&] { done = true; }});
  EXPECT_FALSE(r.delivered);
  EXPECT_EQ(r.failure_text(), "lp: command not found");
  EXPECT_EQ(pages, 0);
  EXPECT_TRUE(done);  // "Term" is back on the screen
  EXPECT_EQ(host.output, "");
}

}  // namespace
}  // namespace view
