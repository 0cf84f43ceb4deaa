#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cite/term_builder.h"
#include "textbase/strings.h"

namespace cite {
namespace {

// A finished term as "TEXT/length@start" (the line the term ended in is
// added as ">current" when it differs from the start line).
class Recorder : public TermSink {
 public:
  void term_ended(const textbase::Term& term, int length, textbase::QUORADDR start_line,
                  textbase::QUORADDR current_line) override {
    // The padding is trimmed from the text while the length is printed as reported, so a length
    // that disagrees with the letters shows up in the comparison.
    std::string s = textbase::TRIMRIGHT(textbase::term_text(term)) + "/" + std::to_string(length) + "@" +
                    std::to_string(start_line);
    if (current_line != start_line) s += ">" + std::to_string(current_line);
    terms.push_back(s);
  }
  std::vector<std::string> terms;
};

// The terms come back in the order they ended. Without finish a term still open after the last
// line, such as TRAIL from "trail-", would have no later text to end it.
std::vector<std::string> terms_of(const std::vector<std::string>& lines) {
  Recorder rec;
  TermBuilder b(rec);
  for (const auto& l : lines) b.scan_line(textbase::make_linerec(l));
  b.finish();
  return rec.terms;
}

using Terms = std::vector<std::string>;

// Lines are numbered from 1 and blank ones count, so ONE after an empty line starts at 2. In "a-",
// "-", "b" the hyphens carry the term over two line ends, which gives AB/2@1>3. A term holds 16
// letters at most: twenty letters are reported as 16 and 4, both from the same line.
TEST(TermBuilder, CutsTextIntoTerms) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    Terms terms;
  } cases[] = {
      {"apostrophe breaks a word", {"don't"}, {"DON/3@1", "T/1@1"}},
      {"hyphen between letters disappears", {"E-MAIL e--mail"}, {"EMAIL/5@1", "EMAIL/5@1"}},
      {"hyphenated across a line end", {"the infor-", "mation age"},
       {"THE/3@1", "INFORMATION/11@1>2", "AGE/3@2"}},
      {"hyphen before a space joins", {"well- known"}, {"WELLKNOWN/9@1"}},
      {"hyphen before a term break is dropped", {"end-, next"}, {"END/3@1", "NEXT/4@1"}},
      {"leading hyphen is dropped", {"-abc --d"}, {"ABC/3@1", "D/1@1"}},
      {"digits break terms", {"A4B X25"}, {"A/1@1", "B/1@1", "X/1@1"}},
      {"twenty letters give 16 and 4", {"abcdefghijklmnopqrst"}, {"ABCDEFGHIJKLMNOP/16@1", "QRST/4@1"}},
      {"a hyphen after 15 letters is replaced by the 16th",
       {"abcdefghijklmno-p"}, {"ABCDEFGHIJKLMNOP/16@1"}},
      {"a hyphen after 16 letters ends the term", {"abcdefghijklmnop-q"}, {"ABCDEFGHIJKLMNOP/16@1", "Q/1@1"}},
      {"blank line ends an open hyphen term", {"open-", "", "next"}, {"OPEN/4@1>2", "NEXT/4@3"}},
      {"a term twice in one line", {"cat CAT"}, {"CAT/3@1", "CAT/3@1"}},
      {"end of text ends an open term", {"word trail-"}, {"WORD/4@1", "TRAIL/5@1"}},
      {"open term over several lines", {"a-", "-", "b"}, {"AB/2@1>3"}},
      {"high bytes and punctuation break", {"caf\xe9s (x)y.z"}, {"CAF/3@1", "S/1@1", "X/1@1", "Y/1@1", "Z/1@1"}},
      {"leading spaces and line numbers", {"", "   one", "  two  three"},
       {"ONE/3@2", "TWO/3@3", "THREE/5@3"}},
      {"document boundaries are ordinary line ends", {"last-", "first"}, {"LASTFIRST/9@1>2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(terms_of(c.lines), c.terms) << c.name;
}

// Asked to, the builder counts each word past 16 letters once, by the 16
// it was cut to, however many terms the rest of it makes; the terms are
// those it gives when not asked.
TEST(TermBuilder, CountsEachWordLongerThan16LettersOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int64_t words;
    std::map<std::string, int64_t> by_term;
  } cases[] = {
      {"exactly 16 letters is whole", {"abcdefghijklmnop"}, 0, {}},
      {"a hyphen after 15 letters taken by the 16th", {"abcdefghijklmno-p"}, 0, {}},
      {"twice the same long word", {"internationalization", "Internationalization!"}, 2,
       {{"INTERNATIONALIZA", 2}}},
      {"forty letters are one word", {std::string(40, 'x')}, 1, {{std::string(16, 'X'), 1}}},
      {"hyphenated past 16 letters", {"abcdefghijklmnop-q"}, 1, {{"ABCDEFGHIJKLMNOP", 1}}},
      {"across a line end", {"counterrevo-", "lutionaries short"}, 1, {{"COUNTERREVOLUTIO", 1}}},
  };
  for (const auto& c : cases) {
    Recorder counted, plain;
    TermBuilder b(counted);
    LongWords long_words;
    b.count_long_words(&long_words);
    for (const auto& l : c.lines) b.scan_line(textbase::make_linerec(l));
    b.finish();
    EXPECT_EQ(long_words.words, c.words) << c.name;
    std::map<std::string, int64_t> by_term;
    for (const auto& [t, n] : long_words.by_term) by_term[textbase::TRIMRIGHT(textbase::term_text(t))] = n;
    EXPECT_EQ(by_term, c.by_term) << c.name;
    EXPECT_EQ(counted.terms, terms_of(c.lines)) << c.name;
  }
}

TEST(TermBuilder, CorruptLineRecordsStayInsideTheLine) {
  Recorder rec;
  TermBuilder b(rec);
  textbase::LINEREC r = textbase::make_linerec("alpha beta");
  r.last = 200;  // beyond column 80: only the 80 columns are scanned
  b.scan_line(r);
  textbase::LINEREC s = textbase::make_linerec("gamma");
  s.first = 9;  // first after last: nothing but the line end
  b.scan_line(s);
  b.finish();
  // GAMMA is missing because its record has first 9 and last 5, an empty range, and the oversized
  // last of the other record adds no term after BETA.
  EXPECT_EQ(rec.terms, (Terms{"ALPHA/5@1", "BETA/4@1"}));
}

}  // namespace
}  // namespace cite

