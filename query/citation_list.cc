#include "query/citation_list.h"

#include <new>

namespace query {

std::unique_ptr<CitationList> new_citation_list(textbase::Runtime& rt, int capacity) {
  std::unique_ptr<CitationList> list(new (std::nothrow) CitationList());
  if (!list) textbase::runtime_error_stop(rt, platform::kHeapOverflow);
  if (capacity != kMaxCitations) list->at.resize(static_cast<size_t>(capacity) + 1);
  return list;
}

}  // namespace query
