#include "query/term_lookup.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "textbase/hashdir.h"
#include "textbase/strings.h"

namespace query {

using textbase::compare_terms;
using textbase::Runtime;
using textbase::Term;
using textbase::TERMREC;

namespace {

// Where a forward scan stopped: the last record read and its number.
struct ScanEnd {
  TERMREC rec;
  int32_t number = 0;
  bool last = false;  // rec is the last record of <base>.QUI
};

// The scan loop: from record j (checked against the `terms` records of
// <base>.QUI), read and step on until the record read is not below `sought`
// or is the last one. The file is positioned once; the records that follow
// are read in order.
ScanEnd scan_from(Runtime& rt, const IndexFiles& index, int32_t j, const Term& sought, int32_t terms) {
  if (j < 1 || j > terms) textbase::damaged_file_stop(rt, index.qui->name());
  textbase::check(rt, index.qui->seek(static_cast<uint64_t>(j - 1)), *index.qui);
  std::array<uint8_t, textbase::kTermRecSize> buf;
  ScanEnd end;
  for (;;) {
    textbase::check(rt, index.qui->read_record(buf.data()), *index.qui);
    end.rec = textbase::decode_termrec(buf.data());
    end.number = j;
    if (compare_terms(end.rec.term, sought) >= 0 || j == terms) break;
    ++j;
  }
  end.last = end.number == terms;
  return end;
}

// The first record whose term is not below `sought`, by a binary search of
// <base>.QUI (whose terms ascend strictly); the last record when all are
// below. No records: number 0.
ScanEnd lower_bound(Runtime& rt, const IndexFiles& index, const Term& sought, int32_t terms) {
  ScanEnd end;
  int32_t lo = 1, hi = terms;  // the answer lies in [lo, hi]
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (compare_terms(read_termrec(rt, index, mid).term, sought) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (terms == 0) return end;
  end.rec = read_termrec(rt, index, lo);
  end.number = lo;
  end.last = lo == terms;
  return end;
}

// The exact lookup behind TERMRECOF and QUORTERM: the record of `term`, when
// it is in the index.
std::optional<ScanEnd> find_term(Runtime& rt, const IndexFiles& index, const Term& term) {
  int32_t terms = term_count(rt, index);
  if (!index.rule.in_hash_directory(term)) {
    ScanEnd end = lower_bound(rt, index, term, terms);
    if (end.number == 0 || compare_terms(end.rec.term, term) != 0) return std::nullopt;
    return end;
  }
  int32_t j = hash_entry(rt, index, textbase::HASHTERM(term), terms);
  if (j == 0) return std::nullopt;
  ScanEnd end = scan_from(rt, index, j, term, terms);
  if (compare_terms(end.rec.term, term) != 0) return std::nullopt;
  return end;
}

// Letters typed: the characters before the first space.
int letter_count(const Term& t) {
  int n = 0;
  while (n < static_cast<int>(t.size()) && t[n] != ' ') ++n;
  return n;
}

bool is_y_or_z(char c) { return c == 'Y' || c == 'Z'; }

// A typed second or third letter fits a record's letter when it was not
// typed (a space) or is the same.
bool fits(char typed, char stored) { return typed == ' ' || typed == stored; }

}  // namespace

int32_t TERMRECOF(Runtime& rt, const IndexFiles& index, const Term& term) {
  std::optional<ScanEnd> found = find_term(rt, index, term);
  return found ? found->number : 0;
}

int32_t NEARTERMOF(Runtime& rt, const IndexFiles& index, const Term& t) {
  const int32_t terms = term_count(rt, index);
  if (!index.rule.is_quorcite()) {
    ScanEnd end = lower_bound(rt, index, t, terms);
    if (end.number == 0) return 0;
    if (compare_terms(end.rec.term, t) < 0) return end.number;  // every term sorts below t
    const int typed = letter_count(t);
    for (int k = 0; k < typed; ++k)
      if (end.rec.term[static_cast<size_t>(k)] != t[static_cast<size_t>(k)]) return 0;
    return end.number;
  }
  const char t1 = t[0], t2 = t[1], t3 = t[2];
  const int letters = letter_count(t);
  int h = textbase::HASHTERM(t);
  int32_t j = hash_entry(rt, index, h, terms);

  // A and AA hash to 1, the value of the AAA terms, which they must not
  // land on: they take the first term of the next non-empty value.
  if (t1 == 'A' && (t2 == 'A' || t2 == ' ') && t3 == ' ') {
    do {
      ++h;
    } while (index.hashdir->entry(h) == 0 && h < textbase::kHashEntries);
    j = hash_entry(rt, index, h, terms);
  }

  if (j == 0) {
    if (letters >= 3) return 0;
    // One or two letters whose hash value has no term: the next non-empty
    // value, then a check of the letters typed after the first.
    int32_t next = 0;
    while (next == 0 && h < textbase::kHashEntries) next = hash_entry(rt, index, ++h, terms);
    if (next == 0) return 0;
    TERMREC r;
    int32_t number = next;
    if (is_y_or_z(t2) || is_y_or_z(t3)) {
      // Y and Z share values, so the value's first term may sort below t.
      ScanEnd end = scan_from(rt, index, next, t, terms);
      r = end.rec;
      number = end.number;
    } else {
      r = read_termrec(rt, index, next);
    }
    return fits(t2, r.term[1]) && fits(t3, r.term[2]) ? number : 0;
  }

  if (letters <= 3) {
    // Every term beginning with Z has value 15626: Z followed by letters
    // scans them to the first term not below t.
    if (t1 == 'Z' && textbase::is_letter(t2)) {
      ScanEnd end = scan_from(rt, index, j, t, terms);
      const Term& r = end.rec.term;
      return r[0] == t1 && t2 == r[1] && fits(t3, r[2]) ? end.number : 0;
    }
    return j;  // the first term of t's hash value, unread
  }

  // Four or more letters: the first term at or after t, when it begins with
  // t's letters; the last term of the index when the scan ran to the end.
  ScanEnd end = scan_from(rt, index, j, t, terms);
  if (end.last) return end.number;
  for (int k = 0; k < letters; ++k)
    if (end.rec.term[k] != t[k]) return 0;
  return end.number;
}

TermCitations QUORTERM(Runtime& rt, const IndexFiles& index, const Term& term, CitationList& list) {
  TermCitations result;
  std::optional<ScanEnd> found = find_term(rt, index, term);
  if (!found) {
    list.count = 0;
    return result;
  }
  const TERMREC& rec = found->rec;
  result.in_index = true;
  if (rec.count == 0) textbase::ERRORSTOP(rt, kNoCitsIndexed);
  const uint32_t citations = term_citations(rt, index, found->number, rec);
  result.indexed = citations;
  result.maybe_cut_at_build = citations == textbase::kSaturatedCount;
  // The whole range must lie in <base>.QUL, also when only part is listed.
  check_citation_range(rt, index, rec.first, citations);
  const uint32_t take = std::min(citations, list.capacity());
  if (!make_room(rt, list, take)) textbase::runtime_error_stop(rt, platform::kHeapOverflow);
  read_doclines(rt, index, rec.first, std::span<textbase::DOCLINE>(list.at.data() + 1, take));
  list.count = take;
  result.cut = citations > take;
  return result;
}

std::string cut_message(uint32_t indexed, uint32_t listed) {
  return "Term has " + std::to_string(indexed) + " citations: only the first " + std::to_string(listed) +
         " are listed";
}

}  // namespace query