namespace cite {
namespace {

// Scanned in parts, each begun after a line part_may_end_after allows, the
// text gives the terms (and start lines) one builder gives.
TEST(TermBuilder, TextScannedInPartsGivesTheTermsOfOneScan) {
  const std::vector<std::string> lines = {
      "the infor-", "mation age", "", "well- known", "open-", "-", "b", "  -", "last-", "first", "x",
      "trailing hyphen -", "words", "end-", "",
  };
  const Terms whole = terms_of(lines);
  // The value of from is the number of lines in the first part, so both parts always have at least
  // one line.
  for (size_t from = 1; from < lines.size(); ++from) {
    // A split after "the infor-" would cut INFORMATION in two, so such places are passed over.
    if (!part_may_end_after(textbase::make_linerec(lines[from - 1]))) continue;
    Recorder rec;
    {
      // The first builder goes away without finish. Were a term still open at an allowed split, it
      // would be missing from the list and the comparison would fail.
      TermBuilder first(rec);
      for (size_t i = 0; i < from; ++i) first.scan_line(textbase::make_linerec(lines[i]));
    }
    // The second argument is the number of lines already scanned: with from at 3 the first line of
    // this part is numbered 4, as in the single scan.
    TermBuilder rest(rec, static_cast<textbase::QUORADDR>(from));
    for (size_t i = from; i < lines.size(); ++i) rest.scan_line(textbase::make_linerec(lines[i]));
    rest.finish();
    EXPECT_EQ(rec.terms, whole) << "parts split before line " << from + 1;
  }
  // These two checks keep the loop honest: a function that refused every split would make it pass
  // without comparing anything.
  EXPECT_FALSE(part_may_end_after(textbase::make_linerec("the infor-")));
  EXPECT_TRUE(part_may_end_after(textbase::make_linerec("")));
}

}  // namespace
}  // namespace cite
