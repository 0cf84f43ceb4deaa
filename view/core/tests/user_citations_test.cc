/*
 * Checks the citation list against real files in a fresh folder: tests tag entries, save or load
 * BOOKS.QUC, and compare its bytes with those quc_bytes makes of the expected entries. Tests of
 * the way out provoke a stop inside stop_code, which hands back the exit code, or run the host's
 * exit plan directly, then look at the file left behind. A test that needs a second run replaces
 * st and calls SetUp again itself, while the host and the folder carry over.
 */
#include "view/core/user_citations.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "tests/support/stop_code.h"
#include "textbase/fileset.h"
#include "view/core/tests/viewer_fixture.h"

namespace view {
namespace {

using fixture::list_entries;
using fixture::quc_bytes;
using testsupport::file_exists;
using testsupport::list_dir;
using testsupport::read_file;
using testsupport::write_file;
using textbase::DOCLINE;

using testsupport::stop_code;

struct UserCitsTest : fixture::ViewerTest {
  void SetUp() override {
    // Must exist before arm(): without a list arm_stop_save returns early and leaves the prepared
    // file held, so no stop would save.
    st->user_cits = std::make_unique<CitationList>();
    st->textbase.names = textbase::SETNAMES("BOOKS");
  }
  CitationList& list() { return *st->user_cits; }
  void tag(const std::vector<DOCLINE>& cits) {
    for (const DOCLINE& d : cits) ADDUSERCIT(*st, d);
  }
  // The run as it is once the command loop runs: stops save the list.
  void arm() {
    // The guard comes first because it creates the prepared file that arm_stop_save gives room and
    // paths; in the other order the file would stay held.
    guard_user_citations(*st);
    arm_stop_save(*st);
  }
};

TEST_F(UserCitsTest, SaveWritesEveryEntryInOrderAndLoadBringsThemBack) {
  // The blank entry and a document no textbase of three has are kept.
  std::vector<DOCLINE> cits = {{2, 7}, {1, 1}, {0, 0}, {2, 7}, {900, 65535}};
  tag(cits);
  SAVEUSERCITS(*st, "BOOKS");
  EXPECT_EQ(read_file(path("BOOKS.QUC")), quc_bytes(cits));
  CLEARUSERCITS(*st);
  UserCitsLoad load = LOADUSERCITS(*st, "BOOKS");
  EXPECT_TRUE(load.found);
  EXPECT_FALSE(load.cut);
  EXPECT_EQ(load.records, 5u);
  EXPECT_EQ(list_entries(list()), cits);
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"BOOKS.QUC"});  // no temporary file left
}

TEST_F(UserCitsTest, AnEmptyListIsNeverSaved) {
  SAVEUSERCITS(*st, "BOOKS");
  EXPECT_FALSE(file_exists(path("BOOKS.QUC")));
  write_file(path("BOOKS.QUC"), quc_bytes({{1, 2}}));
  tag({{3, 4}});
  CLEARUSERCITS(*st);  // the count only: Ctrl-U in the viewer
  SAVEUSERCITS(*st, "BOOKS");
  EXPECT_EQ(read_file(path("BOOKS.QUC")), quc_bytes({{1, 2}}));
  LOADUSERCITS(*st, "BOOKS");
  EXPECT_EQ(list_entries(list()), (std::vector<DOCLINE>{{1, 2}}));
}

TEST_F(UserCitsTest, LoadingWithoutAFileEmptiesTheList) {
  tag({{1, 1}, {1, 2}});
  UserCitsLoad load = LOADUSERCITS(*st, "BOOKS");
  EXPECT_FALSE(load.found);
  EXPECT_EQ(list().count, 0);
}

TEST_F(UserCitsTest, AFileWithoutARecordIsTheRunTimeErrorStop) {
  write_file(path("BOOKS.QUC"), "");
  EXPECT_EQ(stop_code([&] { LOADUSERCITS(*st, "BOOKS"); }), 100);
  EXPECT_NE(host.output.find("Runtime error 100 at "), std::string::npos) << host.output;
}

TEST_F(UserCitsTest, APartRecordAtTheEndIsNotLoaded) {
  // Six bytes: one whole record and half of another. The explicit length 2 is needed because the
  // literal holds a zero byte, where a plain C string would end.
  write_file(path("BOOKS.QUC"), quc_bytes({{4, 5}}) + std::string("\x01\x00", 2));
  LOADUSERCITS(*st, "BOOKS");
  EXPECT_EQ(list_entries(list()), (std::vector<DOCLINE>{{4, 5}}));
}

