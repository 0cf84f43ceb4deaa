// The notes of `quor find` on the words of a query that cannot match as
// typed: one line each on standard error, naming the word, the reason (the
// textbase's term rule or its exclusion list) and what was searched for it,
// e.g. "BZIP2: this textbase keeps only letters in its terms; searched
// BZIP". They change nothing in the answer or the exit status.
#pragma once

#include <string>
#include <vector>

#include "query/query_language.h"
#include "query/textbase.h"
#include "textbase/runtime.h"

namespace quor {

// The note lines (without "quor find: ") for the parsed query on the open
// textbase `tb`: the parser's notes, then each term that is not in the
// index because the textbase's exclusion list leaves it out: the list its
// build record names, or for a DOS-made textbase <base>.QUX when it has
// one, else QUORCITE's THE and AND.
std::vector<std::string> word_notes(textbase::Runtime& rt, query::Textbase& tb, const query::ParsedQuery& q);

}  // namespace quor
