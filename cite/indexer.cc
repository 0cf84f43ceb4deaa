#include "cite/indexer.h"

#include <cstdint>
#include <cstring>

namespace cite {

namespace {

// A term of three letters as its first eight bytes; the rest are spaces.
uint64_t head_of(const textbase::Term& t) {
  uint64_t w;
  std::memcpy(&w, t.data(), sizeof w);
  return w;
}

const uint64_t kThe = head_of(textbase::make_term("THE"));
const uint64_t kAnd = head_of(textbase::make_term("AND"));

}  // namespace

void Indexer::term_ended(const textbase::Term& term, int length, textbase::QUORADDR start_line,
                         textbase::QUORADDR current_line) {
  ++examined;
  if (!qualifies(term, length)) {
    ++excluded;
    return;
  }
  textbase::CITREC rec;
  rec.term = term;
  rec.where.doc = document_of(start_line);
  rec.where.line = static_cast<uint16_t>(static_cast<uint32_t>(start_line - docs_[rec.where.doc].first_line + 1) & 0xFFFF);
  sink_.cite(rec, current_line);
}

uint16_t Indexer::document_of(textbase::QUORADDR line) {
  if (doc_ != 0 && line >= doc_first_ && line < doc_end_) return doc_;
  uint16_t d = textbase::DOCNUMOF(rt_, docs_, line);
  if (!docs_.ascending) return d;
  // DOCNUMOF gives the last document starting at or before the line, so
  // every line up to the next document's first is in it too.
  doc_ = d;
  doc_first_ = docs_[d].first_line;
  doc_end_ = d < docs_.count ? docs_[d + 1].first_line : INT32_MAX;
  return d;
}

bool Indexer::qualifies(const textbase::Term& term, int length) const {
  if (length < min_length_) return false;
  if (exclusion_) return ISEXCLUDED(*exclusion_, term) == 0;
  if (length != 3) return true;  // THE and AND are 3 letters
  const uint64_t head = head_of(term);
  return head != kThe && head != kAnd;
}

std::string default_exclusion_file(textbase::Runtime& rt, const textbase::FileNames& names) {
  return textbase::EXISTS(rt, names.qux) ? names.qux : std::string("QUOR.QUX");
}

}  // namespace cite
