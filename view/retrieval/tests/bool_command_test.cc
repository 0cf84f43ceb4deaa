// Command B on the in-process screen: the query screen, the tones for
// invalid characters, refused queries, the hand-over to the viewer, the
// no-match listing and the refusal of a result of more than 4096 citations,
// on a small textbase built by the package's own programs.
#include "view/retrieval/bool_command.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "textbase/fileset.h"
#include "textbase/strings.h"
#include "view/core/colors.h"
#include "view/core/open_textbase.h"
#include "view/core/screen.h"
#include "view/core/tests/viewer_fixture.h"
#include "view/core/user_citations.h"
#include "view/retrieval/commands.h"
#include "tests/support/stop_code.h"

namespace view {
namespace {

using fixture::list_entries;
using textbase::DOCLINE;
using Cites = std::vector<DOCLINE>;

// Document 1 (A.TXT): CAT on lines 1, 5, 7; DOG on 2, 5, 10; BIRD on 11;
// EMAIL on 12 (typed E-MAIL); then filler up to line 30. Document 2
// (M.TXT): MANY on each of its 4100 lines.
std::map<std::string, std::string> pets() {
  std::string a =
      "The cat sleeps.\nA dog barks.\nQuiet.\nNothing.\nCat and dog play.\nQuiet again.\n"
      "A cat alone.\nRest.\nStill.\nA dog alone.\nA bird sings.\nSend e-mail today.\n";
  for (int i = 13; i <= 30; ++i) a += "Filler " + std::to_string(i) + ".\n";
  std::string m;
  for (int i = 0; i < 4100; ++i) m += "many\n";
  return {{"A.TXT", a}, {"M.TXT", m}};
}

uint8_t fg(uint8_t attr) { return attr & 0x0F; }

std::string label_text(const TermLabels& labels, int i) {
  return textbase::NOBLANKS(textbase::term_text(labels.at[i]));
}

// What the viewer was handed, and the screen at that moment.
struct Viewed {
  bool is_result_list = false;  // the list is the run's term citation list
  Cites cites;
  uint32_t count = 0;
  bool follow = false;
  std::vector<std::string> labels;
  std::string row4, row25;
};

struct BoolQueryTest : fixture::ViewerTest {
  void SetUp() override {
    fixture::build_textbase(dir.path(), "PETS", pets());
    st->textbase.names = textbase::SETNAMES("PETS");
    OPENTEXTBASE(*st);
    con.reset();
    st->bool_repeat = true;  // as command B leaves it for each pass
  }

  // One pass with the keys typed; the viewer only records what it got.
  void pass(const std::string& keys) {
    host.keys.type(keys);
    boolean_pass(*st, [this](ViewState& s, CitationList& list, uint32_t count, bool follow) {
      Viewed v;
      v.is_result_list = &list == s.term_cits.get();
      v.cites = list_entries(list);
      v.count = count;
      v.follow = follow;
      for (int i = 1; i <= s.labels.count; ++i) v.labels.push_back(label_text(s.labels, i));
      v.row4 = con.row_text(4);
      v.row25 = con.row_text(25);
      viewed.push_back(v);
    });
  }

  // Text of the query window's row y (screen rows 5 to 17), columns 6 to 63.
  std::string window_row(int y) const { return text(6, y, 58); }
  // The first screen row of the query window that starts with `s`, or 0.
  int row_starting(const std::string& s) const {
    for (int y = 5; y <= 17; ++y)
      if (window_row(y).compare(0, s.size(), s) == 0) return y;
    return 0;
  }

