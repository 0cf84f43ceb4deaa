// QUORCITE's term builder and the term cutter under QUORCITE's rule cut any
// text into the same terms: the readers that cut by the rule mark exactly
// what the index holds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cite/term_builder.h"
#include "textbase/strings.h"
#include "textbase/term_rule.h"

namespace cite {
namespace {

TEST(TermRuleAgreement, QuorciteCutterCutsAsTheTermBuilder) {
  struct Built : TermSink {
    std::vector<std::string> out;
    void term_ended(const textbase::Term& term, int length, textbase::QUORADDR start, textbase::QUORADDR) override {
      out.push_back(std::string(textbase::term_text(term)) + std::to_string(length) + "@" + std::to_string(start));
    }
  };
  struct Cut : textbase::TermCutter::Sink {
    std::vector<std::string> out;
    void ended(const textbase::CutTerm& t) override {
      out.push_back(std::string(textbase::term_text(t.term)) + std::to_string(t.length) + "@" + std::to_string(t.line));
    }
  };
  // Lines made of the characters that matter: letters, hyphens, spaces,
  // digits, accented bytes, and long runs.
  const std::string alphabet = "abcXYZ-- -  9\x82_.";
  std::mt19937 random(26);
  for (int round = 0; round < 200; ++round) {
    Built built;
    Cut cut;
    TermBuilder builder(built);
    textbase::TermCutter cutter(textbase::TermRule::quorcite(), cut);
    for (int l = 0; l < 6; ++l) {
      std::string text;
      const int length = static_cast<int>(random() % 40);
      for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
      if (random() % 4 == 0) text += "abcdefghijklmnopq";
      const textbase::LINEREC rec = textbase::make_linerec(text);
      builder.scan_line(rec);
      cutter.line(std::string_view(rec.text.data(), 80), rec.first, rec.last);
    }
    builder.finish();
    cutter.finish();
    ASSERT_EQ(cut.out, built.out) << "round " << round;
  }
}

}  // namespace
}  // namespace cite
