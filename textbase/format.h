// Number formatting as the programs' Write statements gave it: an integer
// right-aligned in a field, a real with fixed decimals right-aligned in a
// field of at least w characters. A field narrower than the number grows.
#pragma once

#include <cstdint>
#include <string>

namespace textbase {

std::string int_field(long long value, int width = 0);
std::string real_field(double value, int width, int decimals);
// The low 16 bits of a value, as the 16-bit counters keep them.
inline uint16_t low16(long long v) { return static_cast<uint16_t>(v & 0xFFFF); }

}  // namespace textbase
