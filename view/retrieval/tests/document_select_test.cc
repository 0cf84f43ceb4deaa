// Command D's document choice on the screen grid: the name prompt with its
// keys, the document list box and its keys, and commands D and C ending in
// the page viewer. The textbases are built by quorconv, quorcite and
// quorsort.
#include "view/retrieval/document_select.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/scan_codes.h"
#include "textbase/fileset.h"
#include "view/core/colors.h"
#include "view/core/open_textbase.h"
#include "view/core/tests/viewer_fixture.h"
#include "view/core/user_citations.h"
#include "view/retrieval/commands.h"
#include "tests/support/stop_code.h"

namespace view {
namespace {

namespace scan = platform::scan;

// Documents D01.TXT to Dnn.TXT; document i has i lines.
std::map<std::string, std::string> numbered(int n) {
  std::map<std::string, std::string> docs;
  for (int i = 1; i <= n; ++i) {
    std::string name = std::string("D") + (i < 10 ? "0" : "") + std::to_string(i) + ".TXT";
    std::string text;
    for (int l = 1; l <= i; ++l) text += name + " line " + std::to_string(l) + "\r\n";
    docs[name] = text;
  }
  return docs;
}

std::map<std::string, std::string> named() {
  return {{"DOC1.TXT", "doc one line 1\r\ndoc one line 2\r\n"},
          {"DOC2.TXT", "doc two line 1\r\ndoc two line 2\r\ndoc two line 3\r\n"},
          {"MEMO.TXT", "the memo\r\n"},
          {"notes.txt", "notes line 1\r\nnotes line 2\r\n"}};
}

struct DocumentSelectTest : fixture::ViewerTest {
  void open(const std::string& base, const std::map<std::string, std::string>& docs) {
    fixture::build_textbase(dir.path(), base, docs);
    st->textbase.names = textbase::SETNAMES(base);
    OPENTEXTBASE(*st);
    st->user_cits->count = 0;
    con.reset();
  }
  void keys(std::string_view k) { host.keys.type(k); }
  void ext(uint8_t code) { host.keys.press_extended(code); }

  // DOCNAME with the keys typed so far: the document, or -1 when it was
  // still waiting for a key.
  int docname() {
    int doc = 0;
    const int code = testsupport::stop_code([&] { doc = DOCNAME(*st); });
    if (code == testsupport::kDidNotStop) return doc;
    EXPECT_EQ(code, -1);
    return -1;
  }

