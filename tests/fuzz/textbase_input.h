// The input layout shared by the fuzz targets that open a whole textbase:
// the five files of the set, written from one fuzz input.
//
// The first byte, modulo 3, chooses the mode:
//   0  raw: the five files .QUD .QUT .QUQ .QUI .QUL, each a 16-bit
//      little-endian length and that many bytes (cut short by the end of
//      the input; files after the end are empty).
//   1  compact: as raw, but each 18 bytes of the .QUD part are the head of
//      a document record (name, first line, line count) with the reserved
//      bytes added, and each 6 bytes of the .QUQ part are a hash entry
//      number (16 bits, 1 to 15626) and its value (32 bits) over an
//      otherwise empty hash directory. A remainder of either part is kept
//      as bytes at the file's end.
//   2  replace: the second byte, modulo 5, chooses one file of the seed
//      textbase; the rest of the input takes its place.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/viewer_support.h"
#include "textbase/hashdir.h"
#include "textbase/records.h"

namespace fuzzviewer {

inline constexpr const char* kBase = "FZ";

namespace detail {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  std::string_view part() {
    if (size - at < 2) {
      at = size;
      return {};
    }
    size_t n = data[at] | data[at + 1] << 8;
    at += 2;
    if (n > size - at) n = size - at;
    std::string_view p(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return p;
  }
};

inline std::string docs_of_heads(std::string_view heads) {
  std::string qud;
  size_t i = 0;
  for (; i + 18 <= heads.size(); i += 18) {
    std::string rec(textbase::kDocRecSize, ' ');
    rec.replace(0, 18, heads.substr(i, 18));
    qud += rec;
  }
  qud.append(heads.substr(i));
  return qud;
}

inline std::string hashdir_of_entries(std::string_view entries) {
  textbase::HashDir dir;
  size_t i = 0;
  for (; i + 6 <= entries.size(); i += 6) {
    const auto* p = reinterpret_cast<const uint8_t*>(entries.data() + i);
    const int h = textbase::get_u16(p) % textbase::kHashEntries + 1;
    dir.set_entry(h, textbase::get_i32(p + 2));
  }
  std::string quq(reinterpret_cast<const char*>(dir.bytes.data()), dir.bytes.size());
  quq.append(entries.substr(i));
  return quq;
}

}  // namespace detail

// Writes the five files of the input as <kBase>.QUD ...; false when it
// holds no mode byte.
inline bool write_textbase(const uint8_t* data, size_t size) {
  if (size == 0) return false;
  const int mode = data[0] % 3;
  std::array<std::string, 5> files;
  if (mode == 2) {
    if (size < 2) return false;
    for (int i = 0; i < 5; ++i) files[i] = seed_file(kExtensions[i]);
    files[data[1] % 5].assign(reinterpret_cast<const char*>(data + 2), size - 2);
  } else {
    detail::Reader in{data, size, 1};
    for (int i = 0; i < 5; ++i) files[i] = std::string(in.part());
    if (mode == 1) {
      files[0] = detail::docs_of_heads(files[0]);
      files[2] = detail::hashdir_of_entries(files[2]);
    }
  }
  for (int i = 0; i < 5; ++i) put(std::string(kBase) + "." + kExtensions[i], files[i]);
  return true;
}

}  // namespace fuzzviewer
