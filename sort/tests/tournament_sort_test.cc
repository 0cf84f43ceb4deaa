#include <gtest/gtest.h>

#include "platform/test_host.h"
#include "sort/disk_merge.h"
#include "sort/index_writer.h"
#include "sort/tests/sort_fixtures.h"
#include "sort/tournament_sort.h"
#include "tests/support/program_run.h"
#include "tests/support/stop_code.h"

namespace sort {
namespace {

using namespace sort::testing;

TEST(Citless, OrdersByTermThenDocumentThenLine) {
  struct Case {
    CITREC a, b;
    bool less;
  } cases[] = {
      {cit("ABC", 5, 5), cit("ABD", 1, 1), true},
      {cit("AB", 9, 9), cit("ABA", 1, 1), true},  // the space sorts before every letter
      {cit("ABC", 1, 9), cit("ABC", 2, 1), true},
      {cit("ABC", 2, 1), cit("ABC", 1, 9), false},
      {cit("ABC", 3, 4), cit("ABC", 3, 5), true},
      {cit("ABC", 3, 5), cit("ABC", 3, 5), false},
      {cit("ABC", 256, 1), cit("ABC", 255, 1), false},  // whole 16-bit words, not bytes
      {cit("ABC", 1, 0x8000), cit("ABC", 1, 0x7FFF), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CITLESS(citbytes_of(c.a), citbytes_of(c.b)), c.less)
        << textbase::term_text(c.a.term) << " " << c.a.where.doc << "/" << c.a.where.line << " vs "
        << textbase::term_text(c.b.term) << " " << c.b.where.doc << "/" << c.b.where.line;
  }
  CitBytes top = citbytes_of(cit("ZZZZZZZZZZZZZZZZ", 0xFFFF, 0xFFFF));
  EXPECT_TRUE(CITLESS(top, kHighValue));
  EXPECT_FALSE(CITLESS(kHighValue, kHighValue));
}

TEST(Sorttarea, SortsAnyAreaAsAFullSortWould) {
  // Each area in random order and in citing order (document and line never
  // decreasing, as QUORCITE writes them), with one term, a few, and as
  // many terms as records.
  struct Case {
    uint16_t n;
    int words;
  } cases[] = {{0, 20}, {1, 20}, {2, 20}, {3, 20}, {17, 20}, {2048, 20}, {2048, 1}, {2048, 300}, {2048, 4000}};
  for (const Case& c : cases) {
    for (bool citing_order : {false, true}) {
      std::vector<CITREC> recs = random_set('A', c.n, c.n + 7u, c.words);
      if (citing_order)
        std::stable_sort(recs.begin(), recs.end(), [](const CITREC& a, const CITREC& b) {
          return a.where.doc != b.where.doc ? a.where.doc < b.where.doc : a.where.line < b.where.line;
        });
      // Citing order with the first and last records swapped.
      if (citing_order && c.words == 300) std::swap(recs.front(), recs.back());
      std::string bytes = encode_all(recs);
      SORTTAREA(reinterpret_cast<uint8_t*>(bytes.data()), c.n);
      std::stable_sort(recs.begin(), recs.end(), cit_less);
      EXPECT_EQ(bytes, encode_all(recs)) << c.n << " records of " << c.words << " terms, citing order " << citing_order;
    }
  }
}

TEST(BelongsToSet, OnlyWellFormedTermsOfTheSet) {
  struct Case {
    const char* term;
    char set;
    bool ok;
  } cases[] = {{"ABC", 'A', true},  {"ABCDEFGHIJKLMNOP", 'A', true}, {"ABC", 'B', false},
               {"AB", 'A', false},  {"ABC1", 'A', false},            {"AB C", 'A', false},
               {"abc", 'A', false}, {"1AB", 'Z', false}, {"ABC D", 'A', false}};
  for (const auto& c : cases)
    EXPECT_EQ(belongs_to_set(citbytes_of(cit(c.term, 1, 1)).data(), c.set), c.ok) << c.term;
  // Against the plain rule, byte by byte, on terms made of bytes at the
  // edges of the classes: 3 to 16 capitals of the set's letter first, then
  // spaces to the end.
  auto plain = [](const uint8_t* rec, char set) {
    int letters = 0;
    while (letters < 16 && rec[letters] >= 'A' && rec[letters] <= 'Z') ++letters;
    for (int i = letters; i < 16; ++i)
      if (rec[i] != ' ') return false;
    return letters >= 3 && static_cast<char>(rec[0]) == set;
  };
  const uint8_t edges[] = {'A', 'Z', 'M', ' ', '@', '[', 'a', 'z', '0', 0x1F, 0x21, 0x7F, 0x80, 0xC1, 0xFF, 0};
  uint64_t seed = 12345;
  for (int n = 0; n < 200000; ++n) {
    uint8_t rec[20] = {};
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const int letters = static_cast<int>((seed >> 33) % 17);
    for (int i = 0; i < 16; ++i) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      const bool odd = (seed >> 40) % 23 == 0;  // now and then a byte out of place
      rec[i] = odd ? edges[(seed >> 20) % sizeof edges] : i < letters ? static_cast<uint8_t>('A' + (seed >> 28) % 26) : ' ';
    }
    const char set = n % 3 == 0 ? 'Q' : static_cast<char>(rec[0]);
    ASSERT_EQ(belongs_to_set(rec, set), plain(rec, set)) << std::string(reinterpret_cast<char*>(rec), 16);
  }
}

// Hash sets sorted into real index files in a temporary folder of their own.
class SetSorter {
 public:
  SetSorter() {
    hashdir = textbase::new_hashdir(rt);
    w.hashdir = hashdir.get();
    allocate_index_buffers(rt, w);
    allocate_run_buffer(rt, s);
    s.run_names = {"ISORT$.X$A", "ISORT$.X$B"};
    EXPECT_EQ(w.qui.create("T.QUI", textbase::kTermRecSize), platform::kOk);
    EXPECT_EQ(w.qul.create("T.QUL", textbase::kDocLineSize), platform::kOk);
  }

