#include "query/query_language.h"

#include <cstdio>

#include "query/boolean_query.h"
#include "query/citation_list.h"
#include "query/phrase_match.h"

namespace query {

namespace {

bool is_and_char(char c) { return c == ' ' || c == '&' || c == '+' || c == '.' || c == '_'; }
bool is_or_char(char c) { return c == ',' || c == ';' || c == '|'; }
bool is_sep_char(char c) { return is_and_char(c) || is_or_char(c); }
bool is_term_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A character in upper case: the ASCII letters, and the accented letters
// whose capital code page 437 has.
char upper_case(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  switch (static_cast<unsigned char>(c)) {
    case 0x82: return '\x90';  // é É
    case 0x84: return '\x8E';  // ä Ä
    case 0x86: return '\x8F';  // å Å
    case 0x87: return '\x80';  // ç Ç
    case 0x91: return '\x92';  // æ Æ
    case 0x94: return '\x99';  // ö Ö
    case 0x81: return '\x9A';  // ü Ü
    case 0xA4: return '\xA5';  // ñ Ñ
    default: return c;
  }
}

// An accented letter of code page 437: a word character in every query,
// searched by the textbase's own rule (under QUORCITE's it breaks the word,
// which the note says).
bool is_accented(char c) {
  return static_cast<unsigned char>(c) >= 0x80 && textbase::TermRule::words().is_term_char(static_cast<uint8_t>(c));
}

struct Token {
  enum class Kind { kWord, kPhrase, kOpen, kClose, kAnd, kOr, kNot, kEmpty };
  Kind kind;
  std::string text;       // kWord, kPhrase: as typed (without the quotes)
  bool operator_word = false;  // kAnd, kOr: written AND or OR
};
using TK = Token::Kind;

std::string shown(char c) {
  if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
    return buf;
  }
  return std::string("'") + c + "'";
}

struct Refusal {
  std::string error;
  std::string invalid;
};

// The characters into tokens: separators one by one, words, phrases,
// parentheses, and a hyphen at the start of a word as NOT.
bool lex(std::string_view s, textbase::TermRule rule, std::vector<Token>& out, Refusal& why) {
  auto word_byte = [rule](char c) { return !rule.fold(static_cast<uint8_t>(c)).empty(); };
  // Under a rule with joiners, a run of underscores next to a term
  // character belongs to the word (__KMALLOC, PTHREAD_CREATE).
  auto joins = [&](size_t k) {
    if (s[k] != '_' || !rule.is_joiner('_')) return false;
    size_t a = k, b = k;
    while (a > 0 && s[a - 1] == '_') --a;
    while (b < s.size() && s[b] == '_') ++b;
    return (a > 0 && word_byte(s[a - 1])) || (b < s.size() && word_byte(s[b]));
  };
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (is_and_char(c) && !joins(i)) {
      out.push_back({TK::kAnd, std::string(1, c)});
      ++i;
    } else if (is_or_char(c)) {
      out.push_back({TK::kOr, std::string(1, c)});
      ++i;
    } else if (c == '(') {
      out.push_back({TK::kOpen, "("});
      ++i;
    } else if (c == ')') {
      out.push_back({TK::kClose, ")"});
      ++i;
    } else if (c == '"') {
      size_t end = s.find('"', i + 1);
      if (end == std::string_view::npos) {
        why.error = "a phrase is not closed: '\"' missing after " + std::string(s.substr(i));
        return false;
      }
      out.push_back({TK::kPhrase, std::string(s.substr(i + 1, end - i - 1))});
      i = end + 1;
    } else {
      size_t end = i;
      while (end < s.size() && (!is_sep_char(s[end]) || joins(end)) && s[end] != '(' && s[end] != ')' && s[end] != '"')
        ++end;
      std::string_view word = s.substr(i, end - i);
      i = end;
      // Hyphens at the start of a word exclude it; hyphens elsewhere are
      // dropped; a word of hyphens alone is nothing.
      size_t lead = word.find_first_not_of('-');
      bool next_is_operand = i < s.size() && (s[i] == '(' || s[i] == '"');
      if (lead == std::string_view::npos) {
        if (next_is_operand) out.push_back({TK::kNot, "-"});
        continue;
      }
      if (lead > 0) out.push_back({TK::kNot, "-"});
      std::string folded;
      for (char w : word.substr(lead))
        if (w != '-') folded.push_back(w);
      if (lead == 0 && (folded == "AND" || folded == "OR" || folded == "NOT") && word == folded) {
        out.push_back({folded == "AND" ? TK::kAnd : folded == "OR" ? TK::kOr : TK::kNot, folded, true});
        continue;
      }
      out.push_back({TK::kWord, folded});
    }
  }
  return true;
}

