// Hand-made citation streams and the index they must give, for the tests of
// QUORSORT.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/test_host.h"
#include "sort/tournament_sort.h"
#include "tests/support/index_check.h"
#include "tests/support/program_run.h"
#include "textbase/hashdir.h"
#include "textbase/records.h"
#include "tests/support/stop_code.h"

namespace sort::testing {

// The names every test of QUORSORT works with.
using platform::TestHost;
using textbase::CITREC;

inline textbase::CITREC cit(const std::string& term, uint16_t doc, uint16_t line) {
  textbase::CITREC r;
  r.term = textbase::make_term(term);
  r.where = {doc, line};
  return r;
}

inline std::string encode_all(const std::vector<textbase::CITREC>& recs) {
  std::string bytes(recs.size() * textbase::kCitRecSize, '\0');
  for (size_t i = 0; i < recs.size(); ++i)
    textbase::encode(recs[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * textbase::kCitRecSize);
  return bytes;
}

inline bool cit_less(const textbase::CITREC& a, const textbase::CITREC& b) {
  return CITLESS(citbytes_of(a), citbytes_of(b));
}
inline bool cit_equal(const textbase::CITREC& a, const textbase::CITREC& b) {
  return citbytes_of(a) == citbytes_of(b);
}

// The index records that a sorted, duplicate-free build of `recs` gives.
struct ExpectedIndex {
  std::vector<textbase::TERMREC> terms;
  std::vector<textbase::DOCLINE> doclines;
};

inline ExpectedIndex expected_index(std::vector<textbase::CITREC> recs) {
  std::sort(recs.begin(), recs.end(), cit_less);
  recs.erase(std::unique(recs.begin(), recs.end(), cit_equal), recs.end());
  ExpectedIndex x;
  for (const auto& r : recs) {
    x.doclines.push_back(r.where);
    if (x.terms.empty() || x.terms.back().term != r.term) {
      textbase::TERMREC t;
      t.term = r.term;
      t.first = static_cast<int32_t>(x.doclines.size());
      x.terms.push_back(t);
    }
    ++x.terms.back().count;
  }
  return x;
}

// Random records of one hash set: terms from a vocabulary of `words` terms
// beginning with `set`, documents 1 to 40, lines 1 to 60; many duplicates.
inline std::vector<textbase::CITREC> random_set(char set, size_t n, unsigned seed, int words = 300) {
  std::mt19937 gen(seed);
  std::vector<std::string> vocab;
  for (int i = 0; i < words; ++i) {
    std::string w(1, set);
    int len = 2 + static_cast<int>(gen() % 14);
    for (int k = 0; k < len; ++k) w.push_back(static_cast<char>('A' + gen() % 26));
    vocab.push_back(w);
  }
  std::vector<textbase::CITREC> recs;
  for (size_t i = 0; i < n; ++i)
    recs.push_back(cit(vocab[gen() % vocab.size()], static_cast<uint16_t>(1 + gen() % 40),
                       static_cast<uint16_t>(1 + gen() % 60)));
  return recs;
}

inline std::vector<uint8_t> bytes_of_file(const std::string& path) {
  std::string s = testsupport::read_file(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// The three index files at the given paths, decoded.
inline textbase::IndexContents read_index(const std::string& quq, const std::string& qui, const std::string& qul) {
  return textbase::decode_index(bytes_of_file(quq), bytes_of_file(qui), bytes_of_file(qul));
}

inline bool same_terms(const std::vector<textbase::TERMREC>& a, const std::vector<textbase::TERMREC>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].term != b[i].term || a[i].first != b[i].first || a[i].count != b[i].count) return false;
  return true;
}

}  // namespace sort::testing
