// The viewer's % key path: CITREPORT with the viewer's screen hooks, so
// that "PRNT" stands over "Term" on row 1 while the printer takes the
// report and "Term" is back afterwards.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/test_host.h"
#include "view/core/colors.h"
#include "view/core/view_state.h"
#include "view/retrieval/citation_report.h"
#include "view/retrieval/tagging.h"

namespace view {
namespace {

// A host that notes what row 1 of the screen shows when the printer is
// written to.
class WatchingHost : public platform::TestHost {
 public:
  platform::ErrorCode printer_write(std::span<const uint8_t> bytes) override {
    if (con != nullptr) {
      row1_while_printing = con->text_at(1, 1, 22);
      attr_while_printing = con->cell(1, 1).attr;
    }
    return TestHost::printer_write(bytes);
  }
  platform::Console* con = nullptr;
  std::string row1_while_printing;
  uint8_t attr_while_printing = 0;
};

uint8_t foreground(uint8_t attr) { return attr & 0x0F; }

struct ReportPathTest : ::testing::Test {
  void SetUp() override {
    host.con = &con;
    st.docs = std::make_unique<textbase::DOCTABLE>();
    st.docs->count = 1;
    st.docs->entries[1].name = {'D', 'O', 'C', '1', '.', 'T', 'X', 'T', ' ', ' ', ' ', ' '};
    st.docs->entries[1].line_count = 30;
    // Row 1 of the viewer: "Term: " and the label in SCREENCOLOR.
    con.textcolor(colour(SCREENCOLOR));
    con.gotoxy(1, 1);
    con.write("Term: HARBOUR");
    con.textcolor(colour(PLAINCOLOR));
  }
  void print() {
    PageBuffer page;
    page.set_row(1, textbase::make_linerec("Harbour lights"), 1);
    SearchImage search;
    ReportView view{page, search, textbase::make_term("HARBOUR"), {1, 1}, 0, 1};
    ReportSources from{1, *st.docs, 4, 9};
    CITREPORT(st.rt, view, from, st.pages_printed, report_screen(st));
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

TEST_F(ReportPathTest, APrinterFailureStopsWithPrntStillOnTheScreenAfterTheRestore) {
  host.printer_fails = true;
  bool restored_before_message = false;
  st.rt.stop_hooks.push_back([&] { restored_before_message = host.output.empty(); });
  try {
    print();
    ADD_FAILURE() << "the program did not stop";
  } catch (const platform::TestExit& e) {
    EXPECT_EQ(e.code, 101);
  }
  EXPECT_TRUE(restored_before_message);
  EXPECT_EQ(host.output.rfind("Runtime error 101 at ", 0), 0u) << host.output;
  EXPECT_EQ(con.text_at(1, 1, 4), "PRNT");
}

}  // namespace
}  // namespace view
