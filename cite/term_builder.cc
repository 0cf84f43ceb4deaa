#include "cite/term_builder.h"

#include <array>
#include <memory>

#include "textbase/allocate.h"
#include "textbase/strings.h"

namespace cite {

using textbase::Term;

namespace {

// Each byte as the capital letter it is read as ('a' to 'z' upper-cased),
// 0 for any other byte.
constexpr std::array<char, 256> kUpperLetter = [] {
  std::array<char, 256> t{};
  for (int b = 0; b < 256; ++b) {
    const char c = textbase::upper_letter(static_cast<char>(b));
    t[static_cast<size_t>(b)] = textbase::is_letter(c) ? c : 0;
  }
  return t;
}();

}  // namespace

void TermBuilder::NEWTERM() {
  n_ = 0;
  in_long_word_ = false;
  term_.fill(' ');
  start_line_ = current_line_;
}

void TermBuilder::TERMEND() { sink_.term_ended(term_, n_, start_line_, current_line_); }

void TermBuilder::ADDCHAR(char c) {
  if (n_ == static_cast<int>(term_.size())) {
    // A 17th letter: the word is cut, and goes on as a term of its own
    // (unless the 16th was a hyphen, which the letter takes the place of).
    const bool cut = term_.back() != '-';
    if (cut && long_words_ && !in_long_word_) {
      ++long_words_->words;
      ++long_words_->by_term[term_];
    }
    WORDBREAK();
    if (cut) in_long_word_ = true;
  }
  if (c == '-' && n_ == 0) return;
  // A character after a hyphen takes the hyphen's place.
  if (n_ == 0 || term_[static_cast<size_t>(n_ - 1)] != '-') ++n_;
  if (n_ == 1) start_line_ = current_line_;
  term_[static_cast<size_t>(n_ - 1)] = c;
}

void TermBuilder::WORDBREAK() {
  if (n_ == 0) return;
  if (term_[static_cast<size_t>(n_ - 1)] == '-') {
    // The term stays open: a word hyphenated before a space or a line end
    // joins the word that follows.
    term_[static_cast<size_t>(n_ - 1)] = ' ';
    --n_;
    return;
  }
  TERMEND();
  NEWTERM();
}

void TermBuilder::TERMBREAK() {
  if (n_ == 0) return;
  if (term_[static_cast<size_t>(n_ - 1)] == '-') {
    term_[static_cast<size_t>(n_ - 1)] = ' ';
    --n_;
  }
  TERMEND();
  NEWTERM();
}

void TermBuilder::scan_char(char raw) {
  char c = textbase::upper_letter(raw);
  if (c == ' ')
    WORDBREAK();
  else if (textbase::is_letter(c) || c == '-')
    ADDCHAR(c);
  else
    TERMBREAK();
}

void TermBuilder::scan_line(const textbase::LINEREC& line) {
  ++current_line_;
  int last = line.last <= textbase::kLineWidth ? line.last : textbase::kLineWidth;
  int first = line.first;
  if (first == 0) {
    // A blank line: its one (empty) column is a term break.
    TERMBREAK();
    first = 1;
  }
  const char* text = line.text.data();
  constexpr int kRoom = static_cast<int>(textbase::Term{}.size());
  int col = first;
  while (col <= last) {
    char c = kUpperLetter[static_cast<uint8_t>(text[col - 1])];
    // The common case of ADDCHAR inline: the letters that follow, added to
    // a term that has room and does not end in a hyphen.
    if (c != 0 && n_ < kRoom && (n_ == 0 || term_[static_cast<size_t>(n_ - 1)] != '-')) {
      if (n_ == 0) start_line_ = current_line_;
      // In locals: a store to the term could be a store to anything.
      int n = n_, at = col;
      char* term = term_.data();
      do {
        term[n++] = c;
        ++at;
      } while (at <= last && n < kRoom && (c = kUpperLetter[static_cast<uint8_t>(text[at - 1])]) != 0);
      n_ = n;
      col = at;
      continue;
    }
    scan_char(text[col - 1]);
    ++col;
  }
  WORDBREAK();
}

bool part_may_end_after(const textbase::LINEREC& line) {
  if (line.first == 0) return true;
  int last = line.last <= textbase::kLineWidth ? line.last : textbase::kLineWidth;
  return last == 0 || line.text[static_cast<size_t>(last - 1)] != '-';
}

void TermBuilder::finish() {
  if (n_ == 0) return;
  // Only a trailing hyphen can keep a term open past the last line end; it
  // was removed there, so the term is ended as it stands.
  TERMEND();
  NEWTERM();
}

void read_text(textbase::Runtime& rt, platform::RecordFile& qut,
               const std::function<void(const uint8_t* records, size_t count)>& take,
               const std::function<void()>& before_stop) {
  constexpr size_t bytes = kReadBufferRecords * textbase::kLineRecSize;
  std::unique_ptr<uint8_t[]> buffer = textbase::allocate_bytes(rt, bytes);
  auto stop_on = [&](platform::ErrorCode e) {
    if (e == platform::kOk) return;
    if (before_stop) before_stop();
    textbase::check(rt, e, qut);
  };
  for (;;) {
    size_t done = 0;
    stop_on(qut.read_block(buffer.get(), kReadBufferRecords, done));
    take(buffer.get(), done);
    bool at_end = false;
    stop_on(qut.eof(at_end));
    if (at_end) break;
    // A short block that is not at the end cannot happen with whole records;
    // stop rather than loop if the host ever reports none.
    if (done == 0) break;
  }
}

void SCANTEXT(textbase::Runtime& rt, platform::RecordFile& qut, TermBuilder& builder,
              const std::function<void(textbase::QUORADDR lines)>& progress) {
  read_text(rt, qut, [&](const uint8_t* records, size_t count) {
    for (size_t i = 0; i < count; ++i) builder.scan_line(textbase::decode_linerec(records + i * textbase::kLineRecSize));
    if (progress) progress(builder.current_line());
  });
  builder.finish();
}

}  // namespace cite
