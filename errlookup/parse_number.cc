/*
 * Reads a number in one pass, sign first, then base, then digits, and gives up at the first
 * character that does not fit; a second function then narrows the result to 16 bits.
 */
#include "errlookup/parse_number.h"

namespace errlookup {

namespace {

constexpr uint32_t kMaxMagnitude = 0x7FFFFFFF;

int digit_value(char c, uint32_t base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (base == 16 && c >= 'A' && c <= 'F') value = c - 'A' + 10;
  else if (base == 16 && c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value;
}

}  // namespace

std::optional<int32_t> parse_number(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;

  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }

  uint32_t base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    ++pos;
  }

  if (pos == text.size()) return std::nullopt;  // no digits at all

  uint32_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    int digit = digit_value(text[pos], base);
    if (digit < 0) return std::nullopt;
    // Checked before each step so a long digit string can never wrap.
    if (magnitude > (kMaxMagnitude - static_cast<uint32_t>(digit)) / base) return std::nullopt;
    // For base 10 and digit 7 the bound is 2147483640 / 10 = 214748364, so 2147483647 passes;
    // digit 8 lowers it to 214748363 and 2147483648 is refused.
    magnitude = magnitude * base + static_cast<uint32_t>(digit);
  }

  int32_t value = static_cast<int32_t>(magnitude);
  // The magnitude never exceeds 0x7FFFFFFF, so the negation cannot overflow.
  return negative ? -value : value;
}

int16_t low_16_signed(int32_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

}  // namespace errlookup
