#include "quor/find_query.h"

#include "quor/charset.h"

namespace quor {

std::optional<std::string> prefix_term(const textbase::Term& term) {
  std::string_view t = textbase::term_text(term);
  t = t.substr(0, t.find(' '));
  // At least two characters are required: a '*' alone would leave an empty prefix, which every
  // term begins with.
  if (t.size() < 2 || t.back() != kPrefixMark) return std::nullopt;
  return std::string(t.substr(0, t.size() - 1));
}

FindQueryResult make_find_query(Args words, textbase::TermRule rule) {
  std::string typed;
  for (const std::string& w : words) {
    if (!typed.empty()) typed.push_back(' ');
    typed.append(w);
  }
  if (typed.size() > kMaxFindQuery)
    return {std::nullopt, "the query is longer than " + std::to_string(kMaxFindQuery) + " characters"};
  // UTF-8 into code page 437, as the build takes its files; text that is
  // not UTF-8 is taken byte for byte.
  Utf8Check check;
  check.feed(reinterpret_cast<const uint8_t*>(typed.data()), typed.size());
  if (check.is_utf8_text()) {
    std::string cp437;
    Cp437Transcoder t;
    t.feed(reinterpret_cast<const uint8_t*>(typed.data()), typed.size(), cp437);
    t.finish(cp437);
    typed = std::move(cp437);
  }
  query::ParseOutcome p = query::parse_query(typed, rule);
  if (!p.ok) return {std::nullopt, p.error};
  if (p.query.root.children.empty()) return {std::nullopt, "the query is empty"};
  return {std::move(p.query), {}};
}

}  // namespace quor
