// The query language: what each typed form parses to (command B's forms
// keep their meaning), what is refused and why, and the evaluation of
// exclusions and phrases on a small real textbase, checked line by line.
#include "query/query_language.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/posix_host.h"
#include "query/boolean_query.h"
#include "query/phrase_match.h"
#include "query/query_eval.h"
#include "query/rank.h"
#include "query/term_lookup.h"
#include "query/tests/textbase_fixture.h"
#include "query/textbase.h"
#include "tests/support/program_run.h"

namespace query {
namespace {

using textbase::DOCLINE;
using Cites = Citations;

std::vector<std::string> groups_of(const std::string& typed) {
  ParseOutcome p = parse_query(typed);
  EXPECT_TRUE(p.ok) << typed << ": " << p.error;
  return query_group_lines(p.query);
}

TEST(QueryLanguage, EachFormParsesToItsGroups) {
  struct Case {
    const char* typed;
    std::vector<std::string> groups;
  } cases[] = {
      // Command B's forms, as command B reads them.
      {"lamp winter", {"OR # 1: LAMP + WINTER"}},
      {",,LAMP  winter", {"OR # 1: LAMP + WINTER"}},
      {"CAT , DOG", {"OR # 1: CAT + DOG"}},  // a run of separators is its first one
      {"cat&dog,bird", {"OR # 1: CAT + DOG", "OR # 2: BIRD"}},
      {"e-mail", {"OR # 1: EMAIL"}},
      {"CAT&", {"OR # 1: CAT + "}},  // the empty term at the end
      {"harb* tide", {"OR # 1: HARB* + TIDE"}},
      // The operator words, in capitals only.
      {"warranty OR license", {"OR # 1: WARRANTY", "OR # 2: LICENSE"}},
      {"cat AND dog", {"OR # 1: CAT + DOG"}},
      {"cat and dog", {"OR # 1: CAT + AND + DOG"}},
      {"Not lock", {"OR # 1: NOT + LOCK"}},
      {"cat , OR dog", {"OR # 1: CAT", "OR # 2: DOG"}},  // the word decides its run
      // Exclusions, phrases and parentheses.
      {"cat -dog", {"OR # 1: CAT + -DOG"}},
      {"cat NOT dog bird", {"OR # 1: CAT + -DOG + BIRD"}},
      {"a, b -c", {"OR # 1: A", "OR # 2: B + -C"}},
      {"\"spin lock\" -irq", {"OR # 1: \"SPIN LOCK\" + -IRQ"}},
      {"-\"spin lock\" lock", {"OR # 1: -\"SPIN LOCK\" + LOCK"}},
      {"\"Don't panic!\"", {"OR # 1: \"DON T PANIC\""}},
      {"(tide, harbour) -gull", {"OR # 1: (TIDE, HARBOUR) + -GULL"}},
      {"cat -(dog, bird)", {"OR # 1: CAT + -(DOG, BIRD)"}},
      {"(tide, harbour)", {"OR # 1: TIDE", "OR # 2: HARBOUR"}},  // a whole-query group is the groups
      {"( tide , harbour )", {"OR # 1: TIDE + HARBOUR"}},  // the run " , " is its space
      {"cat(dog)", {"OR # 1: CAT + DOG"}},
  };
  for (const Case& c : cases) EXPECT_EQ(groups_of(c.typed), c.groups) << c.typed;
}

TEST(QueryLanguage, WordsAreFoldedByTheRuleOfTheTextbase) {
  const textbase::TermRule words = textbase::TermRule::words();
  auto groups = [](const std::string& typed, textbase::TermRule rule) {
    ParseOutcome p = parse_query(typed, rule);
    EXPECT_TRUE(p.ok) << typed << ": " << p.error;
    return query_group_lines(p.query);
  };
  // Under QUORCITE's rule an underscore is an AND; under WORDS, next to a
  // term character, it is part of the word.
  EXPECT_EQ(groups("pthread_create", textbase::TermRule::quorcite()),
            (std::vector<std::string>{"OR # 1: PTHREAD + CREATE"}));
  EXPECT_EQ(groups("pthread_create _init", words), (std::vector<std::string>{"OR # 1: PTHREAD_CREATE + _INIT"}));
  EXPECT_EQ(groups("caf\x82 x86_64", words), (std::vector<std::string>{"OR # 1: CAFE + X86_64"}));
  // Under QUORCITE's rule an accented letter breaks the term, as the index
  // was cut: the word is searched as its letters before it (with a note).
  EXPECT_EQ(groups("caf\x82", textbase::TermRule::quorcite()), (std::vector<std::string>{"OR # 1: CAF"}));
  EXPECT_EQ(groups("\"Caf\x82 au lait\" \"x86_64 build\"", words),
            (std::vector<std::string>{"OR # 1: \"CAFE AU LAIT\" + \"X86_64 BUILD\""}));
}

TEST(QueryLanguage, LabelsAndPhrasesAreWhatIsMarked) {
  ParseOutcome p = parse_query("harb* \"the tide\" -gull, cat");
  ASSERT_TRUE(p.ok) << p.error;
  std::vector<std::string> labels;
  for (const auto& t : p.query.labels) labels.emplace_back(textbase::term_text(t));
  EXPECT_EQ(labels, (std::vector<std::string>{"HARB            ", "CAT             "}));
  EXPECT_EQ(p.query.phrases, (std::vector<std::vector<std::string>>{{"THE", "TIDE"}}));
}

TEST(QueryLanguage, RefusedQueriesSayWhy) {
  struct Case {
    const char* typed;
    const char* error_part;
  } cases[] = {
      {"-cat", "a group of exclusions only (-CAT)"},
      {"NOT cat", "exclusions only"},
      {"cat, -dog", "exclusions only (-DOG)"},
      {"-cat -dog", "exclusions only"},
      {"\"spin lock", "a phrase is not closed"},
      {"(cat, dog", "a '(' is not closed"},
      {"cat)", "a ')' has no '('"},
      {"cat ()", "empty parentheses"},
      {"cat OR", "'OR' has nothing after it"},
      {"AND cat", "'AND' has nothing before it"},
      {"cat AND OR dog", "stand next to each other"},
      {"cat NOT", "nothing after it to exclude"},
      {"cat NOT -dog", "twice in a row"},
      {"\"...\"", "holds no word"},
      {"*cat", "a '*' stands only at the end of a term"},
      {"a,b,c,d,e,f,g,h,i", "more than 8 OR groups"},
      {"a b c d e f g h i", "more than 8 terms in one group"},
  };
  for (const Case& c : cases) {
    ParseOutcome p = parse_query(c.typed);
    EXPECT_FALSE(p.ok) << c.typed;
    EXPECT_NE(p.error.find(c.error_part), std::string::npos) << c.typed << ": " << p.error;
  }
  // Characters that cannot stand in a query are all listed (one beep each);
  // inside a phrase any character may stand.
  ParseOutcome bad = parse_query("cats! dogs?");
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.invalid, "!?");
  EXPECT_EQ(bad.error.rfind("'!' cannot stand in a query", 0), 0u) << bad.error;
  EXPECT_TRUE(parse_query("\"cats! dogs?\"").ok);
  // Nothing to look for is not an error: command B ends on it.
  for (const char* empty : {"", "   ", ",,;", "-"}) {
    ParseOutcome e = parse_query(empty);
    EXPECT_TRUE(e.ok) << empty;
    EXPECT_TRUE(e.query.root.children.empty()) << empty;
  }
}

TEST(PhraseMatch, WordsAreCutAsTheIndexCutsThemAndRunOverOneLineEnd) {
  auto line = [](std::string_view text) {
    textbase::LINEREC r;
    std::copy(text.begin(), text.end(), r.text.begin());
    size_t f = text.find_first_not_of(' ');
    if (f != std::string_view::npos) {
      r.first = static_cast<uint8_t>(f + 1);
      r.last = static_cast<uint8_t>(text.find_last_not_of(' ') + 1);
    }
    return r;
  };
  struct Case {
    std::vector<std::string> lines;
    std::string phrase;
    size_t found;
  } cases[] = {
      {{"take the spin lock now"}, "spin lock", 1},
      {{"spin_lock(&x); spin, lock"}, "spin lock", 2},  // punctuation between words does not count
      {{"lock spin"}, "spin lock", 0},
      {{"a spin-lock"}, "spin lock", 0},  // the hyphen joins: SPINLOCK
      {{"a spin-lock"}, "spinlock", 1},
      {{"the spin", "lock is held"}, "spin lock", 1},  // over a line end
      {{"the spin", "", "lock is held"}, "spin lock", 0},  // not over a blank line
      {{"the spin", "----", "lock is held"}, "spin lock", 0},  // nor a line with no word
      {{"the infor-", "mation age"}, "information age", 1},  // a word split by a hyphen
      {{"to be or not to be"}, "to be", 2},  // short and excluded words count
      {{"spinning locks"}, "spin lock", 0},  // whole words only
      {{"Spin Lock SPIN LOCK"}, "spin lock", 2},
  };
  for (const Case& c : cases) {
    std::vector<textbase::LINEREC> recs;
    for (const std::string& l : c.lines) recs.push_back(line(l));
    EXPECT_EQ(find_phrase(text_words(recs), phrase_words(c.phrase)).size(), c.found) << c.phrase << " in "
                                                                                      << c.lines[0];
  }
}

TEST(QueryEval, AndMergeOnPlainListsIsAndmergeEntryForEntry) {
  std::mt19937 rng(27);
  for (int round = 0; round < 300; ++round) {
    auto make = [&rng](int n) {
      Cites c;
      for (int i = 0; i < n; ++i)
        c.push_back({static_cast<uint16_t>(1 + rng() % 3), static_cast<uint16_t>(1 + rng() % 12)});
      std::sort(c.begin(), c.end(), textbase::DOCLINELESS);
      return c;
    };
    Cites a = make(static_cast<int>(rng() % 8)), b = make(static_cast<int>(rng() % 8));
    const uint16_t p = static_cast<uint16_t>(rng() % 3);
    CitationList la, lb;
    for (const DOCLINE& d : a) la.push(d);
    for (const DOCLINE& d : b) lb.push(d);
    ANDMERGE(la, lb, p);
    and_merge(a, b, p);
    EXPECT_EQ(a, Cites(la.at.begin() + 1, la.at.begin() + 1 + la.count)) << "round " << round;
  }
}

TEST(QueryEval, AnExclusionDropsTheCitationsWithOneWithinTheProximity) {
  const Cites a = {{1, 1}, {1, 5}, {1, 9}, {2, 5}, {3, 1}};
  const Cites b = {{1, 4}, {1, 11}, {2, 6}, {4, 1}};
  struct Case {
    uint16_t proximity;
    Cites kept;
  } cases[] = {
      {0, a},
      {1, {{1, 1}, {1, 9}, {3, 1}}},
      {2, {{1, 1}, {3, 1}}},
      {65535, {{3, 1}}},  // another document never counts
  };
  for (const Case& c : cases) {
    Cites x = a;
    exclude_near(x, b, c.proximity);
    EXPECT_EQ(x, c.kept) << "proximity " << c.proximity;
  }
}

// ---- On a real textbase: the cited lines against the text.

class Lines : public LineSource {
 public:
  Lines(textbase::Runtime& rt, Textbase& tb) : rt_(rt), tb_(tb) {}
  textbase::LINEREC line(textbase::QUORADDR a) override {
    textbase::LINEREC r;
    size_t done = 0;
    uint8_t buf[textbase::kLineRecSize];
    textbase::check(rt_, tb_.qut.seek(static_cast<uint64_t>(a - 1)), tb_.qut);
    textbase::check(rt_, tb_.qut.read_block(buf, 1, done), tb_.qut);
    return done == 1 ? textbase::decode_linerec(buf) : r;
  }

