#include "cite/indexer.h"

namespace cite {

namespace {

const textbase::Term kThe = textbase::make_term("THE");
const textbase::Term kAnd = textbase::make_term("AND");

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
  rec.where.doc = textbase::DOCNUMOF(rt_, docs_, start_line);
  rec.where.line = textbase::DOCLINEOF(rt_, docs_, start_line);
  sets_.lines_read = current_line;
  textbase::CITE(rt_, sets_, rec);
}

bool Indexer::qualifies(const textbase::Term& term, int length) const {
  if (length < 3) return false;
  if (exclusion_) return ISEXCLUDED(*exclusion_, term) == 0;
  return term != kThe && term != kAnd;
}

std::string default_exclusion_file(textbase::Runtime& rt, const textbase::FileNames& names) {
  return textbase::EXISTS(rt, names.qux) ? names.qux : std::string("QUOR.QUX");
}

}  // namespace cite
