#include "view/retrieval/term_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/term_lookup.h"
#include "view/retrieval/browse_list.h"
#include "view/retrieval/tests/term_query_fixture.h"

namespace view {
namespace {

using fixture::IndexTerm;
using fixture::lines_of;
using fixture::padded;
using textbase::DOCLINE;
namespace scan = fixture::scan;

// AZURE has hash value 621, whose HASHDIR entry is the earlier term AYUDA:
// finding it means scanning past the AYU terms.
std::vector<IndexTerm> query_terms() {
  return {{"AYE", lines_of(1, 1)},   {"AYUDA", lines_of(1, 2)}, {"AYUNO", lines_of(1, 1)},
          {"AZURE", {{3, 4}, {3, 9}, {7, 1}}},                 {"BAT", lines_of(2, 2)},
          {"DOG", lines_of(4, 5)},   {"MANY", lines_of(5, 5000)}};
}

// What the viewer was handed, and what the screen showed when it was.
struct ViewerCall {
  std::vector<DOCLINE> cites;
  uint32_t count;
  bool follow;
  std::string label;
  uint16_t labels;
  std::string row1, row25;
};

class TermCommand : public fixture::TermQueryTest {
 protected:
  // Command I with the test's viewer; the exit code when the command ends
  // the program, -2 when it returns.
  int run() {
    return exit_code_of([&] {
      term_query(st, [&](ViewState& s, CitationList& list, uint32_t count, bool follow) {
        EXPECT_EQ(&list, st.term_cits.get());
        ViewerCall call{{}, count, follow, std::string(s.labels.at[1].begin(), s.labels.at[1].end()),
                        s.labels.count, console.row_text(1), console.row_text(25)};
        for (int i = 1; i <= 5 && i <= kMaxCitations; ++i) call.cites.push_back(list.at[i]);
        calls.push_back(call);
      });
    });
  }
  std::vector<ViewerCall> calls;
};

TEST_F(TermCommand, TermFromTheBrowseListGoesToTheViewerThenTheEntryReturns) {
  open(query_terms());
  // Entries past the term's citations keep what they held.
  st.term_cits->at[4] = DOCLINE{9, 9};
  st.term_cits->at[5] = DOCLINE{9, 10};
  keys().type("azur\r");  // AZURE
  keys().press_extended(scan::kDown);
  keys().type("\r");  // nothing typed: the command ends
  EXPECT_EQ(run(), -2);
  EXPECT_EQ(keys().pending(), 0u);

  ASSERT_EQ(calls.size(), 1u);
  const ViewerCall& c = calls[0];
  EXPECT_EQ(c.count, 3);
  EXPECT_TRUE(c.follow);
  EXPECT_EQ(c.label, padded("AZURE"));
  EXPECT_EQ(c.labels, 1);
  EXPECT_EQ(c.cites, (std::vector<DOCLINE>{{3, 4}, {3, 9}, {7, 1}, {9, 9}, {9, 10}}));
  EXPECT_EQ(c.row1, std::string(80, ' '));  // the screen was cleared for the viewer
  // The second entry opened the list on AZURE; Down then moved on from it.
  EXPECT_EQ(st.browse_list.r, 5);
  EXPECT_EQ(field(), padded(""));
}

TEST_F(TermCommand, AFreelyTypedTermNotInTheIndexShowsTheMarkerOnRow25) {
  open(query_terms());
  st.browse = false;
  keys().type("dog\r");
  keys().type("quagmire\rx");  // x: the key that takes the message away
  keys().type("\r");
  EXPECT_EQ(run(), -2);
  EXPECT_EQ(keys().pending(), 0u);
  EXPECT_EQ(console.row_text(25).substr(0, 8 + 25), "*ERROR* " + st.not_in_index);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].label, padded("DOG"));
  EXPECT_EQ(calls[0].count, 5);
  EXPECT_EQ(console.cell(54, 2).ch, ' ');  // no browse list without it
}

TEST_F(TermCommand, ATermCutAt4096CitationsSaysSoOnRow25) {
  open(query_terms());
  keys().type("many\r\r");
  EXPECT_EQ(run(), -2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].count, 4096);
  EXPECT_EQ(st.term_cits->count, 4096);
  EXPECT_EQ(st.term_cits->at[4096], (DOCLINE{5, 4096}));
  EXPECT_EQ(calls[0].row25.substr(0, query::cut_message(5000).size()), query::cut_message(5000));
}