  // The list row of entry `name` with `lines`, as the box shows it.
  static std::string list_row(std::string name, int lines) {
    name.resize(12, ' ');
    std::string n = std::to_string(lines);
    return name + " " + std::string(6 - n.size(), ' ') + n;
  }
  std::string list_text(int i) const { return text(kDocListColumn, kDocListFirstRow + i, 19); }
  // The list shows entries first..last from its top row, blank rows after.
  void expect_list(int first, int last) const {
    for (int i = 0; i < kDocListRows; ++i) {
      int entry = first + i;
      std::string want = entry <= last ? list_row(numbered_name(entry), entry) : std::string(19, ' ');
      EXPECT_EQ(list_text(i), want) << "row " << i;
    }
  }
  static std::string numbered_name(int i) { return std::string("D") + (i < 10 ? "0" : "") + std::to_string(i) + ".TXT"; }
  std::string row1() const { return con.row_text(1); }
  bool row_is(int y, std::string s) const {
    s.resize(80, ' ');
    return con.row_text(y) == s;
  }
};

TEST_F(DocumentSelectTest, NamesAreMatchedInFull) {
  open("BOOK", named());
  struct Case {
    const char* keys;
    int doc;
    const char* row1;  // row 1 afterwards, up to its last character
  } cases[] = {
      {"DOC1\rx", 0, "Document Name: DOC1 <<< Document not found"},
      {"doc1.txt\r", 1, "Document Name: doc1.txt"},
      {"DOC2.TXT ", 2, "Document Name: DOC2.TXT"},           // space ends the name
      {"DOC2*/.TXT\n", 2, "Document Name: DOC2.TXT"},         // other characters are not taken
      {"DOC2.TXT#X9\rx", 0, "Document Name: DOC2.TXTX9 <<< Document not found"},
      {"MEMO.TXTABCDE\rx", 0, "Document Name: MEMO.TXTABCD <<< Document not found"},  // 13th not taken
      // A name held in lower case is found by its letters in either case.
      {"NOTES.TXT\r", 4, "Document Name: NOTES.TXT"},
      {"\r", 0, "Document Name:"},                            // nothing typed
      {"AB\b\x7f\r", 0, "Document Name:"},                    // all erased
      {"DOC2.TXT\x1b", 0, "Document Name: DOC2.TXT"},         // Esc gives up
  };
  for (const Case& c : cases) {
    con.reset();
    keys(c.keys);
    EXPECT_EQ(docname(), c.doc) << c.keys;
    std::string want = c.row1;
    want.resize(80, ' ');
    EXPECT_EQ(row1(), want) << c.keys;
    EXPECT_EQ(host.keys.pending(), 0u) << c.keys;
  }
  // The warning blinks in TITLECOLOR, the prompt is in SCREENCOLOR.
  con.reset();
  keys("DOC1\r");
  EXPECT_EQ(docname(), -1);  // waiting for the key after the warning
  EXPECT_EQ(attr(1, 1), colour(SCREENCOLOR));
  EXPECT_EQ(attr(20, 1), colour(TITLECOLOR) | platform::kBlink);
  EXPECT_EQ(attr(42, 1), colour(TITLECOLOR) | platform::kBlink);
}

// A textbase made by quor build names its documents by path: the record
// is given here to the DOS-made fixture.
void give_paths(query::Textbase& tb, std::vector<std::string> paths) {
  tb.record = std::make_unique<textbase::BuildRecord>();
  for (std::string& p : paths) {
    textbase::DocumentSource s;
    s.path = std::move(p);
    tb.record->docs.push_back(s);
  }
}

TEST_F(DocumentSelectTest, OnATextbaseOfPathsAPathOrItsTailNamesADocumentAndTheListIsOfPaths) {
  open("BOOK", named());
  give_paths(st->textbase, {"docs/one.txt", "docs/two.txt", "memo/memo.txt", "a/notes.txt"});
  struct Case {
    const char* keys;
    int doc;
    const char* row1;
  } cases[] = {
      {"docs/two.txt\r", 2, "Document Name: docs/two.txt"},
      {"two.txt\r", 2, "Document Name: two.txt"},
      {"MEMO/MEMO.TXT\r", 3, "Document Name: MEMO/MEMO.TXT"},
      {"o.txt\rx", 0, "Document Name: o.txt <<< More than one file ends so"},
      {"three.txt\rx", 0, "Document Name: three.txt <<< Document not found"},
      {"DOC2.TXT\r", 2, "Document Name: DOC2.TXT"},  // the 12-character name still names it
      {"notez\bs.txt\r", 4, "Document Name: notes.txt"},
  };
  for (const Case& c : cases) {
    con.reset();
    keys(c.keys);
    EXPECT_EQ(docname(), c.doc) << c.keys;
    std::string want = c.row1;
    want.resize(80, ' ');
    EXPECT_EQ(row1(), want) << c.keys;
  }
  // The list: the paths in path order, from the first not below the typed
  // one; Enter takes the top entry.
  con.reset();
  keys("docs/t?\r");
  EXPECT_EQ(docname(), 2);
  con.reset();
  keys("?");
  EXPECT_EQ(docname(), -1);
  auto row = [&](int i) { return text(kPathListBox.x + 2, kDocListFirstRow + i, 74); };
  auto entry = [](std::string path, int lines) {
    path.resize(67, ' ');
    return path + "      " + std::to_string(lines);
  };
  EXPECT_EQ(row(0), entry("a/notes.txt", 2));
  EXPECT_EQ(row(1), entry("docs/one.txt", 2));
  EXPECT_EQ(row(2), entry("docs/two.txt", 3));
  EXPECT_EQ(row(3), entry("memo/memo.txt", 1));
  EXPECT_EQ(row(4), std::string(74, ' '));
}

TEST_F(DocumentSelectTest, EraseKeysKeepCursorAndNameInStep) {
  open("BOOK", named());
  // Backspace with nothing typed does nothing; 7, 8, 19, 127 and Left erase.
  for (const char* erase : {"\x07", "\b", "\x13", "\x7f", ""}) {
    con.reset();
    keys("\b");
    keys("DOC2.TXTQ");
    if (*erase)
      keys(erase);
    else
      ext(scan::kLeft);
    EXPECT_EQ(docname(), -1);
    EXPECT_EQ(con.cursor_column(), 24) << int(erase[0]);
    EXPECT_EQ(text(16, 1, 9), "DOC2.TXT ");
    keys("\r");
    EXPECT_EQ(DOCNAME(*st), 0);  // a fresh prompt: nothing typed
    con.reset();
    keys("DOC2.TXTQ");
    if (*erase)
      keys(erase);
    else
      ext(scan::kLeft);
    keys("\r");
    EXPECT_EQ(docname(), 2) << int(erase[0]);
  }
}

TEST_F(DocumentSelectTest, TheListStartsAtTheTypedNameAndEnterTakesTheTopEntry) {
  open("BOOK", named());
  keys("DOC2?");
  EXPECT_EQ(docname(), -1);
  // The box: frame, title, and the list from DOC2.TXT.
  EXPECT_EQ(con.cell(kDocListX, kDocListY).ch, 201);
  EXPECT_EQ(con.cell(kDocListX + kDocListWidth - 1, kDocListY + kDocListHeight - 1).ch, 188);
  EXPECT_EQ(attr(kDocListX, kDocListY), colour(DOCLISTTEXT) | colour(DOCLISTBACK) << 4);
  EXPECT_EQ(text(42, 4, 14), "QUOR Documents");
  EXPECT_EQ(attr(42, 4), colour(TITLECOLOR) | colour(DOCLISTBACK) << 4);
  EXPECT_EQ(list_text(0), list_row("DOC2.TXT", 3));
  EXPECT_EQ(list_text(1), list_row("MEMO.TXT", 1));
  EXPECT_EQ(list_text(2), list_row("notes.txt", 2));
  EXPECT_EQ(list_text(3), std::string(19, ' '));
  EXPECT_EQ(attr(40, 6), colour(DOCLISTHILITE) | colour(DOCLISTBACK) << 4);
  EXPECT_EQ(attr(40, 7), colour(DOCLISTTEXT) | colour(DOCLISTBACK) << 4);
  EXPECT_EQ(attr(53, 6), colour(DOCLISTCOUNT) | colour(DOCLISTBACK) << 4);
  EXPECT_EQ(attr(58, 7), colour(DOCLISTCOUNT) | colour(DOCLISTBACK) << 4);

  struct Case {
    const char* keys;
    int doc;
  } cases[] = {
      {"DOC?\r", 1}, {"DOC2?\r", 2}, {"M? ", 3}, {"N?\n", 4},
      {"?\x1b", 0},     // Esc in the list gives up
      // A letter puts the last row's entry at the top; past the count,
      // the last document.
      {"DOC1?x\r", 4},
  };
  for (const Case& c : cases) {
    con.reset();
    keys(c.keys);
    EXPECT_EQ(docname(), c.doc) << c.keys;
    EXPECT_EQ(host.keys.pending(), 0u) << c.keys;
    EXPECT_EQ(con.textattr() >> 4, 0) << c.keys;  // background black again
  }
}

TEST_F(DocumentSelectTest, ListKeysWithFortyDocuments) {
  open("FORTY", numbered(40));
  struct Case {
    const char* keys;          // typed before the list opens, then "?"
    std::vector<uint8_t> ext;  // keys in the list
    const char* more;          // characters in the list after them
    int top;
  } cases[] = {
      {"", {}, "", 1},
      {"D2", {}, "", 20},
      {"D2", {scan::kHome}, "", 1},
      {"", {scan::kEnd}, "", 25},
      {"", {scan::kUp}, "", 1},                // Up at 1 stays
      {"", {}, "\x05", 1},                     // Ctrl-E too
      {"", {scan::kDown}, "", 2},
      {"", {}, "\x18\x18", 3},                 // Ctrl-X
      {"", {scan::kPgDn}, "", 17},
      {"", {}, "\x03\x03", 33},                // Ctrl-C
      {"", {scan::kEnd, scan::kPgUp}, "", 9},
      {"", {scan::kEnd}, "\x12\x12", 1},       // Ctrl-R
      {"", {}, "a", 16},                       // a letter: the last row's entry to the top
      {"", {}, "zz", 31},
      {"", {scan::kEnd, scan::kDown, scan::kDown}, "", 27},
      {"", {scan::kPgDn, scan::kPgDn, scan::kPgDn}, "", 40},  // the last one at the most
      {"", {scan::kEnd}, "a", 40},
      {"D4", {scan::kDown}, "", 40},           // Down at the end stays
  };
  for (const Case& c : cases) {
    con.reset();
    keys(c.keys);
    keys("?");
    for (uint8_t e : c.ext) ext(e);
    keys(c.more);
    EXPECT_EQ(docname(), -1);
    SCOPED_TRACE(std::string(c.keys) + "/" + c.more + " top " + std::to_string(c.top));
    expect_list(c.top, 40);
    keys("\r");
    EXPECT_EQ(docname(), 0);  // the Enter went to a fresh prompt: nothing typed
  }
  // Enter takes the entry in the top row.
  con.reset();
  keys("?");
  ext(scan::kEnd);
  keys("\r");
  EXPECT_EQ(docname(), 25);
}

TEST_F(DocumentSelectTest, ListKeysWithTenDocuments) {
  open("TEN", numbered(10));
  for (uint8_t k : {scan::kEnd, scan::kHome, scan::kUp}) {
    con.reset();
    keys("?");
    ext(k);
    EXPECT_EQ(docname(), -1);
    expect_list(1, 10);  // rows 16 to 21 of the screen stay blank
    EXPECT_EQ(text(40, 21, 19), std::string(19, ' '));
    keys("\x1b");
    EXPECT_EQ(docname(), 0);
  }
  con.reset();
  keys("Z?");  // every name is below Z: the last document
  ext(scan::kDown);
  EXPECT_EQ(docname(), -1);
  expect_list(10, 10);
  con.reset();
  keys("Z?");
  ext(scan::kDown);
  keys(" ");
  EXPECT_EQ(docname(), 10);
}

TEST_F(DocumentSelectTest, CommandDShowsEachChosenDocumentUntilNoneIsChosen) {
  open("BOOK", named());
  st->pages_displayed = 0;
  keys("DOC2.TXT\r");
  EXPECT_EQ(testsupport::stop_code([&] { DOCCOMMAND(*st); }), -1);
  EXPECT_TRUE(row_is(1, "Term: {Document Scan} "));
  // The whole text is shorter than a page: it is shown from its first line,
  // two lines above the document's.
  EXPECT_EQ(text(1, 2, 47), "Doc : DOC1.TXT     Doc #1 Line #1  \x1e" "Cit #1 of 1");
  EXPECT_EQ(text(73, 2, 3), "L-2");
  EXPECT_TRUE(row_is(4, "doc one line 1"));
  EXPECT_TRUE(row_is(6, "doc two line 1"));
  EXPECT_TRUE(row_is(11, "notes line 2"));
  EXPECT_TRUE(row_is(12, ""));
  EXPECT_TRUE(row_is(25, "******** END OF QUOR TEXT FILE ********"));
  EXPECT_EQ(st->labels.count, 1);

  // Leave the viewer: the prompt comes back; the list picks the next one.
  con.reset();
  keys("DOC2.TXT\r\x1b?");
  ext(scan::kDown);
  keys("\r");
  keys("E\r");
  DOCCOMMAND(*st);
  EXPECT_EQ(st->pages_displayed, 1 + 2);
  EXPECT_TRUE(row_is(1, "Document Name:"));
  EXPECT_TRUE(row_is(4, "doc one line 1"));  // the last page stays below the prompt
}

TEST_F(DocumentSelectTest, CommandCShowsTheUserCitationsFromTheirLines) {
  open("FORTY", numbered(40));
  st->user_cits->push({20, 5});
  st->user_cits->push({40, 3});
  keys("+");
  EXPECT_EQ(testsupport::stop_code([&] { VIEWUSERCITS(*st); }), -1);
  EXPECT_TRUE(row_is(1, "Term: {User Citations}"));
  EXPECT_EQ(text(1, 2, 48), "Doc : D40.TXT      Doc #40 Line #3  \x04" "Cit #2 of 2");
  EXPECT_TRUE(row_is(4, "D40.TXT line 3"));
  EXPECT_EQ(text(64, 2, 3), "T=2");
  EXPECT_TRUE(testsupport::file_exists(path("FORTY.QUC")));
}

}  // namespace
}  // namespace view
