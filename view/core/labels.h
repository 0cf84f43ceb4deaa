// The constant labels of commands D and C: the text on view is then not a
// term's, and the page viewer and the reports show the label in its place.
#pragma once

#include <string_view>

namespace view {

inline constexpr std::string_view kDocumentScanLabel = "{Document Scan} ";
inline constexpr std::string_view kUserCitationsLabel = "{User Citations}";

}  // namespace view
