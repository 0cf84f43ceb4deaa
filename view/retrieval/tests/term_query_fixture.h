// The run state of QUORVIEW as command I finds it, in-process: a small
// index built by index_fixture.h and opened as start-up opens it (HASHDIR in
// memory, <base>.QUI and <base>.QUL read-only), the term citation list, the
// not-in-index marker, a scripted keyboard and the console grid read back
// directly. Only the index files are made: command I itself reads nothing
// else, and the viewer is replaced by the test's own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/scan_codes.h"
#include "platform/test_host.h"
#include "query/tests/index_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/stop_code.h"
#include "textbase/hashdir.h"
#include "view/core/open_textbase.h"
#include "view/core/view_state.h"

namespace view::fixture {

// The engine's fixtures (query/tests) by their short names.
using namespace query::fixture;


// The scan codes of the keys the entry line knows.
namespace scan = platform::scan;

class TermQueryTest : public ::testing::Test {
 protected:
  // Writes the index of `terms` and opens it into the run state.
  void open(std::vector<IndexTerm> terms) { open_records(build_index(std::move(terms))); }
  void open_records(IndexRecords records) {
    built = std::move(records);
    query::Textbase& tb = st.textbase;
    if (tb.qui.is_open()) tb.qui.close();
    if (tb.qul.is_open()) tb.qul.close();
    write_index(dir / "BASE", built);
    tb.hashdir = textbase::new_hashdir(st.rt);
    textbase::LOADHASHDIR(st.rt, *tb.hashdir, dir / "BASE.QUQ");
    textbase::check(st.rt, tb.qui.open(dir / "BASE.QUI", textbase::kTermRecSize, platform::OpenMode::ReadOnly));
    textbase::check(st.rt, tb.qul.open(dir / "BASE.QUL", textbase::kDocLineSize, platform::OpenMode::ReadOnly));
    st.term_cits = std::make_unique<CitationList>();
    st.not_in_index = not_in_index_marker();
  }

  static int exit_code_of(const std::function<void()>& f) { return testsupport::stop_code(f); }

  platform::ScriptedKeyboard& keys() { return host.keys; }
  platform::Console& con() { return console; }

  // The 1-based record number of a term of the built index.
  int32_t number_of(const std::string& term) const {
    for (size_t i = 0; i < built.terms.size(); ++i)
      if (built.terms[i].term == textbase::make_term(term)) return static_cast<int32_t>(i + 1);
    ADD_FAILURE() << term << " is not in the index";
    return 0;
  }

  // Screen positions of the browse list (the right panel starts at column
  // 54, row 2): list row i (1 to 20) is screen row 4 + i, its term starts at
  // column 55 and its count at column 72.
  static constexpr int kTermColumn = 55, kCountColumn = 72;
  static int list_row(int i) { return 4 + i; }
  std::string list_term(int i) const { return console.text_at(kTermColumn, list_row(i), 16); }
  std::string list_count(int i) const { return console.text_at(kCountColumn, list_row(i), 5); }
  uint8_t fg(int x, int y) const { return console.cell(x, y).attr & 0x0F; }
  // The entry field, row 1 from column 7.
  std::string field() const { return console.text_at(7, 1, 16); }

  testsupport::TempDir dir;
  platform::TestHost host;  // host.calls(HostCall::Read) counts the reads
  platform::Console console;
  ViewState st{host, console};
  IndexRecords built;
};

// "COMPUTER" -> "COMPUTER        ".
inline std::string padded(const std::string& s) { return s + std::string(16 - s.size(), ' '); }

}  // namespace view::fixture
