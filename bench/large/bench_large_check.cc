// The checks of the large-textbase benchmark on a textbase built with
// QUOR_LIMITS=large: the index satisfies every invariant of a complete
// index (tests/support/index_check.h), and a look-up of every term of <base>.QUI
// through the query engine, with the term list the viewer gives such a
// textbase with the large limits, finds the term with its full count (past
// 65535 too, where the count field saturates).
//
// usage: bench_large_check BASE
#include <cstdio>
#include <string>
#include <vector>

#include "bench/quiet_host.h"
#include "query/citation_list.h"
#include "query/index_reader.h"
#include "query/term_lookup.h"
#include "query/textbase.h"
#include "tests/support/program_run.h"
#include "tests/support/index_check.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_large_check BASE\n");
    return 2;
  }
  const std::string base = argv[1];
  auto bytes = [](const std::string& path) {
    std::string s = testsupport::read_file(path);
    return std::vector<uint8_t>(s.begin(), s.end());
  };
  benchsupport::QuietHost host;
  textbase::Runtime rt(host);
  query::Textbase tb(host);
  query::open_textbase(rt, tb, base);
  // The rules of the index under the term rule it was cut by.
  std::vector<std::string> faults =
      textbase::check_index(bytes(base + ".QUQ"), bytes(base + ".QUI"), bytes(base + ".QUL"), tb.rule);
  for (const std::string& f : faults) std::printf("  index: %s\n", f.c_str());

  query::IndexFiles index = tb.index();
  auto list = query::new_growing_citation_list(rt);
  const int32_t terms = query::term_count(rt, index);
  int32_t wrong = 0, saturated = 0;
  for (int32_t n = 1; n <= terms; ++n) {
    const textbase::TERMREC rec = query::read_termrec(rt, index, n);
    const uint32_t citations = query::term_citations(rt, index, n, rec);
    query::TermCitations found = query::QUORTERM(rt, index, rec.term, *list);
    if (!found.in_index || found.cut || list->count != citations) {
      if (++wrong <= 5)
        std::printf("  term %.16s: found %u of %u\n", rec.term.data(), list->count, citations);
    }
    if (rec.count == textbase::kSaturatedCount) ++saturated;
  }
  std::printf("  %d documents, %d terms looked up, %d wrong, %d with a saturated count; index rules broken: %zu\n",
              tb.docs->count, terms, wrong, saturated, faults.size());
  return wrong == 0 && faults.empty() ? 0 : 1;
}
