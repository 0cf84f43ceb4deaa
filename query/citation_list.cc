#include "query/citation_list.h"

#include "textbase/allocate.h"

namespace query {

std::unique_ptr<CitationList> new_citation_list(textbase::Runtime& rt, int capacity) {
  return textbase::allocate<CitationList>(rt, capacity);
}

}  // namespace query
