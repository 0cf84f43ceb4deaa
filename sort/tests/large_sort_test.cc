// QUORSORT with the large limits (in-process, the limits set on the run):
// the external sort gives the DOS sort's index byte for byte, sets above
// the DOS capacity are sorted in runs merged k-way, a term of more than
// 65535 citations keeps them all with its count field saturated, and a stop leaves no work or run files behind. A small
// run size forces many runs and merge passes from small work files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/test_host.h"
#include "sort/external_sort.h"
#include "sort/large_sort.h"
#include "sort/quorsort.h"
#include "sort/tests/sort_fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/stop_code.h"

namespace sort {
namespace {

using namespace sort::testing;
using testsupport::list_dir;
using testsupport::read_file;
using testsupport::write_file;

using Names = std::vector<std::string>;

// Large limits whose runs hold 7 records, merged 3 at a time.
textbase::Limits small_runs(int workers = 2) {
  textbase::Limits l = textbase::kLargeLimits;
  l.sort_run_records = 7;
  l.sort_merge_ways = 3;
  l.sort_workers = workers;
  return l;
}

class LargeSort : public ::testing::Test {
 protected:
  int run(const std::optional<textbase::Limits>& limits, const std::vector<std::string>& args = {"BOOKS"}) {
    host.output.clear();
    textbase::Runtime rt(host);
    rt.limits = limits;
    return testsupport::exit_code_of([&] { return sort::run(rt, args); });
  }
  void work(char set, const std::vector<CITREC>& recs) { write_file(dir / (std::string("BOOKS.I$") + set), encode_all(recs)); }
  std::string index_bytes() {
    return read_file(dir / "BOOKS.QUI") + "|" + read_file(dir / "BOOKS.QUL") + "|" + read_file(dir / "BOOKS.QUQ");
  }
  // The output without the time figures.
  std::string shown() {
    return testsupport::normalise_after(testsupport::normalise_after(host.output, "Sort required "), "Sort T/R = ");
  }

