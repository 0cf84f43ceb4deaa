#include "query/term_lookup.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/test_host.h"
#include "query/tests/index_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/index_check.h"
#include "tests/support/stop_code.h"

namespace query {
namespace {

using fixture::IndexRecords;
using fixture::IndexTerm;
using fixture::lines_of;
using textbase::DOCLINE;
using textbase::make_term;

// The AY/AZ collisions: AYE 605, AYUDA and AZURE 621, AYZIG and AZZURO 625,
// AZALEA 601, so entry 601 lies after entries 605 and 621 in <base>.QUI.
// AAAH is the only term of hash value 1.
std::vector<IndexTerm> main_terms() {
  return {
      {"AAAH", lines_of(1, 1)},      {"AARDVARK", lines_of(1, 2)},  {"ABACUS", lines_of(1, 1)},
      {"AYE", lines_of(2, 1)},       {"AYUDA", lines_of(2, 2)},     {"AYZIG", lines_of(2, 1)},
      {"AZALEA", lines_of(3, 1)},    {"AZURE", {{3, 4}, {3, 9}, {7, 1}}}, {"AZZURO", lines_of(3, 2)},
      {"BAT", lines_of(4, 1)},       {"BEE", lines_of(4, 2)},       {"BOX", lines_of(4, 1)},
      {"CAT", lines_of(5, 3)},       {"CHARACTERISTICAL", lines_of(5, 1)}, {"CHARM", lines_of(5, 1)},
      {"COMMA", lines_of(6, 1)},     {"COMPUTE", lines_of(6, 2)},   {"COMPUTER", lines_of(6, 1)},
      {"COMPY", lines_of(6, 1)},     {"DOG", lines_of(7, 2)},       {"MANY", lines_of(8, 5000)},
      {"ZEBRA", lines_of(9, 1)},     {"ZERO", lines_of(9, 2)},      {"ZOO", lines_of(9, 1)},
  };
}

// No AZA terms, no COMPUTE, no Z terms; the last term is YAK.
std::vector<IndexTerm> variant_terms() {
  return {{"AYE", lines_of(1, 1)},   {"AYUDA", lines_of(1, 1)}, {"AYZIG", lines_of(1, 1)},
          {"AZURE", lines_of(1, 1)}, {"AZZURO", lines_of(1, 1)}, {"BAT", lines_of(1, 1)},
          {"COMMA", lines_of(1, 1)}, {"COMPY", lines_of(1, 1)},  {"YAK", lines_of(1, 1)}};
}

std::vector<IndexTerm> tiny_terms() { return {{"AYE", lines_of(1, 1)}, {"BAT", lines_of(1, 1)}}; }

struct NearCase {
  const char* typed;
  const char* expect;   // the term whose record is the result; nullptr for 0
  bool unread = false;  // the result is the HASHDIR entry itself: nothing is read
};

class TermLookup : public ::testing::Test {
 protected:
  // Builds, checks and opens an index; record numbers by term afterwards.
  IndexFiles& open(const std::string& base, std::vector<IndexTerm> terms) {
    write(base, fixture::build_index(std::move(terms)));
    const IndexRecords& r = built_[base];
    EXPECT_EQ(textbase::check_index(bytes(base + ".QUQ"), bytes(base + ".QUI"), bytes(base + ".QUL")),
              std::vector<std::string>{});
    for (size_t i = 0; i < r.terms.size(); ++i)
      numbers_[base][std::string(textbase::term_text(r.terms[i].term))] = static_cast<int32_t>(i + 1);
    return reopen(base);
  }
  // Writes records as they stand (possibly broken on purpose).
  void write(const std::string& base, IndexRecords r) {
    fixture::write_index(dir / base, r);
    built_[base] = std::move(r);
  }
  IndexFiles& reopen(const std::string& base) {
    open_.push_back(std::make_unique<fixture::OpenIndex>(rt, dir / base));
    return open_.back()->files;
  }
  int32_t number(const std::string& base, const std::string& term) {
    return numbers_[base].at(std::string(textbase::term_text(make_term(term))));
  }
  static std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }
  std::vector<uint8_t> bytes(const std::string& name) { return bytes_of(testsupport::read_file(dir / name)); }

