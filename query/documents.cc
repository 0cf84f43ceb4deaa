#include "query/documents.h"

#include <algorithm>
#include <string_view>

#include "textbase/strings.h"

namespace query {

namespace {

bool equal_names(std::string_view a, const TypedName& b, bool ignore_case) {
  // The view a must hold at least 12 characters, since its length is not checked here.
  for (size_t i = 0; i < kTypedNameSize; ++i) {
    const char x = a[i], y = b[i];
    if (ignore_case ? textbase::upper_letter(x) != textbase::upper_letter(y) : x != y) return false;
  }
  return true;
}

}  // namespace

uint16_t document_named(const textbase::DOCTABLE& docs, const TypedName& typed) {
  const int n = docs.count;
  for (bool ignore_case : {false, true})
    for (int d = 1; d <= n; ++d)
      if (equal_names(docs.name_view(d), typed, ignore_case)) return static_cast<uint16_t>(d);
  return 0;
}

int32_t first_document_from(const textbase::DOCTABLE& docs, int32_t count, const TypedName& typed) {
  std::string_view t(typed.data(), typed.size());
  for (int32_t d = 1; d <= count; ++d)
    if (docs.name_view(d).compare(t) >= 0) return d;  // char_traits<char> compares as unsigned
  return count;
}

}  // namespace query