  testsupport::TempDir dir;
  testsupport::ScopedChdir cd{dir.path()};
  TestHost host;
};

// Work files of several sets within the DOS capacity, duplicates across
// run boundaries included.
std::map<char, std::vector<CITREC>> dos_sized_sets() {
  std::map<char, std::vector<CITREC>> sets;
  sets['A'] = random_set('A', 8192, 11, 40);
  sets['C'] = random_set('C', 5000, 12);
  sets['D'] = {cit("DOVE", 1, 1)};
  sets['E'] = {};
  sets['Q'] = random_set('Q', 4097, 13, 3);
  sets['Z'] = random_set('Z', 300, 14);
  return sets;
}

TEST_F(LargeSort, TheIndexIsTheDosIndexByteForByte) {
  const std::optional<textbase::Limits> modes[] = {std::nullopt, textbase::kLargeLimits, small_runs(1), small_runs(3)};
  std::string dos_index, dos_output;
  for (const auto& limits : modes) {
    SCOPED_TRACE(limits ? limits->sort_run_records : 0);
    for (const auto& [set, recs] : dos_sized_sets()) work(set, recs);
    ASSERT_EQ(run(limits), 0) << host.output;
    EXPECT_EQ(list_dir(dir.path()), (Names{"BOOKS.QUI", "BOOKS.QUL", "BOOKS.QUQ"}));
    if (!limits) {
      dos_index = index_bytes();
      dos_output = shown();
      continue;
    }
    EXPECT_EQ(index_bytes(), dos_index);
    // The same report, but for the capacity line and the DOS merge's progress.
    std::string report = shown();
    std::string expected = dos_output;
    const std::string dos_cap = "Maximum Sort Capacity: 8192 records (163840 bytes) per hash set.\n";
    expected.replace(expected.find(dos_cap), dos_cap.size(),
                     "Maximum Sort Capacity: no limit per hash set (sorted in runs of " +
                         std::to_string(limits->sort_run_records) + " records).\n");
    while (expected.find("Disk-Merged ") != std::string::npos) {
      size_t at = expected.find("Disk-Merged ");
      expected.erase(at, expected.find_first_of("\r\n", at) + 1 - at);
    }
    EXPECT_EQ(report, expected);
  }
}

TEST_F(LargeSort, ASetOfAnySizeIsSortedInRunsMergedFromTheRAndXDirectories) {
  std::filesystem::create_directory(dir / "RUNA");
  std::filesystem::create_directory(dir / "RUNB");
  write_file(dir / "BOOKS.QUP", "  R=RUNA\r\n  X=RUNB\r\n\r\n");
  std::vector<CITREC> big = random_set('B', 20000, 21, 500);
  work('B', big);
  EXPECT_EQ(run(std::nullopt), 1);
  EXPECT_NE(host.output.find("*ERROR* Hash-index file B too large to sort.\n"), std::string::npos);

  ASSERT_EQ(run(small_runs()), 0) << host.output;
  textbase::IndexContents got = read_index(dir / "BOOKS.QUQ", dir / "BOOKS.QUI", dir / "BOOKS.QUL");
  EXPECT_TRUE(same_terms(got.terms, expected_index(big).terms));
  EXPECT_EQ(got.doclines, expected_index(big).doclines);
  EXPECT_EQ(textbase::check_index(got), Names{});
  EXPECT_NE(host.output.find("Read 20000 citations\n"), std::string::npos);
  // Nothing is left in the run directories.
  EXPECT_EQ(list_dir(dir / "RUNA"), Names{});
  EXPECT_EQ(list_dir(dir / "RUNB"), Names{});
}

TEST_F(LargeSort, ATermOfMoreThan65535CitationsKeepsThemAllWithItsCountSaturated) {
  // Counts either side of the field's ceiling; the last term's true count
  // runs to the end of .QUL.
  std::vector<CITREC> recs;
  auto cite_many = [&recs](const char* term, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
      recs.push_back(cit(term, static_cast<uint16_t>(1 + i / 60000), static_cast<uint16_t>(1 + i % 60000)));
  };
  cite_many("MANY", 65540);
  cite_many("MEET", 65535);
  recs.push_back(cit("MORE", 1, 1));
  cite_many("MOST", 70000);
  work('M', recs);
  ASSERT_EQ(run(textbase::kLargeLimits), 0) << host.output;
  EXPECT_NE(host.output.find("Indexing M terms...\n"
                             "Term MANY has 65540 citations; all are indexed, the DOS edition reads the first 65535.\n"
                             "Term MOST has 70000 citations; all are indexed, the DOS edition reads the first 65535.\n"),
            std::string::npos)
      << host.output;
  EXPECT_EQ(host.output.find("Term MEET"), std::string::npos);
  textbase::IndexContents got = read_index(dir / "BOOKS.QUQ", dir / "BOOKS.QUI", dir / "BOOKS.QUL");
  EXPECT_EQ(textbase::check_index(got), Names{});
  ASSERT_EQ(got.terms.size(), 4u);
  ASSERT_EQ(got.doclines.size(), 65540u + 65535u + 1u + 70000u);
  const int64_t ends[] = {got.terms[1].first, got.terms[2].first, got.terms[3].first,
                          static_cast<int64_t>(got.doclines.size()) + 1};
  const uint16_t fields[] = {65535, 65535, 1, 65535};
  const int64_t counts[] = {65540, 65535, 1, 70000};
  for (size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(got.terms[n].count, fields[n]) << n;
    EXPECT_EQ(textbase::term_citations(got.terms[n], ends[n]), counts[n]) << n;
  }
  // Every citation is there, the last of MANY included.
  EXPECT_EQ(got.doclines[65539], (textbase::DOCLINE{2, 5540}));
}

TEST_F(LargeSort, AStopLeavesThePreviousIndexAndNoWorkOrRunFiles) {
  write_file(dir / "BOOKS.QUI", "old terms");
  write_file(dir / "BOOKS.QUL", "old lines");
  write_file(dir / "BOOKS.QUQ", "old hash");
  struct Case {
    const char* what;
    int nth_write;  // 0: an invalid record in the last run instead
  } cases[] = {{"an invalid record after the runs were written", 0}, {"a failed write of a run", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CITREC> recs = random_set('A', 100, 31);
    if (c.nth_write == 0) recs.back() = cit("BEECH", 1, 1);
    work('A', recs);
    work('B', random_set('B', 10, 32));
    if (c.nth_write) host.fault_write(c.nth_write, platform::WriteFault::Fail);
    EXPECT_NE(run(small_runs()), 0);
    EXPECT_EQ(list_dir(dir.path()), (Names{"BOOKS.QUI", "BOOKS.QUL", "BOOKS.QUQ"})) << host.output;
    EXPECT_EQ(read_file(dir / "BOOKS.QUI"), "old terms");
    EXPECT_EQ(read_file(dir / "BOOKS.QUQ"), "old hash");
  }
}

// The index of sets held in memory or in work files, by the loop the
// build uses: QUI, QUL and QUQ, with what the run wrote to the console.
// TextRunsInFiles: the runs of InTextOrder written one after another to
// the work files, their lengths given to the sort (as a build that spills
// gives them); a length list that does not add up is sorted as any set.
// Packed: in text order, every other run held packed.
enum class Held { No, InTextOrder, OutOfOrder, Packed, TextRunsInFiles, WrongRunLengths };
std::string index_of(const std::map<char, std::vector<CITREC>>& sets, const textbase::Limits& limits, Held held) {
  testsupport::TempDir dir;
  testsupport::ScopedChdir cd{dir.path()};
  TestHost host;
  textbase::Runtime rt(host);
  rt.limits = limits;
  IndexWriter w(host);
  EXPECT_EQ(w.qui.create("B.QUI", textbase::kTermRecSize), platform::kOk);
  EXPECT_EQ(w.qul.create("B.QUL", textbase::kDocLineSize), platform::kOk);
  auto hashdir = textbase::new_hashdir(rt);
  allocate_index_buffers(rt, w);
  textbase::CLEARHASHDIR(*hashdir);
  w.hashdir = hashdir.get();
  textbase::TransientFiles transient(rt);
  LargeSortPlan plan{"", "B", {"RUN.X$A", "RUN.X$B"}, {}};
  HeldSets memory;
  std::array<std::vector<uint64_t>, textbase::kHashSets> lengths;
  for (char c = 'A'; c <= 'Z'; ++c) {
    auto it = sets.find(c);
    std::string bytes = it == sets.end() ? "" : encode_all(it->second);
    if (held == Held::No) {
      write_file(dir / (std::string("B.I$") + c), bytes);
      continue;
    }
    // Runs of uneven sizes, as parts of a text give them: the citations in
    // text order, cut, each run sorted. Cuts within a line repeat a record
    // across runs.
    std::vector<CITREC> text = it == sets.end() ? std::vector<CITREC>{} : it->second;
    std::stable_sort(text.begin(), text.end(), [](const CITREC& a, const CITREC& b) {
      return a.where.doc != b.where.doc ? a.where.doc < b.where.doc : a.where.line < b.where.line;
    });
    std::vector<std::vector<CitKey>> runs;
    for (size_t at = 0, n = 1; at < text.size(); at += n, n = n * 3 + 1) {
      std::vector<CitKey> run;
      for (size_t i = at; i < std::min(text.size(), at + n); ++i) run.push_back(key_of(citbytes_of(text[i]).data()));
      sort_unique(run);
      runs.push_back(std::move(run));
    }
    if (held == Held::OutOfOrder) std::reverse(runs.begin(), runs.end());
    if (held == Held::TextRunsInFiles || held == Held::WrongRunLengths) {
      std::string file;
      for (const std::vector<CitKey>& run : runs) {
        for (const CitKey& k : run) {
          uint8_t rec[textbase::kCitRecSize];
          put_record(k, rec);
          file.append(reinterpret_cast<const char*>(rec), sizeof rec);
        }
        lengths[static_cast<size_t>(c - 'A')].push_back(run.size() + (held == Held::WrongRunLengths ? 1 : 0));
      }
      write_file(dir / (std::string("B.I$") + c), file);
      continue;
    }
    for (size_t r = 0; r < runs.size(); ++r) {
      if (held == Held::Packed && r % 2 == 1)
        memory.add(c, pack_run(runs[r]));
      else
        memory.add(c, std::move(runs[r]));
    }
  }
  if (held == Held::InTextOrder || held == Held::OutOfOrder || held == Held::Packed) {
    index_held_sets_large(rt, limits, plan, transient, memory, w);
  } else {
    if (held != Held::No) plan.text_runs = &lengths;
    index_sets_large(rt, limits, plan, transient, w);
  }
  EXPECT_EQ(w.qui.close(), platform::kOk);
  EXPECT_EQ(w.qul.close(), platform::kOk);
  textbase::WRITEHASHDIR(rt, *hashdir, "B.QUQ");
  EXPECT_EQ(list_dir(dir.path()), (Names{"B.QUI", "B.QUL", "B.QUQ"}));
  return host.output + "|" + read_file(dir / "B.QUI") + "|" + read_file(dir / "B.QUL") +
         "|" + read_file(dir / "B.QUQ");
}

TEST(HeldSets, GiveTheIndexTheirWorkFilesGive) {
  std::map<char, std::vector<CITREC>> sets = dos_sized_sets();
  sets['B'] = random_set('B', 3000, 22, 200);
  for (const textbase::Limits& limits : {textbase::kLargeLimits, small_runs(1), small_runs(3)}) {
    SCOPED_TRACE(limits.sort_run_records);
    const std::string from_files = index_of(sets, limits, Held::No);
    EXPECT_EQ(index_of(sets, limits, Held::InTextOrder), from_files);
    EXPECT_EQ(index_of(sets, limits, Held::OutOfOrder), from_files);
    EXPECT_EQ(index_of(sets, limits, Held::Packed), from_files);
    EXPECT_EQ(index_of(sets, limits, Held::TextRunsInFiles), from_files);
    EXPECT_EQ(index_of(sets, limits, Held::WrongRunLengths), from_files);
  }
}

// The runs a spilling build wrote are merged as they stand, so a run that
// does not ascend, or a term of another set, is the stop of an invalid
// record, not a wrong index.
TEST(HeldSets, ARunThatDoesNotAscendOrLeavesItsSetIsAnInvalidRecord) {
  struct Case {
    const char* what;
    std::vector<CITREC> second_run;
  } cases[] = {{"descending", {cit("BEE", 2, 1), cit("BAT", 2, 1)}}, {"another set", {cit("BEE", 2, 1), cit("CAT", 2, 1)}}};
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    testsupport::ScopedChdir cd{dir.path()};
    TestHost host;
    textbase::Runtime rt(host);
    rt.limits = small_runs();
    IndexWriter w(host);
    ASSERT_EQ(w.qui.create("B.QUI", textbase::kTermRecSize), platform::kOk);
    ASSERT_EQ(w.qul.create("B.QUL", textbase::kDocLineSize), platform::kOk);
    auto hashdir = textbase::new_hashdir(rt);
    allocate_index_buffers(rt, w);
    textbase::CLEARHASHDIR(*hashdir);
    w.hashdir = hashdir.get();
    // Eight records: more than a run of seven, so the set is merged.
    std::vector<CITREC> set = {cit("BAT", 1, 1), cit("BAT", 1, 2), cit("BEE", 1, 1), cit("BOX", 1, 1),
                               cit("BUG", 1, 1), cit("BUS", 1, 1)};
    set.insert(set.end(), c.second_run.begin(), c.second_run.end());
    write_file(dir / "B.I$B", encode_all(set));
    std::array<std::vector<uint64_t>, textbase::kHashSets> lengths;
    lengths[1] = {6, 2};
    LargeSortPlan plan{"", "B", {"RUN.X$A", "RUN.X$B"}, {}};
    plan.text_runs = &lengths;
    textbase::TransientFiles transient(rt);
    EXPECT_EQ(testsupport::stop_code([&] { index_sets_large(rt, small_runs(), plan, transient, w); }), 1) << c.what;
    EXPECT_NE(host.output.find("*ERROR* Hash-index file B holds an invalid citation record.\n"), std::string::npos)
        << c.what << ": " << host.output;
  }
}

TEST(TextRunOrder, TakesTheKeysOfRunsInTextOrderSortedAndOnceEach) {
  std::vector<CITREC> recs = random_set('M', 2000, 51, 30);
  // A key repeated in the last run and alone in two runs before it.
  for (int i = 0; i < 3; ++i) recs.push_back(cit("MOLE", 41, 1));
  std::vector<CitKey> text;
  for (const CITREC& r : recs) text.push_back(key_of(citbytes_of(r).data()));
  std::vector<CitKey> plain = text;
  sort_unique(plain);
  std::stable_sort(text.begin(), text.end(), [](const CitKey& a, const CitKey& b) { return a.lo < b.lo; });
  std::vector<std::vector<CitKey>> runs;
  for (size_t at = 0, n = 1; at < text.size(); at += n, n = n < 100 ? n * 2 + 1 : 150) {
    runs.emplace_back(text.begin() + static_cast<long>(at), text.begin() + static_cast<long>(std::min(text.size(), at + n)));
    sort_unique(runs.back());
  }
  const CitKey mole = key_of(citbytes_of(cit("MOLE", 41, 1)).data());
  runs.insert(runs.end() - 1, 2, std::vector<CitKey>{mole});
  std::vector<RunSlice> order;
  ASSERT_TRUE(text_run_order(runs, order));
  std::vector<CitKey> taken;
  for (const RunSlice& s : order) taken.insert(taken.end(), runs[s.run].begin() + s.begin, runs[s.run].begin() + s.end);
  EXPECT_EQ(taken, plain);

  // Runs out of text order are told: a citation before the runs' ones last.
  CitKey early = text.back();
  early.lo = 0;
  runs.push_back({early});
  EXPECT_FALSE(text_run_order(runs, order));
}

TEST(SortUnique, GivesThePlainSortForAnyOrder) {
  // Groups that ascend, groups that do not, repeats, and one-record groups.
  std::vector<CITREC> recs = random_set('S', 3000, 41, 25);
  for (int i = 0; i < 50; ++i) recs.push_back(cit("SOLO", 3, static_cast<uint16_t>(60 - i)));
  std::vector<CitKey> keys;
  for (const CITREC& r : recs) keys.push_back(key_of(citbytes_of(r).data()));
  std::vector<CitKey> plain = keys;
  std::sort(plain.begin(), plain.end());
  plain.erase(std::unique(plain.begin(), plain.end()), plain.end());
  sort_unique(keys);
  EXPECT_EQ(keys, plain);
  for (size_t i = 1; i < keys.size(); ++i) {
    uint8_t a[20], b[20];
    put_record(keys[i - 1], a);
    put_record(keys[i], b);
    ASSERT_TRUE(CITLESS(a, b));
  }
}

}  // namespace
}  // namespace sort
