// The documents of a query's answer, most relevant first, by BM25 over the
// citations of the query's terms.
//
// What is scored: the terms, prefixes and phrases of the query that are not
// excluded (each distinct one once). For one of them, t:
//   tf(t, d)  its citations in document d (all of them, not only those the
//             query keeps; for a phrase, the lines where it begins);
//   n(t)      the documents with at least one citation of t;
//   idf(t)    ln(1 + (N - n(t) + 0.5) / (n(t) + 0.5)), N the documents of
//             the textbase.
// A document's score is the sum over t of
//   idf(t) * tf * (k1 + 1) / (tf + k1 * (1 - b + b * len(d) / avglen))
// with k1 = 1.2, b = 0.75, len(d) the document's length in textbase lines and
// avglen the mean length of the textbase's documents. Only the documents
// with a citation in the query's answer are ranked; equal scores keep the
// order of the documents.
#pragma once

#include <cstdint>
#include <vector>

#include "query/query_eval.h"
#include "textbase/doctable.h"
#include "textbase/records.h"

namespace query {

inline constexpr double kBm25K1 = 1.2;
inline constexpr double kBm25B = 0.75;

struct RankedDocument {
  uint16_t doc = 0;
  double score = 0;
  uint32_t matching_lines = 0;  // distinct lines of the document in the answer
  // The answer's line of the document on which most of the scored terms
  // are cited (the first such line in text order).
  textbase::DOCLINE best{};
};

// The ranked documents of an evaluation made with keep_leaves, at most
// `top` of them (0: all).
std::vector<RankedDocument> rank_documents(const textbase::DOCTABLE& docs, const Evaluation& ev, size_t top);

}  // namespace query
