#include "query/boolean_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/test_host.h"
#include "query/tests/index_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/stop_code.h"

namespace query {
namespace {

using textbase::Runtime;
using textbase::DOCLINE;
using Cites = std::vector<DOCLINE>;

CitationList list_of(const Cites& cites) {
  CitationList l;
  for (const DOCLINE& d : cites) l.push(d);
  return l;
}

Cites entries(const CitationList& l) { return Cites(l.at.begin() + 1, l.at.begin() + 1 + l.count); }

std::vector<std::string> labels_of(const TermLabels& labels) {
  std::vector<std::string> v;
  for (int i = 1; i <= labels.count; ++i) v.emplace_back(textbase::term_text(labels.at[i]));
  return v;
}

std::string padded(std::string s) { return std::string(textbase::term_text(textbase::make_term(s))); }

// ---- Clean-up and parsing.

TEST(QueryCleanup, SpacesHyphensAndRepeatedSeparatorsGo) {
  struct {
    const char* typed;
    const char* text;
    const char* invalid;
  } cases[] = {
      {",,CAT  DOG", "CAT DOG", ""},
      {"  cat dog  ", "CAT DOG", ""},
      {"E-MAIL", "EMAIL", ""},
      {"-,CAT", "CAT", ""},           // the hyphen goes, then the comma stands first
      {"CAT , DOG", "CAT DOG", ""},   // the comma follows the space and goes
      {"CAT&;|DOG", "CAT&DOG", ""},
      {"CAT&", "CAT&", ""},           // a trailing separator stays
      {"cat+dog.bird_x|y;z,w", "CAT+DOG.BIRD_X|Y;Z,W", ""},
      {"R2D2", "R2D2", ""},
      {"CAT!", "CAT!", "!"},
      {"*CAT*", "*CAT*", "**"},
      {"caf\xe9", "CAF\xe9", "\xe9"},
      {"   ", "", ""},
  };
  for (auto& c : cases) {
    CleanedQuery q = clean_query(c.typed);
    EXPECT_EQ(q.text, c.text) << c.typed;
    EXPECT_EQ(q.invalid, c.invalid) << c.typed;
    EXPECT_EQ(q.valid(), std::string(c.invalid).empty()) << c.typed;
  }
  EXPECT_EQ(clean_query(std::string(300, 'A')).text.size(), kMaxQueryText);
}

TEST(QueryParse, GroupsTermsAndLabels) {
  QueryTable table;
  TermLabels labels;
  ASSERT_EQ(PARSEQUERY("CAT&DOG,BIRD", table, labels), ParseResult::Ok);
  ASSERT_EQ(table.group_count, 2);
  EXPECT_EQ(table.term_count[1], 2);
  EXPECT_EQ(table.term_count[2], 1);
  EXPECT_EQ(labels_of(labels), (std::vector<std::string>{padded("CAT"), padded("DOG"), padded("BIRD")}));
  EXPECT_EQ(query_group_text(table, 1), "OR # 1: CAT + DOG");
  EXPECT_EQ(query_group_text(table, 2), "OR # 2: BIRD");
  EXPECT_EQ(query_group_text(table, 3), "");

  // A trailing separator leaves an empty term in the table and the labels.
  ASSERT_EQ(PARSEQUERY("CAT&", table, labels), ParseResult::Ok);
  EXPECT_EQ(table.group_count, 1);
  EXPECT_EQ(table.term_count[1], 2);
  EXPECT_EQ(labels_of(labels), (std::vector<std::string>{padded("CAT"), padded("")}));
  EXPECT_EQ(query_group_text(table, 1), "OR # 1: CAT + ");
}

TEST(QueryParse, QueriesBeyondTheTableAreRefused) {
  std::string eight_groups = "A,B,C,D,E,F,G,H", eight_terms = "A B C D E F G H";
  std::string full;  // 8 groups of 8 terms of 16 letters: the largest query that fits
  for (int g = 0; g < 8; ++g)
    for (int t = 0; t < 8; ++t) full += std::string(16, static_cast<char>('A' + g)) + (t < 7 ? "&" : g < 7 ? "," : "");
  struct {
    std::string text;
    ParseResult result;
  } cases[] = {
      {eight_groups, ParseResult::Ok},
      {eight_groups + ",I", ParseResult::TooManyGroups},
      {eight_groups + ",", ParseResult::TooManyGroups},  // the empty ninth group counts
      {eight_terms, ParseResult::Ok},
      {eight_terms + " I", ParseResult::TooManyTerms},
      {eight_terms + "&", ParseResult::TooManyTerms},  // so does an empty ninth term
      {"X," + eight_terms + " I,Y", ParseResult::TooManyTerms},
      {std::string(16, 'Q'), ParseResult::Ok},
      {"CAT " + std::string(17, 'Q'), ParseResult::TermTooLong},
      {full, ParseResult::Ok},
  };
  for (auto& c : cases) {
    QueryTable table;
    TermLabels labels;
    PARSEQUERY("OLD", table, labels);
    EXPECT_EQ(PARSEQUERY(c.text, table, labels), c.result) << c.text;
    if (c.result == ParseResult::Ok) {
      EXPECT_GT(table.group_count, 0) << c.text;
    } else {
      // Refused: nothing of it, nor of the query before, is left.
      EXPECT_EQ(table.group_count, 0) << c.text;
      EXPECT_EQ(labels.count, 0) << c.text;
      EXPECT_FALSE(parse_message(c.result).empty());
    }
  }
  QueryTable table;
  TermLabels labels;
  ASSERT_EQ(PARSEQUERY(full, table, labels), ParseResult::Ok);
  EXPECT_EQ(labels.count, 64);
  EXPECT_EQ(textbase::term_text(table.terms[8][8]), std::string(16, 'H'));
  EXPECT_EQ(parse_message(ParseResult::TooManyGroups), "*PARSEQUERY* More than 8 OR groups in the query");
  EXPECT_EQ(parse_message(ParseResult::TooManyTerms), "*PARSEQUERY* More than 8 terms in one OR group");
  EXPECT_EQ(parse_message(ParseResult::TermTooLong), "*PARSEQUERY* Query term longer than 16 characters");
}

// ---- The list operations.

TEST(QueryLists, IsnearWithinTheProximity) {
  struct {
    DOCLINE x, y;
    uint16_t proximity;
    bool near;
  } cases[] = {
      {{1, 5}, {1, 5}, 0, true},   {{1, 5}, {1, 6}, 0, false}, {{1, 5}, {1, 6}, 1, true},
      {{1, 6}, {1, 5}, 1, true},   {{1, 5}, {1, 7}, 1, false}, {{1, 5}, {2, 5}, 9, false},
      {{1, 1}, {1, 3}, 2, true},   {{1, 3}, {1, 1}, 2, true},  {{1, 1}, {1, 65535}, 65534, true},
      {{1, 65535}, {1, 1}, 65533, false},
  };
  for (auto& c : cases)
    EXPECT_EQ(ISNEAR(c.x, c.y, c.proximity), c.near)
        << c.x.doc << "," << c.x.line << " " << c.y.doc << "," << c.y.line << " +-" << c.proximity;
}

TEST(QueryLists, AndmergePairsEachCitationOfBOnce) {
  struct {
    const char* what;
    Cites a, b;
    uint16_t proximity;
    Cites kept;
  } cases[] = {
      {"a empty", {}, {{1, 1}}, 1, {}},
      {"b empty", {{1, 1}, {1, 2}}, {}, 1, {}},
      {"one and one, near", {{1, 5}}, {{1, 6}}, 1, {{1, 5}}},
      {"one and one, far", {{1, 5}}, {{1, 7}}, 1, {}},
      {"two near one keep the first", {{1, 5}, {1, 6}}, {{1, 5}}, 1, {{1, 5}}},
      {"two near two", {{1, 5}, {1, 6}}, {{1, 5}, {1, 6}}, 1, {{1, 5}, {1, 6}}},
      {"a left when b runs out", {{1, 1}, {2, 1}, {3, 1}}, {{1, 1}}, 1, {{1, 1}}},
      {"b passed until it reaches a", {{3, 1}}, {{1, 1}, {2, 1}, {3, 2}}, 1, {{3, 1}}},
      {"greedy: b used by the first", {{1, 1}, {1, 3}}, {{1, 2}}, 1, {{1, 1}}},
      {"the document must match", {{1, 9}, {2, 1}}, {{2, 9}}, 65535, {{2, 1}}},
      {"mixed", {{1, 1}, {1, 5}, {1, 10}, {2, 3}, {3, 7}}, {{1, 2}, {1, 5}, {2, 8}, {3, 7}, {4, 1}}, 0,
       {{1, 5}, {3, 7}}},
  };
  for (auto& c : cases) {
    CitationList a = list_of(c.a), b = list_of(c.b);
    ANDMERGE(a, b, c.proximity);
    EXPECT_EQ(entries(a), c.kept) << c.what;
    EXPECT_EQ(entries(b), c.b) << c.what;
  }
}

TEST(QueryLists, CompactKeepsTheOrderOfWhatIsLeft) {
  CitationList l = list_of({{1, 1}, {0, 0}, {2, 0}, {0, 3}, {4, 4}, {1, 2}});
  COMPACT(l);
  EXPECT_EQ(entries(l), (Cites{{1, 1}, {4, 4}, {1, 2}}));
  CitationList none = list_of({{0, 0}, {0, 0}});
  COMPACT(none);
  EXPECT_EQ(none.count, 0);
}

// ---- Evaluation against an index.

class BooleanQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::write_index(dir / "PETS", fixture::build_index({
                                           {"CAT", {{1, 1}, {1, 5}, {1, 10}, {2, 3}, {3, 7}}},
                                           {"DOG", {{1, 2}, {1, 5}, {2, 8}, {3, 7}, {4, 1}}},
                                           {"BIRD", {{2, 3}, {5, 5}}},
                                           {"EMAIL", {{6, 1}}},
                                           {"MANY", fixture::lines_of(8, 4100)},
                                       }));
    index = std::make_unique<fixture::OpenIndex>(rt, dir / "PETS");
  }

