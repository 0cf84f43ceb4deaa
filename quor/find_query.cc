/*
 * Turns the words of a query into a parsed table and its labels, or into a message that says why
 * the query is refused. make_find_query joins and cleans the words, then tests each character
 * before the parser runs, so that a bad character gets its own message. The '*' goes through the
 * parser with its term; prefix_term recognises such terms afterwards, here to strip the mark from
 * the labels.
 */
#include "quor/find_query.h"

namespace quor {

namespace {

bool is_term_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string shown(char c) {
  if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
    return buf;
  }
  return std::string("'") + c + "'";
}

}  // namespace

std::optional<std::string> prefix_term(const textbase::Term& term) {
  std::string_view t = textbase::term_text(term);
  t = t.substr(0, t.find(' '));
  // At least two characters are required: a '*' alone would leave an empty prefix, which every
  // term begins with.
  if (t.size() < 2 || t.back() != kPrefixMark) return std::nullopt;
  return std::string(t.substr(0, t.size() - 1));
}

FindQueryResult make_find_query(Args words) {
  std::string typed;
  for (const std::string& w : words) {
    if (!typed.empty()) typed.push_back(' ');
    typed.append(w);
  }
  if (typed.size() > query::kMaxQueryText)
    return {std::nullopt, "the query is longer than " + std::to_string(query::kMaxQueryText) + " characters"};
  query::CleanedQuery cleaned = query::clean_query(typed);
  if (cleaned.text.empty()) return {std::nullopt, "the query is empty"};

  // Every character the viewer would beep at is refused, but a '*' that
  // ends a term: after a letter or digit and before a separator or the end.
  const std::string& t = cleaned.text;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (query::is_valid_query_char(c)) continue;
    if (c == kPrefixMark) {
      bool after_term = i > 0 && is_term_char(t[i - 1]);
      // In HARB* the mark is at i = 4 and the size is 5, so it ends the text; in HA*RB an R
      // follows it, and the query is refused.
      bool ends_term = i + 1 == t.size() || query::is_separator(t[i + 1]);
      if (after_term && ends_term) continue;
      return {std::nullopt, "a '*' stands only at the end of a term (HARB*)"};
    }
    return {std::nullopt, shown(c) +
                              " cannot stand in a query: terms of letters and digits, joined by"
                              " space & + . _ (and) or , ; | (or)"};
  }

  FindQuery q;
  q.text = t;
  query::ParseResult p = query::PARSEQUERY(q.text, q.table, q.labels);
  if (p != query::ParseResult::Ok) return {std::nullopt, std::string(query::parse_message(p))};
  for (int i = 1; i <= q.labels.count; ++i)
    if (std::optional<std::string> prefix = prefix_term(q.labels.at[i])) q.labels.at[i] = textbase::make_term(*prefix);
  return {std::move(q), {}};
}

}  // namespace quor
