#include "quor/word_notes.h"

#include <algorithm>
#include <memory>

#include "cite/exclusion.h"
#include "query/term_lookup.h"
#include "quor/citation_lines.h"
#include "textbase/strings.h"

namespace quor {

namespace {

constexpr const char* kExcluded = "this textbase's exclusion list leaves it out of the index; nothing can match it";

std::string line_of(const query::WordNote& n) {
  return utf8_of(n.word) + ": " + n.reason + "; " +
         (n.searched.empty() ? std::string("nothing can match it") : "searched " + utf8_of(n.searched));
}

// Every term of the query that is looked up as it stands (prefixes and
// phrases aside), excluded ones included.
void plain_terms(const query::QueryNode& n, std::vector<const query::QueryNode*>& out) {
  if (n.kind == query::QueryNode::Kind::kTerm) {
    if (!n.text.empty()) out.push_back(&n);
    return;
  }
  for (const query::QueryNode& c : n.children) plain_terms(c, out);
}

}  // namespace

std::vector<std::string> word_notes(textbase::Runtime& rt, query::Textbase& tb, const query::ParsedQuery& q) {
  std::vector<std::string> lines;
  for (const query::WordNote& n : q.notes) lines.push_back(line_of(n));

  std::vector<const query::QueryNode*> terms;
  plain_terms(q.root, terms);
  std::unique_ptr<cite::ExclusionTable> list;
  bool list_read = false;
  // A textbase made by quor build records the terms its list left out.
  std::vector<std::string> recorded;
  const bool has_recorded = tb.record && tb.record->rule;
  if (has_recorded)
    for (const std::string& p : tb.record->rule->parameters)
      if (p.rfind("exclude:", 0) == 0) recorded.push_back(p.substr(8));
  for (const query::QueryNode* t : terms) {
    if (static_cast<int>(t->text.size()) < tb.rule.min_length()) continue;  // noted by the parser
    if (query::TERMRECOF(rt, tb.index(), t->term) != 0) continue;
    if (has_recorded) {
      if (std::find(recorded.begin(), recorded.end(), t->text) != recorded.end())
        lines.push_back(utf8_of(t->text) + ": " + kExcluded);
      continue;
    }
    if (!list_read) {
      // The list the build would have chosen from the textbase's own
      // files; without one, QUORCITE's THE and AND.
      list_read = true;
      if (textbase::EXISTS(rt, tb.names.qux)) list = cite::load_exclusion(rt, tb.names.qux);
    }
    const bool excluded = list ? cite::ISEXCLUDED(*list, t->term) != 0 : (t->text == "THE" || t->text == "AND");
    if (excluded)
      lines.push_back(utf8_of(t->text) + ": " + kExcluded);
  }
  return lines;
}

}  // namespace quor
