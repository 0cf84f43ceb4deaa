// The query of `quor find`: the words joined by spaces, cleaned up and
// parsed exactly as the viewer's command B does it, with one addition: a
// term may end in '*' and then stands for every index term that begins
// with it. The '*' stays on the term in the query table ("HARB*"), where
// no index term can match it, and prefix_term() tells the evaluation what
// it stands for; the marking takes the label without it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "query/boolean_query.h"
#include "query/citation_list.h"
#include "quor/commands.h"

namespace quor {

inline constexpr char kPrefixMark = '*';

struct FindQuery {
  query::QueryTable table;
  query::TermLabels labels;  // every term in the order typed, '*' taken off
  std::string text;          // the cleaned query, as parsed
};

// The query of the words, or the reason it is refused (an empty query, a
// character the viewer would beep at, a '*' that does not end a term, a
// query too large for the viewer's query table).
struct FindQueryResult {
  std::optional<FindQuery> query;
  std::string error;
};
FindQueryResult make_find_query(Args words);

// For a table term that ends in '*', the prefix it stands for ("HARB");
// nothing for an ordinary term.
std::optional<std::string> prefix_term(const textbase::Term& term);

}  // namespace quor
