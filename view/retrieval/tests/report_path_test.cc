// The viewer's write and print keys end to end: CITREPORT with the
// viewer's screen hooks ("PRNT" over "Term" on row 1 while the printer takes
// the report), and a whole index term query in-process whose viewer keys
// write <base>.QUM, <base>.QUN and the printer file, compared byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/scan_codes.h"
#include "platform/test_host.h"
#include "tests/support/text_lines.h"
#include "textbase/fileset.h"
#include "view/core/colors.h"
#include "view/core/open_textbase.h"
#include "view/core/tests/viewer_fixture.h"
#include "view/core/view_state.h"
#include "view/retrieval/citation_report.h"
#include "view/retrieval/commands.h"
#include "view/retrieval/tagging.h"

namespace view {
namespace {

// A host that notes what row 1 of the screen shows when the printer is
// written to.
class WatchingHost : public platform::TestHost {
 public:
  platform::PrintResult print_job(std::span<const uint8_t> report, const platform::PrintWatch& = {}) override {
    if (con != nullptr) {
      row1_while_printing = con->text_at(1, 1, 22);
      attr_while_printing = con->cell(1, 1).attr;
    }
    return TestHost::print_job(report);
  }
  platform::Console* con = nullptr;
  std::string row1_while_printing;
  uint8_t attr_while_printing = 0;
};

uint8_t foreground(uint8_t attr) { return attr & 0x0F; }

struct ReportPathTest : ::testing::Test {
  void SetUp() override {
    host.con = &con;
    st.textbase.docs = std::make_unique<textbase::DOCTABLE>();
    st.textbase.docs->count = 1;
    st.textbase.docs->set_name(1, {'D', 'O', 'C', '1', '.', 'T', 'X', 'T', ' ', ' ', ' ', ' '});
    st.textbase.docs->entries[1].line_count = 30;
    // Row 1 of the viewer: "Term: " and the label in SCREENCOLOR.
    con.textcolor(colour(SCREENCOLOR));
    con.gotoxy(1, 1);
    con.write("Term: HARBOUR");
    con.textcolor(colour(PLAINCOLOR));
  }
  platform::PrintResult print() {
    PageBuffer page;
    page.set_row(1, textbase::make_linerec("Harbour lights"), 1);
    SearchImage search;
    ReportView view{page, search, textbase::make_term("HARBOUR"), {1, 1}, 0, 1};
    ReportSources from{1, *st.textbase.docs, 4, 9};
    return CITREPORT(st.rt, view, from, st.pages_printed, report_screen(st));
  }

