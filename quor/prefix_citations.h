// The citations a query term ending in '*' stands for: those of every index
// term that begins with the prefix, merged into one list in DOCLINE order
// with each citation once, as if they were the citations of one term.
#pragma once

#include <string_view>

#include "query/citation_list.h"
#include "query/term_lookup.h"
#include "query/textbase.h"
#include "textbase/runtime.h"

namespace quor {

// Fills `list` as QUORTERM does for one term: count and entries 1 to count.
// More citations than the list holds keep the first ones in DOCLINE order
// and set `cut`; `indexed` is the number of citations merged, and
// `maybe_cut_at_build` is set when one of the terms has exactly 65535.
// No index term with the prefix: in_index false and count 0.
query::TermCitations prefix_citations(textbase::Runtime& rt, query::Textbase& tb, std::string_view prefix,
                                      query::CitationList& list);

}  // namespace quor
