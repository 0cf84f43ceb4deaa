#include "query/phrase_match.h"

namespace query {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }

// The word builder of QUORCITE, without its 16-letter cut: letters and
// hyphens go in, a space or a line end is a word break (which a trailing
// hyphen survives), anything else a term break.
class WordBuilder {
 public:
  explicit WordBuilder(std::vector<TextWord>& out) : out_(out) {}

  void add(char c, int line, int column) {
    if (c == '-') {
      if (word_.letters.empty()) return;
      hyphen_ = true;
      return;
    }
    if (word_.letters.empty()) {
      word_.line = line;
      word_.column = column;
    }
    hyphen_ = false;  // a hyphen between letters is dropped
    word_.letters.push_back(c);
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
  }
  std::vector<TextWord>& out_;
  TextWord word_;
  bool hyphen_ = false;
};

}  // namespace

std::vector<TextWord> text_words(std::span<const textbase::LINEREC> lines) {
  std::vector<TextWord> words;
  WordBuilder b(words);
  for (size_t i = 0; i < lines.size(); ++i) {
    const textbase::LINEREC& rec = lines[i];
    std::string_view text = rec.view();
    if (rec.first == 0 || text.empty()) {
      b.term_break();  // a blank line
      continue;
    }
    for (size_t k = rec.first - 1; k < text.size(); ++k) {
      char c = upper(text[k]);
      if (c == ' ')
        b.word_break();
      else if (is_letter(c) || c == '-')
        b.add(c, static_cast<int>(i), static_cast<int>(k + 1));
      else
        b.term_break();
    }
    b.word_break();
  }
  b.term_break();
  return words;
}

std::vector<std::string> phrase_words(std::string_view text) {
  std::vector<TextWord> words;
  WordBuilder b(words);
  for (size_t k = 0; k < text.size(); ++k) {
    char c = upper(text[k]);
    if (c == ' ')
      b.word_break();
    else if (is_letter(c) || c == '-')
      b.add(c, 0, static_cast<int>(k + 1));
    else
      b.term_break();
  }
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
                                     const std::vector<std::vector<std::string>>& phrases) {
  std::vector<PhraseSpan> spans;
  if (phrases.empty()) return spans;
  const std::vector<TextWord> words = text_words(lines);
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
