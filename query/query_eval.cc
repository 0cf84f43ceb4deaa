#include "query/query_eval.h"

#include <algorithm>
#include <memory>

#include "query/phrase_match.h"

namespace query {

using textbase::DOCLINE;

namespace {

using Cits = Citations;

void sort_unique(Cits& c) {
  std::sort(c.begin(), c.end(), textbase::DOCLINELESS);
  c.erase(std::unique(c.begin(), c.end()), c.end());
}

class Evaluator {
 public:
  Evaluator(const EvalContext& ctx, bool keep_leaves)
      : ctx_(ctx), keep_leaves_(keep_leaves) {}

  Evaluation run(const ParsedQuery& q) {
    for (const QueryNode& group : q.root.children) {
      Cits c = eval(group, !group.excluded);
      if (out_.result.empty())
        out_.result = std::move(c);
      else
        out_.result.insert(out_.result.end(), c.begin(), c.end());
    }
    return std::move(out_);
  }

  // A term's citations, read into a list that grows to hold them exactly,
  // whose storage then becomes the answer: no table is allocated for the
  // largest list first, and none is copied.
  Cits term(const textbase::Term& t) {
    std::unique_ptr<CitationList> list = new_citation_list(ctx_.rt, 0);
    list->limit = kUnlimitedCitations;
    TermCitations found = ctx_.terms(t, *list);
    out_.cut |= found.cut;
    Cits c = std::move(list->at);
    c.resize(static_cast<size_t>(list->count) + 1);
    c.erase(c.begin());  // entry 0 is unused
    return c;
  }

  bool cut() const { return out_.cut; }

 private:
  // `positive`: the node counts for the ranking (not under an exclusion).
  Cits eval(const QueryNode& n, bool positive) {
    switch (n.kind) {
      case QueryNode::Kind::kTerm: {
        Cits c = n.text.empty() ? Cits() : term(n.term);
        keep(n, positive, c);
        return c;
      }
      case QueryNode::Kind::kPrefix: {
        Cits c = term(textbase::make_term(n.text + "*"));
        keep(n, positive, c);
        return c;
      }
      case QueryNode::Kind::kPhrase: {
        Cits c = phrase_citations(ctx_, n.words, out_.cut);
        keep(n, positive, c);
        return c;
      }
      case QueryNode::Kind::kOr: {
        Cits all;
        for (const QueryNode& c : n.children) {
          Cits part = eval(c, positive && !c.excluded);
          all.insert(all.end(), part.begin(), part.end());
        }
        sort_unique(all);
        return all;
      }
      case QueryNode::Kind::kAnd: {
        Cits acc;
        bool first = true;
        for (const QueryNode& c : n.children) {
          if (c.excluded) continue;
          Cits part = eval(c, positive);
          if (first)
            acc = std::move(part);
          else
            and_merge(acc, part, ctx_.proximity);
          first = false;
        }
        for (const QueryNode& c : n.children) {
          if (!c.excluded || acc.empty()) continue;
          exclude_near(acc, eval(c, false), ctx_.proximity);
        }
        return acc;
      }
    }
    return {};
  }

  void keep(const QueryNode& n, bool positive, const Cits& c) {
    if (keep_leaves_ && positive) out_.leaves.push_back({&n, c});
  }

  const EvalContext& ctx_;
  bool keep_leaves_;
  Evaluation out_;
};

// The lines of one document from `first` to `last` (1-based, within it).
std::vector<textbase::LINEREC> read_lines(LineSource& src, const textbase::DocEntry& doc, int first, int last) {
  std::vector<textbase::LINEREC> lines;
  lines.reserve(static_cast<size_t>(last - first + 1));
  for (int l = first; l <= last; ++l) lines.push_back(src.line(doc.first_line + l - 1));
  return lines;
}

}  // namespace

void and_merge(Cits& a, const Cits& b, uint16_t proximity) {
  if (a.empty() || b.empty()) {
    a.clear();
    return;
  }
  if (a.size() == 1 && b.size() == 1) {
    if (!ISNEAR(a[0], b[0], proximity)) a.clear();
    return;
  }
  size_t i = 0, k = 0, kept = 0;
  do {
    if (ISNEAR(a[i], b[k], proximity)) {
      a[kept++] = a[i++];  // a's entry stays, b's is used up
      ++k;
    } else if (textbase::DOCLINELESS(a[i], b[k])) {
      ++i;  // no partner: dropped
    } else {
      ++k;
    }
  } while (i < a.size() && k < b.size());
  // Entries of a not yet visited have no partner left.
  a.resize(kept);
}

namespace {

// a := the entries of a that have (keep true) or have not (keep false) an
// entry of b within `proximity` lines in the same document; both are in
// text order.
void filter_near(Cits& a, const Cits& b, uint16_t proximity, bool keep) {
  size_t k = 0, kept = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const DOCLINE x = a[i];
    const int low = static_cast<int>(x.line) - proximity;
    // b's entries before x's window are passed for good: a is in order.
    while (k < b.size() && (b[k].doc < x.doc || (b[k].doc == x.doc && static_cast<int>(b[k].line) < low))) ++k;
    const bool near = k < b.size() && b[k].doc == x.doc && static_cast<int>(b[k].line) <= x.line + proximity;
    if (near == keep) a[kept++] = x;
  }
  a.resize(kept);
}

void keep_near(Cits& a, const Cits& b, uint16_t proximity) { filter_near(a, b, proximity, true); }

}  // namespace