TEST_F(UserCitsTest, LoadingStopsAtTheFull4096AndSaysHowManyTheFileHeld) {
  std::vector<DOCLINE> cits;
  // The line numbers all differ, so a lost or shifted entry would show, and i % 7 gives every
  // seventh entry document 0, which the load must keep as it is.
  for (int i = 1; i <= 5000; ++i) cits.push_back({static_cast<uint16_t>(i % 7), static_cast<uint16_t>(i)});
  write_file(path("BOOKS.QUC"), quc_bytes(cits));
  UserCitsLoad load = LOADUSERCITS(*st, "BOOKS");
  EXPECT_TRUE(load.cut);
  EXPECT_EQ(load.records, 5000u);
  ASSERT_EQ(list().count, 4096);
  EXPECT_EQ(list_entries(list()), std::vector<DOCLINE>(cits.begin(), cits.begin() + 4096));
  EXPECT_EQ(cut_load_message("BOOKS", load), "BOOKS.QUC holds 5000 citations: only the first 4096 are loaded");

  // Exactly 4096 is a whole list.
  write_file(path("BOOKS.QUC"), quc_bytes(std::vector<DOCLINE>(cits.begin(), cits.begin() + 4096)));
  // The load tests for the end of the file before it tests for a full list, so the 4096th record
  // ends it with cut still false.
  EXPECT_FALSE(LOADUSERCITS(*st, "BOOKS").cut);
  EXPECT_EQ(list().count, 4096);
}

TEST_F(UserCitsTest, UntagBlanksTheFirstEqualEntryOnlyAndKeepsTheCount) {
  DROPUSERCIT(*st, {1, 1});  // empty list: nothing
  EXPECT_EQ(list().count, 0);
  tag({{1, 5}, {2, 5}, {1, 5}});
  DROPUSERCIT(*st, {1, 5});
  EXPECT_EQ(list_entries(list()), (std::vector<DOCLINE>{{0, 0}, {2, 5}, {1, 5}}));
  DROPUSERCIT(*st, {5, 1});  // document and line both must match
  DROPUSERCIT(*st, {2, 1});
  EXPECT_EQ(list_entries(list()), (std::vector<DOCLINE>{{0, 0}, {2, 5}, {1, 5}}));
  // Entry 1 is now {0, 0} and no longer matches, so the same call reaches entry 3.
  DROPUSERCIT(*st, {1, 5});
  EXPECT_EQ(list_entries(list()), (std::vector<DOCLINE>{{0, 0}, {2, 5}, {0, 0}}));
}

TEST_F(UserCitsTest, The4097thTagIsAnErrorStopThatStillSavesThe4096) {
  arm();
  for (int i = 1; i <= 4096; ++i) ADDUSERCIT(*st, {1, static_cast<uint16_t>(i)});
  // The full list is noticed before anything is stored, so the count stays 4096 and the plan's
  // copy still holds exactly those entries.
  EXPECT_EQ(stop_code([&] { ADDUSERCIT(*st, {2, 2}); }), 1);
  EXPECT_EQ(host.output, "*ERROR* Maximum # user citations exceeded.\n");
  EXPECT_EQ(list().count, 4096);
  std::string saved = read_file(path("BOOKS.QUC"));
  EXPECT_EQ(saved.size(), 4096u * 4);
  EXPECT_EQ(saved, quc_bytes(list_entries(list())));
}

TEST_F(UserCitsTest, AFailedSaveLeavesTheOldFileWholeAndIsNotTriedAgain) {
  for (platform::WriteFault fault : {platform::WriteFault::Fail, platform::WriteFault::Short}) {
    SCOPED_TRACE(fault == platform::WriteFault::Fail ? "failed write" : "short write");
    write_file(path("BOOKS.QUC"), quc_bytes({{9, 9}}));
    // A new state gives each pass its own prepared file, since a failed save leaves the old one
    // held.
    st = std::make_unique<ViewState>(host, con);
    SetUp();
    arm();
    tag({{1, 1}, {1, 2}, {1, 3}});
    host.output.clear();
    host.fault_write(1, fault);
    EXPECT_EQ(stop_code([&] { SAVEUSERCITS(*st, "BOOKS"); }), 101);
    EXPECT_EQ(host.output.rfind("Runtime error 101 at ", 0), 0u) << host.output;
    // The stop's own save would have succeeded: the file shows it was not tried.
    EXPECT_EQ(read_file(path("BOOKS.QUC")), quc_bytes({{9, 9}}));
    EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"BOOKS.QUC"});
  }
}

TEST_F(UserCitsTest, AStopSavesTheListBeforeTheTerminalIsPutBack) {
  arm();
  // Registered after arm(), so the plan reaches it second; were it first, the terminal would be
  // put back before the file is written.
  platform::ExitToken restore = host.exit_plan().restore_terminal();
  tag({{3, 1}, {3, 2}});
  EXPECT_EQ(stop_code([&] { textbase::ERRORSTOP(st->rt, "stopped"); }), 1);
  EXPECT_EQ(host.exit_steps, (std::vector<std::string>{"write " + host.host_path_of("BOOKS.QUC"), "restore terminal"}));
  EXPECT_EQ(read_file(path("BOOKS.QUC")), quc_bytes({{3, 1}, {3, 2}}));
  EXPECT_EQ(host.output, "*ERROR* stopped\n");
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"BOOKS.QUC"});
}