 private:
  textbase::Runtime& rt_;
  Textbase& tb_;
};

struct QueryEvalOnText : ::testing::Test {
  static testsupport::TempDir* dir;
  static void SetUpTestSuite() {
    dir = new testsupport::TempDir;
    fixture::build_textbase(dir->path(), "BASE",
                            {
                                {"A.TXT",
                                 "Take the spin lock first.\n"   // 1
                                 "A lock, then the spin\n"        // 2
                                 "lock again.\n"                  // 3
                                 "\n"                             // 4
                                 "spin\n"                         // 5
                                 "\n"                             // 6
                                 "lock alone; a mutex here\n"},   // 7
                                {"B.TXT",
                                 "mutex and lock\n"               // 1
                                 "spin-lock is one word\n"        // 2
                                 "to be or not to be\n"},         // 3
                            });
  }
  static void TearDownTestSuite() { delete dir; }

  // The citations of a query, as (document, line) pairs.
  Cites eval(const std::string& typed, uint16_t proximity = 1) {
    testsupport::ScopedChdir in(dir->path());
    platform::PosixHost host;
    textbase::Runtime rt(host);
    Textbase tb(host);
    open_textbase(rt, tb, "BASE");
    ParseOutcome p = parse_query(typed);
    EXPECT_TRUE(p.ok) << typed << ": " << p.error;
    const IndexFiles index = tb.index();
    TermSource source = [&](const textbase::Term& t, CitationList& l) { return QUORTERM(rt, index, t, l); };
    Lines lines(rt, tb);
    EvalContext ctx{rt, *tb.docs, source, lines, proximity};
    return evaluate_query(ctx, p.query).result;
  }
};
testsupport::TempDir* QueryEvalOnText::dir = nullptr;

TEST_F(QueryEvalOnText, EachQueryCitesTheLinesItsRuleNames) {
  struct Case {
    const char* typed;
    uint16_t proximity;
    Cites cited;
  } cases[] = {
      {"\"spin lock\"", 1, {{1, 1}, {1, 2}}},           // line 2 runs on to line 3; 5 stops at the blank
      {"\"lock spin\"", 1, {}},
      {"\"to be\"", 1, {{2, 3}}},                        // no word in the index: the whole text, each line once
      {"\"spin lock\" -mutex", 1, {{1, 1}, {1, 2}}},
      {"lock -mutex", 0, {{1, 1}, {1, 2}, {1, 3}}},     // line 7 has MUTEX on it, B.1 too
      {"lock -mutex", 1, {{1, 1}, {1, 2}, {1, 3}}},
      {"lock NOT mutex", 5, {{1, 1}}},
      {"lock -spin", 0, {{1, 3}, {1, 7}, {2, 1}}},
      {"lock -\"spin lock\"", 0, {{1, 3}, {1, 7}, {2, 1}}},
      {"(mutex, spin) lock", 0, {{1, 1}, {1, 2}, {1, 7}, {2, 1}}},
      {"mutex OR \"spin lock\"", 1, {{1, 7}, {2, 1}, {1, 1}, {1, 2}}},  // the groups one after the other
      {"spinlock", 1, {{2, 2}}},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.typed, c.proximity), c.cited) << c.typed;
  EXPECT_EQ(eval("warranty OR lock"), eval("warranty, lock"));
}

