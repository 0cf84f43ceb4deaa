#include "view/retrieval/term_marking.h"

#include <algorithm>

#include "query/phrase_match.h"

namespace view {

namespace {

int label_count(const query::TermLabels& labels) { return std::min<int>(labels.count, query::kMaxLabels); }

bool row_in_page(int r) { return r >= 1 && r <= kPageRows; }

// Upper-case copy of columns f to l of every non-empty row; spaces elsewhere.
// Under a rule other than QUORCITE's a PC letter of 128 or more stands in
// the image as the first letter it folds to (a byte it does not fold, as
// '?'), so that bit 7 of the image means a mark and nothing else: the
// accented letters of a page are not taken for marks.
void build_search_image(const PageBuffer& page, SearchImage& image, textbase::TermRule rule) {
  image.clear();
  const bool plain_high_bytes = !rule.is_quorcite();
  for (int r = 1; r <= kPageRows; ++r) {
    const PageRow& row = page.row(r);
    int l = row.last_column();
    if (l == 0) continue;
    for (int k = row.first_column(); k <= l; ++k) {
      char c = row.at(k);
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (plain_high_bytes && static_cast<uint8_t>(c) >= 128) {
        const std::string_view folded = rule.fold(static_cast<uint8_t>(c));
        c = folded.empty() ? '?' : folded[0];
      }
      image.set(r, k, c);
    }
  }
}

}  // namespace

std::string_view label_key(const textbase::Term& label) {
  std::string_view text = textbase::term_text(label);
  // A label that fills its whole width has no space; the minimum then turns npos into the full
  // length.
  return text.substr(0, std::min(text.find(' '), text.size()));
}

namespace {

// Every occurrence of every label key in the image; true when one starts
// on the cited row.
bool mark_labels(const PageBuffer& page, const query::TermLabels& labels, SearchImage& image) {
  bool hit = false;
  const int cited = page.cited_row;
  const int n = label_count(labels);
  for (int i = 1; i <= n; ++i) {
    std::string_view key = label_key(labels.at[static_cast<size_t>(i)]);
    if (key.empty()) continue;
    // Each search starts one past the last place found, so overlapping
    // occurrences are found too; a marked place no longer matches, since
    // its first byte has bit 7 set.
    size_t from = 0;
    for (;;) {
      size_t q = image.text().find(key, from);
      if (q == std::string_view::npos) break;
      int r = static_cast<int>(q) / kPageWidth + 1;
      int k = static_cast<int>(q) % kPageWidth + 1;
      if (r == cited) hit = true;
      image.mark(r, k);
      from = q + 1;
    }
  }
  return hit;
}

// The marking of a rule other than QUORCITE's: the page's rows cut into
// terms as the index was cut, each term that begins with a label marked at
// its first character; true when one starts on the cited row.
bool mark_rule_terms(const PageBuffer& page, const query::TermLabels& labels, textbase::TermRule rule,
                     SearchImage& image) {
  const int cited = page.cited_row;
  const int n = label_count(labels);
  bool hit = false;
  struct Marker : textbase::TermCutter::Sink {
    const PageBuffer& page;
    const query::TermLabels& labels;
    SearchImage& image;
    int n, cited;
    bool& hit;
    Marker(const PageBuffer& p, const query::TermLabels& l, SearchImage& i, int count, int c, bool& h)
        : page(p), labels(l), image(i), n(count), cited(c), hit(h) {}
    void ended(const textbase::CutTerm& t) override {
      for (int i = 1; i <= n; ++i) {
        std::string_view key = label_key(labels.at[static_cast<size_t>(i)]);
        if (key.empty() || textbase::term_text(t.term).substr(0, key.size()) != key) continue;
        const int r = static_cast<int>(t.line);
        if (!image.marked(r, t.column)) image.mark(r, t.column);
        if (r == cited) hit = true;
        // A term carried to the next row by a hyphen goes on there.
        const int end = static_cast<int>(t.end_line);
        if (end != r && end >= 1 && end <= kPageRows) {
          const int f = page.row(end).first_column();
          if (f != 0 && !image.marked(end, f)) image.mark(end, f);
        }
        return;
      }
    }
  } marker(page, labels, image, n, cited, hit);
  textbase::TermCutter cutter(rule, marker);
  for (int r = 1; r <= kPageRows; ++r) {
    const PageRow& row = page.row(r);
    cutter.line(std::string_view(row.text.data(), row.text.size()), row.first_column(), row.last_column());
  }
  cutter.finish();
  return hit;
}

}  // namespace

bool MARKTERMS(textbase::Runtime& rt, const PageBuffer& page, const query::TermLabels& labels,
               SearchImage& image, textbase::TermRule rule) {
  build_search_image(page, image, rule);
  if (!rule.is_quorcite()) {
    bool hit = mark_rule_terms(page, labels, rule, image);
    if (!hit && page.cited_row != 0) MARKLASTWORDONLINE(rt, page, image, page.cited_row);
    return hit;
  }
  bool hit = mark_labels(page, labels, image);
  if (!hit && page.cited_row != 0) hit = MARKWORDS(rt, page, labels, image);
  return hit;
}

bool MARKQUERY(textbase::Runtime& rt, const PageBuffer& page, const query::TermLabels& labels,
               const std::vector<std::vector<std::string>>& phrases, SearchImage& image,
               textbase::TermRule rule) {
  if (phrases.empty()) return MARKTERMS(rt, page, labels, image, rule);
  build_search_image(page, image, rule);
  bool hit = rule.is_quorcite() ? mark_labels(page, labels, image) : mark_rule_terms(page, labels, rule, image);
  std::vector<textbase::LINEREC> lines(kPageRows);
  for (int r = 1; r <= kPageRows; ++r) {
    const PageRow& row = page.row(r);
    textbase::LINEREC& rec = lines[static_cast<size_t>(r - 1)];
    rec.text = row.text;
    rec.first = static_cast<uint8_t>(row.first_column());
    rec.last = static_cast<uint8_t>(row.last_column());
  }
  for (const query::PhraseSpan& s : query::phrase_spans(lines, phrases, rule)) {
    const int r = s.line + 1;
    for (int k = s.first_column; k <= s.last_column && k <= kPageWidth; ++k)
      if (!image.marked(r, k)) image.mark(r, k);
    if (r == page.cited_row) hit = true;
  }
  if (!hit && page.cited_row != 0 && labels.count > 0) {
    if (rule.is_quorcite())
      hit = MARKWORDS(rt, page, labels, image);
    else
      MARKLASTWORDONLINE(rt, page, image, page.cited_row);
  }
  return hit;
}

bool MARKWORDS(textbase::Runtime& rt, const PageBuffer& page, const query::TermLabels& labels,
               SearchImage& image) {
  const int c = page.cited_row;
  bool hit = false;
  if (row_in_page(c)) {
    textbase::Term word;
    word.fill(' ');
    int length = 0;
    int start = 0;
    const int n = label_count(labels);
    for (int k = 1; k <= kPageWidth; ++k) {
      uint8_t ch = image.at(c, k);
      if (is_find_word_char(ch)) {
        // Skipped before the start is set, so a leading hyphen stays outside the span. E-MAIL in
        // columns 5 to 10 is stored as EMAIL with start 5, and columns 5 to 10 are marked.
        if (ch == '-') continue;
        if (length == 0) start = k;
        // Letters past the 16th are dropped, so a longer word equals a label that matches its
        // first 16.
        if (length < 16) word[static_cast<size_t>(length)] = static_cast<char>(ch);
        ++length;
        continue;
      }
      if (length == 0) continue;
      for (int i = 1; i <= n; ++i) {
        if (word == labels.at[static_cast<size_t>(i)]) {
          for (int m = start; m < k; ++m) image.mark(c, m);
          hit = true;
          break;
        }
      }
      word.fill(' ');
      length = 0;
    }
  }
  if (!hit) MARKLASTWORDONLINE(rt, page, image, c);
  return hit;
}

std::string index_error_diagnostic(const PageBuffer& page, int r) {
  std::string text = "TEXT=";
  int l = 0;
  if (row_in_page(r)) {
    const PageRow& row = page.row(r);
    l = row.last;
    // The terminal has been restored when this is written; no byte of the
    // text reaches it as a control character.
    for (char ch : row.text) {
      // Compared unsigned, since a byte above 127 could be negative as a char and would then turn
      // into a dot.
      uint8_t b = static_cast<uint8_t>(ch);
      text.push_back(b < 32 || b == 127 ? '.' : ch);
    }
  } else {
    text.append(static_cast<size_t>(kPageWidth), ' ');
  }
  text += "\nLNUM=" + std::to_string(r) + " LASTCHR=" + std::to_string(l) + "\n";
  return text;
}

void MARKLASTWORDONLINE(textbase::Runtime& rt, const PageBuffer& page, SearchImage& image, int r) {
  if (!row_in_page(r) || page.row(r).last_column() == 0) {
    // Restore the screen first, so that the lines stay readable after the end.
    rt.host.run_exit_plan();
    rt.host.out(index_error_diagnostic(page, r));
    textbase::ERRORSTOP(rt, kIndexErrorMessage);
  }
  const int l = page.row(r).last_column();
  int start = 1;
  // The scan begins left of the last column, so a single closing full stop does not hide the word:
  // in "SEE TERM." (last column 9) it stops at the space in column 4 and marks column 5.
  for (int k = l - 1; k >= 1; --k) {
    if (!is_find_word_char(image.at(r, k))) {
      start = k + 1;
      break;
    }
  }
  image.mark(r, start);
  for (int next = r + 1; next <= kPageRows; ++next) {
    int f = page.row(next).first_column();
    if (f != 0) {
      image.mark(next, f);
      break;
    }
  }
}

RowDrawing follow_row_drawing(const PageBuffer& page, const SearchImage& image, int r, textbase::TermRule rule) {
  RowDrawing d;
  if (!row_in_page(r)) return d;
  const PageRow& row = page.row(r);
  d.length = row.last_column();
  bool in_mark = false;
  for (int k = 1; k <= d.length; ++k) {
    if (image.marked(r, k)) {
      in_mark = true;
    } else if (in_mark) {
      const uint8_t ch = static_cast<uint8_t>(row.at(k));
      if (!is_draw_word_char(ch) && (rule.is_quorcite() || !(rule.is_term_char(ch) || rule.is_joiner(ch))))
        in_mark = false;
    }
    d.mark_colour[static_cast<size_t>(k - 1)] = in_mark;
  }
  if (r == page.cited_row && d.length < 78) d.pointer_column = d.length + 1;
  return d;
}

RowDrawing plain_row_drawing() {
  RowDrawing d;
  d.length = kPageWidth;
  return d;
}

}  // namespace view
