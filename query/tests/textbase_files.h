// The five files of a small textbase as bytes, for tests that break one
// rule of the set on purpose and write the files back: the field setters of
// the DOCREC, TERMREC and HASHDIR entries, and the read and write of the set.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/program_run.h"
#include "textbase/records.h"

namespace query::fixture {

inline uint8_t* bytes_at(std::string& s, size_t offset) { return reinterpret_cast<uint8_t*>(s.data()) + offset; }

// DOCREC fields: first line at 12, line count at 16. TERMREC fields: first
// citation at 16, citation count at 20.
inline void set_doc(std::string& qud, int d, int32_t first, uint16_t count) {
  textbase::put_i32(bytes_at(qud, (d - 1) * textbase::kDocRecSize + 12), first);
  textbase::put_u16(bytes_at(qud, (d - 1) * textbase::kDocRecSize + 16), count);
}
inline int32_t doc_first(const std::string& qud, int d) {
  return textbase::get_i32(reinterpret_cast<const uint8_t*>(qud.data()) + (d - 1) * textbase::kDocRecSize + 12);
}
inline void set_term(std::string& qui, size_t n, int32_t first, uint16_t count) {
  textbase::put_i32(bytes_at(qui, (n - 1) * textbase::kTermRecSize + 16), first);
  textbase::put_u16(bytes_at(qui, (n - 1) * textbase::kTermRecSize + 20), count);
}
inline uint16_t term_count_at(const std::string& qui, size_t n) {
  return textbase::get_u16(reinterpret_cast<const uint8_t*>(qui.data()) + (n - 1) * textbase::kTermRecSize + 20);
}
inline void set_hash(std::string& quq, int h, int32_t v) { textbase::put_i32(bytes_at(quq, 4 * (h - 1)), v); }

// The five files of a textbase as bytes, changed by a case and written back.
struct Files {
  std::string qud, qut, quq, qui, qul;
  size_t terms() const { return qui.size() / textbase::kTermRecSize; }
  size_t citations() const { return qul.size() / textbase::kDocLineSize; }
  size_t docs() const { return qud.size() / textbase::kDocRecSize; }

  // <base>.QUD, .QUT, .QUQ, .QUI and .QUL under `path_base` ("dir/DEMO").
  static Files read(const std::string& path_base) {
    using testsupport::read_file;
    return {read_file(path_base + ".QUD"), read_file(path_base + ".QUT"), read_file(path_base + ".QUQ"),
            read_file(path_base + ".QUI"), read_file(path_base + ".QUL")};
  }
  void write(const std::string& path_base) const {
    using testsupport::write_file;
    write_file(path_base + ".QUD", qud);
    write_file(path_base + ".QUT", qut);
    write_file(path_base + ".QUQ", quq);
    write_file(path_base + ".QUI", qui);
    write_file(path_base + ".QUL", qul);
  }
};

}  // namespace query::fixture
