/*
 * Moves records between structs and fixed byte layouts at explicit offsets, so struct padding and
 * host byte order do not affect the bytes. Encoders and decoders mirror each other and must change
 * together. They take bare pointers and check no length, so the caller supplies a buffer of the
 * full record size.
 */
#include "textbase/records.h"

namespace textbase {

Term make_term(std::string_view text) {
  Term t;
  t.fill(' ');
  for (size_t i = 0; i < t.size() && i < text.size(); ++i) t[i] = text[i];
  return t;
}

int compare_terms(const Term& a, const Term& b) { return std::memcmp(a.data(), b.data(), a.size()); }

void encode(const LINEREC& r, uint8_t* out) {
  out[0] = r.first;
  out[1] = r.last;
  std::memcpy(out + 2, r.text.data(), 80);
}

LINEREC decode_linerec(const uint8_t* in) {
  LINEREC r;
  r.first = in[0];
  r.last = in[1];
  std::memcpy(r.text.data(), in + 2, 80);
  return r;
}

LINEREC make_linerec(std::string_view columns) {
  LINEREC r;
  for (size_t i = 0; i < 80 && i < columns.size(); ++i) r.text[i] = columns[i];
  // Columns count from 1, which leaves 0 to mean blank: "  AB C" gives first 3 and last 6. Only
  // the space is blank; a tab counts as text.
  for (int c = 0; c < 80; ++c) {
    if (r.text[c] != ' ') {
      if (r.first == 0) r.first = static_cast<uint8_t>(c + 1);
      r.last = static_cast<uint8_t>(c + 1);
    }
  }
  return r;
}

void encode(const DOCREC& r, uint8_t* out) {
  std::memcpy(out, r.name.data(), 12);
  put_i32(out + 12, r.first_line);
  put_u16(out + 16, r.line_count);
  // Fills bytes 18 to 1697; decode_docrec ignores them.
  std::memset(out + 18, ' ', kDocRecSize - 18);
}

DOCREC decode_docrec(const uint8_t* in) {
  DOCREC r;
  std::memcpy(r.name.data(), in, 12);
  r.first_line = get_i32(in + 12);
  r.line_count = get_u16(in + 16);
  return r;
}

DOCLINE decode_docline(const uint8_t* in) { return DOCLINE{get_u16(in), get_u16(in + 2)}; }

CITREC decode_citrec(const uint8_t* in) {
  CITREC r;
  std::memcpy(r.term.data(), in, 16);
  r.where = decode_docline(in + 16);
  return r;
}

void encode(const TERMREC& r, uint8_t* out) {
  std::memcpy(out, r.term.data(), 16);
  put_i32(out + 16, r.first);
  put_u16(out + 20, r.count);
}

TERMREC decode_termrec(const uint8_t* in) {
  TERMREC r;
  std::memcpy(r.term.data(), in, 16);
  r.first = get_i32(in + 16);
  r.count = get_u16(in + 20);
  return r;
}

}  // namespace textbase
