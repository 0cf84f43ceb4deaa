#include "textbase/term_rule.h"

#include <array>

#include "textbase/citation_files.h"
#include "textbase/strings.h"

namespace textbase {

namespace {

// What each byte of code page 437 adds to a term, rule by rule: at most two
// characters and their count.
struct Folds {
  std::array<std::array<char, 2>, 256> chars{};
  std::array<uint8_t, 256> length{};
  constexpr void set(int b, std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) chars[static_cast<size_t>(b)][i] = s[i];
    length[static_cast<size_t>(b)] = static_cast<uint8_t>(s.size());
  }
  constexpr std::string_view at(uint8_t b) const { return std::string_view(chars[b].data(), length[b]); }
};

constexpr Folds quorcite_folds() {
  Folds f;
  for (int b = 'A'; b <= 'Z'; ++b) f.set(b, std::string_view(&"ABCDEFGHIJKLMNOPQRSTUVWXYZ"[b - 'A'], 1));
  for (int b = 'a'; b <= 'z'; ++b) f.set(b, std::string_view(&"ABCDEFGHIJKLMNOPQRSTUVWXYZ"[b - 'a'], 1));
  return f;
}

constexpr Folds words_folds() {
  Folds f = quorcite_folds();
  for (int b = '0'; b <= '9'; ++b) f.set(b, std::string_view(&"0123456789"[b - '0'], 1));
  // The accented letters of code page 437, each as its base letter(s).
  struct Fold {
    uint8_t byte;
    std::string_view to;
  };
  constexpr Fold kAccented[] = {
      {0x80, "C"},  {0x81, "U"}, {0x82, "E"}, {0x83, "A"}, {0x84, "A"}, {0x85, "A"},  {0x86, "A"},
      {0x87, "C"},  {0x88, "E"}, {0x89, "E"}, {0x8A, "E"}, {0x8B, "I"}, {0x8C, "I"},  {0x8D, "I"},
      {0x8E, "A"},  {0x8F, "A"}, {0x90, "E"}, {0x91, "AE"}, {0x92, "AE"}, {0x93, "O"}, {0x94, "O"},
      {0x95, "O"},  {0x96, "U"}, {0x97, "U"}, {0x98, "Y"}, {0x99, "O"}, {0x9A, "U"},  {0xA0, "A"},
      {0xA1, "I"},  {0xA2, "O"}, {0xA3, "U"}, {0xA4, "N"}, {0xA5, "N"}, {0xE1, "SS"},
  };
  for (const Fold& a : kAccented) f.set(a.byte, a.to);
  return f;
}

constexpr Folds kQuorciteFolds = quorcite_folds();
constexpr Folds kWordsFolds = words_folds();

// The byte's one folded character when it folds to exactly one, else 0:
// the cutter's fast path for a run of such characters.
constexpr std::array<char, 256> single_folds(const Folds& f) {
  std::array<char, 256> t{};
  for (int b = 0; b < 256; ++b)
    if (f.length[static_cast<size_t>(b)] == 1) t[static_cast<size_t>(b)] = f.chars[static_cast<size_t>(b)][0];
  return t;
}
constexpr std::array<char, 256> kQuorciteSingle = single_folds(kQuorciteFolds);
constexpr std::array<char, 256> kWordsSingle = single_folds(kWordsFolds);

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<TermRule> TermRule::named(std::string_view name) {
  if (name == "quorcite") return quorcite();
  if (name == "words") return words();
  return std::nullopt;
}

std::string_view TermRule::name() const { return is_quorcite() ? "quorcite" : "words"; }

std::string_view TermRule::description() const {
  return is_quorcite() ? "letters A to Z, 3 to 16 of them"
                       : "letters, accented letters folded, digits and underscores inside words, 2 to 16 of them";
}

std::string_view TermRule::fold(uint8_t b) const { return (is_quorcite() ? kQuorciteFolds : kWordsFolds).at(b); }

bool TermRule::in_hash_directory(const Term& term) const { return is_quorcite() || is_letter(term[0]); }

// ---- The cutter. Its term holds what QUORCITE's term builder holds: the
// characters so far, a hyphen included while it waits for what follows it
// (a character after a hyphen takes the hyphen's place). Under WORDS an
// underscore holds its place and stays when a character follows it.

TermCutter::TermCutter(TermRule rule, Sink& sink, int64_t lines_before) : rule_(rule), sink_(sink), line_(lines_before) {
  start();
}

void TermCutter::start() {
  t_.term.fill(' ');
  t_.length = 0;
  t_.cut = false;
  t_.line = t_.end_line = line_;
  t_.column = 0;
  overflow_ = false;
  hyphen_ = false;
}

void TermCutter::end_term() {
  // A run of underscores alone (a line drawn with them) is no term.
  bool any = t_.length > 0 && t_.term[0] != '_';
  for (int i = 1; i < t_.length && !any; ++i) any = t_.term[static_cast<size_t>(i)] != '_';
  if (any) sink_.ended(t_);
  start();
}

void TermCutter::add(std::string_view folded, int column) {
  for (char c : folded) {
    int& n = t_.length;
    if (overflow_) {
      // The rest of an overlong word is dropped; only a trailing hyphen
      // matters, which keeps it open past a line end.
      hyphen_ = c == '-';
      continue;
    }
    if (c == '-' && n == 0) continue;
    const bool after_hyphen = n > 0 && t_.term[static_cast<size_t>(n - 1)] == '-';
    if (n == kTermLength) {
      if (after_hyphen) {
        // A hyphen after a hyphen changes nothing; anything else takes its place.
        if (c == '-') continue;
      } else if (rule_.is_quorcite()) {
        // QUORCITE: the 17th letter starts a new term in the same line.
        t_.cut = true;
        word_break();
        if (c == '-') continue;
      } else {
        t_.cut = true;
        overflow_ = true;
        hyphen_ = c == '-';
        continue;
      }
    }
    if (n == 0 || t_.term[static_cast<size_t>(n - 1)] != '-') ++n;
    if (n == 1) {
      t_.line = line_;
      t_.column = column;
    }
    t_.term[static_cast<size_t>(n - 1)] = c;
    if (c != '-' && c != '_') t_.end_line = line_;
  }
}

void TermCutter::word_break() {
  if (overflow_) {
    if (!hyphen_) end_term();
    return;
  }
  int& n = t_.length;
  if (n == 0) return;
  if (t_.term[static_cast<size_t>(n - 1)] == '-') {
    // The term stays open: a word hyphenated before a space or a line end
    // joins the word that follows.
    t_.term[static_cast<size_t>(--n)] = ' ';
    return;
  }
  end_term();
}

void TermCutter::term_break() {
  if (overflow_) {
    end_term();
    return;
  }
  int& n = t_.length;
  if (n == 0) return;
  if (t_.term[static_cast<size_t>(n - 1)] == '-') t_.term[static_cast<size_t>(--n)] = ' ';
  end_term();
}

void TermCutter::character(uint8_t b, int column) {
  std::string_view folded = rule_.fold(b);
  if (!folded.empty()) {
    add(folded, column);
  } else if (b == ' ') {
    word_break();
  } else if (rule_.is_joiner(b)) {
    const char c = static_cast<char>(b);
    add(std::string_view(&c, 1), column);
  } else {
    term_break();
  }
}

void TermCutter::line(std::string_view text, int first, int last) {
  ++line_;
  if (last > static_cast<int>(text.size())) last = static_cast<int>(text.size());
  if (first == 0) {
    // A blank line: its one (empty) column is a term break.
    term_break();
    first = 1;
  }
  const std::array<char, 256>& single = rule_.is_quorcite() ? kQuorciteSingle : kWordsSingle;
  const char* bytes = text.data();
  int col = first;
  while (col <= last) {
    char c = single[static_cast<uint8_t>(bytes[col - 1])];
    int n = t_.length;
    // The common case of add(): a run of characters that fold to one each,
    // into a term that has room and does not end in a hyphen.
    if (c != 0 && !overflow_ && n < kTermLength && (n == 0 || t_.term[static_cast<size_t>(n - 1)] != '-')) {
      if (n == 0) {
        t_.line = line_;
        t_.column = col;
      }
      char* term = t_.term.data();
      do {
        term[n++] = c;
        ++col;
      } while (col <= last && n < kTermLength && (c = single[static_cast<uint8_t>(bytes[col - 1])]) != 0);
      t_.length = n;
      t_.end_line = line_;
      continue;
    }
    character(static_cast<uint8_t>(bytes[col - 1]), col);
    ++col;
  }
  word_break();
}

void TermCutter::line(std::string_view text) {
  const size_t f = text.find_first_not_of(' ');
  if (f == std::string_view::npos) {
    line(text, 0, 0);
    return;
  }
  line(text, static_cast<int>(f) + 1, static_cast<int>(text.find_last_not_of(' ')) + 1);
}

void TermCutter::finish() {
  if (overflow_ || t_.length > 0) end_term();
}

FoldedWord fold_query_word(TermRule rule, std::string_view word) {
  FoldedWord out;
  if (!word.empty() && word.back() == '*') {
    out.prefix = true;
    word.remove_suffix(1);
  }
  // The text as the rule folds it, up to the first character that breaks
  // a term; the terms the whole word gives are counted by a cutter.
  bool broken = false;
  for (char ch : word) {
    const uint8_t b = static_cast<uint8_t>(ch);
    std::string_view f = rule.fold(b);
    if (!f.empty()) {
      if (!broken) out.text.append(f);
    } else if (rule.is_joiner(b)) {
      if (!broken && b == '_') out.text.push_back('_');
    } else {
      broken = true;
      out.dropped.push_back(ch);
    }
  }
  if (out.text.find_first_not_of('_') == std::string::npos) out.text.clear();
  out.broken = broken;
  cut_line(rule, word, [&out](const CutTerm&) { ++out.words; });
  out.cut = static_cast<int>(out.text.size()) > kTermLength;
  out.term = make_term(out.text);
  return out;
}

}  // namespace textbase
