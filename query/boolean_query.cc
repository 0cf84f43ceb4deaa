#include "query/boolean_query.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "query/term_lookup.h"
#include "textbase/strings.h"

namespace query {

using textbase::DOCLINE;
using textbase::Runtime;

CleanedQuery clean_query(std::string_view typed) {
  CleanedQuery q;
  std::string s = textbase::UPPERCASE(textbase::TRIMLEFT(textbase::TRIMRIGHT(typed.substr(0, kMaxQueryText))));
  // After a deletion the next character moves into place p and is looked
  // at in its turn, so runs of separators shrink to their first one.
  size_t p = 0;
  while (p < s.size()) {
    bool drop = s[p] == '-' || (is_separator(s[p]) && (p == 0 || is_separator(s[p - 1])));
    if (drop)
      s.erase(p, 1);
    else
      ++p;
  }
  for (char c : s)
    if (!is_valid_query_char(c)) q.invalid.push_back(c);
  q.text = std::move(s);
  return q;
}

ParseResult PARSEQUERY(std::string_view text, QueryTable& table, TermLabels& labels) {
  table.clear();
  labels.count = 0;

  // Limits first, over the whole text, so a refused query stores nothing.
  // The table has room for 8 groups of 8 terms of 16 characters.
  int groups = 1, group_terms = 0;
  size_t term_length = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    bool ends_term = i == text.size() || is_separator(text[i]);
    if (!ends_term) {
      if (++term_length > kMaxTermLetters) return ParseResult::TermTooLong;
      continue;
    }
    if (++group_terms > kMaxGroupTerms) return ParseResult::TooManyTerms;
    term_length = 0;
    if (i < text.size() && is_or_separator(text[i])) {
      if (++groups > kMaxGroups) return ParseResult::TooManyGroups;
      group_terms = 0;
    }
  }

  table.group_count = 1;
  std::string current;
  auto end_term = [&] {
    uint8_t& n = table.term_count[table.group_count];
    table.terms[table.group_count][++n] = textbase::make_term(current);
    current.clear();
  };
  for (char ch : text) {
    if (is_and_separator(ch)) {
      end_term();
    } else if (is_or_separator(ch)) {
      end_term();
      ++table.group_count;
    } else {
      current.push_back(ch);
    }
  }
  end_term();

  for (int i = 1; i <= table.group_count; ++i)
    for (int j = 1; j <= table.term_count[i]; ++j) labels.push(table.terms[i][j]);
  return ParseResult::Ok;
}

std::string_view parse_message(ParseResult result) {
  switch (result) {
    case ParseResult::Ok:
      return {};
    case ParseResult::TooManyGroups:
      return "*PARSEQUERY* More than 8 OR groups in the query";
    case ParseResult::TooManyTerms:
      return "*PARSEQUERY* More than 8 terms in one OR group";
    case ParseResult::TermTooLong:
      return "*PARSEQUERY* Query term longer than 16 characters";
  }
  return {};
}

std::string query_group_text(const QueryTable& table, int group) {
  if (group < 1 || group > table.group_count || table.term_count[group] == 0) return {};
  char number[8];
  std::snprintf(number, sizeof number, "%2d", group);
  std::string line = std::string("OR #") + number + ": ";
  for (int j = 1; j <= table.term_count[group]; ++j) {
    if (j > 1) line += " + ";
    line += textbase::NOBLANKS(textbase::term_text(table.terms[group][j]));
  }
  return line;
}

bool ISNEAR(const DOCLINE& x, const DOCLINE& y, uint16_t proximity) {
  if (x.doc != y.doc) return false;
  int distance = x.line > y.line ? x.line - y.line : y.line - x.line;  // in int: no 16-bit wrap
  return distance <= proximity;
}

void ANDMERGE(CitationList& a, const CitationList& b, uint16_t proximity) {
  if (a.count == 0 || b.count == 0) {
    a.count = 0;
    return;
  }
  if (a.count == 1 && b.count == 1) {
    a.count = ISNEAR(a.at[1], b.at[1], proximity) ? 1 : 0;
    return;
  }
  uint32_t i = 1, k = 1;
  do {
    if (ISNEAR(a.at[i], b.at[k], proximity)) {
      ++i;  // a's entry stays, b's is used up
      ++k;
    } else if (textbase::DOCLINELESS(a.at[i], b.at[k])) {
      a.at[i++] = kRemovedCitation;
    } else {
      ++k;
    }
  } while (i <= a.count && k <= b.count);
  // Entries of a not yet visited have no partner left.
  a.count = i - 1;
  COMPACT(a);
}

bool ORAPPEND(CitationList& result, const CitationList& a) {
  for (uint32_t i = 1; i <= a.count; ++i)
    if (!result.push(a.at[i])) return false;
  return true;
}

void COMPACT(CitationList& list) {
  // In place: entries only ever move towards the front, so the order of the
  // kept ones is their order before.
  uint32_t kept = 0;
  for (uint32_t i = 1; i <= list.count; ++i)
    if (!is_removed(list.at[i])) list.at[++kept] = list.at[i];
  list.count = kept;
}

QueryOutcome EVALQUERY(Runtime& rt, const IndexFiles& index, const QueryTable& table, uint16_t proximity,
                       CitationList& result) {
  return EVALQUERY(rt, table, proximity, result, [&rt, &index](const textbase::Term& term, CitationList& list) {
    return QUORTERM(rt, index, term, list);
  });
}

QueryOutcome EVALQUERY(Runtime& rt, const QueryTable& table, uint16_t proximity, CitationList& result,
                       const TermSource& source) {
  QueryOutcome outcome;
  result.count = 0;
  // The work lists take as many citations of a term as the result may hold:
  // lists of the result's fixed size, or lists that grow with a result that
  // grows.
  const bool growing = result.capacity() > result.room();
  std::unique_ptr<CitationList> a = growing ? new_growing_citation_list(rt) : new_citation_list(rt, result.capacity());
  std::unique_ptr<CitationList> b = growing ? new_growing_citation_list(rt) : new_citation_list(rt, result.capacity());
  for (int i = 1; i <= table.group_count; ++i) {
    if (table.term_count[i] == 0) continue;
    outcome.cut |= source(table.terms[i][1], *a).cut;
    for (int j = 2; j <= table.term_count[i]; ++j) {
      outcome.cut |= source(table.terms[i][j], *b).cut;
      ANDMERGE(*a, *b, proximity);
    }
    // A result that grows is given room first; where the heap refuses it,
    // the append stops at the room there is, as at a fixed capacity.
    make_room(rt, result, static_cast<uint32_t>(std::min<uint64_t>(uint64_t{result.count} + a->count, result.capacity())));
    if (!ORAPPEND(result, *a)) {
      outcome.over_limit = true;
      break;
    }
  }
  return outcome;
}

}  // namespace query