// Command B's separator rule on the tokens: a run of separators counts as
// its first one, or as the operator word in it; none at the start of the
// query or of a parenthesis, none before a ')'; a run at the very end adds
// an empty term. Operator words with nothing on one side are refused.
bool collapse(const std::vector<Token>& in, std::vector<Token>& out, Refusal& why) {
  for (size_t i = 0; i < in.size();) {
    if (in[i].kind != TK::kAnd && in[i].kind != TK::kOr) {
      out.push_back(in[i++]);
      continue;
    }
    size_t end = i;
    const Token* op = nullptr;
    while (end < in.size() && (in[end].kind == TK::kAnd || in[end].kind == TK::kOr)) {
      if (in[end].operator_word) {
        if (op && op->kind != in[end].kind) {
          why.error = "'" + op->text + "' and '" + in[end].text + "' stand next to each other";
          return false;
        }
        op = &in[end];
      }
      ++end;
    }
    const Token& decides = op ? *op : in[i];
    const bool at_start = out.empty() || out.back().kind == TK::kOpen || out.back().kind == TK::kNot;
    const bool at_close = end < in.size() && in[end].kind == TK::kClose;
    const bool at_end = end == in.size();
    if (op && (at_start || at_close || at_end)) {
      why.error = "'" + op->text + "' has nothing " + std::string(at_start ? "before" : "after") + " it";
      return false;
    }
    i = end;
    if (at_start || at_close) continue;
    out.push_back({decides.kind, decides.text, decides.operator_word});
    if (at_end) out.push_back({TK::kEmpty, ""});
  }
  return true;
}

class Parser {
 public:
  Parser(const std::vector<Token>& tokens, textbase::TermRule rule, Refusal& why)
      : t_(tokens), rule_(rule), why_(why) {}

  bool parse(ParsedQuery& q) {
    q.root.kind = QueryNode::Kind::kOr;
    if (t_.empty()) return true;
    if (!parse_or(q.root, true)) return false;
    if (pos_ < t_.size()) {
      why_.error = t_[pos_].kind == TK::kClose ? "a ')' has no '(' before it" : "the query does not parse";
      return false;
    }
    if (static_cast<int>(q.root.children.size()) > kMaxQueryGroups) return fail("more than 8 OR groups in the query");
    for (const QueryNode& g : q.root.children) collect(g, q);
    q.notes = std::move(notes_);
    if (static_cast<int>(q.labels.size()) > kMaxLabels) return fail("more than 64 terms in the query");
    return true;
  }

 private:
  bool fail(std::string message) {
    if (why_.error.empty()) why_.error = std::move(message);
    return false;
  }
  bool at(TK k) const { return pos_ < t_.size() && t_[pos_].kind == k; }
  bool at_operand() const { return at(TK::kWord) || at(TK::kPhrase) || at(TK::kOpen) || at(TK::kNot) || at(TK::kEmpty); }

  // OR of ANDs. At the top the groups stay one after the other; a group of
  // one item that is itself an OR in parentheses lends its groups.
  bool parse_or(QueryNode& node, bool top) {
    node.kind = QueryNode::Kind::kOr;
    for (;;) {
      QueryNode group;
      if (!parse_and(group)) return false;
      if (top && group.kind == QueryNode::Kind::kOr && !group.excluded) {
        for (QueryNode& g : group.children) node.children.push_back(std::move(g));
      } else {
        node.children.push_back(std::move(group));
      }
      if (!at(TK::kOr)) break;
      ++pos_;
    }
    return true;
  }

