#include "view/retrieval/tagging.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scan_codes.h"
#include "tests/support/stop_code.h"
#include "tests/support/text_lines.h"
#include "textbase/fileset.h"
#include "view/core/colors.h"
#include "view/core/tests/viewer_fixture.h"

namespace view {
namespace {

using testsupport::file_exists;
using testsupport::pad80;
using testsupport::read_file;
using testsupport::write_file;
using textbase::DOCLINE;

// The extended keys mark mode knows.
using platform::scan::kCtrlEnd;
using platform::scan::kCtrlHome;
using platform::scan::kCtrlPgDn;
using platform::scan::kCtrlPgUp;
using platform::scan::kDown;
using platform::scan::kLeft;
using platform::scan::kRight;
using platform::scan::kShiftTab;
using platform::scan::kUp;

const std::string kCrLf = "\r\n";
// Agrees with the fixture's label and with the default top of {1, 7}; a test that passes another
// label or top has to build its own header.
const std::string kHeaderOfTop = "*** QUOR 2.0c Index Term: HARBOUR Document: DOC1.TXT Line #7 ***";

// The text of row r of the test page: "row r of the page", with a few rows
// left empty, so that blank rows show as 80 spaces.
std::string row_text(int r) {
  // One blank row lies inside the page and one at its end, so a writer that drops or trims blank
  // rows fails in either place.
  if (r == 5 || r == 20) return "";
  return "    row " + std::to_string(r) + " of the page";
}

PageBuffer test_page() {
  PageBuffer page;
  for (int r = 1; r <= kPageRows; ++r)
    page.set_row(r, textbase::make_linerec(row_text(r)), static_cast<uint16_t>(6 + r));
  return page;
}

// The block that WRITETAGGED appends for the given rows under kHeaderOfTop.
std::string block_of(const std::vector<int>& rows) {
  std::string out;
  // With no rows the header and its blank line are left out as well, so an empty block is a single
  // line end.
  if (!rows.empty()) out = kHeaderOfTop + kCrLf + kCrLf;
  for (int r : rows) out += pad80(row_text(r)) + kCrLf;
  return out + kCrLf;
}

// Both ends are included: rows_from(2, 20) gives 19 rows.
std::vector<int> rows_from(int first, int last) {
  std::vector<int> v;
  for (int r = first; r <= last; ++r) v.push_back(r);
  return v;
}

// The attribute a cell drawn in role `role` on background 0 gets.
uint8_t attr_of(ColourRole role) {
  platform::ScreenGrid g;
  g.textcolor(colour(role));
  g.textbackground(0);
  return g.textattr();
}

// One scripted key: a character, or an extended key by scan code.
struct K {
  // Zero means that scan is used instead. Control keys are plain characters here: {20} is Ctrl-T
  // and {21} is Ctrl-U, while {0, 59} is an extended key.
  char ch = 0;
  uint8_t scan = 0;
};

struct TaggingTest : fixture::ViewerTest {
  void SetUp() override {
    st->textbase.names = textbase::SETNAMES("BOOK");
    st->textbase.docs = std::make_unique<textbase::DOCTABLE>();
    st->textbase.docs->count = 2;
    st->textbase.docs->set_name(1, {'D', 'O', 'C', '1', '.', 'T', 'X', 'T', ' ', ' ', ' ', ' '});
    st->textbase.docs->entries[1].line_count = 400;
    st->textbase.docs->set_name(2, {'S', 'E', 'C', 'O', 'N', 'D', '.', 'T', 'X', 'T', ' ', ' '});
    // The viewer has drawn the page: ruler on row 3, text on rows 4 to 23.
    con.gotoxy(1, 3);
    con.write(std::string(80, '-'));
    for (int r = 1; r <= kPageRows; ++r) {
      con.gotoxy(1, 3 + r);
      con.write(pad80(row_text(r)));
    }
  }

  void press(const std::vector<K>& keys) {
    for (const K& k : keys) {
      if (k.ch != 0) host.keys.type(std::string(1, k.ch));
      else host.keys.press_extended(k.scan);
    }
  }
  // The keys must end with one that leaves mark mode, or the call stops when they run out. The
  // pending check catches the opposite mistake, a dialogue that ends before it has read them all.
  void mark_mode(const std::vector<K>& keys, DOCLINE top = {1, 7}) {
    press(keys);
    MARKMODE(*st, label, top, page);
    EXPECT_EQ(host.keys.pending(), 0u);
  }
  std::string qum() const { return read_file(path("BOOK.QUM")); }
  std::string qun() const { return read_file(path("BOOK.QUN")); }
  // Gives the code a run stops with; the tests below expect -1 when the scripted keys run out in
  // the middle of a dialogue.
  static int exit_code_of(const std::function<void()>& run) { return testsupport::stop_code(run); }

