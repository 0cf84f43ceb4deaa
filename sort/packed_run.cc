#include "sort/packed_run.h"

#include <array>
#include <cstring>

namespace sort {

namespace {

void put_count(std::vector<uint8_t>& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

uint64_t take_count(const uint8_t*& p) {
  uint64_t v = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = *p++;
    v |= static_cast<uint64_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return v;
  }
}

using TermBytes = std::array<uint8_t, 16>;

TermBytes term_bytes(const CitKey& k) {
  TermBytes t;
  put_big_endian_u64(k.hi, t.data());
  put_big_endian_u64(k.mid, t.data() + 8);
  return t;
}

}  // namespace

PackedRun pack_run(const std::vector<CitKey>& run) {
  PackedRun out;
  out.keys = run.size();
  out.bytes.reserve(run.size() * 4 + 64);
  TermBytes last{};
  size_t i = 0;
  while (i < run.size()) {
    const TermBytes t = term_bytes(run[i]);
    size_t shared = 0;
    while (shared < t.size() && t[shared] == last[shared]) ++shared;
    // The spaces that fill the term out are not written.
    size_t length = t.size();
    while (length > shared && t[length - 1] == ' ') --length;
    out.bytes.push_back(static_cast<uint8_t>(shared));
    out.bytes.push_back(static_cast<uint8_t>(length - shared));
    out.bytes.insert(out.bytes.end(), t.begin() + static_cast<std::ptrdiff_t>(shared),
                     t.begin() + static_cast<std::ptrdiff_t>(length));
    last = t;
    size_t end = i + 1;
    while (end < run.size() && run[end].hi == run[i].hi && run[end].mid == run[i].mid) ++end;
    put_count(out.bytes, end - i);
    uint32_t before = 0;
    for (; i < end; ++i) {
      put_count(out.bytes, run[i].lo - before);
      before = run[i].lo;
    }
  }
  out.bytes.shrink_to_fit();
  return out;
}

void unpack_run(const PackedRun& packed, std::vector<CitKey>& keys) {
  keys.reserve(keys.size() + packed.keys);
  const uint8_t* p = packed.bytes.data();
  const uint8_t* const end = p + packed.bytes.size();
  TermBytes t{};
  while (p < end) {
    const size_t shared = *p++;
    const size_t rest = *p++;
    std::memcpy(t.data() + shared, p, rest);
    p += rest;
    std::memset(t.data() + shared + rest, ' ', t.size() - shared - rest);
    const uint64_t hi = big_endian_u64(t.data()), mid = big_endian_u64(t.data() + 8);
    uint64_t n = take_count(p);
    uint32_t lo = 0;
    while (n-- > 0) {
      lo += static_cast<uint32_t>(take_count(p));
      keys.push_back(CitKey{hi, mid, lo});
    }
  }
}

}  // namespace sort
