// The lists the query engine fills and the viewer works on: citation lists
// of DOCLINEs numbered from 1 (a term's or a query's citations, the user
// citations), 4096 of them with the DOS limits, up to 65535 for a large
// textbase, and a Boolean result with the large limits as many as memory
// allows, and the term label list of a query, which the page viewer, the
// marking and the reports read.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <string_view>
#include <vector>

#include "textbase/records.h"
#include "textbase/runtime.h"

namespace query {

// The DOS edition's lists hold 4096 citations; a count in the files is 16
// bits. A list itself counts in 32 bits: a Boolean result with the large
// limits grows as far as the heap allows.
inline constexpr int kMaxCitations = 4096;
inline constexpr int kFormatMaxCitations = 65535;
// The limit of a list that grows as far as the heap allows (new_growing_citation_list).
inline constexpr uint32_t kUnlimitedCitations = 0xFFFFFFFEu;

// The storage of a list: zeroed memory from calloc, whose large blocks come
// fresh from the system and cost nothing until written, and new entries
// value-initialised by leaving those zeros (a zero DOCLINE is the cleared
// entry). A list of 65535 entries is then paid for by the citations put in
// it, not at its allocation. Entries a list gives back by shrinking are
// cleared first (resize_citation_list), so that room taken again is zero
// as well.
template <class T>
struct ZeroedStorage {
  static_assert(std::is_trivially_copyable_v<T>);
  using value_type = T;
  ZeroedStorage() = default;
  template <class U>
  ZeroedStorage(const ZeroedStorage<U>&) {}  // NOLINT: implicit, as allocators convert
  T* allocate(size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <class U>
  void construct(U*) {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    std::construct_at(p, std::forward<Args>(args)...);
  }
  friend bool operator==(const ZeroedStorage&, const ZeroedStorage&) = default;
};

// A list of citations in that storage, as the evaluation of a query holds
// them: a term's list is taken from the CitationList it was read into
// without a copy.
using Citations = std::vector<textbase::DOCLINE, ZeroedStorage<textbase::DOCLINE>>;

struct CitationList {
  explicit CitationList(uint32_t capacity = kMaxCitations)
      : at(static_cast<size_t>(capacity) + 1), limit(capacity) {}

  // Entry i is at[i] for i = 1..count; at[0] is unused. Entries past
  // count up to room() are allocated.
  std::vector<textbase::DOCLINE, ZeroedStorage<textbase::DOCLINE>> at;
  uint32_t count = 0;
  // How many entries the list holds at most (4096, or up to 65535 for a
  // large textbase, or kUnlimitedCitations for a list that grows): the one
  // place its limit is read, by full(), push() and the messages that name
  // the limit.
  uint32_t limit;

  uint32_t capacity() const { return limit; }
  // Entries allocated: capacity() for a list of fixed size; a growing list
  // is given room by make_room() before it is filled.
  uint32_t room() const { return static_cast<uint32_t>(at.size() - 1); }
  bool full() const { return count >= limit || count >= room(); }
  // Appends when there is room; false when the list is full.
  bool push(textbase::DOCLINE d) {
    if (full()) return false;
    at[++count] = d;
    return true;
  }
};

// A cleared list of `capacity` entries on the heap; a heap that cannot
// supply it is the run-time error stop 203.
std::unique_ptr<CitationList> new_citation_list(textbase::Runtime& rt, int capacity = kMaxCitations);

// A cleared list that grows (make_room) up to kUnlimitedCitations, with room
// for a first 4096 entries; a heap that cannot supply those is the stop 203.
std::unique_ptr<CitationList> new_growing_citation_list(textbase::Runtime& rt);

// Gives the list room for `entries` (at most its capacity), growing it by
// doubling. False, with the list as it was, when the entries are more than
// its capacity or the heap (asked through the host) does not grant them.
bool make_room(textbase::Runtime& rt, CitationList& list, uint32_t entries);

// A list of fixed size resized to `capacity` entries (its count kept up to
// it); a heap that cannot supply them is the run-time error stop 203.
void resize_citation_list(textbase::Runtime& rt, CitationList& list, uint32_t capacity);

inline constexpr int kMaxLabels = 64;

// Labels of 16 characters, space-padded, numbered from 1.
struct TermLabels {
  std::array<textbase::Term, kMaxLabels + 1> at{};
  uint16_t count = 0;

  void set_single(std::string_view label) {
    at[1] = textbase::make_term(label);
    count = 1;
  }
  bool push(const textbase::Term& t) {
    if (count >= kMaxLabels) return false;
    at[++count] = t;
    return true;
  }
};

}  // namespace query
