#include "query/phrase_match.h"

namespace query {

namespace {

// The term builder of the rule, without its 16-character cut: term
// characters and joiners go in, a space or a line end is a word break
// (which a trailing hyphen survives), anything else a term break.
class WordBuilder {
 public:
  WordBuilder(std::vector<TextWord>& out, textbase::TermRule rule) : out_(out), rule_(rule) {}

  // Byte `b` of the text at a line and column.
  void put(uint8_t b, int line, int column) {
    std::string_view folded = rule_.fold(b);
    if (!folded.empty()) {
      add(folded, line, column);
    } else if (b == ' ') {
      word_break();
    } else if (b == '-') {
      if (!word_.letters.empty()) hyphen_ = true;
    } else if (rule_.is_joiner(b)) {
      // An underscore inside a word stays in it, when a character follows.
      if (!word_.letters.empty()) ++underscores_;
    } else {
      term_break();
    }
  }

  void add(std::string_view folded, int line, int column) {
    if (word_.letters.empty()) {
      word_.line = line;
      word_.column = column;
      underscores_ = 0;
    }
    hyphen_ = false;  // a hyphen between characters is dropped
    word_.letters.append(static_cast<size_t>(underscores_), '_');
    underscores_ = 0;
    word_.letters.append(folded);
    word_.end_line = line;
    word_.end_column = column;
  }
  // A space or the end of a line: a word ending in a hyphen loses the
  // hyphen and stays open for the next word; the next break ends it.
  void word_break() {
    if (hyphen_) {
      hyphen_ = false;
      return;
    }
    end();
  }
  void term_break() {
    hyphen_ = false;
    end();
  }

 private:
  void end() {
    if (!word_.letters.empty()) out_.push_back(std::move(word_));
    word_ = TextWord{};
    underscores_ = 0;
  }
  std::vector<TextWord>& out_;
  textbase::TermRule rule_;
  TextWord word_;
  bool hyphen_ = false;
  int underscores_ = 0;  // joiners waiting for the next character of the word
};

}  // namespace

std::vector<TextWord> text_words(std::span<const textbase::LINEREC> lines, textbase::TermRule rule) {
  std::vector<TextWord> words;
  WordBuilder b(words, rule);
  for (size_t i = 0; i < lines.size(); ++i) {
    const textbase::LINEREC& rec = lines[i];
    std::string_view text = rec.view();
    if (rec.first == 0 || text.empty()) {
      b.term_break();  // a blank line
      continue;
    }
    for (size_t k = rec.first - 1; k < text.size(); ++k)
      b.put(static_cast<uint8_t>(text[k]), static_cast<int>(i), static_cast<int>(k + 1));
    b.word_break();
  }
  b.term_break();
  return words;
}

std::vector<std::string> phrase_words(std::string_view text, textbase::TermRule rule) {
  std::vector<TextWord> words;
  WordBuilder b(words, rule);
  for (size_t k = 0; k < text.size(); ++k) b.put(static_cast<uint8_t>(text[k]), 0, static_cast<int>(k + 1));
  b.term_break();
  std::vector<std::string> out;
  out.reserve(words.size());
  for (TextWord& w : words) out.push_back(std::move(w.letters));
  return out;
}

std::vector<size_t> find_phrase(const std::vector<TextWord>& words, const std::vector<std::string>& phrase) {
  std::vector<size_t> found;
  if (phrase.empty() || words.size() < phrase.size()) return found;
  for (size_t i = 0; i + phrase.size() <= words.size(); ++i) {
    if (words[i].letters != phrase[0]) continue;
    size_t j = 1;
    while (j < phrase.size() && words[i + j].letters == phrase[j] && may_follow(words[i + j - 1], words[i + j])) ++j;
    if (j == phrase.size()) found.push_back(i);
  }
  return found;
}

std::vector<PhraseSpan> phrase_spans(std::span<const textbase::LINEREC> lines,
                                     const std::vector<std::vector<std::string>>& phrases, textbase::TermRule rule) {
  std::vector<PhraseSpan> spans;
  if (phrases.empty()) return spans;
  const std::vector<TextWord> words = text_words(lines, rule);
  for (const std::vector<std::string>& phrase : phrases) {
    for (size_t i : find_phrase(words, phrase)) {
      const TextWord& a = words[i];
      const TextWord& z = words[i + phrase.size() - 1];
      for (int l = a.line; l <= z.end_line; ++l) {
        const textbase::LINEREC& rec = lines[static_cast<size_t>(l)];
        int first = l == a.line ? a.column : rec.first;
        int last = l == z.end_line ? z.end_column : static_cast<int>(rec.view().size());
        if (first >= 1 && last >= first) spans.push_back({l, first, last});
      }
    }
  }
  return spans;
}

}  // namespace query