  std::vector<Viewed> viewed;
};

const std::string kPrompt = "Boolean Query \x10";
const std::string kBlank(80, ' ');

TEST_F(BoolQueryTest, QueryScreenFrameAndPromptInTheirColours) {
  pass("\r");
  // Frame from (4, 4) to (67, 19) in RULERCOLOR on black.
  struct {
    int x, y;
    uint8_t ch;
  } frame[] = {{4, 4, 201}, {67, 4, 187}, {4, 19, 200}, {67, 19, 188}, {30, 4, 205}, {30, 19, 205},
               {4, 10, 186}, {67, 10, 186}};
  for (auto& f : frame) {
    EXPECT_EQ(con.cell(f.x, f.y).ch, f.ch) << f.x << "," << f.y;
    EXPECT_EQ(attr(f.x, f.y), colour(RULERCOLOR)) << f.x << "," << f.y;
  }
  EXPECT_EQ(text(68, 4, 1), " ");
  EXPECT_EQ(text(6, 5, 15), kPrompt);
  EXPECT_EQ(fg(attr(6, 5)), colour(QUERYTITLE));
  EXPECT_EQ(text(5, 18, 62), std::string(62, ' '));

  // The empty line ended command B without viewing anything.
  EXPECT_FALSE(st->bool_repeat);
  EXPECT_TRUE(viewed.empty());
  EXPECT_EQ(st->labels.count, 0);
  EXPECT_EQ(host.output, "");
}

TEST_F(BoolQueryTest, ResultGoesToTheViewerInFollowModeWithEveryTermLabelled) {
  struct {
    const char* typed;
    uint16_t proximity;
    Cites want;
    std::vector<std::string> labels;
  } cases[] = {
      {"CAT DOG", 1, {{1, 1}, {1, 5}}, {"CAT", "DOG"}},
      {"CAT DOG", 0, {{1, 5}}, {"CAT", "DOG"}},
      // All of CAT, then all of DOG: line 5 holds both and comes twice.
      {"CAT,DOG", 1, {{1, 1}, {1, 5}, {1, 7}, {1, 2}, {1, 5}, {1, 10}}, {"CAT", "DOG"}},
      {"cat&dog,bird", 1, {{1, 1}, {1, 5}, {1, 11}}, {"CAT", "DOG", "BIRD"}},
      {",,CAT  DOG", 1, {{1, 1}, {1, 5}}, {"CAT", "DOG"}},
      {"E-MAIL", 1, {{1, 12}}, {"EMAIL"}},
      // The ';' follows a space and goes: DOG AND BIRD.
      {"  dog ; bird  ", 5, {{1, 10}}, {"DOG", "BIRD"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    viewed.clear();
    st->and_proximity = c.proximity;
    pass(std::string(c.typed) + "\r");
    ASSERT_EQ(viewed.size(), 1u);
    const Viewed& v = viewed[0];
    EXPECT_TRUE(v.is_result_list);
    EXPECT_EQ(v.cites, c.want);
    EXPECT_EQ(v.count, c.want.size());
    EXPECT_TRUE(v.follow);
    EXPECT_EQ(v.labels, c.labels);
    EXPECT_EQ(v.row4, kBlank);  // the query screen was cleared first
    EXPECT_EQ(v.row25, kBlank);
    EXPECT_TRUE(st->bool_repeat);
    EXPECT_EQ(host.keys.pending(), 0u);
  }
}

TEST_F(BoolQueryTest, InvalidCharactersBeepOnceEachAndTheLineIsAskedAgain) {
  pass("CAT!\r*cat*\r\r");
  EXPECT_EQ(con.take_bells(), 3);
  EXPECT_EQ(window_row(5), kPrompt + "CAT!" + std::string(58 - 19, ' '));
  EXPECT_EQ(window_row(6).substr(0, 20), kPrompt + "*cat*");
  EXPECT_EQ(window_row(7).substr(0, 16), kPrompt + " ");
  EXPECT_TRUE(viewed.empty());
  EXPECT_FALSE(st->bool_repeat);

  // A whole line of invalid characters: a tone each, the pitch held at
  // its ceiling once it gets there.
  st->bool_repeat = true;
  pass(std::string(query::kMaxQueryText, '!') + "\r\r");
  EXPECT_EQ(con.take_bells(), static_cast<int>(query::kMaxQueryText));
  EXPECT_TRUE(viewed.empty());
}

TEST(BeepFrequency, RisesByHalfRoundedAndStopsAtItsCeiling) {
  std::vector<uint16_t> got{kFirstBeepHz};
  for (int i = 0; i < 9; ++i) got.push_back(next_beep_frequency(got.back()));
  EXPECT_EQ(got, (std::vector<uint16_t>{256, 384, 576, 864, 1296, 1944, 2916, 4374, 6561, 9842}));
  EXPECT_EQ(next_beep_frequency(49827), kMaxBeepHz);  // 74740.5 does not fit
  EXPECT_EQ(next_beep_frequency(kMaxBeepHz), kMaxBeepHz);
  uint16_t f = kFirstBeepHz;
  for (size_t i = 0; i < query::kMaxQueryText; ++i) {
    uint16_t next = next_beep_frequency(f);
    ASSERT_GE(next, f);
    f = next;
  }
  EXPECT_EQ(f, kMaxBeepHz);
}

TEST_F(BoolQueryTest, QueryBeyondTheTableIsRefusedOnTheScreenAndAskedAgain) {
  struct {
    const char* typed;
    query::ParseResult why;
  } cases[] = {
      {"A,B,C,D,E,F,G,H,I", query::ParseResult::TooManyGroups},
      {"CAT,A B C D E F G H I", query::ParseResult::TooManyTerms},
      {"CAT ABCDEFGHIJKLMNOPQ", query::ParseResult::TermTooLong},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    st->bool_repeat = true;
    pass(std::string(c.typed) + "\r\r");
    std::string message(query::parse_message(c.why));
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(window_row(6).substr(0, message.size()), message);
    EXPECT_EQ(fg(attr(6, 6)), colour(TITLECOLOR));
    EXPECT_EQ(window_row(7).substr(0, 15), kPrompt);
    EXPECT_EQ(con.take_bells(), 0);
    EXPECT_TRUE(viewed.empty());
    EXPECT_EQ(st->labels.count, 0);
    EXPECT_FALSE(st->bool_repeat);  // the empty line after it ended command B
  }
  // At the limits the query is taken: 8 groups, and a term of 16 letters.
  st->bool_repeat = true;
  pass("A,B,C,D,E,F,G,CAT\r");
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0].cites, (Cites{{1, 1}, {1, 5}, {1, 7}}));
  EXPECT_EQ(viewed[0].labels.size(), 8u);
  pass("ABCDEFGHIJKLMNOP,BIRD\r");
  ASSERT_EQ(viewed.size(), 2u);
  EXPECT_EQ(viewed[1].cites, (Cites{{1, 11}}));
}

TEST_F(BoolQueryTest, NoMatchListsTheQueryAndWaitsForAKeyOnTheScreen) {
  struct {
    const char* typed;
    std::vector<std::string> groups;
  } cases[] = {
      {"fox bear,owl", {"OR # 1: FOX + BEAR", "OR # 2: OWL"}},
      {"CAT&", {"OR # 1: CAT + "}},  // the empty term matches nothing
      {"CAT BIRD", {"OR # 1: CAT + BIRD"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    pass(std::string(c.typed) + "\rx");
    EXPECT_TRUE(viewed.empty());
    EXPECT_EQ(host.keys.pending(), 0u);  // the key was read
    EXPECT_TRUE(st->bool_repeat);        // the next pass follows
    int prev = 5;
    for (const std::string& g : c.groups) {
      int y = row_starting(g);
      EXPECT_GT(y, prev) << g;
      prev = y;
    }
    int no_match = row_starting("No citations match Boolean criteria.");
    EXPECT_EQ(no_match, prev + 2);
    EXPECT_EQ(fg(attr(6, no_match)), colour(TITLECOLOR));
    int press = row_starting("Press any key to continue...");
    EXPECT_EQ(press, no_match + 2);
    EXPECT_EQ(fg(attr(6, press)), colour(QUERYCOLOR));
    EXPECT_EQ(host.output, "");  // all of it on the screen, nothing on stdout
  }
}

TEST_F(BoolQueryTest, EmptyLineEndsCommandB) {
  // A query, the viewer's leave key (ignored by the line input when the
  // viewer is not linked), then a line that the clean-up empties.
  host.keys.type("cat\r\x1b , \r");
  BOOLCOMMAND(*st);
  EXPECT_FALSE(st->bool_repeat);
  EXPECT_EQ(host.keys.pending(), 0u);
  EXPECT_EQ(st->labels.count, 0);  // the last pass started from empty tables
}

TEST_F(BoolQueryTest, TermCutTo4096IsShownOnRow25WhileViewing) {
  pass("many\r");
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0].count, kMaxCitations);
  EXPECT_EQ(viewed[0].row25.substr(0, kQueryCutMessage.size()), kQueryCutMessage);
  EXPECT_EQ(con.row_text(25), kBlank);  // cleared when the viewer returns
}

TEST_F(BoolQueryTest, AResultPastTheLimitIsRefusedOnTheQueryScreenAndTheListsStay) {
  pass("cat\r");
  ASSERT_EQ(viewed.size(), 1u);
  ADDUSERCIT(*st, DOCLINE{1, 7});
  const Cites term_cits = list_entries(*st->term_cits);
  ASSERT_EQ(term_cits, (Cites{{1, 1}, {1, 5}, {1, 7}}));

  // MANY's 4096 and CAT's 3: refused, and the next query is asked for (the
  // script ends while the line input waits for it).
  EXPECT_EQ(testsupport::stop_code([&] { pass("many,cat\r"); }), -1);
  const std::string message = over_limit_message(kMaxCitations);
  EXPECT_EQ(message, "More than 4096 citations match: enter a narrower query");
  EXPECT_EQ(window_row(6).substr(0, message.size()), message);
  EXPECT_EQ(fg(attr(6, 6)), colour(TITLECOLOR));
  EXPECT_EQ(window_row(7).substr(0, 15), kPrompt);
  EXPECT_EQ(viewed.size(), 1u);
  EXPECT_EQ(host.output, "");  // no stop
  EXPECT_EQ(list_entries(*st->term_cits), term_cits);
  ASSERT_EQ(st->labels.count, 1);
  EXPECT_EQ(label_text(st->labels, 1), "CAT");
  EXPECT_EQ(list_entries(*st->user_cits), (Cites{{1, 7}}));

  // A narrower query after the refusal is viewed as usual.
  pass("many,cat\rmany\r");
  ASSERT_EQ(viewed.size(), 2u);
  EXPECT_EQ(viewed[1].count, kMaxCitations);
  EXPECT_TRUE(viewed[1].is_result_list);
  EXPECT_EQ(viewed[1].labels, (std::vector<std::string>{"MANY"}));
}

TEST_F(BoolQueryTest, WithTheLargeLimitsTheResultGrowsPastTheDosRefusal) {
  st->rt.limits = textbase::kLargeLimits;
  pass("many,cat\r");
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0].count, 4103u);  // MANY's 4100 and CAT's 3
  EXPECT_TRUE(viewed[0].is_result_list);
  EXPECT_EQ(viewed[0].cites.back(), (DOCLINE{1, 7}));
  EXPECT_EQ(host.output, "");
  // The next pass starts from the list it left, and a smaller result.
  pass("cat\r");
  ASSERT_EQ(viewed.size(), 2u);
  EXPECT_EQ(viewed[1].cites, (Cites{{1, 1}, {1, 5}, {1, 7}}));
}

