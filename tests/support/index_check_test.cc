#include <gtest/gtest.h>

#include <functional>

#include "tests/support/index_check.h"
#include "textbase/hashdir.h"

namespace textbase {
namespace {

// A small sound index: AYZ, AZA and AZZ share the folding of Z into Y,
// ZEBRA and ZOO share entry 15626.
IndexContents sound_index() {
  // Each term gets two DOCLINEs, such as {1, 3} and {2, 1} for the second: the line number falls
  // but the document rises, which is ascending. The next group starts again at document 1, since
  // order counts only within a group.
  IndexContents x;
  x.hashdir.assign(kHashEntries, 0);
  const char* words[] = {"AYZ", "AZA", "AZZ", "THE", "ZEBRA", "ZOO"};
  int32_t first = 1;
  for (const char* w : words) {
    TERMREC t;
    t.term = make_term(w);
    t.first = first;
    t.count = 2;
    x.terms.push_back(t);
    x.doclines.push_back({1, static_cast<uint16_t>(first)});
    x.doclines.push_back({2, 1});
    first += 2;
    int32_t& e = x.hashdir[HASHTERM(t.term) - 1];
    // Only the first term of a hash value sets the entry, so AZZ at record 3 leaves the 1 stored
    // for AYZ.
    if (e == 0) e = static_cast<int32_t>(x.terms.size());
  }
  x.quq_bytes = kHashDirSize;
  x.qui_bytes = x.terms.size() * kTermRecSize;
  x.qul_bytes = x.doclines.size() * kDocLineSize;
  return x;
}

bool reports_rule(const std::vector<std::string>& problems, const std::string& rule) {
  // The colon is part of the match, so the name must be the whole rule name; position 0 keeps
  // rfind from matching later in the text.
  for (const auto& p : problems)
    if (p.rfind(rule + ":", 0) == 0) return true;
  return false;
}

TEST(IndexCheck, SoundIndexPasses) { EXPECT_EQ(check_index(sound_index()), std::vector<std::string>{}); }

TEST(IndexCheck, EachBrokenRuleIsReported) {
  struct Case {
    const char* rule;
    std::function<void(IndexContents&)> spoil;
  } cases[] = {
      {"sizes", [](IndexContents& x) { x.quq_bytes = 62500; }},
      {"sizes", [](IndexContents& x) { x.qul_bytes += 2; }},
      {"terms", [](IndexContents& x) { x.terms[3].term = make_term("TH"); }},
      {"terms", [](IndexContents& x) { x.terms[3].term[5] = 'x'; }},
      {"1", [](IndexContents& x) { std::swap(x.terms[0].term, x.terms[1].term); }},
      {"1", [](IndexContents& x) { x.terms[2].term = x.terms[1].term; }},
      {"2", [](IndexContents& x) { x.terms[0].first = 0; }},
      {"2", [](IndexContents& x) { x.terms[2].count = 3; }},
      {"2", [](IndexContents& x) { x.doclines.push_back({9, 9}); }},
      {"2", [](IndexContents& x) { x.terms[5].count = 0; }},
      // A saturated count stands for a group of at least 65535.
      {"2", [](IndexContents& x) { x.terms[2].count = kSaturatedCount; }},
      {"2", [](IndexContents& x) { x.terms[5].count = kSaturatedCount; }},
      {"3", [](IndexContents& x) { x.doclines[1] = x.doclines[0]; }},
      {"3", [](IndexContents& x) { std::swap(x.doclines[2], x.doclines[3]); }},
      {"4", [](IndexContents& x) { x.hashdir[99] = 1; }},
      {"4", [](IndexContents& x) { x.hashdir[624] = 3; }},  // AZZ's record instead of AYZ's
      {"5", [](IndexContents& x) { x.hashdir[kHashEntries - 1] = 6; }},  // ZEBRA before entry
      {"5", [](IndexContents& x) { x.hashdir[12054] = 0; }},
  };
  for (const auto& c : cases) {
    IndexContents x = sound_index();
    c.spoil(x);
    std::vector<std::string> problems = check_index(x);
    EXPECT_TRUE(reports_rule(problems, c.rule)) << "rule " << c.rule << ", got " << problems.size();
  }
}

// A term of more than 65535 citations: the count field saturates and the
// group runs to the next term's first citation, or to the end of .QUL.
TEST(IndexCheck, ASaturatedCountStandsForTheWholeGroup) {
  for (size_t at : {size_t{2}, size_t{5}}) {
    IndexContents x = sound_index();
    const int32_t extra = 70000;
    // After the group's own {1, n} {2, 1}: documents 3 and 4.
    std::vector<DOCLINE> more;
    for (int32_t i = 0; i < extra; ++i)
      more.push_back({static_cast<uint16_t>(3 + i / 60000), static_cast<uint16_t>(1 + i % 60000)});
    const size_t end = static_cast<size_t>(x.terms[at].first - 1 + x.terms[at].count);
    x.doclines.insert(x.doclines.begin() + static_cast<long>(end), more.begin(), more.end());
    x.terms[at].count = kSaturatedCount;
    for (size_t n = at + 1; n < x.terms.size(); ++n) x.terms[n].first += extra;
    x.qul_bytes = x.doclines.size() * kDocLineSize;
    EXPECT_EQ(check_index(x), std::vector<std::string>{}) << at;
  }
}

TEST(IndexCheck, DecodesTheFiles) {
  IndexContents x = sound_index();
  std::vector<uint8_t> quq(kHashDirSize), qui(x.terms.size() * kTermRecSize), qul(x.doclines.size() * 4);
  for (int h = 0; h < kHashEntries; ++h) put_i32(quq.data() + 4 * h, x.hashdir[static_cast<size_t>(h)]);
  for (size_t n = 0; n < x.terms.size(); ++n) encode(x.terms[n], qui.data() + n * kTermRecSize);
  for (size_t n = 0; n < x.doclines.size(); ++n) encode(x.doclines[n], qul.data() + n * 4);
  EXPECT_TRUE(check_index(quq, qui, qul).empty());
  // Six records and one byte make 133 bytes, which is not a multiple of 22, yet all six terms
  // still decode.
  qui.push_back(0);
  EXPECT_TRUE(reports_rule(check_index(quq, qui, qul), "sizes"));
  // With 62503 bytes the directory is left empty instead of partly filled.
  quq.pop_back();
  IndexContents y = decode_index(quq, qui, qul);
  EXPECT_TRUE(y.hashdir.empty());
  EXPECT_EQ(y.terms.size(), x.terms.size());
}

}  // namespace
}  // namespace textbase
