/*
 * Sizes the tables behind citation lists. Both factories go through resize_citation_list, which
 * sets table size, limit and count together; the growing list then has only its limit raised,
 * leaving make_room to enlarge the table on demand.
 */
#include "query/citation_list.h"

#include <algorithm>

#include "textbase/allocate.h"

namespace query {

std::unique_ptr<CitationList> new_citation_list(textbase::Runtime& rt, int capacity) {
  std::unique_ptr<CitationList> list = textbase::allocate<CitationList>(rt, 0u);
  resize_citation_list(rt, *list, static_cast<uint32_t>(capacity));
  return list;
}

std::unique_ptr<CitationList> new_growing_citation_list(textbase::Runtime& rt) {
  std::unique_ptr<CitationList> list = new_citation_list(rt, kMaxCitations);
  list->limit = kUnlimitedCitations;
  return list;
}

bool make_room(textbase::Runtime& rt, CitationList& list, uint32_t entries) {
  if (entries <= list.room()) return true;
  if (entries > list.limit) return false;
  // Doubling keeps the copies few; a doubling the heap refuses is tried
  // once more at the size needed.
  const uint64_t doubled = std::min<uint64_t>(2ull * list.room(), list.limit);
  // With room for 4096, a request for 5000 tries 8192 first, while one for 9000 exceeds the
  // doubling and goes straight to its exact size.
  if (doubled > entries && textbase::resize_granted(rt, list.at, doubled + 1)) return true;
  return textbase::resize_granted(rt, list.at, static_cast<size_t>(entries) + 1);
}

void resize_citation_list(textbase::Runtime& rt, CitationList& list, uint32_t capacity) {
  // Slot 0 is unused, so 4096 citations take 4097 entries.
  const size_t entries = static_cast<size_t>(capacity) + 1;
  if (entries < list.at.size()) std::fill(list.at.begin() + static_cast<std::ptrdiff_t>(entries), list.at.end(), textbase::DOCLINE{});
  textbase::resize_table(rt, list.at, entries);
  list.limit = capacity;
  list.count = std::min(list.count, capacity);
}

}  // namespace query
