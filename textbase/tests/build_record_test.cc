#include <gtest/gtest.h>

#include <memory>

#include "textbase/build_record.h"
#include "textbase/term_rule.h"

namespace textbase {
namespace {

BuildRecord sample_record() {
  BuildRecord r;
  r.bind = Fingerprint{82 * 7, 1698 * 2, 22 * 3, 4 * 9, 62504, 0x1234567890abcdefull};
  r.rule = TermRuleRecord{"words", {"digits", "accents"}};
  r.spec = BuildSpec{"/home/u", {"docs", "r\xC3\xA9sum\xC3\xA9.txt"}, {"--no-wrap", "--exclude", "stop.txt"}};
  r.docs.push_back(DocumentSource{"docs/a.txt", 120, 1700000000123456789, 0, 0, 1, 0});
  r.docs.push_back(DocumentSource{"docs/big.txt.gz", 9, -5, kSourceCompressed | kSourceUtf8, 2, 65536, 1});
  // Seven lines: a, a wrapped, b, padding, d (a jump of 2), then a new
  // document (whose first code is ignored), broken inside a word.
  for (LineMap::Code c : {LineMap::kNextLine, LineMap::kWrapped, LineMap::kNextLine, LineMap::kPadding,
                          LineMap::kJump, LineMap::kNextLine, LineMap::kJump})
    r.lines.add(c);
  r.lines.jumps = {2, 0};
  r.cuts = Cuts{3, 5, 1, 0, 212, 2, 4, 2, {{make_term("INTERNATIONALIZA"), 2}, {make_term("COUNTERREVOLUTIO"), 1}}};
  r.table = std::vector<DocSpan>{{1, 5}, {6, 2}};
  r.other.push_back(OtherSection{{'X', 'T', 'R', 'A'}, {1, 2, 3}});
  return r;
}

void expect_same(const BuildRecord& a, const BuildRecord& b) {
  EXPECT_EQ(a.bind, b.bind);
  ASSERT_TRUE(b.rule && b.spec && b.cuts);
  EXPECT_EQ(a.rule->name, b.rule->name);
  EXPECT_EQ(a.rule->parameters, b.rule->parameters);
  EXPECT_EQ(a.spec->folder, b.spec->folder);
  EXPECT_EQ(a.spec->paths, b.spec->paths);
  EXPECT_EQ(a.spec->options, b.spec->options);
  EXPECT_EQ(a.docs, b.docs);
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(*a.cuts, *b.cuts);
  EXPECT_EQ(a.table, b.table);
  EXPECT_EQ(a.other, b.other);
}

TEST(BuildRecord, EveryFieldRoundTripsAndAnUnknownSectionIsKept) {
  const BuildRecord r = sample_record();
  const std::vector<uint8_t> bytes = encode(r);
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "QUORBREC");
  EXPECT_EQ(bytes[8], kRecordVersion);
  BuildRecord back;
  ASSERT_EQ(decode_build_record(bytes, back), "");
  expect_same(r, back);
  // Encoded again, byte for byte the same: the unknown section survives.
  EXPECT_EQ(encode(back), bytes);
}

TEST(BuildRecord, NoRuleSectionMeansQuorcitesRule) {
  BuildRecord r = sample_record();
  r.rule.reset();
  BuildRecord back;
  ASSERT_EQ(decode_build_record(encode(r), back), "");
  EXPECT_FALSE(back.rule);
  EXPECT_EQ(back.rule_name(), kQuorciteRuleName);
  EXPECT_EQ(kQuorciteRuleName, TermRule::quorcite().name());
}

TEST(BuildRecord, EveryTruncationIsRefusedWithoutReadingPastTheEnd) {
  const std::vector<uint8_t> bytes = encode(sample_record());
  for (size_t n = 0; n < bytes.size(); ++n) {
    // A copy of exactly n bytes, so that a read past it is seen by the sanitizers.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    BuildRecord out;
    EXPECT_NE(decode_build_record(cut, out), "") << n;
  }
}

TEST(BuildRecord, DamageIsNamedBySection) {
  const std::vector<uint8_t> good = encode(sample_record());
  struct Case {
    size_t at;  // a byte changed
    std::string why;
  };
  // Header 16 bytes, then 8 table entries of 32; BIND is the first section.
  const size_t sections = 16 + 8 * 32;
  for (const Case& c : {Case{0, "not a build record"}, Case{8, "format 3, this program reads formats 1 and 2"},
                        Case{sections + 3, "damaged BIND section"}, Case{good.size() - 1, "damaged XTRA section"}}) {
    std::vector<uint8_t> bad = good;
    bad[c.at] = static_cast<uint8_t>(bad[c.at] + 1);
    BuildRecord out;
    EXPECT_EQ(decode_build_record(bad, out), c.why) << c.at;
  }
  // A DTAB that is not a whole number of 6-byte entries.
  BuildRecord odd = sample_record();
  odd.table.reset();
  odd.other.push_back(OtherSection{kTagDtab, {1, 0, 0, 0, 5, 0, 6}});
  BuildRecord out;
  EXPECT_EQ(decode_build_record(encode(odd), out), "damaged DTAB section");
  // No DTAB (a record written before it) is no damage.
  odd.other.pop_back();
  EXPECT_EQ(decode_build_record(encode(odd), out), "");
  EXPECT_FALSE(out.table);
  // Any single byte changed anywhere: an answer, never a crash.
  for (size_t i = 0; i < good.size(); ++i) {
    std::vector<uint8_t> bad = good;
    bad[i] ^= 0xFF;
    BuildRecord out;
    (void)decode_build_record(bad, out);
  }
}

TEST(BuildRecord, ACountPastItsSectionIsDamageNotAnAllocation) {
  BuildRecord r = sample_record();
  r.spec->paths.assign(1, "x");
  std::vector<uint8_t> bytes = encode(r);
  BuildRecord out;
  ASSERT_EQ(decode_build_record(bytes, out), "");
  // The DOCS count made huge, and its hash made to match: still refused.
  const size_t table = 16;
  for (size_t e = 0; e < 7; ++e) {
    const uint8_t* entry = bytes.data() + table + e * 32;
    if (std::string(entry, entry + 4) != "DOCS") continue;
    uint64_t offset = 0;
    for (int i = 0; i < 8; ++i) offset |= uint64_t{entry[8 + i]} << (8 * i);
    uint64_t length = 0;
    for (int i = 0; i < 8; ++i) length |= uint64_t{entry[16 + i]} << (8 * i);
    bytes[offset + 3] = 0x7F;
    uint64_t h = record_hash(std::span<const uint8_t>(bytes.data() + offset, length));
    for (int i = 0; i < 8; ++i) bytes[table + e * 32 + 24 + i] = static_cast<uint8_t>(h >> (8 * i));
  }
  EXPECT_EQ(decode_build_record(bytes, out), "damaged DOCS section");
}

// A record decoded to show its documents and codes from the bytes, which
// only `hold` keeps.
std::string decode_viewed(const std::vector<uint8_t>& bytes, BuildRecord& out) {
  auto hold = std::make_shared<const std::vector<uint8_t>>(bytes);
  return decode_build_record(hold, *hold, out);
}

TEST(BuildRecord, AShownRecordReadsAsACopiedOneAndRefusesTheSameDamage) {
  const BuildRecord r = sample_record();
  const std::vector<uint8_t> good = encode(r);
  BuildRecord shown;
  ASSERT_EQ(decode_viewed(good, shown), "");
  // Fields read one by one, before anything is copied out.
  EXPECT_EQ(shown.docs.size(), 2u);
  EXPECT_EQ(shown.docs.path(1), "docs/big.txt.gz");
  EXPECT_EQ(shown.docs.file_size(0), 120u);
  EXPECT_EQ(shown.docs.mtime_ns(1), -5);
  EXPECT_EQ(shown.docs.part(1), 2);
  EXPECT_EQ(shown.docs.first_file_line(1), 65536u);
  EXPECT_EQ(shown.docs.first_jump(1), 1u);
  EXPECT_EQ(document_lines(shown, 1, 1, 5).lines, document_lines(r, 1, 1, 5).lines);
  EXPECT_EQ(document_lines(shown, 2, 6, 2).joins, document_lines(r, 2, 6, 2).joins);
  expect_same(r, shown);
  EXPECT_EQ(encode(shown), good);
  // Every cut and every changed byte: the same answer as the copying decoder.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    std::vector<uint8_t> bad = good;
    bad[n] ^= 0xFF;
    BuildRecord a, b;
    EXPECT_EQ(decode_viewed(cut, a), decode_build_record(cut, b)) << n;
    EXPECT_EQ(decode_viewed(bad, a), decode_build_record(bad, b)) << n;
  }
}

TEST(BuildRecord, DocumentLinesFollowTheMapFromEachDocumentsFirstLine) {
  const BuildRecord r = sample_record();
  DocumentLines one = document_lines(r, 1, 1, 5);
  EXPECT_EQ(one.lines, (std::vector<uint32_t>{1, 1, 2, 2, 4}));
  EXPECT_EQ(one.joins, (std::vector<Join>{Join::kOwn, Join::kSpace, Join::kOwn, Join::kPadding, Join::kOwn}));
  DocumentLines two = document_lines(r, 2, 6, 2);
  EXPECT_EQ(two.lines, (std::vector<uint32_t>{65536, 65536}));
  EXPECT_EQ(two.joins, (std::vector<Join>{Join::kOwn, Join::kDirect}));
  // Lines past the map, and a document the record does not have.
  EXPECT_EQ(document_lines(r, 2, 6, 9).lines.size(), 2u);
  EXPECT_TRUE(document_lines(r, 3, 1, 1).lines.empty());
}

}  // namespace
}  // namespace textbase