// ---- On a textbase made by quor build: the query language.

struct BoolQueryOnBuiltTest : BoolQueryTest {
  void SetUp() override {
    ::mkdir((dir / "src").c_str(), 0755);
    for (const auto& [name, text] : pets()) testsupport::write_file(dir / ("src/" + name), text);
    testsupport::RunOptions in_dir;
    in_dir.cwd = dir.path();
    auto r = testsupport::run_program(testsupport::bin("quor"), {"build", "-q", "PETS", "src"}, in_dir);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    st->textbase.names = textbase::SETNAMES("PETS");
    OPENTEXTBASE(*st);
    ASSERT_NE(st->textbase.record, nullptr);
    con.reset();
    st->bool_repeat = true;
  }
};

TEST_F(BoolQueryOnBuiltTest, ExclusionsPhrasesAndOperatorWordsAreViewed) {
  struct {
    const char* typed;
    Cites want;
    std::vector<std::string> labels;
  } cases[] = {
      {"cat -dog", {{1, 7}}, {"CAT"}},
      {"cat NOT dog", {{1, 7}}, {"CAT"}},
      {"\"cat and dog\"", {{1, 5}}, {}},
      {"cat OR bird", {{1, 1}, {1, 5}, {1, 7}, {1, 11}}, {"CAT", "BIRD"}},
      {"(dog, bird) -cat", {{1, 10}, {1, 11}}, {"DOG", "BIRD"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    viewed.clear();
    pass(std::string(c.typed) + "\r");
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0].cites, c.want);
    EXPECT_EQ(viewed[0].labels, c.labels);
  }
  EXPECT_EQ(st->phrases, (std::vector<std::vector<std::string>>{}));  // the last query had none
  pass("\"cat and dog\"\r");
  EXPECT_EQ(st->phrases, (std::vector<std::vector<std::string>>{{"CAT", "AND", "DOG"}}));
}

TEST_F(BoolQueryOnBuiltTest, ARefusedQuerySaysWhyAndInvalidCharactersStillBeep) {
  pass("-cat\rcat!\r\r");
  EXPECT_EQ(window_row(6).substr(0, 26), "a group of exclusions only");
  EXPECT_EQ(fg(attr(6, 6)), colour(TITLECOLOR));
  EXPECT_EQ(con.take_bells(), 1);
  EXPECT_TRUE(viewed.empty());
  EXPECT_FALSE(st->bool_repeat);
  // Nothing matched: the groups are listed as command B lists them.
  st->bool_repeat = true;
  pass("cat -cat\r \r\r");
  EXPECT_NE(row_starting("OR # 1: CAT + -CAT"), 0);
  EXPECT_NE(row_starting("No citations match Boolean criteria."), 0);
}

}  // namespace
}  // namespace view
