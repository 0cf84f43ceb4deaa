// The message table of the run-time error numbers and its lookup.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace errlookup {

struct ErrorEntry {
  uint8_t number;
  std::string_view message;  // at most 36 characters
};

// The answer for a number the table does not hold.
inline constexpr std::string_view kInvalidErrorText = "*** INVALID RUNTIME ERROR# ***";

// The 45 entries in their stored order: DOS function errors (1-17),
// input/output errors (100-106), critical device errors (150-162) and
// fatal errors (200-214).
std::span<const ErrorEntry> error_table();

// The message of run-time error n, or kInvalidErrorText when no entry has
// that number. Entries are searched in stored order and the first match
// wins; a negative n or one above 255 never matches.
std::string_view ERRORTEXT(int16_t n);

}  // namespace errlookup
