// Finding a document of the table by its name, as command D's prompt and
// list box do and as a batch program that names a document does. Names are
// the 12 characters of the DOCREC, padded with spaces.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "textbase/doctable.h"

namespace query {

inline constexpr size_t kTypedNameSize = 12;
using TypedName = std::array<char, kTypedNameSize>;

// The document whose name equals `typed` (12 characters, space-padded),
// among documents 1 to the count in order: the first name equal byte for
// byte; when none is, the first equal apart from the case of its letters,
// so a document whose file name was in lower case can be named in upper
// case. 0 when no name matches.
uint16_t document_named(const textbase::DOCTABLE& docs, const TypedName& typed);

// The first of documents 1 to `count` whose name is not below `typed`
// (unsigned byte order); `count` when every name is below it, 0 when count
// is 0. The table is in name order, so this is where an alphabetical list
// of the documents starts for a typed name.
int32_t first_document_from(const textbase::DOCTABLE& docs, int32_t count, const TypedName& typed);

}  // namespace query