  // The screen-free part of one pass: clean-up, parse, evaluate.
  Cites run(const std::string& typed, uint16_t proximity = 1) {
    CleanedQuery q = clean_query(typed);
    EXPECT_TRUE(q.valid()) << typed;
    EXPECT_EQ(PARSEQUERY(q.text, table, labels), ParseResult::Ok) << typed;
    outcome = EVALQUERY(rt, index->files, table, proximity, result);
    return entries(result);
  }

  testsupport::TempDir dir;
  platform::TestHost host;
  textbase::Runtime rt{host};
  std::unique_ptr<fixture::OpenIndex> index;
  QueryTable table;
  TermLabels labels;
  CitationList result;
  QueryOutcome outcome;
};

TEST_F(BooleanQuery, AndWithinTheProximity) {
  EXPECT_EQ(run("CAT DOG", 1), (Cites{{1, 1}, {1, 5}, {3, 7}}));
  EXPECT_EQ(run("CAT DOG", 0), (Cites{{1, 5}, {3, 7}}));
  EXPECT_EQ(run("CAT DOG", 5), (Cites{{1, 1}, {1, 5}, {2, 3}, {3, 7}}));
  EXPECT_EQ(run(",,cat  dog", 1), (Cites{{1, 1}, {1, 5}, {3, 7}}));
  EXPECT_EQ(run("CAT DOG BIRD", 1), Cites{});
  EXPECT_EQ(run("CAT&BIRD", 0), (Cites{{2, 3}}));
}

