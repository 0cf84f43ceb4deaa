#include "query/citation_list.h"

#include <algorithm>
#include <new>

namespace query {

namespace {

// The list's entries made `entries` + 1 long, asked of the host first (a
// test host can refuse, as a full heap would); false when refused.
bool grant_entries(textbase::Runtime& rt, CitationList& list, uint32_t entries) {
  const size_t wanted = static_cast<size_t>(entries) + 1;
  if (!rt.host.heap_grants(wanted * sizeof(textbase::DOCLINE))) return false;
  // The vector reports a heap that cannot grow it by throwing; here that is
  // a refusal like any other.
  try {
    list.at.resize(wanted);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<CitationList> new_citation_list(textbase::Runtime& rt, int capacity) {
  std::unique_ptr<CitationList> list(new (std::nothrow) CitationList(0));
  if (!list) textbase::runtime_error_stop(rt, platform::kHeapOverflow);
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
  if (doubled > entries && grant_entries(rt, list, static_cast<uint32_t>(doubled))) return true;
  return grant_entries(rt, list, entries);
}

void resize_citation_list(textbase::Runtime& rt, CitationList& list, uint32_t capacity) {
  if (!grant_entries(rt, list, capacity)) textbase::runtime_error_stop(rt, platform::kHeapOverflow);
  list.limit = capacity;
  list.count = std::min(list.count, capacity);
}

}  // namespace query