  WatchingHost host;
  platform::Console con;
  ViewState st{host, con};
};

TEST_F(ReportPathTest, PrntStandsOverTermWhileThePrinterTakesTheReport) {
  print();
  EXPECT_EQ(host.row1_while_printing, "PRNT: HARBOUR         ");
  EXPECT_EQ(foreground(host.attr_while_printing), foreground(colour(TITLECOLOR)));
  EXPECT_EQ(con.text_at(1, 1, 13), "Term: HARBOUR");
  EXPECT_EQ(foreground(con.cell(1, 1).attr), foreground(colour(SCREENCOLOR)));
  EXPECT_EQ(st.pages_printed, 1);
  const std::string printed(host.printed.begin(), host.printed.end());
  EXPECT_NE(printed.find("Index Term:  HARBOUR          [#4 of 9]\r\n"), std::string::npos);

  print();
  EXPECT_EQ(st.pages_printed, 2);
}

TEST_F(ReportPathTest, AFailedJobIsNotCountedAndPutsTermBack) {
  host.printer_fails = true;
  platform::PrintResult r = print();
  EXPECT_FALSE(r.delivered);
  EXPECT_EQ(printer_failure_message(r), "Report not printed: lp: exit status 1");
  EXPECT_EQ(host.row1_while_printing.substr(0, 4), "PRNT");
  EXPECT_EQ(con.text_at(1, 1, 13), "Term: HARBOUR");
  EXPECT_EQ(st.pages_printed, 0);
  EXPECT_EQ(host.output, "");  // no stop
  host.printer_fails = false;
  EXPECT_TRUE(print().delivered);
  EXPECT_EQ(st.pages_printed, 1);
  EXPECT_EQ(host.print_jobs, 2);
}

// ---- Through the index term query and the page viewer.

using testsupport::harbour_log_line;
using testsupport::pad80;

// A marked text file block of document lines first..last.
std::string qum_block(int first, int last) {
  std::string out = "*** QUOR 2.0c Index Term: HARBOUR Document: HARBOUR.TXT Line #" + std::to_string(first) +
                    " ***\r\n\r\n";
  for (int n = first; n <= last; ++n) out += pad80(harbour_log_line(n)) + "\r\n";
  return out + "\r\n";
}

// The report's date line with the date and time taken out.
std::string normalise_date(std::string report) {
  const std::string from = "Hard copy produced on ";
  size_t at = report.find(from);
  if (at == std::string::npos) return report;
  size_t end = report.find("\r\n", at);
  return report.replace(at, end - at, from + "<date> at <time>.");
}

struct ViewerWritePath : fixture::ViewerTest {
  void SetUp() override {
    std::string text;
    for (int n = 1; n <= 30; ++n) text += harbour_log_line(n) + "\n";
    fixture::build_textbase(dir.path(), "DEMO", {{"HARBOUR.TXT", text}});
    st->textbase.names = textbase::SETNAMES("DEMO");
    OPENTEXTBASE(*st);
  }
  // The 1-based record number of HARBOUR in DEMO.QUI and the number of terms.
  std::pair<int, int> harbour_in_index() {
    const std::string qui = testsupport::read_file(path("DEMO.QUI"));
    const int terms = static_cast<int>(qui.size() / textbase::kTermRecSize);
    for (int i = 0; i < terms; ++i)
      if (qui.compare(static_cast<size_t>(i) * textbase::kTermRecSize, 16, "HARBOUR         ") == 0)
        return {i + 1, terms};
    ADD_FAILURE() << "HARBOUR is not in the index";
    return {0, terms};
  }
};

TEST_F(ViewerWritePath, MarkWriteNotesAndReportOfTheFirstCitation) {
  ASSERT_EQ(testsupport::read_file(path("DEMO.QUN")), "");  // made by the start-up
  host.keys.type("HARBOUR\r");
  host.keys.type("MTTW");                   // rows 1 and 2 of the first page
  host.keys.type("\x17");                  // Ctrl-W: the whole page
  host.keys.type("Ntide tables follow\r\r");  // one note
  host.keys.type("%");
  host.keys.press_extended(platform::scan::kPgDn);         // the last page: lines 11 to 30
  host.keys.type("N\x82 at the end\r\r");
  host.keys.type("\x17\x1b\r");              // Ctrl-W, leave the viewer, empty term
  TERMCOMMAND(*st);
  EXPECT_EQ(host.keys.pending(), 0u);

  EXPECT_EQ(testsupport::read_file(path("DEMO.QUM")), qum_block(1, 2) + qum_block(1, 20) + qum_block(11, 30));
  EXPECT_EQ(testsupport::read_file(path("DEMO.QUN")),
            "HARBOUR HARBOUR.TXT #   1: tide tables follow\r\n"
            "HARBOUR HARBOUR.TXT #  11: \x82 at the end\r\n");

  const std::string normal = "\x1b(10U\x1b(s0p10.00h12.0v0s0b3T";
  const std::string bold = "\x1b(10U\x1b(s0p10.00h12.0v0s3b3T";
  const std::string ruler = "L--010---+---020---+---030---+---040---+---050---+---060---+---070---+---080---R";
  auto [number, terms] = harbour_in_index();
  std::string expected = "\x1b" "E" + normal +
                         "*** QUOR 2.0c *** Citation Report ***\r\n"
                         "\r\n"
                         "Index Term:  HARBOUR          [#" + std::to_string(number) + " of " + std::to_string(terms) +
                         "]\r\n"
                         "Citation #:  1 of 30\r\n"
                         "\r\n"
                         "Document  :      HARBOUR.TXT  [#1 of 1]\r\n"
                         "Doc Page #:                 1 [Line #1 of 30]\r\n"
                         "\r\n"
                         "Printed text is offset 5 lines from the original citation.\r\n"
                         "\r\n"
                         "Hard copy produced on <date> at <time>.\r\n"
                         "\r\n" + ruler + "\r\n";
  // Every occurrence of the term is marked at its first letter: bold from
  // there to the end of the word.
  for (int n = 1; n <= 20; ++n) expected += bold + "Harbour" + normal + pad80(harbour_log_line(n)).substr(7) + "\r\n";
  expected += normal + ruler + "\r\n" + "\x1b&l0H\r\n";
  EXPECT_EQ(normalise_date(std::string(host.printed.begin(), host.printed.end())), expected);
  EXPECT_EQ(st->pages_printed, 1);
}

}  // namespace
}  // namespace view