  bool parse_and(QueryNode& node) {
    std::vector<QueryNode> items;
    for (;;) {
      QueryNode item;
      if (!parse_unary(item)) return false;
      items.push_back(std::move(item));
      if (at(TK::kAnd)) {
        ++pos_;
        continue;
      }
      if (at_operand()) continue;  // side by side: an AND
      break;
    }
    if (static_cast<int>(items.size()) > kMaxGroupItems) return fail("more than 8 terms in one group");
    bool positive = false;
    for (const QueryNode& i : items) positive |= !i.excluded;
    if (!positive) {
      return fail("a group of exclusions only (" + node_text(items.front()) +
                  "): there is nothing to exclude from; add a term to look for");
    }
    if (items.size() == 1) {
      node = std::move(items.front());
      return true;
    }
    node.kind = QueryNode::Kind::kAnd;
    node.children = std::move(items);
    return true;
  }

  bool parse_unary(QueryNode& node) {
    bool excluded = false;
    while (at(TK::kNot)) {
      if (excluded) return fail("'" + t_[pos_].text + "' twice in a row");
      excluded = true;
      ++pos_;
    }
    if (!parse_primary(node, excluded)) return false;
    node.excluded = excluded;
    return true;
  }

  bool parse_primary(QueryNode& node, bool excluded) {
    if (pos_ >= t_.size() || !(at(TK::kWord) || at(TK::kPhrase) || at(TK::kOpen) || at(TK::kEmpty))) {
      if (excluded) return fail("NOT or '-' with nothing after it to exclude");
      return fail(pos_ < t_.size() && at(TK::kClose) ? "empty parentheses" : "a term is missing");
    }
    const Token& tok = t_[pos_++];
    switch (tok.kind) {
      case TK::kEmpty:
        node.kind = QueryNode::Kind::kTerm;
        node.term = textbase::make_term("");
        return true;
      case TK::kWord:
        return word(tok.text, node);
      case TK::kPhrase: {
        node.kind = QueryNode::Kind::kPhrase;
        node.text = tok.text;
        node.words = phrase_words(tok.text, rule_);
        if (node.words.empty()) return fail("the phrase \"" + tok.text + "\" holds no word");
        if (static_cast<int>(node.words.size()) > kMaxPhraseWords) return fail("a phrase of more than 16 words");
        return true;
      }
      case TK::kOpen: {
        if (at(TK::kClose)) return fail("empty parentheses");
        if (!parse_or(node, false)) return false;
        if (!at(TK::kClose)) return fail("a '(' is not closed");
        ++pos_;
        if (node.children.size() == 1) {
          QueryNode only = std::move(node.children.front());
          node = std::move(only);
        }
        return true;
      }
      default:
        return fail("the query does not parse");
    }
  }

  bool word(const std::string& typed, QueryNode& node) {
    for (size_t i = 0; i < typed.size(); ++i) {
      if (typed[i] != '*') continue;
      if (i + 1 == typed.size() && i > 0) continue;
      return fail("a '*' stands only at the end of a term (HARB*)");
    }
    const textbase::FoldedWord f = textbase::fold_query_word(rule_, typed);
    const std::string w = f.text.substr(0, kMaxTermLetters);
    // A prefix of 16 characters or more stands for the one term of its
    // first 16: a term holds no more.
    const bool prefix = f.prefix && f.text.size() < kMaxTermLetters;
    node.kind = prefix ? QueryNode::Kind::kPrefix : QueryNode::Kind::kTerm;
    node.text = w;
    if (!prefix) node.term = textbase::make_term(w);
    auto note = [&](std::string reason, bool matches) {
      std::string shown;
      for (char c : typed) shown.push_back(upper_case(c));
      notes_.push_back({shown, std::move(reason), matches ? w + (prefix ? "*" : "") : ""});
    };
    const std::string unit = rule_.is_quorcite() ? "letters" : "characters";
    if (f.broken) {
      note("this textbase keeps only letters in its terms", static_cast<int>(w.size()) >= rule_.min_length() || prefix);
    } else if (f.cut) {
      note("a term holds 16 " + unit, true);
    } else if (!prefix && !w.empty() && static_cast<int>(w.size()) < rule_.min_length()) {
      note("this textbase keeps terms of " + std::to_string(rule_.min_length()) + " " + unit + " or more", false);
    }
    return true;
  }

