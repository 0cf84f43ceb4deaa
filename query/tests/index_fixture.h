// A small index builder for the lookup tests and benchmarks: the three
// index files built from a list of terms and their citations as the index
// writer builds them (terms in ascending order, citation groups one after
// another, a count past 65535 saturated, each HASHDIR slot taken by the
// first term of its value), kept as
// decoded records so a test can break a rule on purpose before writing
// them, and opened read-only as the viewer opens them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/record_file.h"
#include "query/index_reader.h"
#include "tests/support/program_run.h"
#include "textbase/hashdir.h"
#include "textbase/records.h"
#include "textbase/runtime.h"

namespace query::fixture {

struct IndexTerm {
  std::string term;                       // upper-case letters
  std::vector<textbase::DOCLINE> cites;   // in DOCLINE order
};

// n citations of one document, lines 1 to n.
inline std::vector<textbase::DOCLINE> lines_of(uint16_t doc, int n) {
  std::vector<textbase::DOCLINE> v;
  for (int i = 1; i <= n; ++i) v.push_back({doc, static_cast<uint16_t>(i)});
  return v;
}

// n citations from document `doc` on, 60000 lines a document: more than a
// 16-bit count holds when n passes 65535.
inline std::vector<textbase::DOCLINE> many_lines(uint16_t doc, int n) {
  std::vector<textbase::DOCLINE> v;
  for (int i = 0; i < n; ++i) v.push_back({static_cast<uint16_t>(doc + i / 60000), static_cast<uint16_t>(1 + i % 60000)});
  return v;
}

struct IndexRecords {
  textbase::HashDir hashdir;
  std::vector<textbase::TERMREC> terms;
  std::vector<textbase::DOCLINE> doclines;
};

inline IndexRecords build_index(std::vector<IndexTerm> terms) {
  std::sort(terms.begin(), terms.end(), [](const IndexTerm& a, const IndexTerm& b) {
    return textbase::compare_terms(textbase::make_term(a.term), textbase::make_term(b.term)) < 0;
  });
  IndexRecords r;
  for (const IndexTerm& t : terms) {
    textbase::TERMREC rec;
    rec.term = textbase::make_term(t.term);
    rec.first = static_cast<int32_t>(r.doclines.size() + 1);
    rec.count = textbase::count_field(static_cast<int64_t>(t.cites.size()));
    textbase::SETHASHDIR(r.hashdir, rec.term, static_cast<int32_t>(r.terms.size() + 1));
    r.terms.push_back(rec);
    r.doclines.insert(r.doclines.end(), t.cites.begin(), t.cites.end());
  }
  return r;
}

// Writes <base>.QUQ, <base>.QUI and <base>.QUL.
inline void write_index(const std::string& base, const IndexRecords& r) {
  std::string quq(reinterpret_cast<const char*>(r.hashdir.bytes.data()), r.hashdir.bytes.size());
  std::string qui(r.terms.size() * textbase::kTermRecSize, '\0');
  for (size_t i = 0; i < r.terms.size(); ++i)
    textbase::encode(r.terms[i], reinterpret_cast<uint8_t*>(qui.data()) + i * textbase::kTermRecSize);
  std::string qul(r.doclines.size() * textbase::kDocLineSize, '\0');
  for (size_t i = 0; i < r.doclines.size(); ++i)
    textbase::encode(r.doclines[i], reinterpret_cast<uint8_t*>(qul.data()) + i * textbase::kDocLineSize);
  testsupport::write_file(base + ".QUQ", quq);
  testsupport::write_file(base + ".QUI", qui);
  testsupport::write_file(base + ".QUL", qul);
}

// The index opened as the viewer's start-up opens it: HASHDIR loaded from
// <base>.QUQ, <base>.QUI and <base>.QUL open read-only.
class OpenIndex {
 public:
  OpenIndex(textbase::Runtime& rt, const std::string& base) : qui_(rt.host), qul_(rt.host) {
    textbase::LOADHASHDIR(rt, hashdir_, base + ".QUQ");
    textbase::check(rt, qui_.open(base + ".QUI", textbase::kTermRecSize, platform::OpenMode::ReadOnly));
    textbase::check(rt, qul_.open(base + ".QUL", textbase::kDocLineSize, platform::OpenMode::ReadOnly));
    files.hashdir = &hashdir_;
    files.qui = &qui_;
    files.qul = &qul_;
  }
  IndexFiles files;
  platform::RecordFile& qui() { return qui_; }

 private:
  textbase::HashDir hashdir_;
  platform::RecordFile qui_, qul_;
};

}  // namespace query::fixture