  // Sorts one set's records as QUORSORT does; the exit code of a stop, or 0.
  int sort_set(char set, const std::vector<CITREC>& recs) {
    std::string name = std::string("T.I$") + set;
    testsupport::write_file(dir / name, encode_all(recs));
    platform::RecordFile work(host);
    EXPECT_EQ(work.open(name, textbase::kCitRecSize, platform::OpenMode::ReadWrite), platform::kOk);
    const int code = testsupport::stop_code([&] { sort_hash_set(rt, s, w, work, set); });
    return code == testsupport::kDidNotStop ? 0 : code;
  }

  textbase::IndexContents finish() {
    w.qui.close();
    w.qul.close();
    textbase::WRITEHASHDIR(rt, *hashdir, "T.QUQ");
    return read_index(dir / "T.QUQ", dir / "T.QUI", dir / "T.QUL");
  }

  testsupport::TempDir dir;
  testsupport::ScopedChdir cd{dir.path()};
  TestHost host;
  textbase::Runtime rt{host};
  std::unique_ptr<textbase::HashDir> hashdir;
  SortState s{host};
  IndexWriter w{host};
};

void expect_index(const textbase::IndexContents& got, const std::vector<CITREC>& recs) {
  ExpectedIndex want = expected_index(recs);
  EXPECT_TRUE(same_terms(got.terms, want.terms));
  EXPECT_EQ(got.doclines, want.doclines);
  EXPECT_EQ(textbase::check_index(got), std::vector<std::string>{});
}

// The "Disk-Merged " reports of a two-run set: every report but the last
// ends in a carriage return and names a multiple of 250; the last ends the
// line with the DOCLINE count.
void expect_merge_reports(const std::string& out, int32_t total) {
  std::vector<int32_t> progress;
  size_t pos = 0;
  std::string closing;
  while ((pos = out.find("Disk-Merged ", pos)) != std::string::npos) {
    size_t end = out.find_first_of("\r\n", pos);
    ASSERT_NE(end, std::string::npos);
    std::string item = out.substr(pos, end - pos);
    if (out[end] == '\r') {
      progress.push_back(std::stoi(item.substr(12)));
    } else {
      EXPECT_TRUE(closing.empty());
      closing = item;
    }
    pos = end + 1;
  }
  EXPECT_EQ(closing, "Disk-Merged " + std::to_string(total) + " citations");
  for (size_t i = 0; i < progress.size(); ++i) EXPECT_EQ(progress[i], static_cast<int32_t>(250 * (i + 1)));
  // Only the very last count can go without its report (it is passed on
  // after the drain loop).
  int32_t reports = static_cast<int32_t>(progress.size());
  EXPECT_LE(reports, total / 250);
  EXPECT_GE(reports, total / 250 - (total % 250 == 0 ? 1 : 0));
}

TEST(SetSort, SetSizesGiveTheirRunsAndAreas) {
  struct Case {
    size_t n;
    int runs, areas;
  } cases[] = {{1, 1, 1}, {2048, 1, 1}, {2049, 1, 2}, {4096, 1, 2}, {4097, 2, 2}, {5000, 2, 2}, {8192, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    SetSorter t;
    std::vector<CITREC> recs = random_set('A', c.n, static_cast<unsigned>(c.n), 400);
    ASSERT_EQ(t.sort_set('A', recs), 0) << t.host.output;
    EXPECT_EQ(t.s.run_count, c.runs);
    EXPECT_EQ(t.s.areas_allocated, c.areas);
    EXPECT_EQ(t.s.citations_read, static_cast<int32_t>(c.n));
    // The sort work files live only during the set.
    EXPECT_FALSE(testsupport::file_exists(t.dir / "ISORT$.X$A"));
    EXPECT_FALSE(testsupport::file_exists(t.dir / "ISORT$.X$B"));
    textbase::IndexContents got = t.finish();
    expect_index(got, recs);
    if (c.runs == 1)
      EXPECT_EQ(t.host.output, "");
    else
      expect_merge_reports(t.host.output, t.w.doclines_written);
  }
}

TEST(SetSort, DuplicatesCollapseAcrossAreasAndRuns) {
  SetSorter t;
  // Unique filler, so that only the planted duplicates can collapse.
  std::vector<CITREC> recs;
  for (int i = 0; i < 8192; ++i)
    recs.push_back(cit("ABLE", static_cast<uint16_t>(1 + i / 100), static_cast<uint16_t>(1 + i % 100)));
  // Records 4096 and 4097 straddle run 1 and run 2; 2048 and 2049 straddle
  // the areas of run 1; a term three times in one line lands in three places.
  recs[4095] = recs[4096] = cit("AXIS", 7, 7);
  recs[2047] = recs[2048] = cit("AZURE", 3, 3);
  recs[10] = recs[3000] = recs[6000] = cit("AMBER", 2, 2);
  ASSERT_EQ(t.sort_set('A', recs), 0) << t.host.output;
  EXPECT_EQ(t.s.run_count, 2);
  textbase::IndexContents got = t.finish();
  expect_index(got, recs);
  ASSERT_EQ(got.terms.size(), 4u);
  EXPECT_EQ(textbase::term_text(got.terms[1].term), "AMBER           ");
  EXPECT_EQ(got.terms[1].count, 1);
  EXPECT_EQ(got.terms[2].count, 1);  // AXIS
  EXPECT_EQ(got.terms[3].count, 1);  // AZURE
  EXPECT_EQ(t.w.doclines_written, 8192 - 4);
}

TEST(SetSort, LaterSetsContinueTheCountsAndTheHashDirectory) {
  SetSorter t;
  std::vector<CITREC> all;
  struct Set {
    char letter;
    size_t n;
  } sets[] = {{'A', 4097}, {'B', 1}, {'M', 2049}, {'Z', 6000}};
  for (const auto& set : sets) {
    std::vector<CITREC> recs = random_set(set.letter, set.n, static_cast<unsigned>(set.letter), 500);
    all.insert(all.end(), recs.begin(), recs.end());
    ASSERT_EQ(t.sort_set(set.letter, recs), 0) << t.host.output;
  }
  expect_index(t.finish(), all);
}

TEST(SetSort, FoldedHashValuesPointAtTheFirstTermInFileOrder) {
  SetSorter t;
  std::vector<CITREC> recs = {cit("AYBX", 1, 1), cit("AYZZY", 1, 2), cit("AZAB", 1, 3), cit("AZZ", 1, 4),
                              cit("AZYX", 2, 1)};
  ASSERT_EQ(t.sort_set('A', recs), 0);
  textbase::IndexContents got = t.finish();
  expect_index(got, recs);
  // AYZZY is record 2 and AZYX, AZZ (same value 625) come later.
  EXPECT_EQ(got.hashdir[625 - 1], 2);
  EXPECT_EQ(got.hashdir[601 - 1], 3);  // AZAB, after the AYB term of entry 602
  EXPECT_EQ(got.hashdir[602 - 1], 1);
}

TEST(SetSort, FailedWritesStopWithTheirMessages) {
  struct Case {
    size_t n;
    int nth_write;
    platform::WriteFault fault;
    int code;
    std::string message;
  } cases[] = {
      // One record: the run record, then <base>.QUI, then <base>.QUL. A
      // short write names the file that the full disk cut short first.
      {1, 1, platform::WriteFault::Short, 1,
       "Disk full writing ISORT$.X$A\n*ERROR* WRITETAREA1: Unable to write record\n"},
      {1, 2, platform::WriteFault::Short, 1,
       "Disk full writing T.QUI\n*ERROR* BIOFLUSHQUI: Requested # of records not flushed\n"},
      {1, 3, platform::WriteFault::Short, 1,
       "Disk full writing T.QUL\n*ERROR* BIOFLUSHQUL: Requested # of records not flushed\n"},
      {1, 1, platform::WriteFault::Fail, 101, "Runtime error 101 at "},
      // Two areas: the run buffer is written when 2048 records are waiting.
      {3000, 1, platform::WriteFault::Short, 1,
       "Disk full writing ISORT$.X$A\n*ERROR* BIOFLUSHQUIW: Requested # of records not flushed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    SetSorter t;
    std::vector<CITREC> recs;
    for (size_t i = 0; i < c.n; ++i) recs.push_back(cit("ACORN", 1, static_cast<uint16_t>(i + 1)));
    t.host.fault_write(c.nth_write, c.fault);
    EXPECT_EQ(t.sort_set('A', recs), c.code);
    EXPECT_EQ(t.host.output.rfind(c.message, 0), 0u) << t.host.output;
  }
}

TEST(SetSort, ARecordOfAnotherSetStops) {
  SetSorter t;
  EXPECT_EQ(t.sort_set('A', {cit("ACORN", 1, 1), cit("BEECH", 1, 2)}), 1);
  EXPECT_EQ(t.host.output, "*ERROR* Hash-index file A holds an invalid citation record.\n");
}

TEST(IndexWriterBuffers, FullBuffersAreWrittenAtOnce) {
  for (int terms : {2047, 2048, 2049, 4097}) {
    SCOPED_TRACE(terms);
    SetSorter t;
    std::vector<CITREC> recs;
    // Distinct terms of one citation each, in order: AAAA, AAAB, ...
    for (int i = 0; i < terms; ++i) {
      std::string term = "A";
      for (int div : {676, 26, 1}) term += static_cast<char>('A' + i / div % 26);
      recs.push_back(cit(term, 1, 1));
    }
    for (size_t i = 0; i < recs.size(); ++i) {
      POSTCITE(t.rt, t.w, recs[i]);
      // The TERMREC that fills the 2048th slot inside POSTCITE goes out at once.
      if (i == 2048) {
        EXPECT_EQ(t.w.term_count, 0);
        EXPECT_EQ(testsupport::read_file(t.dir / "T.QUI").size(), 2048u * textbase::kTermRecSize);
      }
    }
    EXPECT_EQ(t.w.citation_count, terms % 2048);
    FLUSHTERM(t.w);
    EXPECT_EQ(t.w.term_count, (terms - 1) % 2048 + 1);
    BIOFLUSHQUI(t.rt, t.w);
    BIOFLUSHQUL(t.rt, t.w);
    EXPECT_EQ(t.w.terms_written, terms);
    expect_index(t.finish(), recs);
  }
}

}  // namespace
}  // namespace sort