TEST_F(UserCitsTest, AStopBeforeTheCommandLoopSavesNothing) {
  guard_user_citations(*st);  // registered at start-up, not yet armed
  tag({{3, 1}});
  EXPECT_EQ(stop_code([&] { textbase::runtime_error_stop(st->rt, 2); }), 2);
  EXPECT_FALSE(file_exists(path("BOOKS.QUC")));
}

TEST_F(UserCitsTest, AStopWhileTheListIsLoadedNeverWritesTheHalfList) {
  arm();
  // Gives the plan's copy one entry, which the load does not clear when it zeroes the count; only
  // the hold set by the load keeps {3, 1} out of the file.
  tag({{3, 1}});
  write_file(path("BOOKS.QUC"), "");  // holds no record: the load stops
  EXPECT_EQ(stop_code([&] { LOADUSERCITS(*st, "BOOKS"); }), 100);
  EXPECT_EQ(read_file(path("BOOKS.QUC")), "");
}

// The plan's copy of the list follows every change, is written once, never
// while a load is under way, and never for a crash.
TEST_F(UserCitsTest, TheExitPlanWritesTheListAsItIsNowOnceAndNeverForACrash) {
  // The case that writes comes last: the others expect no BOOKS.QUC in the shared folder, and the
  // checks after the loop go on with its state.
  struct Case {
    platform::ExitCause cause;
    bool held;  // as while a load is under way
    bool written;
  } cases[] = {
      {platform::ExitCause::Crash, false, false},
      {platform::ExitCause::Signal, true, false},
      {platform::ExitCause::Signal, false, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    if (i > 0) {
      st = std::make_unique<ViewState>(host, con);
      SetUp();
    }
    arm();
    tag({{2, 3}, {0, 0}, {5, 5}});
    // Blanks the third entry in the plan's copy too; the length stays at 3 entries, 12 bytes.
    DROPUSERCIT(*st, {5, 5});
    if (c.held) st->quc_on_exit->hold(true);
    host.exit_plan().run(c.cause);
    if (c.written)
      EXPECT_EQ(read_file(path("BOOKS.QUC")), quc_bytes({{2, 3}, {0, 0}, {0, 0}})) << i;
    else
      EXPECT_FALSE(file_exists(path("BOOKS.QUC"))) << i;
  }
  // A fourth entry makes a second write visible: the file must still hold three.
  tag({{2, 4}});
  host.exit_plan().run(platform::ExitCause::Signal);  // once only
  EXPECT_EQ(read_file(path("BOOKS.QUC")), quc_bytes({{2, 3}, {0, 0}, {0, 0}}));
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"BOOKS.QUC"});
}

TEST_F(UserCitsTest, AClearedListIsNotWrittenAndALoadedOneIsWrittenWhole) {
  write_file(path("BOOKS.QUC"), quc_bytes({{7, 1}, {7, 2}}));
  arm();
  tag({{1, 1}});
  CLEARUSERCITS(*st);
  host.exit_plan().run(platform::ExitCause::Signal);
  EXPECT_EQ(read_file(path("BOOKS.QUC")), quc_bytes({{7, 1}, {7, 2}}));

  st = std::make_unique<ViewState>(host, con);
  SetUp();
  arm();
  // With saving armed, the load ends by copying both entries into the prepared file and releasing
  // it, so the next tag lands as entry 3, at byte 8.
  LOADUSERCITS(*st, "BOOKS");
  tag({{7, 3}});
  // Emptied so that {7, 1} and {7, 2} can come back only from the plan's copy.
  write_file(path("BOOKS.QUC"), "");
  EXPECT_EQ(stop_code([&] { textbase::ERRORSTOP(st->rt, "stopped"); }), 1);
  EXPECT_EQ(read_file(path("BOOKS.QUC")), quc_bytes({{7, 1}, {7, 2}, {7, 3}}));
}

TEST(NamesTextLine, OnlyALineOfADocumentOfTheTableIsALineOfTheText) {
  textbase::DOCTABLE docs;
  docs.count = 2;
  docs[1].line_count = 10;
  docs[2].line_count = 3;
  struct Case {
    DOCLINE d;
    bool line;
  } cases[] = {{{1, 1}, true}, {{1, 10}, true}, {{2, 3}, true}, {{0, 0}, false}, {{0, 1}, false},
               {{1, 0}, false}, {{1, 11}, false}, {{2, 4}, false}, {{3, 1}, false}, {{65535, 1}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(names_text_line(docs, c.d), c.line) << c.d.doc << "," << c.d.line;
}

}  // namespace
}  // namespace view