  std::vector<WordNote> notes_;

  void collect(const QueryNode& n, ParsedQuery& q) {
    if (n.excluded) return;
    switch (n.kind) {
      case QueryNode::Kind::kTerm:
        if (!n.text.empty()) q.labels.push_back(n.term);
        break;
      case QueryNode::Kind::kPrefix:
        q.labels.push_back(textbase::make_term(n.text));
        break;
      case QueryNode::Kind::kPhrase:
        q.phrases.push_back(n.words);
        break;
      default:
        for (const QueryNode& c : n.children) collect(c, q);
    }
  }

 public:
  static std::string node_text(const QueryNode& n) {
    std::string s = n.excluded ? "-" : "";
    switch (n.kind) {
      case QueryNode::Kind::kTerm:
        return s + n.text;
      case QueryNode::Kind::kPrefix:
        return s + n.text + "*";
      case QueryNode::Kind::kPhrase: {
        s += '"';
        for (size_t i = 0; i < n.words.size(); ++i) s += (i ? " " : "") + n.words[i];
        return s + '"';
      }
      case QueryNode::Kind::kAnd:
      case QueryNode::Kind::kOr: {
        s += "(";
        for (size_t i = 0; i < n.children.size(); ++i) {
          if (i) s += n.kind == QueryNode::Kind::kAnd ? " " : ", ";
          s += node_text(n.children[i]);
        }
        return s + ")";
      }
    }
    return s;
  }

 private:
  const std::vector<Token>& t_;
  textbase::TermRule rule_;
  Refusal& why_;
  size_t pos_ = 0;
};

}  // namespace

ParseOutcome parse_query(std::string_view typed, textbase::TermRule rule) {
  ParseOutcome r;
  // Spaces at either end go first, as command B trims its line.
  size_t b = typed.find_first_not_of(' ');
  size_t e = typed.find_last_not_of(' ');
  std::string_view s = b == std::string_view::npos ? std::string_view() : typed.substr(b, e - b + 1);
  Refusal why;
  // Characters that cannot stand in a query outside a phrase, all of them
  // (command B beeps once for each).
  bool in_phrase = false;
  for (char c : s) {
    if (c == '"') in_phrase = !in_phrase;
    if (in_phrase || c == '"') continue;
    char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const bool term_char = is_term_char(u) || is_accented(u) || (!rule.is_quorcite() && !rule.fold(static_cast<uint8_t>(c)).empty());
    if (!(is_sep_char(u) || term_char || u == '-' || u == '*' || u == '(' || u == ')')) why.invalid.push_back(c);
  }
  if (!why.invalid.empty()) {
    r.invalid = why.invalid;
    r.error = shown(why.invalid.front()) +
              " cannot stand in a query: terms of letters and digits, joined by space & + . _ or AND,"
              " separated by , ; | or OR, excluded by -TERM or NOT TERM, phrases in \"\", groups in ()";
    return r;
  }
  std::vector<Token> raw, tokens;
  if (!lex(s, rule, raw, why) || !collapse(raw, tokens, why) || !Parser(tokens, rule, why).parse(r.query)) {
    r.error = why.error;
    r.invalid = why.invalid;
    return r;
  }
  r.ok = true;
  return r;
}

std::vector<std::string> query_group_lines(const ParsedQuery& q) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < q.root.children.size(); ++i) {
    const QueryNode& g = q.root.children[i];
    char number[8];
    std::snprintf(number, sizeof number, "%2d", static_cast<int>(i + 1));
    std::string line = std::string("OR #") + number + ": ";
    if (g.kind == QueryNode::Kind::kAnd) {
      for (size_t k = 0; k < g.children.size(); ++k) line += (k ? " + " : "") + Parser::node_text(g.children[k]);
    } else {
      line += Parser::node_text(g);
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace query
