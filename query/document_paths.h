// Documents by the paths of their files, on a textbase whose build record
// gives them (query/textbase.h); the viewer's command D and its status row
// name documents so. On a DOS-made textbase every document is its
// 12-character name, and none of this applies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "query/textbase.h"

namespace query {

// Whether the textbase names its documents by path.
inline bool has_paths(const Textbase& tb) { return tb.record != nullptr; }

// The path of document `doc` in code page 437, as the screen shows it: a
// path in UTF-8 (as file names are today) has each character turned into
// its PC character where the code page has one, else '?'; bytes that are
// not UTF-8 are kept. Empty for a document the record does not have.
std::string document_path(const Textbase& tb, uint16_t doc);

// The last `width` characters of `name`, "..." and the rest when it is
// longer (a path is told apart by its end); `name` padded with spaces to
// `width` otherwise.
std::string name_in_field(std::string_view name, size_t width);

// The documents in the byte order of their paths (parts of one file in
// their order).
std::vector<uint16_t> documents_in_path_order(const Textbase& tb);

// The document a typed path names: the one whose path (in code page 437)
// equals it, else the one whose path ends in it after a '/' (a tail of
// whole path components: "usb/gadget.txt"), else the one whose path ends in
// it at all ("adget.txt"), letters of either case. A tail shared by several
// files names none; the parts of one long file are one
// file, and its first part is named.
struct PathLookup {
  uint16_t doc = 0;
  size_t matches = 0;  // files whose path ends so (0, 1, or more)
};
PathLookup document_by_path(const Textbase& tb, std::string_view typed);

}  // namespace query
