/*
 * Looks up the text of an error number for use mid-message, falling back to "error N" when the
 * lookup finds the number invalid.
 */
#include "quor/reasons.h"

#include <cctype>

#include "errlookup/error_text.h"

namespace quor {

std::string reason_of(platform::ErrorCode code) {
  std::string text(errlookup::ERRORTEXT(static_cast<int16_t>(code)));
  if (text == errlookup::kInvalidErrorText) return "error " + std::to_string(code);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace quor