  void expect_near(const std::string& base, IndexFiles& idx, const std::vector<NearCase>& cases) {
    for (const NearCase& c : cases) {
      ASSERT_EQ(idx.qui->seek(0), platform::kOk);
      int32_t got = NEARTERMOF(rt, idx, make_term(c.typed));
      EXPECT_EQ(got, c.expect ? number(base, c.expect) : 0) << base << " " << c.typed;
      if (c.unread) {
        EXPECT_EQ(idx.qui->position(), 0u) << base << " " << c.typed << " was read";
      }
    }
  }

  static int stop_code(const std::function<void()>& f) { return testsupport::stop_code(f); }

  testsupport::TempDir dir;
  platform::TestHost host;
  textbase::Runtime rt{host};
  std::map<std::string, IndexRecords> built_;
  std::map<std::string, std::map<std::string, int32_t>> numbers_;
  std::vector<std::unique_ptr<fixture::OpenIndex>> open_;
};

TEST_F(TermLookup, TermrecofScansForwardPastCollidingTerms) {
  IndexFiles& idx = open("MAIN", main_terms());
  for (const char* t : {"AAAH", "AARDVARK", "AYUDA", "AZALEA", "AZURE", "AZZURO", "AYZIG", "CAT",
                        "CHARACTERISTICAL", "ZEBRA", "ZOO"})
    EXPECT_EQ(TERMRECOF(rt, idx, make_term(t)), number("MAIN", t)) << t;
  // Prefixes, extensions and gaps are not exact matches.
  for (const char* t : {"AZUR", "AZURES", "CA", "COMPUT", "ZZZ", "AYF", "                "})
    EXPECT_EQ(TERMRECOF(rt, idx, make_term(t)), 0) << t;
}

TEST_F(TermLookup, TermWithoutHashEntryIsNotReadFromTheTermFile) {
  IndexFiles& idx = open("MAIN", main_terms());
  ASSERT_EQ(idx.qui->seek(3), platform::kOk);
  EXPECT_EQ(TERMRECOF(rt, idx, make_term("QUAGMIRE")), 0);
  EXPECT_EQ(idx.qui->position(), 3u);
}

TEST_F(TermLookup, NeartermofInTheMainIndex) {
  IndexFiles& idx = open("MAIN", main_terms());
  expect_near("MAIN", idx,
              {
                  // A and AA skip the AAA terms of hash value 1.
                  {"A", "AARDVARK", true},
                  {"AA", "AARDVARK", true},
                  {"AAA", "AAAH", true},
                  // Up to three letters: the first term of the hash value, unread,
                  // even where the Y/Z folding puts an earlier term there.
                  {"AZ", "AZALEA", true},
                  {"AY", "AZALEA", true},
                  {"AZU", "AYUDA", true},
                  {"COM", "COMMA", true},
                  {"C", "CAT", false},  // CAA is empty: next value, letters checked
                  // One or two letters on an empty value: the next value's first term,
                  // which must fit the typed second letter.
                  {"BE", "BEE"},
                  {"BI", nullptr},
                  // Z alone is the first Z term unread; Z and letters scan the Z terms.
                  {"Z", "ZEBRA", true},
                  {"ZE", "ZEBRA"},
                  {"ZO", "ZOO"},
                  {"ZER", "ZERO"},
                  {"ZA", nullptr},
                  {"ZX", nullptr},
                  {"ZOX", nullptr},
                  // Four or more letters: the first term at or after them, if it begins so.
                  {"COMPU", "COMPUTE"},
                  {"COMPUTER", "COMPUTER"},
                  {"COMPUTERS", nullptr},
                  {"AZUR", "AZURE"},
                  {"AZZU", "AZZURO"},
                  {"COMPZ", nullptr},
                  {"CHARACTERISTICAL", "CHARACTERISTICAL"},
                  {"CHARACTERISTICAK", nullptr},  // all 16 letters must match
                  {"CHARACTERISTICAX", nullptr},
                  // Past every term of the scan: the last term of the index.
                  {"ZZZZZ", "ZOO"},
                  {"ZOOS", "ZOO"},
                  // A value without terms and three or more letters.
                  {"QQQ", nullptr},
                  {"QQQQ", nullptr},
              });
}

TEST_F(TermLookup, NeartermofWhereHashValuesAreEmpty) {
  IndexFiles& var = open("VAR", variant_terms());
  IndexFiles& tiny = open("TINY", tiny_terms());
  expect_near("VAR", var,
              {
                  // No term has AZ's value 601: the next non-empty value (AYE's), then
                  // a scan to the first term not below AZ, whose second letter is Z.
                  {"AZ", "AZURE"},
                  {"A", "AYE", true},
                  {"COMPU", nullptr},  // the next term is COMPY
                  {"ZZZZZ", nullptr},  // no Z terms at all
                  {"Z", nullptr},
                  {"YAKZ", "YAK"},  // the scan ends on the last record: taken whatever it holds
              });
  expect_near("TINY", tiny,
              {
                  {"AZ", nullptr},  // the scan stops at BAT
                  {"B", "BAT"},
                  {"BA", "BAT"},
                  {"BAT", "BAT", true},
                  {"C", nullptr},  // no later value has a term
              });
}

TEST_F(TermLookup, QuortermFillsExactlyTheTermsEntries) {
  IndexFiles& idx = open("MAIN", main_terms());
  CitationList list;
  for (int i = 0; i <= kMaxCitations; ++i) list.at[i] = {99, 99};
  TermCitations got = QUORTERM(rt, idx, make_term("AZURE"), list);
  EXPECT_TRUE(got.in_index);
  EXPECT_FALSE(got.cut);
  EXPECT_EQ(got.indexed, 3);
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.at[1], (DOCLINE{3, 4}));
  EXPECT_EQ(list.at[2], (DOCLINE{3, 9}));
  EXPECT_EQ(list.at[3], (DOCLINE{7, 1}));
  EXPECT_EQ(list.at[4], (DOCLINE{99, 99}));

