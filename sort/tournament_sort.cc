#include "sort/tournament_sort.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "sort/cit_key.h"
#include "textbase/allocate.h"
#include "textbase/disk_full.h"

namespace sort {

using namespace textbase;

namespace {

constexpr size_t kRec = kCitRecSize;

uint8_t* record_at(uint8_t* area, int pos) { return area + static_cast<size_t>(pos - 1) * kRec; }

void take_last(SortState& s, const uint8_t* rec) { std::memcpy(s.last.data(), rec, kRec); }

platform::RecordFile& run_file(SortState& s) { return s.run_files[static_cast<size_t>(s.run_count - 1)]; }

}  // namespace

CitBytes citbytes_of(const CITREC& r) {
  CitBytes b;
  encode(r, b.data());
  return b;
}

namespace {

// One half of a term, eight bytes read as a big-endian word: 0x80 in each
// byte that is a capital letter and in each that is a space, the spaces as
// 0xFF in `spaces`. Every byte is below 0x80 before the sums, so no sum
// carries into its neighbour.
inline uint64_t letters_and_spaces(uint64_t w, uint64_t& spaces) {
  constexpr uint64_t ones = 0x0101010101010101ull, high = ones * 0x80, low7 = ones * 0x7F;
  const uint64_t letter = (w + ones * (0x80 - 'A')) & ~(w + ones * (0x80 - 'Z' - 1)) & high;
  const uint64_t t = w ^ (ones * ' ');
  const uint64_t space = ~((((t & low7) + low7) | t)) & high;
  spaces = (space >> 7) * 0xFF;
  return letter | space;
}

inline bool term_of_set(const uint8_t* rec, char set) {
  if (static_cast<char>(rec[0]) != set) return false;
  // The term's two halves are checked eight bytes at a time: every byte a
  // capital letter or a space, the spaces trailing (in each half, and the
  // second half all spaces once the first has one), and at least the first
  // three bytes letters.
  constexpr uint64_t high = 0x8080808080808080ull;
  const uint64_t w0 = big_endian_u64(rec), w1 = big_endian_u64(rec + 8);
  if ((w0 | w1) & high) return false;
  uint64_t first = 0, second = 0;
  if ((letters_and_spaces(w0, first) & letters_and_spaces(w1, second)) != high) return false;
  if ((first & (first + 1)) != 0 || (second & (second + 1)) != 0) return false;
  if (first != 0 && second != ~uint64_t{0}) return false;
  return first < (uint64_t{1} << 40);
}

}  // namespace

bool belongs_to_set(const uint8_t* rec, char set) { return term_of_set(rec, set); }

bool belongs_to_set(const uint8_t* rec, char set, textbase::TermRule rule) {
  if (rule.is_quorcite()) return term_of_set(rec, set);
  Term term;
  std::memcpy(term.data(), rec, term.size());
  if (rule.hash_set_of(term) != set) return false;
  int n = 0;
  while (n < static_cast<int>(term.size()) && term[static_cast<size_t>(n)] != ' ') {
    const char c = term[static_cast<size_t>(n)];
    if (!rule.is_term_char(static_cast<uint8_t>(c)) && c != '_') return false;
    if (c >= 'a' && c <= 'z') return false;
    ++n;
  }
  for (int k = n; k < static_cast<int>(term.size()); ++k)
    if (term[static_cast<size_t>(k)] != ' ') return false;
  bool any = false;  // a term of underscores alone is none
  for (int k = 0; k < n; ++k) any |= term[static_cast<size_t>(k)] != '_';
  return n >= rule.min_length() && any;
}

void allocate_run_buffer(Runtime& rt, SortState& s) {
  s.run_buffer = allocate_bytes(rt, kAreaRecords * kRec);
}

void XSplit(Runtime& rt, SortState& s, platform::RecordFile& work) {
  ++s.run_count;
  check(rt, run_file(s).create(s.run_names[static_cast<size_t>(s.run_count - 1)], kRec), run_file(s));
  s.areas_loaded = 0;
  s.area_count = {0, 0};
  for (;;) {
    int a = ++s.areas_loaded;
    if (a > s.areas_allocated) {
      if (a > kMaxAreas) ERRORSTOP(rt, "Attempt to exceed max # tournament areas.");
      s.areas[static_cast<size_t>(a - 1)] = allocate_bytes(rt, kAreaRecords * kRec);
      ++s.areas_allocated;
    }
    uint8_t* area = s.areas[static_cast<size_t>(a - 1)].get();
    size_t done = 0;
    check(rt, work.read_block(area, kAreaRecords, done), work);
    s.citations_read += static_cast<int32_t>(done);
    s.area_count[static_cast<size_t>(a - 1)] = static_cast<uint16_t>(done);
    for (size_t i = 0; i < done; ++i)
      if (!term_of_set(area + i * kRec, s.set))
        ERRORSTOP(rt, std::string("Hash-index file ") + s.set + " holds an invalid citation record.");
    // An area that received nothing takes no part in the tournament.
    if (done == 0) {
      --s.areas_loaded;
      break;
    }
    bool at_end = false;
    check(rt, work.eof(at_end), work);
    if (at_end || a == kMaxAreas || done < kAreaRecords) break;
  }
  for (int a = 1; a <= s.areas_loaded; ++a)
    SORTTAREA(s.areas[static_cast<size_t>(a - 1)].get(), s.area_count[static_cast<size_t>(a - 1)]);
  if (s.areas_loaded == 0) ERRORSTOP(rt, "TArea=0 on XSplit");
  if (s.areas_loaded == 1)
    WRITETAREA1(rt, s);
  else
    MERGETAREAS(rt, s);
}

namespace {

// The document and line of a record as one number in CITLESS order.
inline uint32_t where_of(const uint8_t* rec) {
  return static_cast<uint32_t>(get_u16(rec + 16)) << 16 | get_u16(rec + 18);
}

// Sorts the area by gathering the records of each distinct term, when the
// records stand in non-decreasing document and line order (as QUORCITE
// writes them): the terms are counted in a hash table, the few distinct ones
// sorted, and every record moved once to its term's place, in the order it
// came. Ordered by term and, within a term, in their document and line
// order, the records are in CITLESS order. False, with the area untouched,
// when the records are not in that order.
bool sort_by_term_groups(uint8_t* area, uint16_t n) {
  for (size_t i = 1; i < n; ++i)
    if (where_of(area + i * kRec) < where_of(area + (i - 1) * kRec)) return false;
  constexpr size_t kSlots = 2 * kAreaRecords;  // a power of two, twice the records
  std::array<uint16_t, kSlots> slot{};         // 1 + the group of the term there, 0 free
  std::array<uint64_t, kAreaRecords> hi, mid;  // each group's term
  std::array<uint16_t, kAreaRecords> size{};   // records of each group, then their next place
  std::array<uint16_t, kAreaRecords> group_of; // the group of each record
  uint16_t groups = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* rec = area + i * kRec;
    const uint64_t h = big_endian_u64(rec), m = big_endian_u64(rec + 8);
    size_t at = static_cast<size_t>(((h ^ (m * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full) >> 52) & (kSlots - 1);
    for (;; at = (at + 1) & (kSlots - 1)) {
      const uint16_t g = slot[at];
      if (g == 0) {
        hi[groups] = h;
        mid[groups] = m;
        slot[at] = ++groups;
        group_of[i] = static_cast<uint16_t>(groups - 1);
        break;
      }
      if (hi[g - 1u] == h && mid[g - 1u] == m) {
        group_of[i] = static_cast<uint16_t>(g - 1);
        break;
      }
    }
    ++size[group_of[i]];
  }
  std::array<uint16_t, kAreaRecords> order;
  for (uint16_t g = 0; g < groups; ++g) order[g] = g;
  std::sort(order.begin(), order.begin() + groups, [&](uint16_t a, uint16_t b) {
    return hi[a] != hi[b] ? hi[a] < hi[b] : mid[a] < mid[b];
  });
  uint16_t place = 0;
  for (uint16_t k = 0; k < groups; ++k) {
    const uint16_t g = order[k], count = size[g];
    size[g] = place;
    place = static_cast<uint16_t>(place + count);
  }
  std::array<uint8_t, kAreaRecords * kRec> sorted;
  for (size_t i = 0; i < n; ++i) std::memcpy(sorted.data() + size_t{size[group_of[i]]++} * kRec, area + i * kRec, kRec);
  std::memcpy(area, sorted.data(), n * kRec);
  return true;
}

}  // namespace

void SORTTAREA(uint8_t* area, uint16_t n) {
  if (n < 2) return;
  if (sort_by_term_groups(area, n)) return;
  // Any other order: the records are sorted as keys (two 64-bit words and
  // one 32-bit word, in CITLESS order), which compare in a few instructions
  // and move as one value. Equal keys are equal records, so any correct
  // sort leaves the same bytes.
  std::array<CitKey, kAreaRecords> keys;
  for (size_t i = 0; i < n; ++i) keys[i] = key_of(area + i * kRec);
  std::sort(keys.begin(), keys.begin() + n);
  for (size_t i = 0; i < n; ++i) put_record(keys[i], area + i * kRec);
}

void WRITETAREA1(Runtime& rt, SortState& s) {
  s.last = kHighValue;
  uint8_t* area = s.areas[0].get();
  platform::RecordFile& out = run_file(s);
  // The records that are kept close up at the front of the area, which then
  // goes to the run file in one write.
  size_t kept = 0;
  const uint8_t* last = kHighValue.data();
  for (int pos = 1; pos <= s.area_count[0]; ++pos) {
    const uint8_t* rec = record_at(area, pos);
    if (same_record(rec, last)) continue;
    uint8_t* to = area + kept * kRec;
    if (to != rec) std::memmove(to, rec, kRec);
    last = to;
    ++kept;
  }
  if (kept > 0) take_last(s, last);
  if (kept > 0) {
    size_t done = 0;
    check(rt, out.write_block(area, kept, done), out);
    if (done != kept) {
      s.disk_full = true;
      remove_work_files(rt, s.run_names);
      disk_full_stop(rt, out.name(), "WRITETAREA1: Unable to write record");
    }
  }
  check(rt, out.close(), out);
}

namespace {

// Passes the records from `rec` to `end` to the run output buffer, each one
// that does not repeat `last`; gives the last record passed on.
const uint8_t* put_unique(Runtime& rt, SortState& s, const uint8_t* rec, const uint8_t* end, const uint8_t* last) {
  for (; rec < end; rec += kRec) {
    if (same_record(rec, last)) continue;
    PUTRUNREC(rt, s, rec);
    last = rec;
  }
  return last;
}

}  // namespace

void MERGETAREAS(Runtime& rt, SortState& s) {
  static_assert(kMaxAreas == 2, "the tournament is between two areas");
  const int n = s.areas_loaded;
  const uint8_t* last = kHighValue.data();  // the record most recently passed on
  // The tournament of two areas: the smaller head goes on, a tie to the
  // first area; a single area goes straight to the drain.
  if (n == 2) {
    const uint8_t* a = s.areas[0].get();
    const uint8_t* b = s.areas[1].get();
    const uint8_t* a_end = a + size_t{s.area_count[0]} * kRec;
    const uint8_t* b_end = b + size_t{s.area_count[1]} * kRec;
    while (a < a_end && b < b_end) {
      const uint8_t*& from = CITLESS(b, a) ? b : a;
      if (!same_record(from, last)) {
        PUTRUNREC(rt, s, from);
        last = from;
      }
      from += kRec;
    }
    // The area that is left is drained as DRAINTAREA does.
    s.winner = a < a_end ? 1 : 2;
    s.area_pos = {0, 0};
    s.area_pos[static_cast<size_t>(s.winner - 1)] =
        static_cast<uint16_t>(((a < a_end ? a - s.areas[0].get() : b - s.areas[1].get()) / kRec) + 1);
  } else {
    s.area_pos = {1, 0};
  }
  take_last(s, last);
  DRAINTAREA(rt, s);
}

void DRAINTAREA(Runtime& rt, SortState& s) {
  int w = 0;
  for (int a = 1; a <= s.areas_loaded; ++a)
    if (s.area_pos[static_cast<size_t>(a - 1)] != 0) w = a;
  s.winner = static_cast<uint8_t>(w);
  uint8_t* area = s.areas[static_cast<size_t>(w - 1)].get();
  uint16_t& pos = s.area_pos[static_cast<size_t>(w - 1)];
  const uint8_t* end = area + size_t{s.area_count[static_cast<size_t>(w - 1)]} * kRec;
  const uint8_t* last = put_unique(rt, s, record_at(area, pos), end, s.last.data());
  if (last != s.last.data()) take_last(s, last);
  pos = static_cast<uint16_t>(s.area_count[static_cast<size_t>(w - 1)] + 1);
  BIOFLUSHQUIW(rt, s);
  check(rt, run_file(s).close(), run_file(s));
}

void PUTRUNREC(Runtime& rt, SortState& s, const uint8_t* rec) {
  uint16_t& count = s.run_buffer_count[static_cast<size_t>(s.run_count - 1)];
  ++count;
  std::memcpy(s.run_buffer.get() + static_cast<size_t>(count - 1) * kRec, rec, kRec);
  if (count >= kAreaRecords) BIOFLUSHQUIW(rt, s);
}

void BIOFLUSHQUIW(Runtime& rt, SortState& s) {
  uint16_t& count = s.run_buffer_count[static_cast<size_t>(s.run_count - 1)];
  if (count == 0) return;
  size_t done = 0;
  check(rt, run_file(s).write_block(s.run_buffer.get(), count, done), run_file(s));
  if (done < count) {
    s.disk_full = true;
    remove_work_files(rt, s.run_names);
    disk_full_stop(rt, run_file(s).name(), "BIOFLUSHQUIW: Requested # of records not flushed");
  }
  count = 0;
}

}  // namespace sort