TEST_F(QueryEvalOnText, RankingScoresTheDocumentsByTheirCitationsOfTheTerms) {
  testsupport::ScopedChdir in(dir->path());
  platform::PosixHost host;
  textbase::Runtime rt(host);
  Textbase tb(host);
  open_textbase(rt, tb, "BASE");
  ParseOutcome p = parse_query("lock, mutex");
  ASSERT_TRUE(p.ok);
  const IndexFiles index = tb.index();
  TermSource source = [&](const textbase::Term& t, CitationList& l) { return QUORTERM(rt, index, t, l); };
  Lines lines(rt, tb);
  EvalContext ctx{rt, *tb.docs, source, lines, 1};
  Evaluation ev = evaluate_query(ctx, p.query, true);
  std::vector<RankedDocument> r = rank_documents(*tb.docs, ev, 0);
  ASSERT_EQ(r.size(), 2u);
  // B: LOCK once and MUTEX once in 3 lines; A: LOCK 4 times, MUTEX once in
  // 7 lines. N = 2, each term in both documents: idf = ln(1 + 0.5 / 2.5).
  const double idf = std::log(1.2), avg = 5.0;
  auto part = [&](double tf, double len) { return idf * tf * 2.2 / (tf + 1.2 * (0.25 + 0.75 * len / avg)); };
  EXPECT_EQ(r[0].doc, 1);
  EXPECT_NEAR(r[0].score, part(4, 7) + part(1, 7), 1e-9);
  EXPECT_EQ(r[0].matching_lines, 4u);
  EXPECT_EQ(r[0].best, (DOCLINE{1, 7}));  // the line with both terms
  EXPECT_EQ(r[1].doc, 2);
  EXPECT_NEAR(r[1].score, part(1, 3) + part(1, 3), 1e-9);
  EXPECT_EQ(rank_documents(*tb.docs, ev, 1).size(), 1u);
}

