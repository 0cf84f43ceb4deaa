// The query of `quor find`: the words joined by spaces, parsed by the query
// language of the query engine (query_language.h): command B's syntax with
// exclusions, phrases, AND/OR/NOT and parentheses, and terms ending in '*'
// that stand for every index term they begin. The words are today's text,
// UTF-8; they are taken into the textbase's code page 437 as the build took
// the files (a phrase may hold accented letters).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "query/query_language.h"
#include "quor/commands.h"
#include "textbase/records.h"
#include "textbase/term_rule.h"

namespace quor {

inline constexpr char kPrefixMark = '*';
inline constexpr size_t kMaxFindQuery = 4096;

// The query of the words, or the reason it is refused (an empty query, a
// character that cannot stand in a query, a form that does not parse).
struct FindQueryResult {
  std::optional<query::ParsedQuery> query;
  std::string error;
};
// The words are folded by the textbase's term rule `rule` (query_language.h).
FindQueryResult make_find_query(Args words, textbase::TermRule rule = {});

// For a term of the query that ends in '*', the prefix it stands for
// ("HARB"); nothing for an ordinary term.
std::optional<std::string> prefix_term(const textbase::Term& term);

}  // namespace quor
