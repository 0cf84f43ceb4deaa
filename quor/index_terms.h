// The index terms of a textbase in index order, all of them or those that
// begin with a prefix: what `quor terms` lists and what a query term
// ending in '*' stands for. <base>.QUI holds each term once, in ascending
// order, so the first term at or after the prefix is found by a binary
// search and the rest follow it; they are read in blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/record_file.h"
#include "query/index_reader.h"
#include "textbase/records.h"
#include "textbase/runtime.h"

namespace quor {

// True when `term` begins with `prefix` (which holds no spaces).
bool term_has_prefix(const textbase::Term& term, std::string_view prefix);

// Calls `each` with every TERMREC of the index (its .QUI and .QUL open)
// whose term begins with `prefix` ("" for all), in file order, and the
// term's true number of citations (query::term_citations: past 65535 the
// count field saturates), and returns how many there were. A failed read
// is the run-time error stop.
using EachTerm = std::function<void(const textbase::TERMREC&, uint32_t citations)>;
uint64_t for_each_term(textbase::Runtime& rt, const query::IndexFiles& index, std::string_view prefix,
                       const EachTerm& each);

}  // namespace quor
