#include "textbase/term_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textbase/strings.h"

namespace textbase {
namespace {

// Each term of the lines as "TEXT@line:column", "+" when it was cut.
std::vector<std::string> cut(TermRule rule, const std::vector<std::string>& lines) {
  struct Rec : TermCutter::Sink {
    std::vector<std::string> out;
    void ended(const CutTerm& t) override {
      out.push_back(TRIMRIGHT(term_text(t.term)) + "@" + std::to_string(t.line) + ":" + std::to_string(t.column) +
                    (t.cut ? "+" : ""));
    }
  } rec;
  TermCutter cutter(rule, rec);
  for (const std::string& l : lines) cutter.line(l);
  cutter.finish();
  return rec.out;
}

using Terms = std::vector<std::string>;

TEST(TermRule, WordsCutsTodaysText) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    Terms terms;
  } cases[] = {
      {"digits belong to a term", {"bzip2 ipv6 x86 2024 404 3d"},
       {"BZIP2@1:1", "IPV6@1:7", "X86@1:12", "2024@1:16", "404@1:21", "3D@1:25"}},
      {"accents fold to base letters",
       {"caf\x82 CAF\x90 Stra\xE1" "e na\x8Bve \x91on"},
       {"CAFE@1:1", "CAFE@1:6", "STRASSE@1:11", "NAIVE@1:18", "AEON@1:24"}},
      {"underscores join identifiers", {"pthread_create(O_RDONLY, x86_64)"},
       {"PTHREAD_CREATE@1:1", "O_RDONLY@1:16", "X86_64@1:26"}},
      {"underscores belong to the word, alone they are none", {"__init__ _x a_ b__c ____"},
       {"__INIT__@1:1", "_X@1:10", "A_@1:13", "B__C@1:16"}},
      {"hyphens join as before", {"e-mail well- known infor-", "mation"},
       {"EMAIL@1:1", "WELLKNOWN@1:8", "INFORMATION@1:20"}},
      {"a long word keeps 16 characters and drops the rest", {"internationalization next"},
       {"INTERNATIONALIZA@1:1+", "NEXT@1:22"}},
      {"a long identifier likewise", {"pthread_mutex_lock_x y"}, {"PTHREAD_MUTEX_LO@1:1+", "Y@1:22"}},
      {"a fold of two letters at the 16th place is cut", {"abcdefghijklmno\xE1 z"}, {"ABCDEFGHIJKLMNOS@1:1+", "Z@1:18"}},
      {"other bytes break", {"don't a.b \xE6s"}, {"DON@1:1", "T@1:5", "A@1:7", "B@1:9", "S@1:12"}},
      {"a blank line ends an open hyphen term", {"open-", "", "next"}, {"OPEN@1:1", "NEXT@3:1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(cut(TermRule::words(), c.lines), c.terms) << c.name;
}

TEST(TermRule, QuorciteKeepsLettersOnly) {
  EXPECT_EQ(cut(TermRule::quorcite(), {"bzip2 caf\x82 x86_64 abcdefghijklmnopqrst"}),
            (Terms{"BZIP@1:1", "CAF@1:7", "X@1:12", "ABCDEFGHIJKLMNOP@1:19+", "QRST@1:35"}));
}

TEST(TermRule, WhereATermStandsInTheIndex) {
  const TermRule w = TermRule::words();
  EXPECT_EQ(w.hash_set_of(make_term("2024")), 'A');
  EXPECT_EQ(w.hash_set_of(make_term("BZIP2")), 'B');
  EXPECT_EQ(w.hash_set_of(make_term("__INIT")), 'Z');
  EXPECT_EQ(TermRule::quorcite().hash_set_of(make_term("1ABC")), 'Z');
  struct Case {
    const char* term;
    bool in_directory;
  } cases[] = {{"LS", true}, {"BZIP2", true}, {"CAFE", true}, {"X86", true}, {"I2C", true},
               {"O_RDONLY", true}, {"2024", false}, {"0X1F", false}, {"__INIT", false}};
  for (const Case& c : cases) EXPECT_EQ(w.in_hash_directory(make_term(c.term)), c.in_directory) << c.term;
}

TEST(TermRule, NamesAreRecorded) {
  EXPECT_EQ(TermRule::named("words"), TermRule::words());
  EXPECT_EQ(TermRule::named("quorcite"), TermRule::quorcite());
  EXPECT_EQ(TermRule::named("WORDS"), std::nullopt);
  EXPECT_EQ(TermRule(), TermRule::quorcite());
}

TEST(TermRule, FoldsQueryWords) {
  struct Case {
    TermRule rule;
    const char* word;
    const char* text;
    bool prefix, cut, broken;
  } cases[] = {
      {TermRule::words(), "caf\x82", "CAFE", false, false, false},
      {TermRule::words(), "Stra\xE1" "e", "STRASSE", false, false, false},
      {TermRule::words(), "pthread_create", "PTHREAD_CREATE", false, false, false},
      {TermRule::words(), "e-mail", "EMAIL", false, false, false},
      {TermRule::words(), "internationalization", "INTERNATIONALIZATION", false, true, false},
      {TermRule::words(), "internationaliza*", "INTERNATIONALIZA", true, false, false},
      {TermRule::words(), "don't", "DON", false, false, true},
      {TermRule::quorcite(), "bzip2", "BZIP", false, false, true},
      {TermRule::quorcite(), "caf\x82", "CAF", false, false, true},
      {TermRule::quorcite(), "harb*", "HARB", true, false, false},
  };
  for (const Case& c : cases) {
    FoldedWord f = fold_query_word(c.rule, c.word);
    EXPECT_EQ(f.text, c.text) << c.word;
    EXPECT_EQ(f.prefix, c.prefix) << c.word;
    EXPECT_EQ(f.cut, c.cut) << c.word;
    EXPECT_EQ(f.broken, c.broken) << c.word;
    EXPECT_EQ(TRIMRIGHT(term_text(f.term)), std::string(c.text).substr(0, 16)) << c.word;
  }
}

}  // namespace
}  // namespace textbase
