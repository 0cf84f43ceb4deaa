// QUORVIEW's start-up on a textbase of arbitrary files, then the lookups
// the term query makes and the conversion of the citations found. Opening
// either succeeds or ends with one of the start-up check's error stops (or
// the run-time error stop of a .QUD without a record); the lookups either
// answer inside the tables or end with the index reader's run-time error
// stop. Once the textbase is open, every citation that names a line of the
// text lies inside .QUT.
//
// Input layout: textbase_input.h.
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "query/index_reader.h"
#include "query/term_lookup.h"
#include "query/textbase_check.h"
#include "tests/fuzz/textbase_input.h"
#include "tests/fuzz/viewer_support.h"
#include "textbase/hashdir.h"
#include "tests/support/stop_code.h"

namespace {


using fuzzviewer::kBase;
using fuzzviewer::write_textbase;

// The stops start-up may end with.
bool expected_open_stop(const fuzzviewer::Viewer& v, int code) {
  if (fuzzviewer::runtime_stop(v.host, code, 100)) return true;  // .QUD without a record
  if (code != 1) return false;
  for (int f = 0; f <= static_cast<int>(query::TextbaseFault::kCitationsOutsideText); ++f)
    if (fuzzviewer::stopped_with(v.host, query::textbase_fault_message(static_cast<query::TextbaseFault>(f),
                                                                     v.st->textbase.names)))
      return true;
  return false;
}

// The checks that make start-up's promise: the document table lies inside
// the text, one document after another, and every hash entry names a term.
void check_open_textbase(fuzzviewer::Viewer& v) {
  view::ViewState& st = *v.st;
  const textbase::DOCTABLE& docs = *st.textbase.docs;
  const int64_t lines = v.text_lines();
  if (docs.count < 1 || docs.count > textbase::kFormatMaxDocuments) std::abort();
  for (int d = 1; d <= docs.count; ++d) {
    const uint16_t count = docs[d].line_count;
    if (count == 0) continue;
    fuzzviewer::check_citation(st, lines, {static_cast<uint16_t>(d), 1});
    fuzzviewer::check_citation(st, lines, {static_cast<uint16_t>(d), count});
  }
  const query::IndexFiles index = st.textbase.index();
  const int32_t terms = query::term_count(st.rt, index);
  for (int h = 1; h <= textbase::kHashEntries; ++h)
    if (st.textbase.hashdir->entry(h) < 0 || st.textbase.hashdir->entry(h) > terms) std::abort();
}

// Only the letters of a term, as the entry line lets them be typed.
textbase::Term typed_of(const textbase::Term& t, size_t letters) {
  std::string s;
  for (size_t i = 0; i < t.size() && s.size() < letters; ++i)
    if (t[i] >= 'A' && t[i] <= 'Z') s.push_back(t[i]);
  return textbase::make_term(s);
}

void look_up(fuzzviewer::Viewer& v, const textbase::Term& term) {
  view::ViewState& st = *v.st;
  const query::IndexFiles index = st.textbase.index();
  const int32_t terms = query::term_count(st.rt, index);

  for (size_t letters = 1; letters <= 5; ++letters) {
    const int32_t near = query::NEARTERMOF(st.rt, index, typed_of(term, letters));
    if (near < 0 || near > terms) std::abort();
  }
  const int32_t r = query::TERMRECOF(st.rt, index, term);
  if (r < 0 || r > terms) std::abort();
  if (r > 0 && query::read_termrec(st.rt, index, r).term != term) std::abort();

  view::CitationList& list = *st.term_cits;
  const query::TermCitations found = query::QUORTERM(st.rt, index, term, list);
  if (found.in_index != (r > 0)) std::abort();
  if (!found.in_index) {
    if (list.count != 0) std::abort();
    return;
  }
  if (static_cast<int>(list.count) != std::min<int>(found.indexed, view::kMaxCitations)) std::abort();
  if (found.cut != (found.indexed > view::kMaxCitations)) std::abort();
  const int64_t lines = v.text_lines();
  for (int i = 1; i <= static_cast<int>(list.count); ++i) fuzzviewer::check_citation(st, lines, list.at[static_cast<size_t>(i)]);
}

void look_up_all(fuzzviewer::Viewer& v) {
  view::ViewState& st = *v.st;
  const query::IndexFiles index = st.textbase.index();
  std::vector<textbase::Term> sought;
  for (const char* t : {"HARBOUR", "THE", "AAA", "AYES", "AZURE", "ZEAL", "ZZZZ", "LEDGER", "YYY"})
    sought.push_back(textbase::make_term(t));
  const int32_t terms = query::term_count(st.rt, index);
  for (int32_t n : {1, terms / 2, terms})
    if (n >= 1 && n <= terms) sought.push_back(query::read_termrec(st.rt, index, n).term);
  for (const textbase::Term& t : sought) look_up(v, t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!write_textbase(data, size)) return 0;
  fuzzviewer::Viewer v;
  const int code = testsupport::stop_code([&] { v.open(kBase); });
  if (code != testsupport::kDidNotStop) {
    if (!expected_open_stop(v, code)) std::abort();
    return 0;
  }
  check_open_textbase(v);
  v.host.output.clear();
  const int deeper = testsupport::stop_code([&] { look_up_all(v); });
  // Deeper faults: a term whose citations run past .QUL, or a term without
  // citations.
  if (deeper != testsupport::kDidNotStop && !fuzzviewer::runtime_stop(v.host, deeper, 100) &&
      !fuzzviewer::stopped_with(v.host, query::kNoCitsIndexed))
    std::abort();
  return 0;
}
