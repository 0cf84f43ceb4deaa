#include <gtest/gtest.h>

#include <memory>
#include <random>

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

// Where section `tag` of an encoded record lies: its table entry's index,
// its offset and its length.
struct Placed {
  size_t entry = 0, offset = 0, length = 0;
};
Placed place_of(const std::vector<uint8_t>& bytes, const std::string& tag) {
  auto u64 = [&bytes](size_t at) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t{bytes[at + static_cast<size_t>(i)]} << (8 * i);
    return static_cast<size_t>(v);
  };
  const size_t count = bytes[10] | bytes[11] << 8;
  for (size_t e = 0; e < count; ++e)
    if (std::string(bytes.begin() + static_cast<std::ptrdiff_t>(16 + e * 32),
                    bytes.begin() + static_cast<std::ptrdiff_t>(20 + e * 32)) == tag)
      return Placed{e, u64(16 + e * 32 + 8), u64(16 + e * 32 + 16)};
  ADD_FAILURE() << "no " << tag << " section";
  return {};
}

TEST(BuildRecord, ARecordOfTheFirstFormatIsReadWithItsOwnHash) {
  const BuildRecord r = sample_record();
  std::vector<uint8_t> bytes = encode(r);
  // The same sections with format 1's hash: read, and the same record.
  bytes[8] = 1;
  for (const char* tag : {"BIND", "RULE", "SPEC", "DOCS", "LMAP", "DTAB", "CUTS", "XTRA"}) {
    const Placed p = place_of(bytes, tag);
    const uint64_t h = record_hash(std::span<const uint8_t>(bytes.data() + p.offset, p.length));
    for (int i = 0; i < 8; ++i) bytes[16 + p.entry * 32 + 24 + static_cast<size_t>(i)] = static_cast<uint8_t>(h >> (8 * i));
  }
  BuildRecord back;
  ASSERT_EQ(decode_build_record(bytes, back), "");
  expect_same(r, back);
  // Format 1's hashes under format 2 do not match.
  bytes[8] = 2;
  EXPECT_EQ(decode_build_record(bytes, back), "damaged BIND section");
}

// A reader that counts lines asks for the sources only when needed: they
// are then neither hashed nor parsed, so damage there is not seen, and
// every other section is checked as ever.
TEST(BuildRecord, ACountingReaderReadsTheSourcesOnlyWhereLinesNeedThem) {
  struct Case {
    std::string what;
    void (*change)(BuildRecord&);
    bool sources_needed;
  };
  for (const Case& c : {Case{"a file kept as parts", [](BuildRecord&) {}, true},
                        Case{"no file kept as parts", [](BuildRecord& r) { r.cuts->split_files = 0; }, false},
                        Case{"no CUTS", [](BuildRecord& r) { r.cuts.reset(); }, true},
                        Case{"no DTAB", [](BuildRecord& r) { r.table.reset(); }, true}}) {
    SCOPED_TRACE(c.what);
    BuildRecord r = sample_record();
    c.change(r);
    const std::vector<uint8_t> good = encode(r);
    auto hold = std::make_shared<const std::vector<uint8_t>>(good);
    BuildRecord shown;
    ASSERT_EQ(decode_build_record(hold, *hold, shown, RecordSources::kWhenNeeded), "");
    EXPECT_EQ(shown.sources_read, c.sources_needed);
    EXPECT_EQ(shown.documents(), 2u);
    EXPECT_EQ(shown.lines, r.lines);
    // A byte of the sources changed: refused only where they are read.
    std::vector<uint8_t> bad = good;
    bad[place_of(bad, "DOCS").offset + 5] ^= 0x20;
    auto bad_hold = std::make_shared<const std::vector<uint8_t>>(bad);
    EXPECT_EQ(decode_build_record(bad_hold, *bad_hold, shown, RecordSources::kWhenNeeded),
              c.sources_needed ? "damaged DOCS section" : "");
    EXPECT_EQ(decode_build_record(bad_hold, *bad_hold, shown, RecordSources::kRead), "damaged DOCS section");
    // The line map is checked whatever the reader.
    bad = good;
    bad[place_of(bad, "LMAP").offset + 12] ^= 0x01;
    bad_hold = std::make_shared<const std::vector<uint8_t>>(bad);
    EXPECT_EQ(decode_build_record(bad_hold, *bad_hold, shown, RecordSources::kWhenNeeded), "damaged LMAP section");
  }
}

// The map's codes counted a 64-bit word at a time agree with reading them
// one by one, for every code, over ranges that begin and end anywhere, in
// a map of its own and in one shown from bytes.
TEST(LineMap, CodesCountedByWordsAgreeWithCodesReadOneByOne) {
  std::mt19937 random(7);
  LineMap own;
  for (int i = 0; i < 300; ++i) own.add(static_cast<LineMap::Code>(random() % 4));
  const std::vector<uint8_t> bytes = own.codes;
  LineMap shown;
  shown.lines = own.lines;
  shown.view_codes(nullptr, bytes);
  for (const LineMap* m : {&own, &shown}) {
    for (int k = 0; k < 400; ++k) {
      const uint64_t from = random() % 310, to = from + random() % (k % 2 ? 8 : 120);
      for (LineMap::Code c : {LineMap::kPadding, LineMap::kWrapped, LineMap::kNextLine, LineMap::kJump}) {
        uint64_t n = 0;
        for (uint64_t a = std::max<uint64_t>(from, 1); a < std::min<uint64_t>(to, m->lines + 1); ++a)
          n += m->at(static_cast<QUORADDR>(a)) == c;
        ASSERT_EQ(m->codes_among(c, from, to), n) << from << " " << to << " " << int{c};
        ASSERT_EQ(m->has_code_among(c, from, to), n > 0) << from << " " << to << " " << int{c};
      }
    }
  }
}

// A shown map reads its jumps from the bytes, as a copied one has them.
TEST(LineMap, AShownMapReadsItsJumpsFromTheRecord) {
  const BuildRecord r = sample_record();
  BuildRecord shown;
  ASSERT_EQ(decode_viewed(encode(r), shown), "");
  ASSERT_EQ(shown.lines.jump_count(), 2u);
  EXPECT_TRUE(shown.lines.jumps.empty());
  EXPECT_EQ(shown.lines.jump(0), 2u);
  EXPECT_EQ(shown.lines.jump(1), 0u);
  // Grown, it owns its codes and jumps.
  shown.lines.add(LineMap::kNextLine);
  EXPECT_EQ(shown.lines.jumps, (std::vector<uint32_t>{2, 0}));
  EXPECT_EQ(shown.lines.lines, 8u);
}

}  // namespace
}  // namespace textbase
