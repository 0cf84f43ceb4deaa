// The in-process viewer: a test host with its scripted keyboard, a console
// without a terminal (read back cell by cell), and the run state, in a
// fresh folder that is the current folder for the test's life. Build a
// textbase there with build_textbase(dir.path(), "NAME").
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/test_host.h"
#include "query/tests/textbase_fixture.h"
#include "tests/support/program_run.h"
#include "view/core/view_state.h"

namespace view::fixture {

// The engine's fixtures (query/tests) by their short names.
using namespace query::fixture;

// Entries 1 to count of a citation list.
inline std::vector<textbase::DOCLINE> list_entries(const CitationList& list) {
  return std::vector<textbase::DOCLINE>(list.at.begin() + 1, list.at.begin() + 1 + list.count);
}

struct ViewerTest : ::testing::Test {
  testsupport::TempDir dir;
  testsupport::ScopedChdir here{dir.path()};
  platform::TestHost host;
  platform::Console con;
  std::unique_ptr<ViewState> st = std::make_unique<ViewState>(host, con);

  std::string path(const std::string& name) const { return dir / name; }
  // The text of row y from column x, `length` characters.
  std::string text(int x, int y, int length) const { return con.text_at(x, y, length); }
  // Attribute of the cell at (x, y).
  uint8_t attr(int x, int y) const { return con.cell(x, y).attr; }
  // Whether the four corners of a double-line frame stand at (left, top)
  // and (right, bottom).
  ::testing::AssertionResult frame_corners_at(int left, int top, int right, int bottom) const {
    struct Corner {
      int x, y;
      uint8_t ch;
    } corners[] = {{left, top, 201}, {right, top, 187}, {left, bottom, 200}, {right, bottom, 188}};
    for (const Corner& c : corners)
      if (con.cell(c.x, c.y).ch != c.ch)
        return ::testing::AssertionFailure() << "(" << c.x << ", " << c.y << ") holds " << int(con.cell(c.x, c.y).ch)
                                             << ", not " << int(c.ch);
    return ::testing::AssertionSuccess();
  }
};

}  // namespace view::fixture

namespace textbase {
inline void PrintTo(const DOCLINE& d, std::ostream* os) { *os << "(" << d.doc << "," << d.line << ")"; }
}  // namespace textbase
