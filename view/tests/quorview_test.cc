#include "view/quorview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/scan_codes.h"
#include "query/tests/textbase_files.h"
#include "textbase/fileset.h"
#include "view/core/colors.h"
#include "view/core/labels.h"
#include "view/core/open_textbase.h"
#include "view/core/tests/viewer_fixture.h"
#include "tests/support/stop_code.h"

namespace view {
namespace {

using fixture::list_entries;
using fixture::quc_bytes;
using testsupport::file_exists;
using testsupport::read_file;
using testsupport::write_file;
using textbase::DOCLINE;

// Packs a text attribute: foreground in the low four bits, background shifted above it. Foreground
// 15 on background 1 gives 15 | 16 = 31.
uint8_t on(ColourRole fore, ColourRole back) { return static_cast<uint8_t>(colour(fore) | colour(back) << 4); }
platform::BiosKey extended(uint8_t scan) { return {0, scan}; }

// ---- Screens without a textbase.

using CommandScreenTest = fixture::ViewerTest;

// Besides the frame itself, the cells just left, right and below it are checked to be blank, so a
// box one column or row too large fails. The help lines are compared over their full 36 columns,
// padding included.
TEST_F(CommandScreenTest, TheHelpBoxStandsAtColumn20Row8InItsColours) {
  HELPSUMMARY(*st);
  EXPECT_TRUE(frame_corners_at(20, 8, 59, 22));
  EXPECT_EQ(con.cell(40, 22).ch, 205);
  EXPECT_EQ(con.cell(59, 15).ch, 186);
  EXPECT_EQ(con.cell(19, 8).ch, ' ');
  EXPECT_EQ(con.cell(60, 8).ch, ' ');
  EXPECT_EQ(con.cell(20, 23).ch, ' ');
  EXPECT_EQ(attr(20, 8), on(FRAMECOLOR, HELPBACK));
  EXPECT_EQ(attr(59, 22), on(FRAMECOLOR, HELPBACK));
  EXPECT_EQ(text(22, 9, 33), "  *** QUOR Level 2.0c Summary ***");
  EXPECT_EQ(attr(24, 9), on(TITLECOLOR, HELPBACK));
  const char* lines[] = {
      "B - Boolean index term query",    "C - view user-selected Citations", "D - select and view Document",
      "I - alphabetic Index term query", "L - Load user-selected citations", "P - set boolean <and> Proximity",
      "Q - Quit to dos",                 "S - system Statistics",            "? - help summary",
  };
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(text(22, 11 + i, 36), std::string(lines[i]) + std::string(36 - std::string(lines[i]).size(), ' '));
    EXPECT_EQ(attr(22, 11 + i), on(HELPTEXT, HELPBACK)) << 11 + i;
  }
  EXPECT_EQ(attr(58, 21) >> 4, colour(HELPBACK));  // the fill inside the frame
  EXPECT_EQ(con.textattr(), colour(PLAINCOLOR));   // on black afterwards
}

TEST_F(CommandScreenTest, ThePromptIgnoresOtherKeysWithoutEcho) {
  host.keys.type("x1 \r\x1b");
  host.keys.press(extended(platform::scan::kF1));
  host.keys.press(extended(platform::scan::kY));  // Alt-Y
  EXPECT_EQ(testsupport::stop_code([&] { COMMAND(*st); }), -1);  // still waiting for a command key
  EXPECT_EQ(con.row_text(1), std::string(kCommandPrompt) + std::string(80 - kCommandPrompt.size(), ' '));
  EXPECT_EQ(attr(1, 1), colour(PROMPTCOLOR));
  EXPECT_EQ(con.cursor_column(), 35);
  EXPECT_EQ(con.cursor_row(), 1);
  EXPECT_EQ(con.row_text(2), std::string(80, ' '));
}

TEST_F(CommandScreenTest, CommandLettersWorkInEitherCaseAndTheLineIsClearedAfter) {
  // No start-up has run here, so the list and the file names that command L needs are set by hand.
  st->user_cits = std::make_unique<CitationList>();
  st->textbase.names = textbase::SETNAMES("BOOKS");
  write_file(path("BOOKS.QUC"), quc_bytes({{2, 9}}));
  host.keys.type("z?");
  COMMAND(*st);
  EXPECT_EQ(con.cell(20, 8).ch, 201);  // the help box
  host.keys.type("p5\r");
  COMMAND(*st);
  EXPECT_EQ(st->and_proximity, 5);
  host.keys.type("l");
  COMMAND(*st);
  EXPECT_EQ(list_entries(*st->user_cits), (std::vector<DOCLINE>{{2, 9}}));
  // Row 1 keeps "QUOR C" of the prompt; row 2 is blank in PLAINCOLOR up to column 53.
  EXPECT_EQ(con.row_text(1), "QUOR C" + std::string(74, ' '));
  EXPECT_EQ(text(1, 2, 53), std::string(53, ' '));
  EXPECT_EQ(attr(53, 2), colour(PLAINCOLOR));
  EXPECT_EQ(con.textattr() & 0x0F, colour(SCREENCOLOR));
  EXPECT_EQ(host.keys.pending(), 0u);
}

TEST_F(CommandScreenTest, TheQuitQuestionBlinksBehindThePrompt) {
  host.keys.type("Q");
  EXPECT_EQ(testsupport::stop_code([&] { COMMAND(*st); }), -1);  // waiting for the answer
  EXPECT_EQ(text(35, 1, static_cast<int>(kQuitQuestion.size())), kQuitQuestion);
  EXPECT_EQ(attr(35, 1), colour(TITLECOLOR) | platform::kBlink);
  EXPECT_EQ(con.textattr(), colour(TITLECOLOR));
}

TEST_F(CommandScreenTest, OnlyYOrTInEitherCaseQuits) {
  // Alt-Y and Alt-T arrive as character 0 with a scan code, so the answer has to be judged by its
  // character, not by the key pressed.
  struct Case {
    platform::BiosKey key;
    bool quits;
  } cases[] = {{{'Y', 0}, true},  {{'y', 0}, true},  {{'T', 0}, true},   {{'t', 0}, true},
               {{'N', 0}, false}, {{'n', 0}, false}, {{27, 0}, false},   {{'\r', 0}, false},
               {{' ', 0}, false}, {{'Q', 0}, false}, {extended(platform::scan::kY), false}, {extended(platform::scan::kT), false}};
  for (const Case& c : cases) {
    // A case that quits clears this flag, and it would stay cleared for the next one.
    st->keep_going = true;
    host.keys.type("q");
    host.keys.press(c.key);
    COMMAND(*st);
    EXPECT_EQ(st->keep_going, !c.quits) << int(c.key.ch) << "/" << int(c.key.scan);
    // A refused answer is used up too. Left in the queue, the second Q would be read as a new quit
    // command.
    EXPECT_EQ(host.keys.pending(), 0u);
  }
}

TEST(NotInIndexMarker, IsTwentyFiveCharactersBetweenUpArrows) {
  std::string m = not_in_index_marker();
  EXPECT_EQ(m, "\x18\x18\x18 Term not in index \x18\x18\x18");
  EXPECT_EQ(m.size(), 25u);
}

// The speed is pages divided by minutes, with one decimal: 12 / 2.5 = 4.8 and 1000 / 12.5 = 80.0.
// Its line is left out when no page was shown or the time is zero, which also avoids a division by
// zero. The line on printed pages appears when that count is above zero.
TEST(ClosingReport, SentencesAndLinesFollowTheCounts) {
  struct Case {
    double minutes;
    int32_t shown, printed;
    std::vector<std::string> lines;
  } cases[] = {
      {2.5, 12, 0,
       {"QUOR was active for 2.5 minutes", " during which 12 screen-pages were retrieved.",
        "Query speed was 4.8 pages per minute."}},
      {0.5, 1, 0,
       {"QUOR was active for 0.5 minutes", " during which 1 screen-page was retrieved.",
        "Query speed was 2.0 pages per minute."}},
      {1.0, 0, 0, {"QUOR was active for 1.0 minutes", " during which no text was retrieved."}},
      {3.0, 6, 4,
       {"QUOR was active for 3.0 minutes", " during which 6 screen-pages were retrieved.",
        "Query speed was 2.0 pages per minute.", "A total of 4 citation-pages were printed."}},
      {12.5, 1000, 1,
       {"QUOR was active for 12.5 minutes", " during which 1000 screen-pages were retrieved.",
        "Query speed was 80.0 pages per minute.", "A total of 1 citation-pages were printed."}},
      // No measurable time: no speed to tell.
      {0.0, 5, 0, {"QUOR was active for 0.0 minutes", " during which 5 screen-pages were retrieved."}},
  };
  for (const Case& c : cases) EXPECT_EQ(closing_report(c.minutes, c.shown, c.printed), c.lines);
}

// ---- The whole program in-process on a real textbase.

struct QuorviewTest : fixture::ViewerTest {
  void SetUp() override { fixture::build_textbase(dir.path(), "DEMO"); }
  // Runs QUORVIEW; the exit code of a stop, or its return value.
  int run(const std::vector<std::string>& args) {
    return testsupport::exit_code_of([&] { return QUORVIEW(*st, args); });
  }
  bool help_box_shown() const { return con.cell(20, 8).ch == 201 && con.cell(22, 11).ch == 'B'; }
};

TEST_F(QuorviewTest, WithoutAParameterTheSyntaxMessageEndsWithOne) {
  EXPECT_EQ(run({}), 1);
  EXPECT_EQ(host.output,
            "*** QUOR Desk 2.0c *** Rapid Document Lookup ***\n"
            "\n"
            "Syntax:  QUORVIEW <quor-fileset-name> [options]\n"
            "\n"
            "Options: B = do not use index Browse term list\n"
            "         F = disable index term auto-Follow\n"
            "         H = disable initial Help display\n");
  EXPECT_FALSE(con.display_open());
}

TEST_F(QuorviewTest, AMissingTextFileIsAnErrorStopBeforeTheScreen) {
  EXPECT_EQ(run({"NOPE", "H"}), 1);
  EXPECT_EQ(host.output, "*ERROR* QUOR text file NOPE.QUT not found\n");
  EXPECT_FALSE(con.display_open());
}

// The text file is not in this list because its absence has a message of its own, tested above.
TEST_F(QuorviewTest, AnotherMissingFileIsTheRunTimeErrorStopBeforeTheHelpBox) {
  for (const char* ext : {"QUD", "QUI", "QUL", "QUQ"}) {
    SCOPED_TRACE(ext);
    std::string name = path(std::string("DEMO.") + ext), kept = path("kept");
    std::rename(name.c_str(), kept.c_str());
    // Screen, output and run state are renewed for each file, and the rename at the end of the
    // round puts the file back, so exactly one is missing at a time.
    con.reset();
    host.output.clear();
    st = std::make_unique<ViewState>(host, con);
    EXPECT_EQ(run({"DEMO"}), 2);
    EXPECT_EQ(host.output.rfind("Runtime error 2 at ", 0), 0u) << host.output;
    // The line after it names the file, as the program formed the name.
    const std::string file_line = std::string("File: DEMO.") + ext + "\n";
    // The rest of the first line, after "at", is left uncompared; the check goes on from the line
    // after it.
    EXPECT_EQ(host.output.substr(host.output.find('\n') + 1), file_line) << host.output;
    EXPECT_FALSE(help_box_shown());
    std::rename(kept.c_str(), name.c_str());
  }
}

// 203 is the Turbo Pascal run-time error for a full heap. The exit steps hold the terminal alone,
// so a stop this early cannot overwrite a saved citation list.
TEST_F(QuorviewTest, ARefusedHeapAtStartUpIsRuntimeError203BeforeTheHelpBox) {
  host.refuse_allocation(1);
  EXPECT_EQ(run({"DEMO"}), 203);
  EXPECT_EQ(host.output.rfind("Runtime error 203 at ", 0), 0u) << host.output;
  EXPECT_FALSE(help_box_shown());
  EXPECT_EQ(host.exit_steps, std::vector<std::string>{"restore terminal"});  // and no list to save
}

TEST_F(QuorviewTest, OptionsAreFoundAnywhereInTheSecondParameterOnly) {
  // Letters count in either case and among unknown ones, so XBYH works like BH. In the last case H
  // is the third parameter and is ignored, which leaves the help box on.
  struct Case {
    std::vector<std::string> args;
    bool browse, help;
  } cases[] = {
      {{"DEMO"}, true, true},          {{"DEMO", "bh"}, false, false}, {{"DEMO", "HB"}, false, false},
      {{"DEMO", "XBYH"}, false, false}, {{"DEMO", "h"}, true, false},  {{"DEMO", "b"}, false, true},
      {{"DEMO", "F"}, true, true},     {{"DEMO", "x", "H"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // A help box left on the screen by the previous case would otherwise be taken for this one's.
    con.reset();
    st = std::make_unique<ViewState>(host, con);
    host.keys.type("q");  // the keys run out at the quit question
    EXPECT_EQ(run(c.args), -1);
    EXPECT_EQ(st->browse, c.browse);
    EXPECT_TRUE(st->follow);
    EXPECT_EQ(help_box_shown(), c.help);
  }
}

TEST_F(QuorviewTest, StartUpFillsTheRunStateAndQuittingGivesTheClosingReport) {
  host.clock = platform::DateTime{1993, 3, 7, 0, 10, 0, 0, 0};
  host.clock_step_seconds = 150;  // between the timer's start and stop
  host.keys.type("qnQy");
  EXPECT_EQ(run({"DEMO", "h"}), 0);
  EXPECT_EQ(st->textbase.docs->count, 3);
  EXPECT_EQ(st->textbase.docs->name_view(1), "ALPHA.TXT   ");
  EXPECT_EQ(st->not_in_index, not_in_index_marker());
  const query::Textbase& tb = st->textbase;
  EXPECT_TRUE(tb.qui.is_open() && tb.qul.is_open() && tb.qut.is_open() && tb.qud.is_open());
  EXPECT_FALSE(con.display_open());
  EXPECT_EQ(host.output,
            "\n"
            "QUOR was active for 2.5 minutes\n"
            " during which no text was retrieved.\n"
            "\n"
            "*** QUOR Desk *** FIN ***\n");
  EXPECT_FALSE(file_exists(path("DEMO.QUC")));  // an empty list is not saved
}

// "Loading " takes eight columns from column 30, which puts the name at 38. GAMMA.TXT is the third
// and last document.
TEST_F(QuorviewTest, OpeningShowsEachDocumentNameInPlaceOnRow12) {
  st->textbase.names = textbase::SETNAMES("DEMO");
  OPENTEXTBASE(*st);
  // Each name overwrites the one before: the last stays, its name at column 38.
  EXPECT_EQ(text(30, 12, 21), "Loading GAMMA.TXT    ");
  EXPECT_EQ(text(1, 12, 29), std::string(29, ' '));
  EXPECT_EQ(attr(30, 12) & 0x0F, colour(FRAMECOLOR));
  EXPECT_EQ(attr(38, 12) & 0x0F, colour(FRAMECOLOR));
  EXPECT_EQ(con.cell(38, 12).ch, 'G');
}

TEST_F(QuorviewTest, ControlBytesOfADocumentNameShowAsGlyphsOnTheLoadingLine) {
  // The third document's name gets a tone, a backspace, a line feed, a
  // carriage return, an escape and a delete.
  const std::string name("G\a\b\n\r\x1b\x7fTXT   ", 12);
  std::string qud = read_file(path("DEMO.QUD"));
  // The third record starts after two whole records. The new name has the same 12 bytes as the old
  // one, so nothing behind it moves.
  qud.replace(2 * textbase::kDocRecSize, name.size(), name);
  write_file(path("DEMO.QUD"), qud);
  st->textbase.names = textbase::SETNAMES("DEMO");
  OPENTEXTBASE(*st);
  EXPECT_EQ(text(30, 12, 20), "Loading " + name);
  // A line feed that was obeyed would have moved the output down to this row, and the tone would
  // have counted as a bell.
  EXPECT_EQ(text(30, 13, 20), std::string(20, ' '));
  EXPECT_EQ(con.take_bells(), 0);
}

// The second run gets a new run state but the same directory, so it finds the notes file on disk
// and must not empty it.
TEST_F(QuorviewTest, AMissingNotesFileIsCreatedEmptyAndAnExistingOneKept) {
  host.keys.type("qy");
  ASSERT_EQ(run({"DEMO", "H"}), 0);
  EXPECT_TRUE(file_exists(path("DEMO.QUN")));
  EXPECT_EQ(read_file(path("DEMO.QUN")), "");
  write_file(path("DEMO.QUN"), "an old note\r\n");
  st = std::make_unique<ViewState>(host, con);
  host.keys.type("qy");
  ASSERT_EQ(run({"DEMO", "H"}), 0);
  EXPECT_EQ(read_file(path("DEMO.QUN")), "an old note\r\n");
}

TEST_F(QuorviewTest, QuorQucStartsTheListAndCommandCSavesItUnderTheBaseName) {
  std::vector<DOCLINE> initial = {{1, 1}, {3, 2}, {0, 0}};
  write_file(path("QUOR.QUC"), quc_bytes(initial));
  host.keys.type("c");
  host.keys.press({27, 0});  // leaves the viewer (ignored at the prompt without one)
  host.keys.type("s");       // the status box: the keys run out after it
  EXPECT_EQ(run({"DEMO", "H"}), -1);
  // The run ended because the keys ran out, which does not carry out the exit steps, so command C
  // itself wrote this file.
  EXPECT_EQ(read_file(path("DEMO.QUC")), quc_bytes(initial));
  EXPECT_EQ(list_entries(*st->user_cits), initial);
  EXPECT_EQ(textbase::term_text(st->labels.at[1]), kUserCitationsLabel);
  EXPECT_EQ(st->labels.count, 1);
  // The {0, 0} entry counts like the others, in the file as well as in this total.
  EXPECT_EQ(text(8, 14, 27), "Usr Citations:            3");
}

TEST_F(QuorviewTest, CommandLReplacesTheListWithTheBaseNamesFile) {
  write_file(path("QUOR.QUC"), quc_bytes({{1, 1}}));
  write_file(path("DEMO.QUC"), quc_bytes({{2, 2}, {2, 3}}));
  // The entry {1, 1} loaded at start-up must be gone after L: the file replaces the list and is
  // not added to it.
  host.keys.type("lqy");
  ASSERT_EQ(run({"DEMO", "H"}), 0);
  EXPECT_EQ(list_entries(*st->user_cits), (std::vector<DOCLINE>{{2, 2}, {2, 3}}));
  EXPECT_EQ(read_file(path("DEMO.QUC")), quc_bytes({{2, 2}, {2, 3}}));

  // Without DEMO.QUC, L leaves the list empty, and the end of the run writes nothing.
  std::remove(path("DEMO.QUC").c_str());
  st = std::make_unique<ViewState>(host, con);
  // QUOR.QUC is still there, so the list starts with one entry, and L empties it because the base
  // name's file is missing.
  host.keys.type("lqy");
  ASSERT_EQ(run({"DEMO", "H"}), 0);
  EXPECT_EQ(st->user_cits->count, 0);
  EXPECT_FALSE(file_exists(path("DEMO.QUC")));
}

TEST_F(QuorviewTest, CommandCWithAnEmptyListReturnsAtOnce) {
  host.keys.type("c");
  host.keys.type("q");
  EXPECT_EQ(run({"DEMO", "H"}), -1);
  EXPECT_FALSE(file_exists(path("DEMO.QUC")));
  // The exit code tells just that the keys ran out. The untouched labels and the missing file show
  // that no viewer was opened for the empty list.
  EXPECT_EQ(st->labels.count, 0);
}

TEST_F(QuorviewTest, AnOverlongQuorQucIsLoadedUpToTheFullListAndSaysSo) {
  // Four more than the list holds: the surplus is dropped and row 25 reports both numbers.
  std::vector<DOCLINE> many(4100, DOCLINE{1, 1});
  write_file(path("QUOR.QUC"), quc_bytes(many));
  host.keys.type("q");
  EXPECT_EQ(run({"DEMO", "H"}), -1);
  EXPECT_EQ(st->user_cits->count, 4096);
  EXPECT_EQ(con.row_text(25).substr(0, 61), "QUOR.QUC holds 4100 citations: only the first 4096 are loaded");
}

// Nothing typed here saves the list, so the file can come from the exit steps alone.
TEST_F(QuorviewTest, AStopInTheCommandLoopSavesTheList) {
  write_file(path("QUOR.QUC"), quc_bytes({{2, 1}}));
  host.keys.type("s");  // then the keys run out: the scripted end is an ordinary stop here
  EXPECT_EQ(run({"DEMO", "H"}), -1);
  // A stop of the test keyboard is not a program stop; do what the stop does.
  host.run_exit_plan();
  EXPECT_EQ(read_file(path("DEMO.QUC")), quc_bytes({{2, 1}}));
}

// ---- A textbase whose files do not belong together (query/textbase_check.h).

struct FaultyTextbaseTest : QuorviewTest {
  fixture::Files sound;
  // The textbase must be built before it is read. Tests then change a copy of sound and write it
  // back under the same base name.
  void SetUp() override {
    QuorviewTest::SetUp();
    sound = fixture::Files::read(dir / "DEMO");
  }
  void write(const fixture::Files& f) { f.write(dir / "DEMO"); }
};

TEST_F(FaultyTextbaseTest, AStopAtStartUpLeavesNoNotesFileBehind) {
  fixture::Files f = sound;
  f.qut += 'x';
  write(f);
  std::remove(path("DEMO.QUN").c_str());
  st->textbase.names = textbase::SETNAMES("DEMO");
  EXPECT_EQ(testsupport::stop_code([&] { OPENTEXTBASE(*st); }), 1);
  EXPECT_FALSE(file_exists(path("DEMO.QUN")));
}

TEST_F(FaultyTextbaseTest, TheProgramPutsTheScreenBackBeforeTheMessageAndShowsNoHelpBox) {
  fixture::Files f = sound;
  // Four bytes short, the list file no longer agrees with what DEMO.QUI expects. Leaving out H
  // means the help box would appear if start-up went on.
  f.qul.resize(f.qul.size() - 4);
  write(f);
  EXPECT_EQ(run({"DEMO"}), 1);
  EXPECT_FALSE(con.display_open());
  EXPECT_EQ(host.output, "*ERROR* QUOR index file DEMO.QUL does not match DEMO.QUI\n");
  EXPECT_NE(con.cell(20, 8).ch, 201);
}

// A textbase written with the large limits says by its size how many
// documents it has: all of them are loaded, and nothing is said.
TEST_F(FaultyTextbaseTest, MoreThan1024DocumentsAreAllLoaded) {
  // Empty documents after the three, each beginning after the text.
  fixture::Files f = sound;
  // One past the last text line, counted from 1. With a length of 0 the added documents claim no
  // lines of the text.
  const int32_t after = static_cast<int32_t>(f.qut.size() / textbase::kLineRecSize) + 1;
  std::string empty_doc = f.qud.substr(0, textbase::kDocRecSize);
  fixture::set_doc(empty_doc, 1, after, 0);
  // Adds 1027 records to the three already there, 1030 in all.
  for (int d = 4; d <= 1030; ++d) f.qud += empty_doc;
  write(f);
  host.keys.type("q");  // the keys run out at the quit question
  EXPECT_EQ(run({"DEMO", "H"}), -1) << host.output;
  EXPECT_EQ(st->textbase.docs->count, 1030);
  // Row 25 is where the notice about a cut citation list appears, so a similar one about documents
  // would be found here.
  EXPECT_EQ(con.row_text(25).find("documents"), std::string::npos);
  // Larger than the DOS edition builds: a term lists up to 65535 citations;
  // the user citation list keeps its 4096 without the setting.
  EXPECT_EQ(st->term_cits->capacity(), 65535);
  EXPECT_EQ(st->user_cits->capacity(), 4096);
}

// A DOS-sized textbase keeps the DOS lists; the large setting lifts the term
// list to grow with a term of any count, and the user list to 65535.
TEST_F(FaultyTextbaseTest, TheTermAndUserListsAreDosSizedUnlessTheLargeSetting) {
  struct Case {
    const char* limits;  // QUOR_LIMITS, or none
    uint32_t term_capacity, user_capacity;
  } cases[] = {{nullptr, 4096, 4096}, {"large", query::kUnlimitedCitations, 65535}};
  for (const Case& c : cases) {
    st = std::make_unique<ViewState>(host, con);
    write(sound);
    if (c.limits) host.settings["QUOR_LIMITS"] = c.limits;
    host.keys.type("q");
    EXPECT_EQ(run({"DEMO", "H"}), -1) << host.output;
    EXPECT_EQ(st->term_cits->capacity(), c.term_capacity) << (c.limits ? c.limits : "none");
    EXPECT_EQ(st->user_cits->capacity(), c.user_capacity) << (c.limits ? c.limits : "none");
  }
}

TEST_F(FaultyTextbaseTest, ABadSettingStopsBeforeTheScreen) {
  // The files are sound, so the stop can come from the setting alone.
  write(sound);
  host.settings["QUOR_LIMITS"] = "wide";
  EXPECT_EQ(run({"DEMO"}), 1);
  EXPECT_FALSE(con.display_open());
  EXPECT_EQ(host.output, "*ERROR* QUOR_LIMITS=wide is not a known setting: use dos (the default) or large.\n");
}

}  // namespace
}  // namespace view