  textbase::Term label = textbase::make_term("HARBOUR");
  PageBuffer page = test_page();
};

// ---- Mark mode and the marked text file.

struct MarkCase {
  const char* what;
  std::vector<K> keys;
  // In page order, whatever order the keys tagged them in: tagging row 20 and then row 1 is
  // expected as {1, 20}.
  std::vector<int> written;  // rows in the block
};

TEST_F(TaggingTest, MarkModeKeysWriteTheTaggedRowsUnderTheHeaderOfThePagesFirstRow) {
  // The cursor starts on row 1, and T and U step down after acting. In the Ctrl-U case the cursor
  // must also return to row 1: T tags 1, u passes 2, T tags 3, giving {1, 3}. Six down keys lead
  // from row 1 to 7, and five up keys wrap through 20 to 16.
  const std::vector<MarkCase> cases = {
      {"T on rows 3 and 4, then W", {{0, kDown}, {0, kDown}, {'T'}, {'T'}, {'W'}}, {3, 4}},
      {"W with nothing tagged", {{'W'}}, {}},
      {"Up on row 1 wraps to 20; T there steps to row 1", {{0, kUp}, {'T'}, {'t'}, {'w'}}, {1, 20}},
      {"Ctrl-T, then U on row 1", {{20}, {'U'}, {'W'}}, rows_from(2, 20)},
      {"U steps on too; Ctrl-U clears", {{'T'}, {'T'}, {21}, {'T'}, {'u'}, {'T'}, {'W'}}, {1, 3}},
      {"Ctrl-End, T wraps to row 1", {{0, kCtrlEnd}, {'T'}, {'T'}, {'W'}}, {1, 20}},
      {"Ctrl-Home", {{0, kDown}, {0, kDown}, {0, kCtrlHome}, {'T'}, {'W'}}, {1}},
      {"the other down keys", {{'\t'}, {'\r'}, {' '}, {'+'}, {0, kRight}, {0, kCtrlPgDn}, {'T'}, {'W'}}, {7}},
      {"the other up keys",
       {{'\b'}, {'-'}, {0, kShiftTab}, {0, kLeft}, {0, kCtrlPgUp}, {'T'}, {'W'}},
       {16}},
      {"B, E and other keys do not move", {{'B'}, {'E'}, {'x'}, {0, 59}, {'T'}, {'W'}}, {1}},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Writes append, so a block left by the previous case would spoil the comparison.
    std::remove(path("BOOK.QUM").c_str());
    mark_mode(c.keys);
    EXPECT_EQ(qum(), block_of(c.written));
  }
}

TEST_F(TaggingTest, MAndEscEndMarkModeWithoutWriting) {
  for (char end : {'M', 'm', '\x1b'}) {
    // Two rows are tagged first, so a missing file shows that the tags were dropped and not that
    // there was nothing to write.
    mark_mode({{'T'}, {'T'}, {end}});
    EXPECT_FALSE(file_exists(path("BOOK.QUM"))) << int(end);
  }
}

TEST_F(TaggingTest, WritesAppendAfterWhatTheFileHolds) {
  // Without a closing line end, the old text shows that the new block is joined directly to the
  // last byte, with no separator added.
  const std::string before = "an earlier run's block\r\nwith no line end at its close";
  write_file(path("BOOK.QUM"), before);
  mark_mode({{'T'}, {'W'}});
  // Writes an empty block although the call before tagged row 1: tags do not carry over from one
  // mark mode to the next.
  mark_mode({{'W'}});
  SCREENWRITE(*st, label, {1, 7}, page);
  EXPECT_EQ(qum(), before + block_of({1}) + block_of({}) + block_of(rows_from(1, 20)));
}

TEST_F(TaggingTest, ScreenWriteWritesAllTwentyRowsBlankOnesAs80Spaces) {
  // The first write of the run creates the file.
  ASSERT_FALSE(file_exists(path("BOOK.QUM")));
  SCREENWRITE(*st, label, {1, 7}, page);
  const std::string written = qum();
  EXPECT_EQ(written, block_of(rows_from(1, 20)));
  EXPECT_NE(written.find(kCrLf + std::string(80, ' ') + kCrLf), std::string::npos);
  // The tag column is blank afterwards, in TAGCOLOR.
  for (int y = 4; y <= 23; ++y) {
    EXPECT_EQ(con.cell(4, y).ch, ' ') << y;
    EXPECT_EQ(con.cell(4, y).attr, attr_of(TAGCOLOR)) << y;
  }
}

TEST_F(TaggingTest, HeaderNamesTheWholeLabelAndTheDocumentWithoutSpaces) {
  struct Case {
    std::string label;
    DOCLINE top;
    std::string header;
  };
  const std::vector<Case> cases = {
      {"ABCDEFGHIJKLMNOP", {1, 55}, "*** QUOR 2.0c Index Term: ABCDEFGHIJKLMNOP Document: DOC1.TXT Line #55 ***"},
      {"{Document Scan} ", {2, 1}, "*** QUOR 2.0c Index Term: {DocumentScan} Document: SECOND.TXT Line #1 ***"},
      // Document 0 (a blank user citation) and one past the count: no name.
      {"{User Citations}", {0, 0}, "*** QUOR 2.0c Index Term: {UserCitations} Document:  Line #0 ***"},
      {"TERM", {3, 9}, "*** QUOR 2.0c Index Term: TERM Document:  Line #9 ***"},
      {"TERM", {65535, 65535}, "*** QUOR 2.0c Index Term: TERM Document:  Line #65535 ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    std::remove(path("BOOK.QUM").c_str());
    // Tags row 1 and writes, so each expected block has one text row under its header.
    host.keys.type("TW");
    MARKMODE(*st, textbase::make_term(c.label), c.top, page);
    EXPECT_EQ(qum(), c.header + kCrLf + kCrLf + pad80(row_text(1)) + kCrLf + kCrLf);
  }
}

TEST_F(TaggingTest, MarkModeDrawsTheMAndTheTagColumnOverThePage) {
  // The keys run out in the middle of the dialogue: the screen as it is then.
  host.keys.type("TT");
  host.keys.press_extended(kDown);
  EXPECT_EQ(exit_code_of([&] { MARKMODE(*st, label, {1, 7}, page); }), -1);
  EXPECT_EQ(con.cell(4, 3).ch, 'M');
  EXPECT_EQ(con.cell(4, 3).attr, attr_of(TAGCOLOR));
  // The mark replaces the last of the row's four leading spaces, so the page text from column 5 on
  // stays whole.
  EXPECT_EQ(con.text_at(1, 4, 6), "   \x04ro");
  EXPECT_EQ(con.text_at(1, 5, 6), "   \x04ro");
  EXPECT_EQ(con.cell(4, 4).attr, attr_of(TAGCOLOR));
  // Every other row's column 4 blanked on entry; the cursor on row 4.
  EXPECT_EQ(con.text_at(1, 6, 6), "    ro");
  EXPECT_EQ(con.cell(4, 23).ch, ' ');
  EXPECT_EQ(con.cursor_column(), 4);
  EXPECT_EQ(con.cursor_row(), 7);
}

TEST_F(TaggingTest, LeavingMarkModeBlanksTheMarksAndTheM) {
  mark_mode({{20}, {'m'}});
  // The M was drawn over the ruler, and a space is left in its place, not the dash that stood
  // there.
  EXPECT_EQ(con.cell(4, 3).ch, ' ');
  EXPECT_EQ(con.cell(4, 3).attr, attr_of(TAGCOLOR));
  for (int y = 4; y <= 23; ++y) EXPECT_EQ(con.cell(4, y).ch, ' ') << y;
  EXPECT_EQ(con.text_at(5, 4, 10), "row 1 of t");
  EXPECT_EQ(con.cursor_column(), 4);
  EXPECT_EQ(con.cursor_row(), 3);
  EXPECT_EQ(con.textattr() & 0x0F, colour(PLAINCOLOR) & 0x0F);
}

// ---- Notes.

TEST_F(TaggingTest, NotesAppendOneLineEachUntilAnEmptyOne) {
  const std::string before = "HARBOUR DOC1.TXT #   3: an older note\r\n";
  write_file(path("BOOK.QUN"), before);
  host.keys.type("tide at dawn\r");
  // The two backspaces erase "xy", while the space after "gulls" is kept: notes are not trimmed at
  // the end.
  host.keys.type("xy\b\bgulls \r");
  host.keys.type("\r");
  ANNOTATE(*st, textbase::make_term("ABCDEFGHIJKLMNOP"), {1, 7});
  EXPECT_EQ(host.keys.pending(), 0u);
  EXPECT_EQ(qun(), before + "ABCDEFGHIJKLMNOP DOC1.TXT #   7: tide at dawn\r\n" +
                       "ABCDEFGHIJKLMNOP DOC1.TXT #   7: gulls \r\n");
  // Row 24 cleared behind the last prompt.
  EXPECT_EQ(con.row_text(24), std::string(80, ' '));
}

// The number is right-aligned in four columns: 7 gets three spaces, 1234 fills the field, and
// 65535 widens the line instead of being cut. Document 0 gives an empty name, so two spaces stand
// before the "#".
TEST_F(TaggingTest, NoteLineNumbersTakeFourColumnsAndGrowBeyond) {
  EXPECT_EQ(note_line(label, "DOC1.TXT    ", 7, "x"), "HARBOUR DOC1.TXT #   7: x");
  EXPECT_EQ(note_line(label, "DOC1.TXT    ", 1234, "x"), "HARBOUR DOC1.TXT #1234: x");
  EXPECT_EQ(note_line(label, "DOC1.TXT    ", 65535, "x"), "HARBOUR DOC1.TXT #65535: x");
  EXPECT_EQ(note_line(textbase::make_term("{Document Scan} "), doc_name_field(st->textbase.docs.get(), 0), 0, "y"),
            "{DocumentScan}  #   0: y");
}

TEST_F(TaggingTest, NotePromptOnRow24AndNotesUpTo132Characters) {
  // The notes file has to exist, or the call would stop with code 2 before the prompt could be
  // checked.
  write_file(path("BOOK.QUN"), "");
  // Eight more than a note can hold. The prompt takes six columns of row 24, leaving 74, and the
  // other 58 of the 132 go on row 25; the space checked after them shows that the surplus was
  // dropped.
  host.keys.type(std::string(140, 'n'));
  // The keys run out while the note is being typed.
  EXPECT_EQ(exit_code_of([&] { ANNOTATE(*st, label, {1, 7}); }), -1);
  EXPECT_EQ(con.text_at(1, 24, 6), "Note: ");
  EXPECT_EQ(con.cell(1, 24).attr & 0x0F, colour(TITLECOLOR) & 0x0F);
  // 74 characters on row 24, the rest of the 132 on row 25.
  EXPECT_EQ(con.text_at(7, 24, 74), std::string(74, 'n'));
  EXPECT_EQ(con.text_at(1, 25, 59), std::string(58, 'n') + " ");
  // The note was not ended with Enter, so nothing of it may reach the file.
  EXPECT_EQ(qun(), "");
}

// ---- Failures: the run-time error stop after the terminal is restored.

TEST_F(TaggingTest, WriteFailuresAreTheRunTimeErrorStopAndKeepWhatTheFileHeld) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::function<void()> run;
    int code;
  };
  const std::string before = "kept\r\n";
  const std::vector<Case> cases = {
      {"a failed write of the marked text",
       [&] { host.fault_write(1, platform::WriteFault::Fail); },
       [&] {
         host.keys.type("TW");
         MARKMODE(*st, label, {1, 7}, page);
       },
       101},
      {"a short write of the whole screen (disk full)",
       [&] { host.fault_write(1, platform::WriteFault::Short); },
       [&] { SCREENWRITE(*st, label, {1, 7}, page); }, 101},
      {"a failed write of a note",
       [&] { host.fault_write(1, platform::WriteFault::Fail); },
       [&] {
         host.keys.type("a note\r");
         ANNOTATE(*st, label, {1, 7});
       },
       101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(path("BOOK.QUM"), before);
    write_file(path("BOOK.QUN"), before);
    host.output.clear();
    // Registers a terminal restore for the stop to run. The message must come after it, so the
    // output has to be still empty at that moment.
    platform::ExitToken restore = host.exit_plan().restore_terminal();
    // Taken afresh for each case, since the count goes on over the whole loop.
    const int runs = host.exit_runs;
    c.arrange();
    EXPECT_EQ(exit_code_of(c.run), c.code);
    EXPECT_EQ(host.exit_runs, runs + 1);
    EXPECT_EQ(host.output_at_exit, "");  // restored first
    EXPECT_EQ(host.output.rfind("Runtime error " + std::to_string(c.code) + " at ", 0), 0u) << host.output;
    // Only the start is compared, because a short write may leave part of the new block behind the
    // old text.
    EXPECT_EQ(qum().substr(0, before.size()), before);
    EXPECT_EQ(qun().substr(0, before.size()), before);
  }
}

TEST_F(TaggingTest, MissingFilesStopTheRun) {
  // The notes file is made at start-up; one deleted since is not made again.
  ASSERT_FALSE(file_exists(path("BOOK.QUN")));
  // No keys are queued, so code 2 instead of -1 shows that the missing file is noticed before any
  // key is read.
  EXPECT_EQ(exit_code_of([&] { ANNOTATE(*st, label, {1, 7}); }), 2);
  EXPECT_EQ(host.output.rfind("Runtime error 2 at ", 0), 0u) << host.output;
  EXPECT_FALSE(file_exists(path("BOOK.QUN")));

  // A marked text file that cannot be created (its folder is missing).
  host.output.clear();
  st->textbase.names = textbase::SETNAMES("gone/BOOK");
  // A missing folder gives code 3, where the missing notes file above gave 2.
  EXPECT_EQ(exit_code_of([&] { SCREENWRITE(*st, label, {1, 7}, page); }), 3);
  EXPECT_EQ(host.output.rfind("Runtime error 3 at ", 0), 0u) << host.output;
}

}  // namespace
}  // namespace view
