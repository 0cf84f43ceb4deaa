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

namespace quor {

bool is_exhaustion(platform::ErrorCode code) {
  return code == platform::kTooManyOpenFiles || code == platform::kHeapOverflow;
}

std::string exhaustion_reason(platform::ErrorCode code) {
  if (code == platform::kTooManyOpenFiles)
    return "too many open files: the limit of open files (ulimit -n) is too low for this build";
  if (code == platform::kHeapOverflow) return "out of memory";
  return reason_of(code);
}

}  // namespace quor
