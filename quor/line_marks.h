// The marks of `quor find --color` and `--json`: which columns of a cited
// line the viewer's follow mode shows in MARKCOLOR. The line is laid out as
// the cited row of a page with the document's next line below it, and the
// viewer's own marking runs on that page: every occurrence of every label
// (inside longer words too), every occurrence of a phrase of the query
// (from its first letter to its last), and on a line with none of them,
// the whole words equal to a label, then the last word (a term split at
// the line's end).
#pragma once

#include <string>
#include <vector>

#include "query/citation_list.h"
#include "quor/citation_lines.h"
#include "textbase/records.h"
#include "textbase/runtime.h"
#include "textbase/term_rule.h"

namespace quor {

using Phrases = std::vector<std::vector<std::string>>;

// `next` is the following line of the document (a blank one when the
// cited line is its last). An empty cited line has no marks.
LineMarks marks_of_line(textbase::Runtime& rt, const textbase::LINEREC& line, const textbase::LINEREC& next,
                        const query::TermLabels& labels, const Phrases& phrases = {},
                        textbase::TermRule rule = {});

}  // namespace quor
