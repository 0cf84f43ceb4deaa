// The fixed-size records of a textbase, encoded and decoded in one place.
// Integers are little-endian; text fields are fixed-width, space-padded and
// carry no length byte. Nothing here casts a struct over bytes.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace textbase {

// ---- Little-endian helpers.
inline uint16_t get_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline int32_t get_i32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
inline void put_u16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put_i32(uint8_t* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  p[0] = static_cast<uint8_t>(u);
  p[1] = static_cast<uint8_t>(u >> 8);
  p[2] = static_cast<uint8_t>(u >> 16);
  p[3] = static_cast<uint8_t>(u >> 24);
}

// A line address: the 1-based record number of a line in <base>.QUT.
using QUORADDR = int32_t;

// A term: 16 characters, upper-case letters left-aligned, padded with
// spaces. Terms compare byte by byte, unsigned.
using Term = std::array<char, 16>;
Term make_term(std::string_view text);  // first 16 characters, space-padded
inline std::string_view term_text(const Term& t) { return std::string_view(t.data(), t.size()); }
int compare_terms(const Term& a, const Term& b);  // <0, 0, >0 as unsigned bytes

// ---- LINEREC: one line of <base>.QUT, 82 bytes.
inline constexpr size_t kLineRecSize = 82;
inline constexpr int kLineWidth = 80;
struct LINEREC {
  uint8_t first = 0;  // first non-blank column, 1 to 80; 0 for a blank line
  uint8_t last = 0;   // last non-blank column, 1 to 80; 0 for a blank line
  std::array<char, 80> text;
  LINEREC() { text.fill(' '); }
  // The line as the string of its first `last` columns.
  std::string_view view() const { return std::string_view(text.data(), last <= 80 ? last : 80); }
};
void encode(const LINEREC& r, uint8_t* out);
LINEREC decode_linerec(const uint8_t* in);
// A record with its first and last columns computed from its text.
LINEREC make_linerec(std::string_view columns);

// ---- DOCREC: one document of <base>.QUD, 1698 bytes.
inline constexpr size_t kDocRecSize = 1698;
inline constexpr size_t kDocNameSize = 12;
struct DOCREC {
  std::array<char, 12> name;  // space-padded
  QUORADDR first_line = 0;
  uint16_t line_count = 0;
  DOCREC() { name.fill(' '); }
};
// The 1680 reserved bytes are written as spaces.
void encode(const DOCREC& r, uint8_t* out);
DOCREC decode_docrec(const uint8_t* in);

// ---- DOCLINE: a citation, 4 bytes: document and line, both 1-based.
inline constexpr size_t kDocLineSize = 4;
struct DOCLINE {
  uint16_t doc = 0;
  uint16_t line = 0;
  friend bool operator==(const DOCLINE&, const DOCLINE&) = default;
};
inline void encode(const DOCLINE& r, uint8_t* out) {
  put_u16(out, r.doc);
  put_u16(out + 2, r.line);
}
DOCLINE decode_docline(const uint8_t* in);
// Ordered by document, then line, both unsigned.
inline bool DOCLINELESS(const DOCLINE& a, const DOCLINE& b) {
  return a.doc != b.doc ? a.doc < b.doc : a.line < b.line;
}

// ---- CITREC: one record of a hash-set work file, 20 bytes.
inline constexpr size_t kCitRecSize = 20;
struct CITREC {
  Term term;
  DOCLINE where;
  CITREC() { term.fill(' '); }
};
inline void encode(const CITREC& r, uint8_t* out) {
  std::memcpy(out, r.term.data(), 16);
  encode(r.where, out + 16);
}
CITREC decode_citrec(const uint8_t* in);

// ---- TERMREC: one term of <base>.QUI, 22 bytes.
inline constexpr size_t kTermRecSize = 22;
struct TERMREC {
  Term term;
  int32_t first = 0;   // 1-based record number in <base>.QUL of the first citation
  uint16_t count = 0;  // number of citations, saturated at kSaturatedCount
  TERMREC() { term.fill(' '); }
};
void encode(const TERMREC& r, uint8_t* out);
TERMREC decode_termrec(const uint8_t* in);

// The count field is 16 bits. A term of more citations keeps all of them in
// <base>.QUL, in one group as any term, and its count field holds 65535: a
// reader that goes by the field (the DOS edition) sees the first 65535,
// and a reader of this package takes the true count from where the next
// term's group begins. A field below 65535 is the count itself.
inline constexpr uint16_t kSaturatedCount = 65535;

// The count field for a term of `citations` citations.
inline uint16_t count_field(int64_t citations) {
  return static_cast<uint16_t>(citations < kSaturatedCount ? citations : kSaturatedCount);
}

// The citations of the term of `r`, where `next_first` is the first
// citation of the next TERMREC (for the last one: the DOCLINEs of
// <base>.QUL plus 1): the count field, or for a saturated field the
// distance from r.first to next_first. A saturated field whose group is
// shorter than 65535 belongs to no index: 0.
inline int64_t term_citations(const TERMREC& r, int64_t next_first) {
  if (r.count < kSaturatedCount) return r.count;
  const int64_t distance = next_first - r.first;
  return distance >= kSaturatedCount ? distance : 0;
}

// ---- HASHDIR: the whole of <base>.QUQ, 15626 entries of 32 bits.
inline constexpr int kHashEntries = 15626;
inline constexpr size_t kHashDirSize = kHashEntries * 4;  // 62504 bytes

}  // namespace textbase
