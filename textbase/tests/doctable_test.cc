#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/test_host.h"
#include "tests/support/program_run.h"
#include "textbase/doctable.h"
#include "textbase/fileset.h"
#include "tests/support/stop_code.h"

namespace textbase {
namespace {

struct Doc {
  QUORADDR first;
  uint16_t count;
};

DOCTABLE table_of(const std::vector<Doc>& docs) {
  DOCTABLE t;
  for (const Doc& d : docs) {
    ++t.count;
    t[t.count].first_line = d.first;
    t[t.count].line_count = d.count;
  }
  t.index();
  return t;
}

// Documents of 3, 0 (empty), 60 and 120 lines.
DOCTABLE sample() { return table_of({{1, 3}, {4, 0}, {4, 60}, {64, 120}}); }

struct TableFixture {
  platform::TestHost host;
  Runtime rt{host};
};

TEST(DocTable, DocumentAndLineOfAnAddress) {
  TableFixture f;
  DOCTABLE t = sample();
  struct Row {
    QUORADDR a;
    uint16_t doc, line, page;
  } rows[] = {
      {1, 1, 1, 1},         // first line of document 1
      {3, 1, 3, 1},         // its last line
      {4, 3, 1, 1},         // the empty document 2 shares its first line with 3
      {63, 3, 60, 2},       // last line of document 3
      {64, 4, 1, 1},        // first line of document 4
      {64 + 54, 4, 55, 1},  // line 55 closes page 1
      {64 + 55, 4, 56, 2},  // line 56 opens page 2
      {64 + 109, 4, 110, 2},
      {64 + 110, 4, 111, 3},
      {1000, 4, 937, 18},   // beyond the end of the text: the last document
  };
  for (const Row& r : rows) {
    EXPECT_EQ(DOCNUMOF(f.rt, t, r.a), r.doc) << r.a;
    EXPECT_EQ(DOCLINEOF(f.rt, t, r.a), r.line) << r.a;
    EXPECT_EQ(DOCPAGEOF(f.rt, t, r.a), r.page) << r.a;
  }
}

TEST(DocTable, AddressBelowDocumentOneIsAnErrorStop) {
  for (QUORADDR a : {0, -5}) {
    TableFixture f;
    DOCTABLE t = sample();
    EXPECT_EQ(testsupport::stop_code([&] { DOCNUMOF(f.rt, t, a); }), 1);
    EXPECT_EQ(f.host.output, "*ERROR* *DOCNUMOF* Invalid QUORADDR\n");
  }
}

// A table whose first lines do not ascend is searched from the last document
// down: the highest-numbered document at or below the address wins.
TEST(DocTable, UnorderedTableTakesTheHighestQualifyingDocument) {
  TableFixture f;
  DOCTABLE t = table_of({{10, 5}, {1, 9}, {20, 5}});
  EXPECT_EQ(DOCNUMOF(f.rt, t, 5), 2);
  EXPECT_EQ(DOCNUMOF(f.rt, t, 15), 2);
  EXPECT_EQ(DOCNUMOF(f.rt, t, 20), 3);
  EXPECT_EQ(DOCLINEOF(f.rt, t, 15), 15);
}

TEST(DocTable, AddressOfACitationRoundTrips) {
  TableFixture f;
  DOCTABLE t = sample();
  EXPECT_EQ(ADDROF(t, DOCLINE{1, 1}), 1);
  EXPECT_EQ(ADDROF(t, DOCLINE{3, 1}), 4);
  EXPECT_EQ(ADDROF(t, DOCLINE{4, 1}), 64);
  EXPECT_EQ(ADDROF(t, DOCLINE{4, 120}), 183);
  for (uint16_t d = 1; d <= t.count; ++d) {
    for (uint16_t l = 1; l <= t[d].line_count; ++l) {
      QUORADDR a = ADDROF(t, DOCLINE{d, l});
      ASSERT_EQ(DOCNUMOF(f.rt, t, a), d) << d << "," << l;
      ASSERT_EQ(DOCLINEOF(f.rt, t, a), l) << d << "," << l;
    }
  }
}

TEST(DocTable, PageOfALine) {
  struct Row {
    uint16_t line, page;
  } rows[] = {{1, 1}, {55, 1}, {56, 2}, {110, 2}, {111, 3}, {65535, 1192}};
  for (const Row& r : rows) EXPECT_EQ(page_of_line(r.line), r.page) << r.line;
}

// Every record is loaded; the names shown follow the load a block of 64
// records at a time and end with the last one.
TEST(DocTable, LoadsTheDocumentIndex) {
  testsupport::TempDir dir;
  std::string qud;
  std::vector<uint8_t> rec(kDocRecSize);
  for (int d = 1; d <= 130; ++d) {
    DOCREC r;
    const Term name = make_term("DOC" + std::to_string(d));
    std::copy_n(name.begin(), r.name.size(), r.name.begin());
    r.first_line = 1 + 10 * (d - 1);
    r.line_count = static_cast<uint16_t>(10 + d);
    encode(r, rec.data());
    qud.append(reinterpret_cast<const char*>(rec.data()), rec.size());
  }
  testsupport::write_file(dir / "B.QUD", qud);
  TableFixture f;
  platform::RecordFile file(f.host);
  DOCTABLE t;
  std::vector<std::string> shown;
  LOADDOCS(f.rt, file, dir / "B.QUD", t, [&](std::string_view n) { shown.emplace_back(n); });
  ASSERT_EQ(t.count, 130);
  EXPECT_EQ(t.name_view(3), "DOC3        ");
  EXPECT_EQ(t[3].first_line, 21);
  EXPECT_EQ(t[3].line_count, 13);
  EXPECT_EQ(t.name_view(130), "DOC130      ");
  EXPECT_EQ(t[130].first_line, 1291);
  EXPECT_EQ(shown, (std::vector<std::string>{"DOC64       ", "DOC128      ", "DOC130      "}));
  EXPECT_EQ(f.rt.file_mode, FileMode::ReadWrite);
}

TEST(DocTable, EmptyDocumentIndexIsAReadError) {
  testsupport::TempDir dir;
  testsupport::write_file(dir / "E.QUD", "");
  TableFixture f;
  platform::RecordFile file(f.host);
  DOCTABLE t;
  EXPECT_EQ(testsupport::stop_code([&] { LOADDOCS(f.rt, file, dir / "E.QUD", t); }), 100);
  EXPECT_EQ(f.host.output.rfind("Runtime error 100 at ", 0), 0u) << f.host.output;
}

TEST(FileNames, OnlyTheBaseIsCutAndExtensionsStayWhole) {
  struct Row {
    size_t typed, kept;
  } rows[] = {{1, 1}, {60, 60}, {61, 61}, {64, 64}, {65, 64}, {200, 64}};
  for (const Row& r : rows) {
    std::string typed(r.typed, 'n');
    std::string base = base_name_of(typed);
    ASSERT_EQ(base, std::string(r.kept, 'n')) << r.typed;
    FileNames n = SETNAMES(base);
    EXPECT_EQ(n.qut, base + ".QUT");
    EXPECT_EQ(n.qud, base + ".QUD");
    EXPECT_EQ(n.qui, base + ".QUI");
    EXPECT_EQ(n.qul, base + ".QUL");
    EXPECT_EQ(n.quq, base + ".QUQ");
    EXPECT_EQ(n.qum, base + ".QUM");
    EXPECT_EQ(n.qun, base + ".QUN");
    EXPECT_EQ(n.qux, base + ".QUX");
    EXPECT_EQ(n.quw, base + ".QUW");
    EXPECT_EQ(n.quc(), base + ".QUC");
    EXPECT_EQ(n.qup(), base + ".QUP");
  }
  // A drive and directory before the base count towards its 64 characters.
  EXPECT_EQ(base_name_of("C:\\TEXTS\\" + std::string(60, 'x')), "C:\\TEXTS\\" + std::string(55, 'x'));
}

}  // namespace
}  // namespace textbase