TEST_F(BooleanQuery, OrGroupsFollowOneAnother) {
  // All of CAT, then all of DOG: lines holding both are there twice.
  EXPECT_EQ(run("CAT,DOG"),
            (Cites{{1, 1}, {1, 5}, {1, 10}, {2, 3}, {3, 7}, {1, 2}, {1, 5}, {2, 8}, {3, 7}, {4, 1}}));
  EXPECT_EQ(run("CAT&DOG,BIRD"), (Cites{{1, 1}, {1, 5}, {3, 7}, {2, 3}, {5, 5}}));
  EXPECT_EQ(labels_of(labels), (std::vector<std::string>{padded("CAT"), padded("DOG"), padded("BIRD")}));
  EXPECT_EQ(run("E-MAIL"), (Cites{{6, 1}}));
  EXPECT_EQ(run("FOX,BIRD"), (Cites{{2, 3}, {5, 5}}));
}

TEST_F(BooleanQuery, QueriesThatMatchNothing) {
  EXPECT_EQ(run("CAT&"), Cites{});
  EXPECT_EQ(run("FOX BEAR,OWL"), Cites{});
  EXPECT_EQ(query_group_text(table, 1), "OR # 1: FOX + BEAR");
  EXPECT_EQ(query_group_text(table, 2), "OR # 2: OWL");
  // Each pass starts from an empty result.
  run("CAT");
  EXPECT_EQ(run("OWL"), Cites{});
}

