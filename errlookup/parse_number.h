// Reading the run-time error number from the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace errlookup {

// Converts text to a whole number: leading spaces are skipped, an optional
// "+" or "-" follows, then decimal digits or "$" and hexadecimal digits
// (either case), and nothing after them. The magnitude must fit in 31 bits
// (at most 2147483647, in decimal or hex, with either sign); a larger one,
// a missing digit or any other character gives no value.
std::optional<int32_t> parse_number(std::string_view text);

// The low 16 bits of value, taken as a signed 16-bit number.
int16_t low_16_signed(int32_t value);

}  // namespace errlookup