// With the large limits the term list grows: a term of more than 65535
// citations is viewed whole, and the browse list shows its count in
// thousands. A list of 65535 keeps the first ones and says how many.
TEST_F(TermCommand, ATermPast65535CitationsIsViewedWholeWithTheLargeLimits) {
  struct Case {
    bool growing;
    uint32_t viewed;
    std::string row25;
  } cases[] = {{true, 114282, ""}, {false, 65535, query::cut_message(114282, 65535)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.growing);
    calls.clear();
    open({{"AYE", lines_of(1, 1)}, {"KERNEL", query::fixture::many_lines(2, 114282)}, {"ZOO", lines_of(9, 1)}});
    st.term_cits = c.growing ? query::new_growing_citation_list(st.rt) : query::new_citation_list(st.rt, 65535);
    keys().type("kernel\r\r");
    EXPECT_EQ(run(), -2);
    // The entry line has come back with the list where the term left it.
    EXPECT_EQ(list_term(2), padded("Kernel"));
    EXPECT_EQ(list_count(2), " 114K");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].count, c.viewed);
    EXPECT_EQ(st.term_cits->at[c.viewed], (DOCLINE{static_cast<uint16_t>(2 + (c.viewed - 1) / 60000),
                                                   static_cast<uint16_t>(1 + (c.viewed - 1) % 60000)}));
    EXPECT_EQ(calls[0].row25.substr(0, c.row25.size()), c.row25);
    if (c.row25.empty()) {
      EXPECT_EQ(calls[0].row25.find("citations"), std::string::npos);
    }
  }
}

TEST(CitationCountText, CountsPast99999ShowInWholeThousandsThenMillions) {
  struct Case {
    uint32_t count;
    const char* shown;
  } cases[] = {{1, "1"},           {8192, "8192"},      {65535, "65535"},       {99999, "99999"},
               {100000, "100K"},   {114282, "114K"},    {9999999, "9999K"},     {10000000, "10M"},
               {2147483647, "2147M"}};
  for (const Case& c : cases) EXPECT_EQ(citation_count_text(c.count), c.shown) << c.count;
}

TEST_F(TermCommand, ABrowseTermTheLookupCannotFindIsTheInternalErrorStop) {
  // BAT's hash entry points past it, as in an index whose files do not
  // belong together: the list shows BAT, the exact lookup misses it.
  fixture::IndexRecords r =
      fixture::build_index({{"ANT", lines_of(1, 1)}, {"BAT", lines_of(1, 1)}, {"BATS", lines_of(1, 1)}});
  r.hashdir.set_entry(textbase::HASHTERM(textbase::make_term("BAT")), 3);
  open_records(r);
  keys().type("a");
  keys().press_extended(scan::kDown);
  keys().type("\r");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(host.output, "*ERROR* QUORTERM reported valid ITERM, but no cits indexed\n");
  EXPECT_TRUE(calls.empty());
}

TEST_F(TermCommand, ACorruptIndexIsTheRuntimeErrorStop) {
  struct Case {
    const char* name;
    void (*corrupt)(fixture::IndexRecords&);
    const char* keys;
  } cases[] = {
      {"HASHDIR entry past the end of the term file",
       [](fixture::IndexRecords& r) { r.hashdir.set_entry(textbase::HASHTERM(textbase::make_term("DOG")), 99); },
       "d"},
      {"citations past the end of the citation file", [](fixture::IndexRecords& r) { r.terms[5].count = 60000; },
       "dog\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::IndexRecords r = fixture::build_index(query_terms());
    ASSERT_EQ(std::string(r.terms[5].term.begin(), r.terms[5].term.end()), padded("DOG"));
    c.corrupt(r);
    open_records(r);
    host.output.clear();
    keys().type(c.keys);
    EXPECT_EQ(run(), 100);
    EXPECT_EQ(keys().pending(), 0u);
    EXPECT_EQ(host.output.substr(0, 18), "Runtime error 100 ");
  }
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace view
