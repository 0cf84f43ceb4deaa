// A CITREC in the form the large sort compares: the 16 term bytes as two
// big-endian 64-bit numbers and the DOCLINE as one 32-bit number, so that
// plain integer order is exactly CITLESS (term byte by byte unsigned, then
// document, then line) and equal keys are equal 20-byte records.
#pragma once

#include <bit>
#include <compare>
#include <cstring>
#include <cstdint>

#include "textbase/records.h"

namespace sort {

struct CitKey {
  uint64_t hi = 0;   // term bytes 0 to 7, the first one most significant
  uint64_t mid = 0;  // term bytes 8 to 15
  uint32_t lo = 0;   // document << 16 | line
  friend bool operator==(const CitKey&, const CitKey&) = default;
  friend std::strong_ordering operator<=>(const CitKey&, const CitKey&) = default;
};

inline uint64_t big_endian_u64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

// One 8-byte store: a term put so is read back whole at once, without the
// wait of a load that spans several narrow stores.
inline void put_big_endian_u64(uint64_t v, void* p) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}

// The key of a CITREC as it stands in a work or run file (20 bytes).
inline CitKey key_of(const uint8_t* rec) {
  return CitKey{big_endian_u64(rec), big_endian_u64(rec + 8),
                static_cast<uint32_t>(textbase::get_u16(rec + 16)) << 16 | textbase::get_u16(rec + 18)};
}

// The 20 file bytes of a key.
inline void put_record(const CitKey& k, uint8_t* rec) {
  put_big_endian_u64(k.hi, rec);
  put_big_endian_u64(k.mid, rec + 8);
  textbase::put_u16(rec + 16, static_cast<uint16_t>(k.lo >> 16));
  textbase::put_u16(rec + 18, static_cast<uint16_t>(k.lo));
}

inline textbase::CITREC citrec_of(const CitKey& k) {
  textbase::CITREC r;
  put_big_endian_u64(k.hi, r.term.data());
  put_big_endian_u64(k.mid, r.term.data() + 8);
  r.where = {static_cast<uint16_t>(k.lo >> 16), static_cast<uint16_t>(k.lo)};
  return r;
}

}  // namespace sort
