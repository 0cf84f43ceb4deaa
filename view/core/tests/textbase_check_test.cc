/*
 * Checks that opening a textbase stops on files that do not belong together. The fixture writes a
 * sound textbase for each test, its five files are kept as strings, a case changes bytes in a
 * copy, and the changed set is written back and opened with a new ViewState. A stop shows up as a
 * TestExit with its code and as text in the host's output. Further tests cover the message
 * wording, the .QUN file, the state of the screen after a stop, more than 1024 documents, and a
 * fault that start-up does not see but a lookup does.
 */
#include "view/core/textbase_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "textbase/fileset.h"
#include "textbase/records.h"
#include "view/core/quorview.h"
#include "view/core/tests/viewer_fixture.h"
#include "view/retrieval/index_reader.h"
#include "view/retrieval/term_lookup.h"

namespace view {
namespace {

using testsupport::read_file;
using testsupport::write_file;

// The pointer goes into the string's own buffer, so it must be used before the string is resized,
// and the offset must lie inside it.
uint8_t* bytes_at(std::string& s, size_t offset) { return reinterpret_cast<uint8_t*>(s.data()) + offset; }

// DOCREC fields: first line at 12, line count at 16. TERMREC fields: first
// citation at 16, citation count at 20.
void set_doc(std::string& qud, int d, int32_t first, uint16_t count) {
  // Documents count from 1: document 2 has its first line at byte 1698 + 12 = 1710 and its line
  // count at 1714.
  textbase::put_i32(bytes_at(qud, (d - 1) * textbase::kDocRecSize + 12), first);
  textbase::put_u16(bytes_at(qud, (d - 1) * textbase::kDocRecSize + 16), count);
}
int32_t doc_first(const std::string& qud, int d) {
  return textbase::get_i32(reinterpret_cast<const uint8_t*>(qud.data()) + (d - 1) * textbase::kDocRecSize + 12);
}
void set_term(std::string& qui, size_t n, int32_t first, uint16_t count) {
  // Terms count from 1 too: with 22-byte records, term 3 has its first citation at 2 * 22 + 16 =
  // 60.
  textbase::put_i32(bytes_at(qui, (n - 1) * textbase::kTermRecSize + 16), first);
  textbase::put_u16(bytes_at(qui, (n - 1) * textbase::kTermRecSize + 20), count);
}
uint16_t term_count_at(const std::string& qui, size_t n) {
  return textbase::get_u16(reinterpret_cast<const uint8_t*>(qui.data()) + (n - 1) * textbase::kTermRecSize + 20);
}
// Entries are 4 bytes and count from 1, so entry 3 is at byte 8.
void set_hash(std::string& quq, int h, int32_t v) { textbase::put_i32(bytes_at(quq, 4 * (h - 1)), v); }

// The five files of a textbase as bytes, changed by a case and written back.
struct Files {
  std::string qud, qut, quq, qui, qul;
  size_t terms() const { return qui.size() / textbase::kTermRecSize; }
  size_t citations() const { return qul.size() / textbase::kDocLineSize; }
};

struct TextbaseCheckTest : fixture::ViewerTest {
  Files sound;
  void SetUp() override {
    fixture::build_textbase(dir.path(), "DEMO");
    sound = {read_file(path("DEMO.QUD")), read_file(path("DEMO.QUT")), read_file(path("DEMO.QUQ")),
             read_file(path("DEMO.QUI")), read_file(path("DEMO.QUL"))};
  }
  // Writes all five files even when a case changed one, so that the damage of the case before is
  // gone.
  void write(const Files& f) {
    write_file(path("DEMO.QUD"), f.qud);
    write_file(path("DEMO.QUT"), f.qut);
    write_file(path("DEMO.QUQ"), f.quq);
    write_file(path("DEMO.QUI"), f.qui);
    write_file(path("DEMO.QUL"), f.qul);
  }
  // Opens the textbase in a fresh run state: the exit code of a stop, or
  // -2 when it opened.
  int open() {
    // Screen, output and state are renewed, because one test opens many textbases in turn and
    // compares the complete output of each.
    con.reset();
    host.output.clear();
    st = std::make_unique<ViewState>(host, con);
    st->names = textbase::SETNAMES("DEMO");
    try {
      OPENTEXTBASE(*st);
    } catch (const platform::TestExit& e) {
      return e.code;
    }
    // Differs from the codes these tests expect of a stop: 1 for an error stop, 100 for a run-time
    // error and -1 for a script out of keys.
    return -2;
  }
};

TEST_F(TextbaseCheckTest, ASoundTextbaseAndAnEmptyIndexOpen) {
  ASSERT_GT(sound.terms(), 2u);
  write(sound);
  EXPECT_EQ(open(), -2) << host.output;
  EXPECT_EQ(st->docs->count, 3);
  EXPECT_EQ(documents_cut_message(*st), "");

  // No term at all: .QUI and .QUL empty, every HASHDIR entry 0.
  Files empty = sound;
  empty.qui.clear();
  empty.qul.clear();
  // The size must still be right, since an empty .QUQ is itself refused; zero entries point to no
  // term.
  empty.quq.assign(textbase::kHashDirSize, '\0');
  write(empty);
  EXPECT_EQ(open(), -2) << host.output;
  const IndexFiles index{st->hashdir.get(), &st->qui, &st->qul};
  EXPECT_EQ(NEARTERMOF(st->rt, index, textbase::make_term("HAR")), 0);
  EXPECT_FALSE(QUORTERM(st->rt, index, textbase::make_term("HARBOUR"), *st->term_cits).in_index);
}

TEST_F(TextbaseCheckTest, EachMismatchIsAnErrorStopNamingTheFile) {
  const size_t last_term = sound.terms();
  struct Case {
    const char* what;
    std::function<void(Files&)> change;
    std::string message;
  } cases[] = {
      {".QUT with a partial line record", [](Files& f) { f.qut += 'x'; },
       "QUOR text file DEMO.QUT is not a file of 82-byte line records"},
      {".QUD with a partial document record", [](Files& f) { f.qud.resize(f.qud.size() - 1); },
       "QUOR document file DEMO.QUD is not a file of 1698-byte document records"},
      {".QUQ short", [](Files& f) { f.quq.resize(textbase::kHashDirSize - 4); },
       "QUOR index file DEMO.QUQ is not a hash directory of 62504 bytes"},
      {".QUQ long", [](Files& f) { f.quq.append(4, '\0'); },
       "QUOR index file DEMO.QUQ is not a hash directory of 62504 bytes"},
      {".QUQ empty", [](Files& f) { f.quq.clear(); },
       "QUOR index file DEMO.QUQ is not a hash directory of 62504 bytes"},
      {".QUI with a partial term record", [](Files& f) { f.qui.append(3, 'A'); },
       "QUOR index file DEMO.QUI is not a file of 22-byte term records"},
      {".QUL with a partial citation record", [](Files& f) { f.qul.append(2, '\0'); },
       "QUOR index file DEMO.QUL is not a file of 4-byte citation records"},
      {".QUL one citation short", [](Files& f) { f.qul.resize(f.qul.size() - 4); },
       "QUOR index file DEMO.QUL does not match DEMO.QUI"},
      {".QUL one citation long", [](Files& f) { f.qul.append(f.qul.substr(0, 4)); },
       "QUOR index file DEMO.QUL does not match DEMO.QUI"},
      {".QUL without .QUI", [](Files& f) { f.qui.clear(); },
       "QUOR index file DEMO.QUL does not match DEMO.QUI"},
      {"first term not at citation 1",
       [](Files& f) { set_term(f.qui, 1, 2, term_count_at(f.qui, 1)); },
       "QUOR index file DEMO.QUL does not match DEMO.QUI"},
      {"last term past .QUL",
       [last_term](Files& f) { set_term(f.qui, last_term, static_cast<int32_t>(f.citations()), 2); },
       "QUOR index file DEMO.QUL does not match DEMO.QUI"},
      {".QUT one line shorter than .QUD says", [](Files& f) { f.qut.resize(f.qut.size() - 82); },
       "QUOR document file DEMO.QUD does not match DEMO.QUT"},
      {".QUT empty", [](Files& f) { f.qut.clear(); },
       "QUOR document file DEMO.QUD does not match DEMO.QUT"},
      {".QUT one line longer than .QUD says (a new .QUT beside the old .QUD)",
       [](Files& f) { f.qut += f.qut.substr(0, 82); }, "QUOR document file DEMO.QUD does not match DEMO.QUT"},
      {"a line between two documents",
       [](Files& f) {
         const int32_t first = doc_first(f.qud, 3) + 1, lines = static_cast<int32_t>(f.qut.size() / 82);
         set_doc(f.qud, 3, first, static_cast<uint16_t>(lines - first + 1));
       },
       "QUOR document file DEMO.QUD does not match DEMO.QUT"},
      {"the .QUD of another textbase",
       [](Files& f) { f.qud.resize(2 * textbase::kDocRecSize); },
       "QUOR document file DEMO.QUD does not match DEMO.QUT"},
      {"a document at line 0", [](Files& f) { set_doc(f.qud, 2, 0, 1); },
       "QUOR document file DEMO.QUD does not match DEMO.QUT"},
      {"a document far below line 1",
       [](Files& f) { set_doc(f.qud, 3, INT32_MIN, 2); },
       "QUOR document file DEMO.QUD does not match DEMO.QUT"},
      {"document 1 not at line 1", [](Files& f) { set_doc(f.qud, 1, 2, 2); },
       "QUOR document file DEMO.QUD is out of order"},
      {"a document inside the one before it",
       [](Files& f) { set_doc(f.qud, 3, doc_first(f.qud, 2) + 1, 1); },
       "QUOR document file DEMO.QUD is out of order"},
      {"documents in falling order",
       [](Files& f) { set_doc(f.qud, 3, 1, 1); },
       "QUOR document file DEMO.QUD is out of order"},
      {"a hash entry past .QUI",
       [last_term](Files& f) { set_hash(f.quq, 12055, static_cast<int32_t>(last_term) + 1); },
       "QUOR index file DEMO.QUQ does not match DEMO.QUI"},
      {"a negative hash entry", [](Files& f) { set_hash(f.quq, textbase::kHashEntries, -1); },
       "QUOR index file DEMO.QUQ does not match DEMO.QUI"},
      {"an index cut to its first term under the whole hash directory",
       [](Files& f) {
         f.qui.resize(textbase::kTermRecSize);
         // The one term left takes all the citations, so .QUI and .QUL still agree and the check
         // of the hash directory is reached.
         set_term(f.qui, 1, 1, static_cast<uint16_t>(f.citations()));
         // Points to term 2 where just one is left, so the fault is there whatever the fixture's
         // own entries are.
         set_hash(f.quq, 1, 2);
       },
       "QUOR index file DEMO.QUQ does not match DEMO.QUI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files f = sound;
    c.change(f);
    write(f);
    EXPECT_EQ(open(), 1);
    EXPECT_EQ(host.output, "*ERROR* " + c.message + "\n");
  }
}

TEST(TextbaseFaultMessage, NamesTheFilesAsTyped) {
  textbase::FileNames n = textbase::SETNAMES("lib/books");
  EXPECT_EQ(textbase_fault_message(TextbaseFault::kCitationsOfTerms, n),
            "QUOR index file lib/books.QUL does not match lib/books.QUI");
  EXPECT_EQ(textbase_fault_message(TextbaseFault::kDocsOutsideText, n),
            "QUOR document file lib/books.QUD does not match lib/books.QUT");
}

TEST_F(TextbaseCheckTest, AStopAtStartUpLeavesNoNotesFileBehind) {
  Files f = sound;
  f.qut += 'x';
  write(f);
  // Removed first, so that a file found afterwards can come only from the opening.
  std::remove(path("DEMO.QUN").c_str());
  EXPECT_EQ(open(), 1);
  EXPECT_FALSE(testsupport::file_exists(path("DEMO.QUN")));
}

TEST_F(TextbaseCheckTest, TheProgramPutsTheScreenBackBeforeTheMessageAndShowsNoHelpBox) {
  Files f = sound;
  f.qul.resize(f.qul.size() - 4);
  write(f);
  try {
    QUORVIEW(*st, {"DEMO"});
    ADD_FAILURE() << "no stop";
  } catch (const platform::TestExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_FALSE(con.display_open());
  EXPECT_EQ(host.output, "*ERROR* QUOR index file DEMO.QUL does not match DEMO.QUI\n");
  EXPECT_NE(con.cell(20, 8).ch, 201);
}

TEST_F(TextbaseCheckTest, MoreThan1024DocumentsLoadTheFirstAndSaySoOnRow25) {
  // Empty documents after the three, each beginning after the text.
  Files f = sound;
  // The first line after the text, 11 if there are 10 lines; with a count of 0 such a document
  // covers no line and keeps the order.
  const int32_t after = static_cast<int32_t>(f.qut.size() / textbase::kLineRecSize) + 1;
  std::string empty_doc = f.qud.substr(0, textbase::kDocRecSize);
  set_doc(empty_doc, 1, after, 0);
  // 4 to 1030 adds 1027 records to the three, 1030 in all and six more than are loaded.
  for (int d = 4; d <= 1030; ++d) f.qud += empty_doc;
  write(f);
  host.keys.type("q");  // the keys run out at the quit question
  try {
    QUORVIEW(*st, {"DEMO", "H"});
  } catch (const platform::TestExit& e) {
    EXPECT_EQ(e.code, -1) << host.output;
  }
  EXPECT_EQ(st->docs->count, 1024);
  const std::string message = "DEMO.QUD holds 1030 documents: only the first 1024 are loaded";
  EXPECT_EQ(con.row_text(25).substr(0, message.size()), message);
}

TEST_F(TextbaseCheckTest, ATermInTheMiddleThatRunsPastTheCitationsStopsWhenItIsLookedUp) {
  // The first and last TERMREC are sound, so start-up cannot see it.
  Files f = sound;
  const size_t middle = f.terms() / 2;
  ASSERT_GT(middle, 1u);
  const textbase::TERMREC rec = textbase::decode_termrec(bytes_at(f.qui, (middle - 1) * textbase::kTermRecSize));
  // A count equal to the whole of .QUL fits a term at citation 1 but overruns from a later start:
  // 20 citations from citation 5 would end at 24.
  set_term(f.qui, middle, rec.first, static_cast<uint16_t>(f.citations()));
  write(f);
  ASSERT_EQ(open(), -2) << host.output;
  const IndexFiles index{st->hashdir.get(), &st->qui, &st->qul};
  try {
    QUORTERM(st->rt, index, rec.term, *st->term_cits);
    ADD_FAILURE() << "no stop";
  } catch (const platform::TestExit& e) {
    EXPECT_EQ(e.code, 100);
    EXPECT_EQ(host.output.rfind("Runtime error 100 at ", 0), 0u) << host.output;
  }
}

}  // namespace
}  // namespace view