TEST_F(BooleanQuery, AResultPastTheListsCapacityIsReportedNotStopped) {
  // MANY alone fills the list with its first 4096 and reports the cut.
  EXPECT_EQ(run("MANY").size(), 4096u);
  EXPECT_TRUE(outcome.cut);
  EXPECT_EQ(run("MANY CAT").size(), 0u);
  EXPECT_TRUE(outcome.cut);
  run("CAT");
  EXPECT_FALSE(outcome.cut);

  EXPECT_FALSE(outcome.over_limit);

  // BIRD's two and MANY's 4096 pass the capacity: no stop, no message.
  EXPECT_EQ(run("BIRD,MANY").size(), 4096u);
  EXPECT_TRUE(outcome.over_limit);
  EXPECT_EQ(host.output, "");
  // Exactly the capacity is a result like any other.
  EXPECT_EQ(run("MANY").size(), 4096u);
  EXPECT_FALSE(outcome.over_limit);
}

TEST_F(BooleanQuery, OrappendAddsToWhatIsThere) {
  CitationList r = list_of({{9, 9}});
  EXPECT_TRUE(ORAPPEND(r, list_of({{1, 1}, {1, 2}})));
  EXPECT_EQ(entries(r), (Cites{{9, 9}, {1, 1}, {1, 2}}));
  CitationList full;
  full.count = kMaxCitations - 1;
  EXPECT_TRUE(ORAPPEND(full, CitationList{}));  // nothing to add
  EXPECT_FALSE(ORAPPEND(full, list_of({{1, 1}, {1, 2}})));  // one fits, the other does not
  EXPECT_EQ(full.count, kMaxCitations);
  EXPECT_EQ(full.at[kMaxCitations], (textbase::DOCLINE{1, 1}));
}

// ---- A result that grows (the large limits): synthetic term lists, no index.

// A source that gives every term `per_term` citations: document d of term
// letter X is 'X' - 'A' + 1, lines 1 to per_term.
TermSource synthetic_terms(Runtime& rt, uint32_t per_term) {
  return [&rt, per_term](const textbase::Term& term, CitationList& list) {
    const uint32_t take = std::min(per_term, list.capacity());
    EXPECT_TRUE(make_room(rt, list, take));
    const auto doc = static_cast<uint16_t>(term[0] - 'A' + 1);
    for (uint32_t i = 1; i <= take; ++i) list.at[i] = DOCLINE{doc, static_cast<uint16_t>(i)};
    list.count = take;
    TermCitations found;
    found.in_index = true;
    found.indexed = static_cast<uint16_t>(per_term);
    found.cut = take < per_term;
    return found;
  };
}

QueryTable table_of(const std::string& typed) {
  QueryTable table;
  TermLabels labels;
  EXPECT_EQ(PARSEQUERY(clean_query(typed).text, table, labels), ParseResult::Ok);
  return table;
}

TEST(GrowingResult, EightFullTermsOredPassSixteenBits) {
  platform::TestHost host;
  Runtime rt{host};
  std::unique_ptr<CitationList> result = new_growing_citation_list(rt);
  QueryOutcome outcome = EVALQUERY(rt, table_of("A,B,C,D,E,F,G,H"), 1, *result, synthetic_terms(rt, 65535));
  EXPECT_FALSE(outcome.over_limit);
  EXPECT_FALSE(outcome.cut);
  ASSERT_EQ(result->count, 8u * 65535u);
  // Group by group, each in its order: the first and last of each.
  for (uint32_t g = 0; g < 8; ++g) {
    EXPECT_EQ(result->at[g * 65535 + 1], (DOCLINE{static_cast<uint16_t>(g + 1), 1}));
    EXPECT_EQ(result->at[(g + 1) * 65535], (DOCLINE{static_cast<uint16_t>(g + 1), 65535}));
  }
  // An AND within each group still merges on the grown lists.
  EXPECT_FALSE(EVALQUERY(rt, table_of("A A,C B"), 1, *result, synthetic_terms(rt, 65535)).over_limit);
  EXPECT_EQ(result->count, 65535u);  // A A pairs every line; C B nothing (other documents)
}

