#include "view/retrieval/browse_list.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "view/core/colors.h"
#include "view/retrieval/tests/term_query_fixture.h"

namespace view {
namespace {

using fixture::IndexTerm;
using fixture::lines_of;
using fixture::padded;
namespace scan = fixture::scan;

// 27 terms, in index order: ALPHA BAT BATCH CAT CATALOG CATCH
// CHARACTERISTICAL COMMA COMPUTE COMPUTER COMPY DOG EMAIL FERN GOAT HARE IBIS
// JAY KITE LARK MOLE NEWT OWL PUMA QUAIL ROBIN ZEBRA.
std::vector<IndexTerm> animal_terms() {
  std::vector<IndexTerm> t;
  for (const char* w : {"ALPHA", "BAT", "BATCH", "CAT", "CATALOG", "CATCH", "CHARACTERISTICAL", "COMMA",
                        "COMPUTE", "COMPY", "FERN", "GOAT", "HARE", "IBIS", "JAY", "KITE", "LARK", "MOLE",
                        "NEWT", "OWL", "PUMA", "QUAIL", "ROBIN", "ZEBRA"})
    t.push_back({w, lines_of(1, 1)});
  t.push_back({"COMPUTER", lines_of(2, 3)});
  t.push_back({"DOG", lines_of(3, 12)});
  t.push_back({"EMAIL", lines_of(4, 12345)});
  return t;
}

// Keys typed into one term entry, the term it accepts and what the entry
// field shows at the end.
struct EntryCase {
  const char* keys;
  const char* accepted;
  const char* field;
};

class BrowseList : public fixture::TermQueryTest {
 protected:
  // One TERMENTRY with the keys already scripted; the term it returns.
  std::string entry(bool browse = true, const std::string& previous = "") {
    textbase::Term term = textbase::make_term(previous);
    TERMENTRY(st, term, browse);
    EXPECT_EQ(keys().pending(), 0u) << "keys left over";
    return std::string(term.begin(), term.end());
  }
  // Runs each case in a fresh entry over the animal terms, with or without
  // the browse list (without it the list's column stays blank).
  void expect_entries(std::initializer_list<EntryCase> cases, bool browse) {
    for (const EntryCase& c : cases) {
      SCOPED_TRACE(c.keys);
      open(animal_terms());
      keys().type(c.keys);
      EXPECT_EQ(entry(browse), padded(c.accepted));
      EXPECT_EQ(field(), padded(c.field));
      if (!browse) {
        EXPECT_EQ(console.cell(54, 2).ch, ' ');
      }
    }
  }
  void press(uint8_t scan_code) { keys().press_extended(scan_code); }
  // The list row (1 to 20) shown in MARKCOLOR, 0 when none.
  int marked_row() const {
    int found = 0;
    for (int i = 1; i <= 20; ++i)
      if (fg(kTermColumn, list_row(i)) == colour(MARKCOLOR) && list_term(i) != std::string(16, ' ')) {
        EXPECT_EQ(found, 0) << "two rows marked";
        found = i;
      }
    return found;
  }
};

TEST_F(BrowseList, OpensOnTheFirstTermInsideItsFrame) {
  open(animal_terms());
  keys().type("\r");
  EXPECT_EQ(entry(), padded(""));

  EXPECT_EQ(console.text_at(1, 1, 5), "Term:");
  // Frame, dividers and titles in the right panel (columns 54 to 77, rows 2 to 25).
  auto ch = [&](int x, int y) { return static_cast<int>(console.cell(x, y).ch); };
  EXPECT_EQ(ch(54, 2), 201);
  EXPECT_EQ(ch(77, 2), 187);
  EXPECT_EQ(ch(54, 25), 200);
  EXPECT_EQ(ch(77, 25), 188);
  EXPECT_EQ(ch(60, 2), 205);
  EXPECT_EQ(ch(54, 10), 186);
  EXPECT_EQ(ch(77, 10), 186);
  EXPECT_EQ(ch(54, 4), 199);
  EXPECT_EQ(ch(77, 4), 182);
  for (int x = 55; x <= 76; ++x) EXPECT_EQ(ch(x, 4), x == 71 ? 197 : 196) << x;
  EXPECT_EQ(ch(71, 2), 209);
  EXPECT_EQ(ch(71, 3), 179);
  for (int y = 5; y <= 24; ++y) EXPECT_EQ(ch(71, y), 179) << y;
  EXPECT_EQ(ch(71, 25), 207);
  EXPECT_EQ(fg(54, 2), colour(BROWSEFRAME));
  EXPECT_EQ(fg(71, 12), colour(BROWSEFRAME));
  EXPECT_EQ(console.text_at(54, 3, 24), "\xBAIndex Term(s)   \xB3#Cits\xBA");
  EXPECT_EQ(fg(55, 3), colour(BROWSETITLE));
  EXPECT_EQ(fg(72, 3), colour(BROWSETITLE));
  // Nothing outside the panel's frame is touched.
  EXPECT_EQ(console.text_at(78, 2, 3), "   ");

  // The first 20 terms, first letter as stored and the rest in lower case.
  EXPECT_EQ(list_term(1), padded("Alpha"));
  EXPECT_EQ(list_term(7), "Characteristical");
  EXPECT_EQ(list_term(10), padded("Computer"));
  EXPECT_EQ(list_count(10), "    3");
  EXPECT_EQ(list_count(12), "   12");
  EXPECT_EQ(list_count(13), "12345");
  EXPECT_EQ(list_term(20), padded("Lark"));
  EXPECT_EQ(marked_row(), 1);
  EXPECT_EQ(fg(kCountColumn + 4, list_row(1)), colour(MARKCOLOR));
  EXPECT_EQ(st.browse_list.r, 1);
}

TEST_F(BrowseList, TypedLettersMoveTheListAndShowTheSharedLetters) {
  open(animal_terms());
  keys().type("com\r");
  EXPECT_EQ(entry(), padded("COMMA"));
  EXPECT_EQ(field(), padded("com"));
  // COMMA (record 8) stands on list row 4 of a list that starts at CATALOG.
  EXPECT_EQ(list_term(1), padded("Catalog"));
  EXPECT_EQ(list_term(4), padded("Comma"));
  EXPECT_EQ(marked_row(), 4);
  // COMPUTE shares C, O, M with COMMA; CATALOG only C; DOG nothing.
  const int compute = list_row(5);
  for (int x = kTermColumn; x < kTermColumn + 3; ++x) EXPECT_EQ(fg(x, compute), colour(FRAMECOLOR)) << x;
  EXPECT_EQ(fg(kTermColumn + 3, compute), colour(SCREENCOLOR));
  EXPECT_EQ(fg(kTermColumn, list_row(1)), colour(FRAMECOLOR));
  EXPECT_EQ(fg(kTermColumn + 1, list_row(1)), colour(SCREENCOLOR));
  EXPECT_EQ(list_term(8), padded("Dog"));
  EXPECT_EQ(fg(kTermColumn, list_row(8)), colour(SCREENCOLOR));
  EXPECT_EQ(fg(kCountColumn + 4, list_row(8)), colour(SCREENCOLOR));
}

TEST_F(BrowseList, AcceptedEntries) {
  expect_entries({
      {"compu\r", "COMPUTE", "compu"},
      {"Computer ", "COMPUTER", "Computer"},            // Space accepts
      {"e-mail\n", "EMAIL", "e-mail"},                    // '-' shown, not stored; Ctrl-J accepts
      {"zzzzz\r", "ZEBRA", "zzzzz"},                      // past every term: the last term
      {"characteristicals\r", "CHARACTERISTICAL", "characteristical"},  // a 17th letter is ignored
      {"catx\b\r", "CAT", "cat"},                         // Backspace takes a letter back
      {"compux\r", "", "compux"},                         // fits no term: nothing accepted
      {"\r", "", ""}
  }, true);
}

TEST_F(BrowseList, LettersThatFitNoTermFlashTheMarkerAndKeepTheList) {
  open(animal_terms());
  keys().type("compux\r");
  EXPECT_EQ(entry(), padded(""));
  EXPECT_EQ(console.text_at(7, 2, 25), st.not_in_index);
  EXPECT_EQ(console.cell(7, 2).attr & 0x8F, 0x80 | colour(TITLECOLOR));
  // The list still stands where COMPU put it.
  EXPECT_EQ(list_term(marked_row()), padded("Compute"));
  EXPECT_EQ(st.browse_list.r, 0);

  // Taking the letter back finds the term again and clears the message.
  open(animal_terms());
  keys().type("compux\b\r");
  EXPECT_EQ(entry(), padded("COMPUTE"));
  EXPECT_EQ(console.text_at(1, 2, 53), std::string(53, ' '));
}

TEST_F(BrowseList, NavigationKeys) {
  struct Case {
    const char* name;
    std::vector<platform::BiosKey> keys;  // after the letter typed first
    const char* accepted;
    int row;  // list row of the accepted term
  } cases[] = {
      {"Up on the first term", {{0, scan::kUp}}, "ALPHA", 1},
      {"Down", {{0, scan::kDown}}, "BAT", 2},
      {"Tab", {{'\t', 15}}, "BAT", 2},
      {"Ctrl-X", {{24, 45}}, "BAT", 2},
      {"Ctrl-E after Down", {{0, scan::kDown}, {5, 18}}, "ALPHA", 1},
      {"Shift-Tab after Down", {{0, scan::kDown}, {0, scan::kShiftTab}}, "ALPHA", 1},
      {"PgDn", {{0, scan::kPgDn}}, "MOLE", 14},
      {"Ctrl-C twice", {{3, 46}, {3, 46}}, "ZEBRA", 20},
      {"End", {{0, scan::kEnd}}, "ZEBRA", 20},
      {"Down on the last term", {{0, scan::kEnd}, {0, scan::kDown}}, "ZEBRA", 20},
      {"PgUp from the end", {{0, scan::kEnd}, {0, scan::kPgUp}}, "CHARACTERISTICAL", 4},
      {"Ctrl-R near the start", {{0, scan::kDown}, {18, 19}}, "ALPHA", 1},
      {"Home from the end", {{0, scan::kEnd}, {0, scan::kHome}}, "ALPHA", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(animal_terms());
    keys().type("a");
    for (platform::BiosKey k : c.keys) keys().press(k);
    keys().type("\r");
    EXPECT_EQ(entry(), padded(c.accepted));
    EXPECT_EQ(marked_row(), c.row);
    // The field shows the term navigated to.
    EXPECT_EQ(field(), padded(c.accepted));
  }
}

TEST_F(BrowseList, EndFillsTheListFromTheBottom) {
  open(animal_terms());
  keys().type("a");
  press(scan::kEnd);
  keys().type("\r");
  entry();
  EXPECT_EQ(st.browse_list.list_start, 7);
  EXPECT_EQ(list_term(1), padded("Comma"));
  EXPECT_EQ(list_term(20), padded("Zebra"));
}

TEST_F(BrowseList, AcceptingAfterNavigationAloneEndsTheEntry) {
  open(animal_terms());
  press(scan::kDown);
  press(scan::kDown);
  keys().type("\r");
  EXPECT_EQ(entry(), padded(""));
  EXPECT_EQ(list_term(marked_row()), padded("Batch"));
}

TEST_F(BrowseList, EditingAfterNavigationGoesOnFromTheFieldsTerm) {
  struct Case {
    const char* name;
    const char* before;
    std::vector<platform::BiosKey> nav;
    const char* after;
    const char* accepted;
    const char* field;
  } cases[] = {
      {"a letter is added", "com", {{0, scan::kDown}}, "r\r", "COMPUTER", "COMPUTEr"},
      {"Backspace takes the shown term's last letter", "com", {{0, scan::kDown}, {0, scan::kDown}}, "\b\r",
       "COMPUTE", "COMPUTE"},
      {"with nothing typed before", "", {{0, scan::kDown}, {0, scan::kDown}}, "\b\r", "BATCH", "BATC"},
      {"a key that does nothing still takes the term", "", {{0, scan::kDown}, {0, scan::kF1}}, "\r", "BAT",
       "BAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(animal_terms());
    keys().type(c.before);
    for (platform::BiosKey k : c.nav) keys().press(k);
    keys().type(c.after);
    EXPECT_EQ(entry(), padded(c.accepted));
    EXPECT_EQ(field(), padded(c.field));
  }
}

TEST_F(BrowseList, IndexOfFewerThanTwentyTerms) {
  open({{"BAT", lines_of(1, 1)}, {"CAT", lines_of(1, 2)}, {"DOG", lines_of(1, 3)}});
  keys().type("b");
  press(scan::kEnd);
  keys().type("\r");
  EXPECT_EQ(entry(), padded("DOG"));
  EXPECT_EQ(st.browse_list.list_start, 0);
  EXPECT_EQ(list_term(1), padded("Bat"));
  EXPECT_EQ(list_term(3), padded("Dog"));
  EXPECT_EQ(marked_row(), 3);
  for (int i = 4; i <= 20; ++i) {
    EXPECT_EQ(list_term(i), std::string(16, ' ')) << i;
    EXPECT_EQ(list_count(i), std::string(5, ' ')) << i;
  }
}

TEST_F(BrowseList, EmptyIndexShowsAnEmptyList) {
  open({});
  press(scan::kDown);
  keys().type("a\r");
  EXPECT_EQ(entry(), padded(""));
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(list_term(i), std::string(16, ' ')) << i;
  EXPECT_EQ(console.text_at(7, 2, 25), st.not_in_index);
}

TEST_F(BrowseList, OpensWhereThePreviousTermOfTheCommandStands) {
  open(animal_terms());
  st.browse_list.last = textbase::Key{13, textbase::keycode::kChar};  // the Enter that took DOG
  keys().type("\r");
  EXPECT_EQ(entry(true, "DOG"), padded(""));
  EXPECT_EQ(list_term(marked_row()), padded("Dog"));
  EXPECT_EQ(marked_row(), 5);  // the list cannot start later than 20 terms from the end
}

TEST_F(BrowseList, ARedrawReadsItsTermsInOneBlock) {
  open(animal_terms());
  textbase::Term typed = textbase::make_term(""), current;
  for (uint8_t k : {scan::kHome, scan::kPgDn, scan::kEnd}) {
    st.browse_list.last = textbase::Key{0, textbase::classify_key({0, k}).code};
    const int reads = host.calls(platform::HostCall::Read);
    BROWSELIST(st, typed, current);
    EXPECT_LE(host.calls(platform::HostCall::Read) - reads, 1) << int(k);  // none when the read-ahead holds them
  }
}

TEST_F(BrowseList, WithoutTheBrowseListTheLettersAreTheTerm) {
  expect_entries({
      {"e-mai\bil\r", "EMAIL", "e-mail"},
      {"abcdefghijklmnopq\r", "ABCDEFGHIJKLMNOP", "abcdefghijklmnop"},
      {"quagmire ", "QUAGMIRE", "quagmire"},
      {"\r", "", ""}
  }, false);
  open(animal_terms());
  keys().type("dogs");
  press(scan::kLeft);
  keys().type("\r");
  EXPECT_EQ(entry(false), padded("DOG"));
}

}  // namespace
}  // namespace view
