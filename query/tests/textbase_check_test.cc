#include "query/textbase_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/test_host.h"
#include "query/citation_list.h"
#include "query/index_reader.h"
#include "query/term_lookup.h"
#include "query/tests/textbase_files.h"
#include "query/tests/textbase_fixture.h"
#include "query/textbase.h"
#include "textbase/fileset.h"
#include "textbase/records.h"
#include "textbase/runtime.h"
#include "tests/support/stop_code.h"

namespace query {
namespace {

using fixture::bytes_at;
using fixture::doc_first;
using fixture::Files;
using fixture::set_doc;
using fixture::set_hash;
using fixture::set_term;
using fixture::term_count_at;

struct TextbaseCheckTest : ::testing::Test {
  testsupport::TempDir dir;
  // DEMO is opened by its bare name, so the tests must run inside dir; the expected messages name
  // DEMO.QUT without a folder for the same reason.
  testsupport::ScopedChdir here{dir.path()};
  platform::TestHost host;
  std::unique_ptr<textbase::Runtime> rt;
  std::unique_ptr<Textbase> tb;
  CitationList cits;
  // Stays as the programs wrote it; tests change copies, so damage does not carry over from one
  // case to the next.
  Files sound;

  void SetUp() override {
    fixture::build_textbase(dir.path(), "DEMO");
    sound = Files::read(dir / "DEMO");
  }
  void write(const Files& f) { f.write(dir / "DEMO"); }
  // Opens the textbase afresh: the exit code of a stop, or -2 when it
  // opened.
  int open() {
    host.output.clear();
    rt = std::make_unique<textbase::Runtime>(host);
    tb = std::make_unique<Textbase>(host);
    return testsupport::stop_code([&] { open_textbase(*rt, *tb, "DEMO"); });
  }
};

TEST_F(TextbaseCheckTest, ASoundTextbaseAndAnEmptyIndexOpen) {
  ASSERT_GT(sound.terms(), 2u);
  write(sound);
  EXPECT_EQ(open(), -2) << host.output;
  EXPECT_EQ(tb->docs->count, 3);
  EXPECT_EQ(documents_cut_message(*rt, *tb), "");

  // No term at all: .QUI and .QUL empty, every HASHDIR entry 0.
  Files empty = sound;
  // .QUI and .QUL have to be emptied together: citations without terms are a fault.
  empty.qui.clear();
  empty.qul.clear();
  // The directory keeps its full size even with no terms, since its byte count is tested exactly.
  // Entry 0 is the one value that is in range when there are 0 terms.
  empty.quq.assign(textbase::kHashDirSize, '\0');
  write(empty);
  EXPECT_EQ(open(), -2) << host.output;
  // Holds plain pointers into tb, so it must not be used after the next open() replaces tb.
  const IndexFiles index = tb->index();
  EXPECT_EQ(NEARTERMOF(*rt, index, textbase::make_term("HAR")), 0);
  EXPECT_FALSE(QUORTERM(*rt, index, textbase::make_term("HARBOUR"), cits).in_index);
}

// The DOCLINE at record n of .QUL, and a document's line count.
void set_cit(Files& f, size_t n, uint16_t doc, uint16_t line) {
  textbase::put_u16(bytes_at(f.qul, (n - 1) * textbase::kDocLineSize), doc);
  textbase::put_u16(bytes_at(f.qul, (n - 1) * textbase::kDocLineSize + 2), line);
}
uint16_t doc_lines(const std::string& qud, int d) {
  return textbase::get_u16(reinterpret_cast<const uint8_t*>(qud.data()) + (d - 1) * textbase::kDocRecSize + 16);
}
const std::string kCitesOutside = "QUOR index file DEMO.QUL cites lines that DEMO.QUD and DEMO.QUT do not hold";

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
         set_term(f.qui, 1, 1, static_cast<uint16_t>(f.citations()));
         set_hash(f.quq, 1, 2);
       },
       "QUOR index file DEMO.QUQ does not match DEMO.QUI"},
      // Citations that name no line of the text: the .QUT and .QUD of
      // another textbase under the index, or a damaged .QUL.
      {"a citation of a document past the last",
       [](Files& f) { set_cit(f, f.citations() / 2, static_cast<uint16_t>(f.docs() + 1), 1); }, kCitesOutside},
      {"a citation of document 0", [](Files& f) { set_cit(f, 1, 0, 1); }, kCitesOutside},
      {"a citation one line past its document's end",
       [](Files& f) { set_cit(f, f.citations(), 2, static_cast<uint16_t>(doc_lines(f.qud, 2) + 1)); }, kCitesOutside},
      {"a citation of line 60000", [](Files& f) { set_cit(f, 2, 1, 60000); }, kCitesOutside},
      {"a citation of line 0", [](Files& f) { set_cit(f, 2, 1, 0); }, kCitesOutside},
      {"the .QUT and .QUD of a smaller textbase under the index",
       [](Files& f) {
         f.qud.resize(textbase::kDocRecSize);
         f.qut.resize(static_cast<size_t>(doc_lines(f.qud, 1)) * textbase::kLineRecSize);
       },
       kCitesOutside},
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

// Needs no files: the message is made from the names alone, and a folder typed with the base name
// must appear in both file names.
TEST(TextbaseFaultMessage, NamesTheFilesAsTyped) {
  textbase::FileNames n = textbase::SETNAMES("lib/books");
  EXPECT_EQ(textbase_fault_message(TextbaseFault::kCitationsOfTerms, n),
            "QUOR index file lib/books.QUL does not match lib/books.QUI");
  EXPECT_EQ(textbase_fault_message(TextbaseFault::kDocsOutsideText, n),
            "QUOR document file lib/books.QUD does not match lib/books.QUT");
}

TEST_F(TextbaseCheckTest, ATermInTheMiddleThatRunsPastTheCitationsStopsWhenItIsLookedUp) {
  // The first and last TERMREC are sound, so start-up cannot see it.
  Files f = sound;
  const size_t middle = f.terms() / 2;
  ASSERT_GT(middle, 1u);
  const textbase::TERMREC rec = textbase::decode_termrec(bytes_at(f.qui, (middle - 1) * textbase::kTermRecSize));
  set_term(f.qui, middle, rec.first, static_cast<uint16_t>(f.citations()));
  write(f);
  ASSERT_EQ(open(), -2) << host.output;
  const IndexFiles index = tb->index();
  EXPECT_EQ(testsupport::stop_code([&] { QUORTERM(*rt, index, rec.term, cits); }), 100);
  EXPECT_EQ(host.output.rfind("Runtime error 100 at ", 0), 0u) << host.output;
}

}  // namespace
}  // namespace query
