#include "query/rank.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace query {

using textbase::DOCLINE;

namespace {

// The scored items, each distinct term, prefix or phrase once.
std::vector<const LeafCitations*> distinct_leaves(const Evaluation& ev) {
  std::set<std::string> seen;
  std::vector<const LeafCitations*> out;
  for (const LeafCitations& l : ev.leaves) {
    const QueryNode& n = *l.node;
    std::string key = std::to_string(static_cast<int>(n.kind)) + ":" + n.text;
    for (const std::string& w : n.words) key += " " + w;
    if (seen.insert(key).second) out.push_back(&l);
  }
  return out;
}

}  // namespace

std::vector<RankedDocument> rank_documents(const textbase::DOCTABLE& docs, const Evaluation& ev, size_t top) {
  const int n_docs = docs.count;
  std::vector<RankedDocument> ranked;
  if (n_docs <= 0) return ranked;
  uint64_t total_lines = 0;
  for (int d = 1; d <= n_docs; ++d) total_lines += docs[d].line_count;
  const double avglen = total_lines > 0 ? static_cast<double>(total_lines) / n_docs : 1.0;

  // The answer's documents and their distinct lines.
  // The groups' parts are each in text order: merged, not sorted afresh.
  std::vector<DOCLINE> answer(ev.result.begin(), ev.result.end());
  size_t sorted_to = 0;
  for (size_t i = 1; i <= answer.size(); ++i) {
    if (i < answer.size() && !textbase::DOCLINELESS(answer[i], answer[i - 1])) continue;
    std::inplace_merge(answer.begin(), answer.begin() + static_cast<long>(sorted_to),
                       answer.begin() + static_cast<long>(i), textbase::DOCLINELESS);
    sorted_to = i;
  }
  answer.erase(std::unique(answer.begin(), answer.end()), answer.end());
  std::vector<int32_t> slot(static_cast<size_t>(n_docs) + 1, -1);
  for (const DOCLINE& d : answer) {
    if (d.doc < 1 || d.doc > n_docs) continue;
    if (slot[d.doc] < 0) {
      slot[d.doc] = static_cast<int32_t>(ranked.size());
      ranked.push_back({d.doc, 0.0, 0, d});
    }
    ++ranked[static_cast<size_t>(slot[d.doc])].matching_lines;
  }

  const std::vector<const LeafCitations*> leaves = distinct_leaves(ev);
  std::vector<uint32_t> tf(static_cast<size_t>(n_docs) + 1);
  for (const LeafCitations* leaf : leaves) {
    std::fill(tf.begin(), tf.end(), 0);
    uint32_t with = 0;
    for (const DOCLINE& c : leaf->citations) {
      if (c.doc < 1 || c.doc > n_docs) continue;
      if (tf[c.doc]++ == 0) ++with;
    }
    const double idf = std::log(1.0 + (n_docs - with + 0.5) / (with + 0.5));
    for (RankedDocument& r : ranked) {
      const double f = tf[r.doc];
      if (f == 0) continue;
      const double len = docs[r.doc].line_count;
      r.score += idf * f * (kBm25K1 + 1) / (f + kBm25K1 * (1 - kBm25B + kBm25B * len / avglen));
    }
  }

  auto better = [](const RankedDocument& a, const RankedDocument& b) {
    return a.score != b.score ? a.score > b.score : a.doc < b.doc;
  };
  if (top > 0 && top < ranked.size()) {
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<long>(top), ranked.end(), better);
    ranked.resize(top);
  } else {
    std::sort(ranked.begin(), ranked.end(), better);
  }

  // Each ranked document's best line: the most scored items cited on it.
  for (RankedDocument& r : ranked) {
    auto from = std::lower_bound(answer.begin(), answer.end(), DOCLINE{r.doc, 0}, textbase::DOCLINELESS);
    int best_count = -1;
    for (auto it = from; it != answer.end() && it->doc == r.doc; ++it) {
      int count = 0;
      for (const LeafCitations* leaf : leaves)
        count += std::binary_search(leaf->citations.begin(), leaf->citations.end(), *it, textbase::DOCLINELESS);
      if (count > best_count) {
        best_count = count;
        r.best = *it;
      }
    }
  }
  return ranked;
}

}  // namespace query
