// quor find on small textbases: the citations and their order are those of
// the viewer's command B (its clean-up, parse and evaluation run here
// in-process on the same files), printed as NAME:LINE:text; the counts,
// names, prefixes, colours and every way out.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/posix_host.h"
#include "query/boolean_query.h"
#include "query/textbase.h"
#include "quor/citation_lines.h"
#include "quor/tests/quor_fixture.h"
#include "textbase/records.h"

namespace {

using quor::fixture::run_quor;

// The lines command B lists for a query: the viewer's own steps on the
// textbase, each citation printed from the raw .QUT bytes.
std::string command_b_lines(const std::string& dir, const std::string& base, const std::string& typed,
                            uint16_t proximity) {
  testsupport::ScopedChdir in(dir);
  platform::PosixHost host;
  textbase::Runtime rt(host);
  query::Textbase tb(host);
  query::open_textbase(rt, tb, base);
  query::CleanedQuery cleaned = query::clean_query(typed);
  EXPECT_TRUE(cleaned.valid()) << typed;
  query::QueryTable table;
  query::TermLabels labels;
  EXPECT_EQ(query::PARSEQUERY(cleaned.text, table, labels), query::ParseResult::Ok);
  auto result = query::new_citation_list(rt);
  query::EVALQUERY(rt, tb.index(), table, proximity, *result);

  const std::string qut = testsupport::read_file(dir + "/" + base + ".QUT");
  std::string lines;
  for (uint32_t i = 1; i <= result->count; ++i) {
    const textbase::DOCLINE d = result->at[i];
    const textbase::DocEntry& doc = (*tb.docs)[d.doc];
    std::string name(tb.docs->name_view(d.doc));
    name.erase(name.find_last_not_of(' ') + 1);
    const size_t at = static_cast<size_t>(doc.first_line + d.line - 2) * textbase::kLineRecSize;
    const auto rec = textbase::decode_linerec(reinterpret_cast<const uint8_t*>(qut.data()) + at);
    lines += name + ":" + std::to_string(d.line) + ":" + std::string(rec.view()) + "\n";
  }
  return lines;
}

// The sample textbase is built once and shared by the whole suite, so a test here must not change
// its files; tests that damage or rebuild a textbase use the other fixture, which has a directory
// for each test.
struct FindOnSample : ::testing::Test {
  static testsupport::TempDir* dir;
  static void SetUpTestSuite() {
    dir = new testsupport::TempDir;
    quor::fixture::build_sample(dir->path());
  }
  static void TearDownTestSuite() { delete dir; }
};
testsupport::TempDir* FindOnSample::dir = nullptr;

TEST_F(FindOnSample, TheDemoQueryPrintsCommandBsCitationsInItsOrder) {
  auto r = run_quor(dir->path(), {"find", "SAMPLE", "lamp winter, bread"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string expected = command_b_lines(dir->path(), "SAMPLE", "lamp winter, bread", 1);
  // Without this, two empty results would compare equal and the test would prove nothing.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(r.out, expected);
}

TEST_F(FindOnSample, QueriesAgreeWithCommandBWhateverTheirSpellingAndProximity) {
  struct Case {
    // Several words here stand for one query with blanks between them: "lamp", "winter" is checked
    // against "lamp winter". The options among them cover three spellings of the proximity: -p 0,
    // -p5 and --proximity=30.
    std::vector<std::string> words;  // as given to quor find
    std::string typed;               // as typed on the viewer's query line
    // Cases that give no option expect 1, which pins the default of quor find.
    uint16_t proximity;
  };
  const Case cases[] = {
      {{"harbour"}, "harbour", 1},
      {{"lamp", "winter"}, "lamp winter", 1},
      {{",,LAMP  winter"}, ",,LAMP  winter", 1},
      {{"lamp&winter|bread;tide"}, "lamp&winter|bread;tide", 1},
      {{"-p", "0", "lamp+winter"}, "lamp+winter", 0},
      {{"-p5", "lamp.winter_bread"}, "lamp.winter_bread", 5},
      {{"--proximity=30", "tide", "harbour"}, "tide harbour", 30},
      {{"bread,bread"}, "bread,bread", 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"find", "SAMPLE"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    auto r = run_quor(dir->path(), args);
    const std::string expected = command_b_lines(dir->path(), "SAMPLE", c.typed, c.proximity);
    EXPECT_EQ(r.out, expected) << c.typed;
    // The exit code follows the result: 0 when something was cited, 1 when the query was good but
    // found nothing.
    EXPECT_EQ(r.exit_code, expected.empty() ? 1 : 0) << c.typed << "\n" << r.err;
  }
}

TEST_F(FindOnSample, CountAndNamesAnswerTheSameQuery) {
  const std::string lines = command_b_lines(dir->path(), "SAMPLE", "lamp winter, bread", 1);
  auto c = run_quor(dir->path(), {"find", "-c", "SAMPLE", "lamp winter, bread"});
  EXPECT_EQ(c.exit_code, 0);
  // Each citation ends in one newline, so counting newlines gives the number -c must print.
  EXPECT_EQ(c.out, std::to_string(std::count(lines.begin(), lines.end(), '\n')) + "\n");
  // Each document once, in the order of its first citation.
  std::string names;
  // Relies on the last line ending in a newline: the step then lands on size() and the loop ends.
  // Without it, npos + 1 would wrap to 0 and start over.
  for (size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1) {
    std::string name = lines.substr(at, lines.find(':', at) - at) + "\n";
    if (names.find(name) == std::string::npos) names += name;
  }
  // The option stands after the textbase name here and before it in the -c run, so both places are
  // covered.
  auto l = run_quor(dir->path(), {"find", "SAMPLE", "-l", "lamp winter, bread"});
  EXPECT_EQ(l.exit_code, 0);
  EXPECT_EQ(l.out, names);
}

TEST_F(FindOnSample, NothingMatchedIsExitOneWithNothingPrinted) {
  // Covers an unknown term, an operator with nothing after it, and a known term joined to an
  // unknown one. None of them is an error, which would be exit code 2.
  for (std::vector<std::string> q : {std::vector<std::string>{"zzzzz"}, {"lamp&"}, {"lamp", "zzzzz"}}) {
    std::vector<std::string> args = {"find", "SAMPLE"};
    args.insert(args.end(), q.begin(), q.end());
    auto r = run_quor(dir->path(), args);
    EXPECT_EQ(r.exit_code, 1) << q[0];
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    auto c = run_quor(dir->path(), {"find", "-c", "SAMPLE", q[0]});
    // The count run is given only the first word, so for the two-word query it counts "lamp" alone
    // and says nothing about the pair.
    if (q.size() == 1) {
      EXPECT_EQ(c.out, "0\n");
    }
  }
}

struct FindOnFixture : ::testing::Test {
  testsupport::TempDir dir;
  // Called by the tests rather than from SetUp, so that each can choose its documents and one can
  // look for a textbase before there is any.
  void build(const std::map<std::string, std::string>& docs = query::fixture::three_documents()) {
    query::fixture::build_textbase(dir.path(), "BASE", docs);
  }
};

TEST_F(FindOnFixture, EachCitationIsNameLineAndTextTrimmed) {
  build();
  auto r = run_quor(dir.path(), {"find", "BASE", "harbour"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "ALPHA.TXT:1:Harbour lights and the evening tide.\n"
            "ALPHA.TXT:3:Gulls over the harbour.\n"
            "BETA.TXT:4:The harbour master signs.\n");
}

TEST_F(FindOnFixture, CodePage437TextComesOutInUtf8) {
  // The literal is cut after \xE1 because a hex escape takes in every hex digit that follows, and
  // the "e" would be one.
  build({{"PC.TXT",
          "M\x81ller and Stra\xE1"
          "e by the harbour \xC4\xC4\n"}});
  auto r = run_quor(dir.path(), {"find", "BASE", "harbour"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "PC.TXT:1:M\u00fcller and Stra\u00dfe by the harbour \u2500\u2500\n");
}

TEST_F(FindOnFixture, APrefixTermStandsForEveryTermItBeginsMergedWithoutDuplicates) {
  build({{"A.TXT", "tide and tides\nno match here\nthe tidal race\n"}, {"B.TXT", "tides again\nharbour\n"}});
  auto r = run_quor(dir.path(), {"find", "BASE", "tid*"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The first line holds both TIDE and TIDES but is printed once, and TIDAL brings in the third
  // line.
  EXPECT_EQ(r.out, "A.TXT:1:tide and tides\nA.TXT:3:the tidal race\nB.TXT:1:tides again\n");
  // As one term of a group, ANDed with another.
  auto a = run_quor(dir.path(), {"find", "-p", "1", "BASE", "harbour TIDES*"});
  // The words are on neighbouring lines, tides on 1 and harbour on 2, so a proximity of 1 joins
  // them; the line printed is that of the first term.
  EXPECT_EQ(a.out, "B.TXT:2:harbour\n");
  // A whole term with the star is the term and its longer forms.
  auto w = run_quor(dir.path(), {"find", "BASE", "tides*"});
  EXPECT_EQ(w.out, "A.TXT:1:tide and tides\nB.TXT:1:tides again\n");
  auto none = run_quor(dir.path(), {"find", "BASE", "zeb*"});
  EXPECT_EQ(none.exit_code, 1);
}

TEST_F(FindOnFixture, AResultPastSixteenBitsIsPrintedWhole) {
  // Two terms of 40,000 citations each, ORed: 80,000, past what a 16-bit
  // count holds (the textbase built with the large limits).
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "alpha beta\n";
  query::fixture::build_textbase(dir.path(), "BASE", {{"BIG.TXT", text}}, {{"QUOR_LIMITS", "large"}});
  auto c = run_quor(dir.path(), {"find", "-c", "BASE", "alpha,beta"});
  EXPECT_EQ(c.exit_code, 0) << c.err;
  // Every line counts twice, as the OR of two terms keeps both citations, unlike a prefix, which
  // merges them. Held in 16 bits, the count would come out as 80000 - 65536 = 14464.
  EXPECT_EQ(c.out, "80000\n");
  auto r = run_quor(dir.path(), {"find", "BASE", "alpha,beta"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // All of ALPHA's, then all of BETA's, each in line order.
  std::string expected;
  for (int pass = 0; pass < 2; ++pass)
    for (int line = 1; line <= 40000; ++line) expected += "BIG.TXT:" + std::to_string(line) + ":alpha beta\n";
  // Compared inside EXPECT_TRUE so that a failure reports two sizes instead of printing two
  // strings of nearly two million bytes each.
  EXPECT_TRUE(r.out == expected) << r.out.size() << " bytes, " << expected.size() << " expected";
}

TEST_F(FindOnFixture, ColourMarksTheTermsAsTheViewerDoes) {
  build({{"A.TXT", "Harbour lights, the harbourmaster\nand an e-mail from the tide-\nwaiter\n"}});
  const std::string on(quor::kMarkOn), off(quor::kMarkOff);
  auto r = run_quor(dir.path(), {"find", "--color=always", "BASE", "harbour"});
  // Every occurrence, inside longer words too, drawn to the word's end.
  EXPECT_EQ(r.out, "A.TXT:1:" + on + "Harbour" + off + " lights, the " + on + "harbourmaster" + off + "\n");
  // A hyphenated word found by its whole-word comparison.
  auto e = run_quor(dir.path(), {"find", "--color", "always", "BASE", "email"});
  // The hyphen inside the word does not stop the match, and the mark covers the word as written,
  // hyphen included.
  EXPECT_EQ(e.out, "A.TXT:2:and an " + on + "e-mail" + off + " from the tide-\n");
  // Off by default when standard output is not a terminal, and with never.
  for (std::vector<std::string> args : {std::vector<std::string>{"find", "BASE", "harbour"},
                                        {"find", "--color=never", "BASE", "harbour"},
                                        {"find", "--color=auto", "BASE", "harbour"}})
    EXPECT_EQ(run_quor(dir.path(), args).out.find('\x1b'), std::string::npos);
  // NO_COLOR turns off only the automatic choice.
  auto forced = run_quor(dir.path(), {"find", "--color=always", "BASE", "harbour"}, {{"NO_COLOR", "1"}});
  // The run helper unsets NO_COLOR unless it is passed in, so only this run sees it.
  EXPECT_NE(forced.out.find(on), std::string::npos);
}

TEST_F(FindOnFixture, ErrorsNameTheFileAndExitTwo) {
  // No textbase at all.
  auto missing = run_quor(dir.path(), {"find", "NOSUCH", "harbour"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "quor find: NOSUCH.QUT: no such textbase file\n");

  build();
  // A base named by one of its files is that textbase; with no such
  // textbase the message names the file the user gave.
  for (const char* named : {"BASE.QUT", "base.qud"}) {
    auto by_file = run_quor(dir.path(), {"find", "-c", named, "harbour"});
    EXPECT_EQ(by_file.exit_code, 0) << named << ": " << by_file.err;
    EXPECT_EQ(by_file.out, run_quor(dir.path(), {"find", "-c", "BASE", "harbour"}).out);
  }
  EXPECT_EQ(run_quor(dir.path(), {"find", "NOSUCH.QUT", "harbour"}).err, "quor find: NOSUCH.QUT: no such textbase file\n");

  // One file of the set missing.
  std::filesystem::rename(dir / "BASE.QUL", dir / "KEEP.QUL");
  auto no_qul = run_quor(dir.path(), {"find", "BASE", "harbour"});
  EXPECT_EQ(no_qul.exit_code, 2);
  EXPECT_EQ(no_qul.err.rfind("quor find: BASE.QUL: ", 0), 0u) << no_qul.err;
  std::filesystem::rename(dir / "KEEP.QUL", dir / "BASE.QUL");

  // A damaged file: the viewer's start-up check, with its message.
  const std::string qui = testsupport::read_file(dir / "BASE.QUI");
  testsupport::write_file(dir / "BASE.QUI", qui.substr(0, qui.size() - 1));
  auto damaged = run_quor(dir.path(), {"find", "BASE", "harbour"});
  EXPECT_EQ(damaged.exit_code, 2);
  EXPECT_EQ(damaged.err, "quor find: QUOR index file BASE.QUI is not a file of 22-byte term records\n");
  testsupport::write_file(dir / "BASE.QUI", qui);

  struct Bad {
    std::vector<std::string> args;
    std::string err_start;
  };
  const Bad bad[] = {
      {{"find", "BASE", "harbour!"}, "quor find: bad query: '!' cannot stand in a query"},
      {{"find", "BASE", "*tide"}, "quor find: bad query: a '*' stands only at the end of a term"},
      {{"find", "BASE", "   "}, "quor find: bad query: the query is empty"},
      {{"find", "BASE", "a,b,c,d,e,f,g,h,i"}, "quor find: bad query: "},
      {{"find", "BASE"}, "quor find: the QUERY is missing\nusage: quor find"},
      {{"find", "-x", "BASE", "tide"}, "quor find: unknown option '-x'\nusage: quor find"},
      {{"find", "-p", "70000", "BASE", "tide"}, "quor find: the proximity is a number of lines from 0 to 65535"},
      {{"find", "--color=pink", "BASE", "tide"}, "quor find: --color is auto, always or never"},
      {{"find", "-c", "-l", "BASE", "tide"}, "quor find: -c and -l cannot go together"},
  };
  for (const Bad& b : bad) {
    auto r = run_quor(dir.path(), b.args);
    EXPECT_EQ(r.exit_code, 2) << b.args.back();
    EXPECT_EQ(r.out, "") << b.args.back();
    EXPECT_EQ(r.err.rfind(b.err_start, 0), 0u) << r.err;
  }
}

TEST_F(FindOnFixture, AQueryWordMayFollowTheEndOfOptions) {
  build();
  // After "--" a word beginning with '-' is the query's: an exclusion.
  auto r = run_quor(dir.path(), {"find", "-c", "BASE", "--", "harbour", "-gulls"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "2\n");
}

// A small collection for the new forms: phrases over line ends, words the
// index leaves out, exclusions within the proximity.
const std::map<std::string, std::string> kLocks = {
    {"A.TXT",
     "Take the spin lock first.\n"
     "A lock, then the spin\n"
     "lock again.\n"
     "\n"
     "spin\n"
     "\n"
     "lock alone; a mutex here\n"},
    {"B.TXT", "mutex and lock\nspin-lock is one word\nto be or not to be\n"},
    {"C.TXT", "Caf\x82 au lait, a spin lock\n"},
};

TEST_F(FindOnFixture, PhrasesExclusionsAndOperatorWordsCiteTheirLines) {
  build(kLocks);
  struct Case {
    std::vector<std::string> query;
    std::string out;
  } cases[] = {
      {{"\"spin lock\""}, "A.TXT:1:Take the spin lock first.\nA.TXT:2:A lock, then the spin\nC.TXT:1:Caf\u00e9 au lait, a spin lock\n"},
      {{"\"to be\""}, "B.TXT:3:to be or not to be\n"},
      {{"-p", "0", "lock", "-spin"}, "A.TXT:3:lock again.\nA.TXT:7:lock alone; a mutex here\nB.TXT:1:mutex and lock\n"},
      {{"-p", "0", "lock NOT mutex -\"spin lock\""}, "A.TXT:3:lock again.\n"},
      {{"mutex OR spinlock"}, "A.TXT:7:lock alone; a mutex here\nB.TXT:1:mutex and lock\nB.TXT:2:spin-lock is one word\n"},
      {{"(mutex, spinlock) -alone"}, "B.TXT:1:mutex and lock\nB.TXT:2:spin-lock is one word\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"find", "BASE"};
    if (c.query.size() > 1 && c.query[0] == "-p") args = {"find", "-p", c.query[1], "BASE"};
    for (size_t i = (c.query[0] == "-p" ? 2 : 0); i < c.query.size(); ++i) args.push_back(c.query[i]);
    if (args.back().rfind("-", 0) == 0) args.insert(args.end() - 1, "--");
    auto r = run_quor(dir.path(), args);
    EXPECT_EQ(r.out, c.out) << c.query.back() << "\n" << r.err;
  }
  // OR in capitals is the comma; in lower case it is a term.
  EXPECT_EQ(run_quor(dir.path(), {"find", "BASE", "mutex OR lock"}).out,
            run_quor(dir.path(), {"find", "BASE", "mutex, lock"}).out);
  EXPECT_EQ(run_quor(dir.path(), {"find", "BASE", "mutex or lock"}).exit_code, 1);
  // A query of exclusions only says why it is refused.
  auto only = run_quor(dir.path(), {"find", "BASE", "--", "-lock"});
  EXPECT_EQ(only.exit_code, 2);
  EXPECT_EQ(only.err.rfind("quor find: bad query: a group of exclusions only (-LOCK)", 0), 0u) << only.err;
}

TEST_F(FindOnFixture, ColourAndJsonMarkTheWholePhrase) {
  build(kLocks);
  const std::string on(quor::kMarkOn), off(quor::kMarkOff);
  auto r = run_quor(dir.path(), {"find", "--color=always", "BASE", "\"spin lock\""});
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "A.TXT:1:Take the " + on + "spin lock" + off + " first.");
  auto j = run_quor(dir.path(), {"find", "--json", "BASE", "\"spin lock\", cafe"});
  // Every line is one JSON object; the text is UTF-8.
  std::vector<nlohmann::json> objects;
  std::istringstream lines(j.out);
  for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(objects.size(), 3u) << j.out;
  EXPECT_EQ(objects[0], nlohmann::json::parse(R"({"type":"match","doc":1,"name":"A.TXT","line":1,"address":1,)"
                                              R"("text":"Take the spin lock first.","marks":[[10,18]]})"));
  EXPECT_EQ(objects[1]["marks"], nlohmann::json::parse("[[18,21]]"));  // the part on the cited line
  EXPECT_EQ(objects[2]["text"], "Caf\u00e9 au lait, a spin lock");
}

TEST_F(FindOnFixture, ContextLinesAreGroupedAsGrepGroupsThem) {
  build({{"A.TXT", "one\ntwo tide\nthree\nfour\nfive\nsix tide\nseven\neight tide\nnine\n"},
         {"B.TXT", "tide\nzwei\n"}});
  auto c = run_quor(dir.path(), {"find", "-C", "1", "BASE", "tide"});
  EXPECT_EQ(c.out,
            "A.TXT-1-one\nA.TXT:2:two tide\nA.TXT-3-three\n--\n"
            "A.TXT-5-five\nA.TXT:6:six tide\nA.TXT-7-seven\nA.TXT:8:eight tide\nA.TXT-9-nine\n--\n"
            "B.TXT:1:tide\nB.TXT-2-zwei\n");
  EXPECT_EQ(run_quor(dir.path(), {"find", "-A", "2", "BASE", "tide"}).out.substr(0, 39),
            "A.TXT:2:two tide\nA.TXT-3-three\nA.TXT-4-");
  // Touching groups join: three lines before each of 6 and 8 reach line 3.
  EXPECT_EQ(run_quor(dir.path(), {"find", "-B", "3", "BASE", "tide"}).out,
            "A.TXT-1-one\nA.TXT:2:two tide\nA.TXT-3-three\nA.TXT-4-four\nA.TXT-5-five\nA.TXT:6:six tide\n"
            "A.TXT-7-seven\nA.TXT:8:eight tide\n--\nB.TXT:1:tide\n");
}

TEST_F(FindOnFixture, RankedDocumentsComeMostRelevantFirst) {
  build({{"A.TXT", "tide\nfiller\nfiller\nfiller\nfiller\nfiller\nfiller\nfiller\n"},
         {"B.TXT", "tide and harbour\ntide\n"},
         {"C.TXT", "harbour\n"}});
  auto r = run_quor(dir.path(), {"find", "--rank", "BASE", "tide, harbour"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // B holds both terms, in few lines; A one TIDE in many lines.
  std::vector<std::string> names;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) names.push_back(line.substr(line.find(' ', line.find(' ') + 1) + 1));
  EXPECT_EQ(names, (std::vector<std::string>{"B.TXT:1:tide and harbour", "C.TXT:1:harbour", "A.TXT:1:tide"}));
  EXPECT_EQ(r.out.substr(r.out.find(' ') + 1, 2), "2 ");  // B's matching lines
  auto top = run_quor(dir.path(), {"find", "--rank", "--top", "1", "--json", "BASE", "tide, harbour"});
  nlohmann::json j = nlohmann::json::parse(top.out);
  EXPECT_EQ(j["rank"], 1);
  EXPECT_EQ(j["name"], "B.TXT");
  EXPECT_EQ(j["matching_lines"], 2);
  EXPECT_GT(j["score"].get<double>(), 0.0);
  // -l keeps the text order.
  EXPECT_EQ(run_quor(dir.path(), {"find", "-l", "BASE", "tide, harbour"}).out, "A.TXT\nB.TXT\nC.TXT\n");
  for (std::vector<std::string> bad : {std::vector<std::string>{"find", "--top", "3", "BASE", "tide"},
                                       {"find", "--rank", "-l", "BASE", "tide"},
                                       {"find", "-C", "2", "-c", "BASE", "tide"},
                                       {"find", "--rank", "--top", "0", "BASE", "tide"}}) {
    auto e = run_quor(dir.path(), bad);
    EXPECT_EQ(e.exit_code, 2) << bad[1];
    EXPECT_EQ(e.out, "");
  }
}

}  // namespace