  got = QUORTERM(rt, idx, make_term("AZURES"), list);
  EXPECT_FALSE(got.in_index);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.at[1], (DOCLINE{3, 4}));  // untouched
}

TEST_F(TermLookup, TermWithMoreThan4096CitationsIsCut) {
  IndexFiles& idx = open("MAIN", main_terms());
  CitationList list;
  TermCitations got = QUORTERM(rt, idx, make_term("MANY"), list);
  EXPECT_TRUE(got.cut);
  EXPECT_EQ(got.indexed, 5000);
  ASSERT_EQ(list.count, kMaxCitations);
  EXPECT_EQ(list.at[1], (DOCLINE{8, 1}));
  EXPECT_EQ(list.at[kMaxCitations], (DOCLINE{8, 4096}));
  EXPECT_EQ(cut_message(5000), "Term has 5000 citations: only the first 4096 are listed");
  // The term after it still finds its own citations.
  QUORTERM(rt, idx, make_term("ZEBRA"), list);
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.at[1], (DOCLINE{9, 1}));
}

// A term of more than 65535 citations has a saturated count field and all
// its citations: the true count is the distance to the next term's group,
// or to the end of .QUL for the last term.
TEST_F(TermLookup, ATermPast65535CitationsIsFoundWhole) {
  IndexFiles& idx = open("HUGE", {{"ATLAS", fixture::many_lines(1, 65535)},
                                  {"BULK", fixture::many_lines(3, 70000)},
                                  {"CAT", lines_of(9, 1)},
                                  {"ZILLION", fixture::many_lines(10, 131071)}});
  struct Case {
    const char* term;
    uint32_t count;
    bool maybe_cut;  // exactly 65535: an older build may have cut it there
  } cases[] = {{"ATLAS", 65535, true}, {"BULK", 70000, false}, {"CAT", 1, false}, {"ZILLION", 131071, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    std::unique_ptr<CitationList> all = new_growing_citation_list(rt);
    TermCitations got = QUORTERM(rt, idx, make_term(c.term), *all);
    EXPECT_EQ(got.indexed, c.count);
    EXPECT_FALSE(got.cut);
    EXPECT_EQ(got.maybe_cut_at_build, c.maybe_cut);
    ASSERT_EQ(all->count, c.count);
    const IndexRecords& r = built_["HUGE"];
    const size_t first = static_cast<size_t>(r.terms[static_cast<size_t>(number("HUGE", c.term) - 1)].first);
    EXPECT_EQ(all->at[c.count], r.doclines[first - 1 + c.count - 1]);

    // A list of fixed size keeps the first ones and says how many there are.
    CitationList fixed(kFormatMaxCitations);
    got = QUORTERM(rt, idx, make_term(c.term), fixed);
    EXPECT_EQ(got.indexed, c.count);
    EXPECT_EQ(got.cut, c.count > 65535u);
    EXPECT_EQ(fixed.count, std::min<uint32_t>(c.count, 65535));
  }
  EXPECT_EQ(cut_message(70000, 65535), "Term has 70000 citations: only the first 65535 are listed");
}

TEST_F(TermLookup, ASaturatedCountWhoseGroupIsShortOrRunsPastTheCitationsStops) {
  struct Case {
    const char* what;
    size_t term;  // 0-based record of the saturated count
  } cases[] = {{"a group of 3 citations", 0}, {"the last term's group of 1", 1}};
  for (const Case& c : cases) {
    IndexRecords r = fixture::build_index({{"AYE", lines_of(1, 3)}, {"BAT", lines_of(1, 1)}});
    r.terms[c.term].count = textbase::kSaturatedCount;
    std::string base = std::string("S") + std::to_string(&c - cases);
    write(base, std::move(r));
    IndexFiles& idx = reopen(base);
    std::unique_ptr<CitationList> list = new_growing_citation_list(rt);
    host.output.clear();
    EXPECT_EQ(stop_code([&] { QUORTERM(rt, idx, make_term(c.term == 0 ? "AYE" : "BAT"), *list); }), 100) << c.what;
    EXPECT_EQ(host.output.rfind("Runtime error 100 at ", 0), 0u) << c.what << ": " << host.output;
  }
}

// A read that fails anywhere in a lookup (the term's record or its
// citations) is the run-time error stop with the host's error, naming the
// file it was reading.
TEST_F(TermLookup, AReadErrorInTheMiddleOfALookupStopsAndNamesTheFile) {
  open("MAIN", main_terms());
  CitationList list;
  IndexFiles& counted = reopen("MAIN");
  const int before = host.calls(platform::HostCall::Read);
  QUORTERM(rt, counted, make_term("MANY"), list);
  const int reads = host.calls(platform::HostCall::Read) - before;
  ASSERT_GE(reads, 2);  // the term's record, then its citations
  for (int nth = 1; nth <= reads; ++nth) {
    SCOPED_TRACE(nth);
    IndexFiles& idx = reopen("MAIN");
    host.output.clear();
    host.fail_call(platform::HostCall::Read, nth, platform::kDiskRead);
    EXPECT_EQ(stop_code([&] { QUORTERM(rt, idx, make_term("MANY"), list); }), 100);
    EXPECT_EQ(host.output.rfind("Runtime error 100 at ", 0), 0u) << host.output;
    const std::string file = host.output.substr(host.output.find('\n') + 1);
    EXPECT_TRUE(file == "File: " + (dir / "MAIN.QUI") + "\n" || file == "File: " + (dir / "MAIN.QUL") + "\n") << file;
  }
}

TEST_F(TermLookup, SmallIndexIsReadRecordByRecord) {
  IndexFiles& idx = open("VAR", variant_terms());
  ASSERT_EQ(term_count(rt, idx), 9);
  EXPECT_EQ(citation_count(rt, idx), 9);
  EXPECT_EQ(textbase::term_text(read_termrec(rt, idx, 1).term), textbase::term_text(make_term("AYE")));
  EXPECT_EQ(textbase::term_text(read_termrec(rt, idx, 9).term), textbase::term_text(make_term("YAK")));
  EXPECT_EQ(read_termrec(rt, idx, 9).first, 9);
  EXPECT_EQ(stop_code([&] { read_termrec(rt, idx, 10); }), 100);
  EXPECT_EQ(stop_code([&] { read_termrec(rt, idx, 0); }), 100);
}

// ---- Index files that do not belong together.

TEST_F(TermLookup, HashEntryPastTheTermFileIsTheRuntimeErrorStop) {
  IndexRecords r = fixture::build_index(tiny_terms());
  r.hashdir.set_entry(textbase::HASHTERM(make_term("BAT")), 3);   // .QUI holds 2
  r.hashdir.set_entry(textbase::HASHTERM(make_term("CAT")), -4);
  write("BAD", std::move(r));
  IndexFiles& idx = reopen("BAD");
  CitationList list;
  struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"TERMRECOF", [&] { TERMRECOF(rt, idx, make_term("BAT")); }},
      {"QUORTERM", [&] { QUORTERM(rt, idx, make_term("BATS"), list); }},
      {"NEARTERMOF unread", [&] { NEARTERMOF(rt, idx, make_term("BAT")); }},
      {"NEARTERMOF next value", [&] { NEARTERMOF(rt, idx, make_term("B")); }},
      {"negative entry", [&] { TERMRECOF(rt, idx, make_term("CAT")); }},
  };
  for (auto& c : cases) {
    host.output.clear();
    EXPECT_EQ(stop_code(c.call), 100) << c.what;
    EXPECT_EQ(host.output.rfind("Runtime error 100 at ", 0), 0u) << c.what << ": " << host.output;
  }
}