// Words are folded by the textbase's rule; a word that cannot stand in the
// index as typed is searched as the index holds it, with a note that says
// why.
TEST(QueryLanguage, WordsAreFoldedByTheTextbasesRuleWithANoteWhereTheyCannotMatchAsTyped) {
  struct Case {
    textbase::TermRule rule;
    const char* typed;
    const char* term;  // the first term searched ("" for none)
    const char* note;  // "word: reason; searched" ("" for no note)
  } cases[] = {
      {textbase::TermRule::words(), "caf\x82", "CAFE", ""},
      {textbase::TermRule::words(), "Stra\xE1" "e", "STRASSE", ""},
      {textbase::TermRule::words(), "pthread_create", "PTHREAD_CREATE", ""},
      {textbase::TermRule::words(), "bzip2", "BZIP2", ""},
      {textbase::TermRule::words(), "internationalization", "INTERNATIONALIZA",
       "INTERNATIONALIZATION: a term holds 16 characters; INTERNATIONALIZA"},
      {textbase::TermRule::words(), "x", "X", "X: this textbase keeps terms of 2 characters or more; "},
      {textbase::TermRule::quorcite(), "bzip2", "BZIP", "BZIP2: this textbase keeps only letters in its terms; BZIP"},
      {textbase::TermRule::quorcite(), "caf\x82", "CAF", "CAF\x90: this textbase keeps only letters in its terms; CAF"},
      {textbase::TermRule::quorcite(), "ls", "LS", "LS: this textbase keeps terms of 3 letters or more; "},
      {textbase::TermRule::quorcite(), "pthread_create", "PTHREAD", ""},
  };
  for (const Case& c : cases) {
    ParseOutcome p = parse_query(c.typed, c.rule);
    ASSERT_TRUE(p.ok) << c.typed << ": " << p.error;
    const QueryNode& first = p.query.root.children.front().kind == QueryNode::Kind::kAnd
                                 ? p.query.root.children.front().children.front()
                                 : p.query.root.children.front();
    EXPECT_EQ(first.text, c.term) << c.typed;
    std::string note;
    if (!p.query.notes.empty())
      note = p.query.notes.front().word + ": " + p.query.notes.front().reason + "; " + p.query.notes.front().searched;
    EXPECT_EQ(note, c.note) << c.typed;
  }
  // A prefix's '*' is not counted: 16 characters and a '*' are the one
  // term of those 16.
  ParseOutcome p = parse_query("internationaliza*", textbase::TermRule::words());
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.query.root.children.front().kind, QueryNode::Kind::kTerm);
  EXPECT_EQ(p.query.root.children.front().text, "INTERNATIONALIZA");
  EXPECT_TRUE(p.query.notes.empty());
}

}  // namespace
}  // namespace query
