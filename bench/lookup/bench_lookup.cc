// The term lookups of the viewer over an index at the capacity limit: every
// one of the 26 hash sets holds the 8192 citations the index sort can take.
// Sets A to Y (but Q) are 2048 terms of 4 citations each, set Q is one term
// of 8192 citations, and set Z is 8192 terms of one citation: all terms
// beginning with Z share one hash value, so Z lookups scan that set from its
// first term and are the slowest lookups an index can have. In all 57,345
// terms and 212,992 citations. Reports lookups per second, and file reads
// per lookup, for NEARTERMOF on typed prefixes of one to six letters, for
// QUORTERM on ordinary terms, on Z terms and on the largest term (its first
// 4096 citations), and for a small Boolean query.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/quiet_host.h"
#include "platform/posix_host.h"
#include "query/boolean_query.h"
#include "query/term_lookup.h"
#include "query/tests/index_fixture.h"
#include "tests/support/program_run.h"
#include "textbase/runtime.h"

namespace {

using benchsupport::CountingHost;

constexpr int kSetCitations = 8192;
constexpr int kTermsPerSet = 2048;  // of 4 citations each

// Term n of set c: the set letter, then n in base 26 (so the second and
// third letters, and with them the hash values, spread), then "ER".
std::string term_of(char c, int n) {
  std::string s(1, c);
  for (int i = 0; i < 3; ++i, n /= 26) s += static_cast<char>('A' + n % 26);
  return s + "ER";
}

struct Index {
  Index() : rt(host) {
    std::vector<query::fixture::IndexTerm> terms;
    for (char c = 'A'; c <= 'Z'; ++c) {
      if (c == 'Q') {
        terms.push_back({"QUANTUM", query::fixture::lines_of(1, kSetCitations)});
        continue;
      }
      if (c == 'Z') {
        for (int n = 0; n < kSetCitations; ++n) {
          terms.push_back({term_of(c, n), {{static_cast<uint16_t>(1 + n % 1024), 7}}});
          z_names.push_back(term_of(c, n));
        }
        continue;
      }
      for (int n = 0; n < kTermsPerSet; ++n) {
        uint16_t doc = static_cast<uint16_t>(1 + n % 1024);
        terms.push_back({term_of(c, n), {{doc, 1}, {doc, 2}, {doc, 40}, {doc, 41}}});
        names.push_back(term_of(c, n));
      }
    }
    query::fixture::write_index(dir / "CAP", query::fixture::build_index(std::move(terms)));
    open = std::make_unique<query::fixture::OpenIndex>(rt, dir / "CAP");
    // Typed prefixes of 1 to 6 letters of index terms, and some that fit none.
    for (size_t i = 0; i < names.size(); i += 97) {
      prefixes.push_back(names[i].substr(0, 1 + i % 6));
      prefixes.push_back(names[i].substr(0, 3) + "ZZ");
    }
    for (size_t i = 0; i < z_names.size(); i += 389) z_prefixes.push_back(z_names[i].substr(0, 1 + i % 6));
  }
  testsupport::TempDir dir;
  CountingHost host;
  textbase::Runtime rt;
  std::unique_ptr<query::fixture::OpenIndex> open;
  std::vector<std::string> names, prefixes;      // sets A to Y
  std::vector<std::string> z_names, z_prefixes;  // set Z
};

// Items per second, and the file reads per item.
void report(benchmark::State& state, Index& idx, int64_t reads_before) {
  state.SetItemsProcessed(state.iterations());
  state.counters["reads_per_lookup"] =
      static_cast<double>(idx.host.reads - reads_before) / static_cast<double>(state.iterations());
}

Index& index() {
  static Index idx;  // built at the first benchmark, removed at exit
  return idx;
}

void near_lookups(benchmark::State& state, const std::vector<std::string>& texts) {
  Index& idx = index();
  const int64_t reads = idx.host.reads;
  std::vector<textbase::Term> typed;
  for (const std::string& p : texts) typed.push_back(textbase::make_term(p));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(query::NEARTERMOF(idx.rt, idx.open->files, typed[i]));
    i = (i + 1) % typed.size();
  }
  report(state, idx, reads);
}

void term_lookups(benchmark::State& state, const std::vector<std::string>& names, size_t step) {
  Index& idx = index();
  const int64_t reads = idx.host.reads;
  std::vector<textbase::Term> terms;
  for (size_t i = 0; i < names.size(); i += step) terms.push_back(textbase::make_term(names[i]));
  auto list = std::make_unique<query::CitationList>();
  size_t i = 0;
  for (auto _ : state) {
    query::QUORTERM(idx.rt, idx.open->files, terms[i], *list);
    benchmark::DoNotOptimize(list->count);
    i = (i + 1) % terms.size();
  }
  report(state, idx, reads);
}

void BM_NEARTERMOF(benchmark::State& state) { near_lookups(state, index().prefixes); }
BENCHMARK(BM_NEARTERMOF);

void BM_NEARTERMOF_ZTerms(benchmark::State& state) { near_lookups(state, index().z_prefixes); }
BENCHMARK(BM_NEARTERMOF_ZTerms);

void BM_QUORTERM(benchmark::State& state) { term_lookups(state, index().names, 13); }
BENCHMARK(BM_QUORTERM);

void BM_QUORTERM_ZTerms(benchmark::State& state) { term_lookups(state, index().z_names, 53); }
BENCHMARK(BM_QUORTERM_ZTerms);

void BM_QUORTERM_LargestTerm(benchmark::State& state) {
  Index& idx = index();
  const int64_t reads = idx.host.reads;
  textbase::Term t = textbase::make_term("QUANTUM");
  auto list = std::make_unique<query::CitationList>();
  for (auto _ : state) {
    query::QUORTERM(idx.rt, idx.open->files, t, *list);
    benchmark::DoNotOptimize(list->count);
  }
  report(state, idx, reads);
}
BENCHMARK(BM_QUORTERM_LargestTerm);

void BM_EVALQUERY(benchmark::State& state) {
  Index& idx = index();
  const int64_t reads = idx.host.reads;
  std::string text = idx.names[5] + " " + idx.names[5 + 1024] + "," + idx.names[40000] + "&" + idx.names[300];
  query::QueryTable table;
  query::TermLabels labels;
  query::PARSEQUERY(text, table, labels);
  auto result = std::make_unique<query::CitationList>();
  for (auto _ : state) {
    query::EVALQUERY(idx.rt, idx.open->files, table, 1, *result);
    benchmark::DoNotOptimize(result->count);
  }
  report(state, idx, reads);
}
BENCHMARK(BM_EVALQUERY);

}  // namespace
