// The hash directory HASHDIR, the whole of <base>.QUQ, and HASHTERM, the
// three-letter hash by which both the index writer (QUORSORT) and the reader
// (QUORVIEW) find a term's first TERMREC in <base>.QUI.
//
// File format of <base>.QUQ: 15626 entries of 32 bits, signed, little-endian,
// entry h (1 to 15626) at offset 4 * (h - 1), 62504 bytes and nothing else.
// Entry h is the 1-based record number in <base>.QUI of the first TERMREC, in
// file order, whose term has HASHTERM value h, or 0 when no term has it.
// Terms that share a value need not stand together in <base>.QUI (Z folds
// into Y in the second and third letters), so a reader starts at the entry
// and scans forward; it never scans backwards.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "textbase/records.h"
#include "textbase/runtime.h"

namespace textbase {

// The hash value of a term, 1 to 15626, from its first three characters:
// each is upper-cased ('a' to 'z' only), anything that is not then a letter
// (a space, a digit, a missing character of a shorter text) counts as 'A',
// and 'Z' in the second or third place counts as 'Y'. A first letter 'Z'
// gives 15626 whatever follows; otherwise the value is
// (c1 - 'A') * 625 + (c2 - 'A') * 25 + (c3 - 'A') + 1.
uint16_t HASHTERM(std::string_view term);
inline uint16_t HASHTERM(const Term& term) { return HASHTERM(term_text(term)); }

// HASHDIR in memory: one block of 62504 bytes laid out exactly as the file.
struct HashDir {
  std::array<uint8_t, kHashDirSize> bytes{};

  // Entry h, 1 to kHashEntries.
  int32_t entry(int h) const { return get_i32(bytes.data() + 4 * static_cast<size_t>(h - 1)); }
  void set_entry(int h, int32_t n) { put_i32(bytes.data() + 4 * static_cast<size_t>(h - 1), n); }
};

// Allocates a HASHDIR on the heap (cleared); a heap that cannot supply it is
// the run-time error stop (203).
std::unique_ptr<HashDir> new_hashdir(Runtime& rt);

// All entries 0.
void CLEARHASHDIR(HashDir& dir);

// Gives entry HASHTERM(term) the record number n unless it is already taken:
// called once per distinct term in file order, the first term of each hash
// value keeps the slot.
void SETHASHDIR(HashDir& dir, const Term& term, int32_t n);

// Creates `quq_name` (file mode read/write, record size 62504), writes the
// whole HASHDIR as its one record and closes it. Any failure, a short write
// included, is the run-time error stop.
void WRITEHASHDIR(Runtime& rt, const HashDir& dir, std::string_view quq_name);

// Opens `quq_name` read-only (record size 62504), reads its one record into
// `dir`, closes it and sets the file mode back to read/write. A missing file,
// a file shorter than 62504 bytes or any other failure is the run-time error
// stop.
void LOADHASHDIR(Runtime& rt, HashDir& dir, std::string_view quq_name);

}  // namespace textbase
