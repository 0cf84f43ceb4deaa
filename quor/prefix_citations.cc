#include "quor/prefix_citations.h"

#include <algorithm>
#include <vector>

#include "query/index_reader.h"
#include "quor/index_terms.h"
#include "textbase/allocate.h"

namespace quor {

query::TermCitations prefix_citations(textbase::Runtime& rt, query::Textbase& tb, std::string_view prefix,
                                      query::CitationList& list) {
  struct Group {
    int32_t first;
    uint32_t citations;
  };
  std::vector<Group> terms;
  const query::IndexFiles index = tb.index();
  bool maybe_cut = false;
  for_each_term(rt, index, prefix, [&terms, &maybe_cut](const textbase::TERMREC& r, uint32_t citations) {
    terms.push_back({r.first, citations});
    maybe_cut |= citations == textbase::kSaturatedCount;
  });
  query::TermCitations found;
  if (terms.empty()) {
    list.count = 0;
    return found;
  }
  found.in_index = true;
  found.maybe_cut_at_build = maybe_cut;

  // Each term's citations are in DOCLINE order; together they are sorted
  // once and each DOCLINE kept once.
  std::vector<textbase::DOCLINE> all;
  for (const Group& g : terms) {
    size_t at = all.size();
    textbase::resize_table(rt, all, at + g.citations);
    query::read_doclines(rt, index, g.first, std::span<textbase::DOCLINE>(all.data() + at, g.citations));
  }
  std::sort(all.begin(), all.end(), textbase::DOCLINELESS);
  all.erase(std::unique(all.begin(), all.end()), all.end());

  found.indexed = static_cast<uint32_t>(all.size());
  list.count = 0;
  // A list that grows is given room for them all (a heap that refuses it is
  // the run-time error stop 203); one of fixed size keeps its first ones.
  const uint32_t take = static_cast<uint32_t>(std::min<size_t>(all.size(), list.capacity()));
  if (!query::make_room(rt, list, take)) textbase::runtime_error_stop(rt, platform::kHeapOverflow);
  for (const textbase::DOCLINE& d : all) {
    if (!list.push(d)) {
      found.cut = true;
      break;
    }
  }
  return found;
}

}  // namespace quor