TEST_F(TermLookup, TruncatedOrEmptyTermFileStopsInsteadOfReadingPastIt) {
  IndexRecords r = fixture::build_index(main_terms());
  write("CUT", r);
  // Keep the first 5 TERMRECs only: the Z entry now points past the end.
  std::string qui = testsupport::read_file(dir / "CUT.QUI");
  testsupport::write_file(dir / "CUT.QUI", qui.substr(0, 5 * textbase::kTermRecSize + 7));
  IndexFiles& idx = reopen("CUT");
  EXPECT_EQ(TERMRECOF(rt, idx, make_term("AARDVARK")), 2);
  EXPECT_EQ(stop_code([&] { NEARTERMOF(rt, idx, make_term("ZE")); }), 100);
  // The scan from AYUDA (record 5) reaches the end of the shortened file.
  EXPECT_EQ(TERMRECOF(rt, idx, make_term("AZURE")), 0);

  testsupport::write_file(dir / "NONE.QUI", "");
  testsupport::write_file(dir / "NONE.QUL", "");
  testsupport::write_file(dir / "NONE.QUQ", std::string(textbase::kHashDirSize, '\0'));
  IndexFiles& none = reopen("NONE");
  EXPECT_EQ(NEARTERMOF(rt, none, make_term("A")), 0);
  EXPECT_EQ(NEARTERMOF(rt, none, make_term("ZEBRA")), 0);
  EXPECT_EQ(TERMRECOF(rt, none, make_term("CAT")), 0);
  EXPECT_EQ(stop_code([&] { read_termrec(rt, none, 1); }), 100);
}

