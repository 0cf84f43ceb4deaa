// The lists the query engine fills and the viewer works on: citation lists
// of DOCLINEs numbered from 1 (a term's or a query's citations, the user
// citations), 4096 of them with the DOS limits and up to 65535 for a large
// textbase, and the term label list of a query, which the page viewer, the
// marking and the reports read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "textbase/records.h"
#include "textbase/runtime.h"

namespace query {

// The DOS edition's lists hold 4096 citations; a count is 16 bits.
inline constexpr int kMaxCitations = 4096;
inline constexpr int kFormatMaxCitations = 65535;

struct CitationList {
  explicit CitationList(int capacity = kMaxCitations) : at(static_cast<size_t>(capacity) + 1) {}

  // Entry i is at[i] for i = 1..count; at[0] is unused.
  std::vector<textbase::DOCLINE> at;
  uint16_t count = 0;

  // How many entries the list holds at most (4096, or up to 65535 for a
  // large textbase): the one place its limit is read, by full(), push() and
  // the messages that name the limit.
  int capacity() const { return static_cast<int>(at.size()) - 1; }
  bool full() const { return count >= capacity(); }
  // Appends when there is room; false when the list is full.
  bool push(textbase::DOCLINE d) {
    if (full()) return false;
    at[++count] = d;
    return true;
  }
};

// A cleared list of `capacity` entries on the heap; a heap that cannot
// supply it is the run-time error stop 203.
std::unique_ptr<CitationList> new_citation_list(textbase::Runtime& rt, int capacity = kMaxCitations);

inline constexpr int kMaxLabels = 64;

// Labels of 16 characters, space-padded, numbered from 1.
struct TermLabels {
  std::array<textbase::Term, kMaxLabels + 1> at{};
  uint16_t count = 0;

  void set_single(std::string_view label) {
    at[1] = textbase::make_term(label);
    count = 1;
  }
  bool push(const textbase::Term& t) {
    if (count >= kMaxLabels) return false;
    at[++count] = t;
    return true;
  }
};

}  // namespace query
