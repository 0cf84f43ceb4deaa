/*
 * Maps a term's first three characters to a slot and keeps, for each slot, the first record number
 * offered. A writer starts from a cleared directory, offers its terms in file order and then saves
 * it; a reader loads the block and looks slots up. Both file calls move the bytes as one record.
 */
#include "textbase/hashdir.h"

#include "platform/record_file.h"
#include "textbase/allocate.h"

namespace textbase {

namespace {

// One of the three characters as HASHTERM counts it: 'A' to 'Z'.
char hash_letter(std::string_view term, size_t i) {
  if (i >= term.size()) return 'A';
  char c = term[i];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return c >= 'A' && c <= 'Z' ? c : 'A';
}

}  // namespace

uint16_t HASHTERM(std::string_view term) {
  char c1 = hash_letter(term, 0), c2 = hash_letter(term, 1), c3 = hash_letter(term, 2);
  if (c1 == 'Z') return kHashEntries;
  // Z folds into Y so that the second and third letters take 25 values each.
  if (c2 == 'Z') c2 = 'Y';
  if (c3 == 'Z') c3 = 'Y';
  // "QUO" gives 16 * 625 + 20 * 25 + 14 + 1 = 10515. The largest value reached here, for "YYY", is
  // 15625, one below the entry for Z.
  return static_cast<uint16_t>((c1 - 'A') * 625 + (c2 - 'A') * 25 + (c3 - 'A') + 1);
}

std::unique_ptr<HashDir> new_hashdir(Runtime& rt) {
  return allocate<HashDir>(rt);
}

void CLEARHASHDIR(HashDir& dir) { dir.bytes.fill(0); }

void SETHASHDIR(HashDir& dir, const Term& term, int32_t n) {
  int h = HASHTERM(term);
  // Record numbers start at 1, so 0 can mark a free slot.
  if (dir.entry(h) == 0) dir.set_entry(h, n);
}

void WRITEHASHDIR(Runtime& rt, const HashDir& dir, std::string_view quq_name) {
  SETREADWRITE(rt);
  platform::RecordFile quq(rt.host);
  check(rt, quq.create(quq_name, kHashDirSize), quq);
  check(rt, quq.write_record(dir.bytes.data()), quq);
  check(rt, quq.close(), quq);
}

void LOADHASHDIR(Runtime& rt, HashDir& dir, std::string_view quq_name) {
  platform::RecordFile quq(rt.host);
  SETREADONLY(rt);
  check(rt, quq.open(quq_name, kHashDirSize, rt.open_mode()), quq);
  check(rt, quq.read_record(dir.bytes.data()), quq);
  check(rt, quq.close(), quq);
  SETREADWRITE(rt);
}

}  // namespace textbase
