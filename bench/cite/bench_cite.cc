// QUORCITE over a generated textbase at the capacity limits: 1024 documents
// of 250 lines (256000 lines, about 3 million terms), with a full exclusion
// table of 1024 entries (one bucket of 300) and without a table. Reports the
// terms examined per second; the exclusion lookup alone is measured too.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "cite/exclusion.h"
#include "cite/quorcite.h"
#include "cite/term_builder.h"
#include "bench/quiet_host.h"
#include "platform/posix_host.h"
#include "platform/text_file.h"
#include "tests/support/program_run.h"
#include "textbase/records.h"

namespace {

using benchsupport::QuietHost;

constexpr int kDocuments = 1024;
// Must not pass 1000: the line seed is d * 1000 + l, so a longer document would share seeds, and
// with them text, with the next one.
constexpr int kLinesPerDocument = 250;

class Counter : public cite::TermSink {
 public:
  void term_ended(const textbase::Term& term, int, textbase::QUORADDR, textbase::QUORADDR) override {
    ++count;
    terms.push_back(term);
  }
  int64_t count = 0;
  std::vector<textbase::Term> terms;
};

// A three-letter stem from a number, so the words spread over many buckets.
std::string stem(unsigned n) {
  // The fastest-changing letter comes first, so neighbouring numbers start with different letters
  // and fall in different buckets. Example: 677 gives 'b' (677 % 26 = 1), 'a' (26 % 26 = 0) and
  // 'b' (677 / 676 = 1), so "bab".
  std::string s;
  s += static_cast<char>('a' + n % 26);
  s += static_cast<char>('a' + n / 26 % 26);
  s += static_cast<char>('a' + n / 676 % 26);
  return s;
}

std::string line_text(unsigned seed) {
  static const char* fixed[] = {"the", "and", "of", "information", "well-", "known", "e-mail", "don't",
                                "characteristically", "x25"};
  std::string s;
  unsigned x = seed * 2654435761u;
  while (s.size() < 70) {
    x = x * 1103515245u + 12345u;
    // Uses the high half because the low bits of a generator modulo 2^32 repeat after short
    // periods, which the remainders below would show.
    unsigned pick = x >> 16;
    // Example: pick 7 is no multiple of 3, so it gives stem(7) + stem(1), "haabaa", and then a
    // space, as 7 is no multiple of 11 either.
    s += pick % 3 == 0 ? std::string(fixed[pick % 10]) : stem(pick % 2000) + stem(pick / 7 % 300);
    s += pick % 11 == 0 ? ", " : " ";
  }
  // The last piece can overshoot: 69 characters plus "characteristically" and ", " make 89, so the
  // cut to 80 may fall inside a word.
  return s.substr(0, 80);
}

struct Textbase {
  testsupport::TempDir dir;
  int64_t terms = 0;
  std::vector<textbase::Term> sample;

  Textbase() {
    std::string qut, qud;
    Counter counter;
    cite::TermBuilder builder(counter);
    uint8_t rec[textbase::kLineRecSize];
    std::vector<uint8_t> doc(textbase::kDocRecSize);
    textbase::QUORADDR next = 1;
    for (int d = 1; d <= kDocuments; ++d) {
      for (int l = 0; l < kLinesPerDocument; ++l) {
        textbase::LINEREC r = textbase::make_linerec(line_text(static_cast<unsigned>(d * 1000 + l)));
        // The builder scans the same record that goes into the file, so the count matches the text
        // the timed runs read.
        builder.scan_line(r);
        textbase::encode(r, rec);
        qut.append(reinterpret_cast<const char*>(rec), sizeof rec);
      }
      textbase::DOCREC r;
      r.first_line = next;
      r.line_count = kLinesPerDocument;
      // Line numbers start at 1 and run on through all documents: document 2 begins at 251.
      next += kLinesPerDocument;
      textbase::encode(r, doc.data());
      qud.append(reinterpret_cast<const char*>(doc.data()), doc.size());
    }
    // Comes before the count is read, so that a term reported only at the end is included.
    builder.finish();
    terms = counter.count;
    counter.terms.resize(100000);
    sample = std::move(counter.terms);
    testsupport::write_file(dir / "BENCH.QUT", qut);
    testsupport::write_file(dir / "BENCH.QUD", qud);
    // 1024 entries: 300 in bucket AA, the rest common stems.
    std::string qux = "the\r\nand\r\nof\r\n";
    // The shared prefix puts these in one bucket, which ISEXCLUDED scans to its end even after a
    // match.
    for (unsigned i = 0; i < 300; ++i) qux += "aa" + stem(i) + "\r\n";
    // 3 words, 300 entries and these 721 make 1024.
    for (unsigned i = 0; i < 1024 - 303; ++i) qux += stem(i * 3) + stem(i % 300) + "\r\n";
    testsupport::write_file(dir / "COMMON.QUX", qux);
  }
};

Textbase& fixture() {
  // Built on the first call, ahead of the timed loops, and shared by all benchmarks here.
  static Textbase t;
  return t;
}

void run_cite(benchmark::State& state, const std::vector<std::string>& args) {
  Textbase& t = fixture();
  testsupport::ScopedChdir in_dir(t.dir.path());
  for (auto _ : state) {
    QuietHost host;
    textbase::Runtime rt(host);
    if (cite::run(rt, args) != 0) state.SkipWithError("quorcite failed");
  }
  state.counters["terms"] = static_cast<double>(t.terms);
  state.counters["terms/s"] =
      benchmark::Counter(static_cast<double>(t.terms * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CiteWithFullExclusionTable(benchmark::State& state) { run_cite(state, {"BENCH", "COMMON", "NOPLACE"}); }
BENCHMARK(BM_CiteWithFullExclusionTable)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CiteWithoutTable(benchmark::State& state) { run_cite(state, {"BENCH", "/A"}); }
BENCHMARK(BM_CiteWithoutTable)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExclusionLookup(benchmark::State& state) {
  Textbase& t = fixture();
  QuietHost host;
  textbase::Runtime rt(host);
  auto table = std::make_unique<cite::ExclusionTable>();
  cite::LOADEXCLUSION(rt, t.dir / "COMMON.QUX", *table);
  // Sorting must precede indexing: the index keeps only a first position and a count per bucket,
  // which describe a bucket correctly only when its entries are adjacent.
  cite::SORTEXCLUSION(*table);
  cite::INDEXEXCLUSION(*table);
  // ISEXCLUDED returns an entry's position or 0, so the comparison makes this a count of excluded
  // terms.
  int64_t found = 0;
  for (auto _ : state)
    for (const auto& term : t.sample) found += cite::ISEXCLUDED(*table, term) != 0;
  benchmark::DoNotOptimize(found);
  state.counters["terms/s"] = benchmark::Counter(static_cast<double>(t.sample.size() * state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
// Without UseRealTime this rate is per second of CPU time, unlike the two above.
BENCHMARK(BM_ExclusionLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