TEST_F(TermLookup, CitationsOutsideTheCitationFileStopBeforeAnyRead) {
  struct {
    const char* what;
    int32_t first;
    uint16_t count;
    int code;
    const char* output;
  } cases[] = {
      {"runs past the end", 2, 3, 100, "Runtime error 100 at "},
      {"first citation 0", 0, 1, 100, "Runtime error 100 at "},
      {"first citation negative", -7, 1, 100, "Runtime error 100 at "},
      {"count 0", 1, 0, 1, "*ERROR* QUORTERM reported valid ITERM, but no cits indexed\n"},
  };
  for (auto& c : cases) {
    IndexRecords r = fixture::build_index(tiny_terms());
    r.terms[1].first = c.first;  // BAT
    r.terms[1].count = c.count;
    std::string base = std::string("C") + std::to_string(&c - cases);
    write(base, std::move(r));
    IndexFiles& idx = reopen(base);
    CitationList list;
    list.count = 7;
    list.at[1] = {5, 5};
    host.output.clear();
    EXPECT_EQ(stop_code([&] { QUORTERM(rt, idx, make_term("BAT"), list); }), c.code) << c.what;
    EXPECT_EQ(host.output.rfind(c.output, 0), 0u) << c.what << ": " << host.output;
    EXPECT_EQ(list.count, 7) << c.what;
    EXPECT_EQ(list.at[1], (DOCLINE{5, 5})) << c.what;
  }
}

}  // namespace
}  // namespace query