// A heap that grants tables up to `most` bytes.
struct SmallHeap : platform::TestHost {
  size_t most = 0;
  bool control(platform::HostControl& request) override {
    auto* heap = std::get_if<platform::hint::HeapGrants>(&request);
    if (!heap) return TestHost::control(request);
    heap->granted = heap->bytes <= most;
    return true;
  }
};

TEST(GrowingResult, AHeapThatRefusesMoreIsTheRefusalNotAStop) {
  SmallHeap host;
  host.most = 10001 * sizeof(DOCLINE);
  Runtime rt{host};
  std::unique_ptr<CitationList> result = new_growing_citation_list(rt);
  // 4000 fit the first room, 8000 the doubled one; 12000 are refused both
  // doubled and as needed: the result holds what it had room for.
  QueryOutcome outcome = EVALQUERY(rt, table_of("A,B,C"), 1, *result, synthetic_terms(rt, 4000));
  EXPECT_TRUE(outcome.over_limit);
  EXPECT_EQ(result->count, 8192u);
  EXPECT_EQ(host.output, "");
  host.most = SIZE_MAX;
  EXPECT_FALSE(EVALQUERY(rt, table_of("A,B,C"), 1, *result, synthetic_terms(rt, 4000)).over_limit);
  EXPECT_EQ(result->count, 12000u);

  // A doubling refused is tried once more at the size needed.
  platform::TestHost one_refusal;
  Runtime rt2{one_refusal};
  std::unique_ptr<CitationList> list = new_growing_citation_list(rt2);
  one_refusal.refuse_allocation(1);
  EXPECT_TRUE(make_room(rt2, *list, 5000));
  EXPECT_EQ(list->room(), 5000u);
}

TEST(GrowingResult, MakeRoomDoublesUpToTheLimitAndKeepsTheEntries) {
  platform::TestHost host;
  Runtime rt{host};
  std::unique_ptr<CitationList> list = new_growing_citation_list(rt);
  EXPECT_EQ(list->room(), 4096u);
  list->push(DOCLINE{3, 4});
  EXPECT_TRUE(make_room(rt, *list, 5000));
  EXPECT_EQ(list->room(), 8192u);
  EXPECT_EQ(list->at[1], (DOCLINE{3, 4}));
  EXPECT_TRUE(make_room(rt, *list, 100000));
  EXPECT_EQ(list->room(), 100000u);
  // A list of fixed size never grows past its capacity.
  CitationList fixed;
  EXPECT_TRUE(make_room(rt, fixed, 4096));
  EXPECT_FALSE(make_room(rt, fixed, 4097));
  EXPECT_EQ(fixed.room(), 4096u);
}

// Room a list is given is cleared entries, whether it is new, grown, or
// given back by a smaller size and taken again.
TEST(GrowingResult, RoomGivenToAListIsClearedEntries) {
  platform::TestHost host;
  Runtime rt{host};
  std::unique_ptr<CitationList> list = new_citation_list(rt);
  auto cleared_from = [&](uint32_t first) {
    for (uint32_t i = first; i <= list->room(); ++i)
      if (list->at[i] != DOCLINE{}) return false;
    return true;
  };
  EXPECT_TRUE(cleared_from(1));
  while (list->push(DOCLINE{7, 9})) {
  }
  resize_citation_list(rt, *list, 10);
  EXPECT_EQ(list->count, 10u);
  resize_citation_list(rt, *list, kMaxCitations);
  EXPECT_EQ(list->at[10], (DOCLINE{7, 9}));
  EXPECT_TRUE(cleared_from(11));
  resize_citation_list(rt, *list, kFormatMaxCitations);
  EXPECT_TRUE(cleared_from(11));
  list->limit = kUnlimitedCitations;
  EXPECT_TRUE(make_room(rt, *list, 100000));
  EXPECT_EQ(list->at[10], (DOCLINE{7, 9}));
  EXPECT_TRUE(cleared_from(11));
}

}  // namespace
}  // namespace query
