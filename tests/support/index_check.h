// A checker of a complete index (<base>.QUQ, .QUI and .QUL), for the tests
// of every program that writes or reads one. It reports each rule that does
// not hold as one line of text; an empty list means the index is sound.
//
// The rules checked:
//   sizes  <base>.QUQ is exactly 62504 bytes; <base>.QUI a whole number of
//          22-byte TERMRECs; <base>.QUL a whole number of 4-byte DOCLINEs.
//   terms  every term is 3 to 16 letters 'A' to 'Z', padded with spaces;
//          under the rule of today's words (term_rule.h), 2 to 16 letters,
//          digits and inner underscores.
//   1      the terms of <base>.QUI ascend strictly (byte by byte, unsigned).
//   2      first(1) = 1, first(n + 1) = first(n) + count(n), every count is
//          at least 1, and the last group ends at the last DOCLINE; a
//          saturated count (65535) stands for the group up to first(n + 1),
//          or to the end for the last term, which holds at least 65535.
//   3      within a group the DOCLINEs ascend strictly by document, then line.
//   4      for the term at record n, entry HASHTERM(term) is the smallest
//          record number among the terms of that hash value (so non-zero and
//          at most n); an entry is 0 exactly when no term has its value.
//   5      a reader that starts at entry HASHTERM(term) and scans forward
//          reaches the term: every term of value h stands at or after the
//          record of entry h (never before it).
//   Under the rule of today's words, rules 4 and 5 hold for the terms the
//   rule puts in the hash directory (those that begin with a letter); the
//   others set no entry.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "textbase/records.h"
#include "textbase/term_rule.h"

namespace textbase {

// The three files decoded. Decoding keeps whole records only; the size rule
// reports any trailing bytes.
struct IndexContents {
  std::vector<int32_t> hashdir;  // entry h at hashdir[h - 1]; empty when .QUQ is not 62504 bytes
  std::vector<TERMREC> terms;
  std::vector<DOCLINE> doclines;
  size_t quq_bytes = 0, qui_bytes = 0, qul_bytes = 0;
};

IndexContents decode_index(std::span<const uint8_t> quq, std::span<const uint8_t> qui,
                           std::span<const uint8_t> qul);

// Every rule above that is broken, one line each (at most a few per rule, so
// a badly broken index gives a short report).
std::vector<std::string> check_index(const IndexContents& index, TermRule rule = {});

inline std::vector<std::string> check_index(std::span<const uint8_t> quq, std::span<const uint8_t> qui,
                                            std::span<const uint8_t> qul, TermRule rule = {}) {
  return check_index(decode_index(quq, qui, qul), rule);
}

}  // namespace textbase