void exclude_near(Cits& a, const Cits& b, uint16_t proximity) { filter_near(a, b, proximity, false); }

Citations phrase_citations(const EvalContext& ctx, const std::vector<std::string>& words, bool& cut) {
  const size_t n = words.size();
  Cits found;
  if (n == 0) return found;

  // Each word's citations, where the index has it (short and excluded
  // words, and those of no text, it has not).
  Evaluator ev(ctx, false);
  std::vector<Cits> cited(n);
  std::vector<bool> indexed(n, false);
  int anchor = -1;
  for (size_t j = 0; j < n; ++j) {
    cited[j] = ev.term(textbase::make_term(words[j].substr(0, kMaxTermLetters)));
    indexed[j] = !cited[j].empty();
    if (indexed[j] && (anchor < 0 || cited[j].size() < cited[static_cast<size_t>(anchor)].size()))
      anchor = static_cast<int>(j);
  }
  cut |= ev.cut();

  // From one word of an occurrence to the next is at most two lines (a word
  // split over a line end, then the next line).
  const int reach = 2 * static_cast<int>(n - 1);
  const textbase::DOCTABLE& docs = ctx.docs;

  if (anchor < 0) {
    // No word in the index: the whole text.
    for (int d = 1; d <= docs.count; ++d) {
      const textbase::DocEntry& doc = docs[d];
      if (doc.line_count == 0) continue;
      std::vector<textbase::LINEREC> lines = read_lines(ctx.lines, doc, 1, doc.line_count);
      std::vector<TextWord> tw = text_words(lines, ctx.rule);
      for (size_t i : find_phrase(tw, words))
        found.push_back({static_cast<uint16_t>(d), static_cast<uint16_t>(tw[i].line + 1)});
    }
    sort_unique(found);
    return found;
  }

  // The anchor's lines that have each further indexed word near enough.
  const size_t k = static_cast<size_t>(anchor);
  Cits lines = cited[k];
  sort_unique(lines);
  for (size_t j = 0; j < n && !lines.empty(); ++j) {
    if (j == k || !indexed[j]) continue;
    const uint16_t within = static_cast<uint16_t>(2 * (j > k ? j - k : k - j));
    keep_near(lines, cited[j], within);
  }

  // Per document, the stretches of text around the candidate lines: each
  // occurrence whose anchor word begins on a candidate line lies within
  // `reach` lines of it; one line more on either side settles the words
  // at the stretch's edges.
  size_t at = 0;
  while (at < lines.size()) {
    const uint16_t d = lines[at].doc;
    size_t end = at;
    while (end < lines.size() && lines[end].doc == d) ++end;
    if (d < 1 || d > docs.count) {
      at = end;
      continue;
    }
    const textbase::DocEntry& doc = docs[d];
    size_t s = at;
    while (s < end) {
      int first = std::max(1, static_cast<int>(lines[s].line) - reach - 1);
      int last = std::min(static_cast<int>(doc.line_count), static_cast<int>(lines[s].line) + reach + 1);
      size_t e = s + 1;
      while (e < end && static_cast<int>(lines[e].line) - reach - 1 <= last + 1) {
        last = std::min(static_cast<int>(doc.line_count), static_cast<int>(lines[e].line) + reach + 1);
        ++e;
      }
      if (first <= last) {
        std::vector<TextWord> tw = text_words(read_lines(ctx.lines, doc, first, last), ctx.rule);
        for (size_t i : find_phrase(tw, words)) {
          const uint16_t anchor_line = static_cast<uint16_t>(first + tw[i + k].line);
          const DOCLINE a{d, anchor_line};
          if (!std::binary_search(lines.begin() + static_cast<long>(s), lines.begin() + static_cast<long>(e), a,
                                  textbase::DOCLINELESS))
            continue;
          found.push_back({d, static_cast<uint16_t>(first + tw[i].line)});
        }
      }
      s = e;
    }
    at = end;
  }
  sort_unique(found);
  return found;
}

Evaluation evaluate_query(const EvalContext& ctx, const ParsedQuery& q, bool keep_leaves) {
  return Evaluator(ctx, keep_leaves).run(q);
}

}  // namespace query
