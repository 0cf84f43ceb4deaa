// What a build cut, as words: the rows of quor build's summary and the
// "cut" lines of quor info say the same things from the same counts (the
// build record's CUTS section).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textbase/build_record.h"

namespace quor {

struct CutNote {
  uint64_t count = 0;
  std::string text;  // what the count counts, such as "file names longer than 12 characters, ..."
};

// One note for each kind that was cut, in a fixed order; none when nothing
// was. With `name_words` the note of the long words names the most frequent
// (up to ten, with their counts).
std::vector<CutNote> cut_notes(const textbase::Cuts& cuts, bool name_words);

// A count with thousands separated by commas: 61,922.
std::string count_text(int64_t n);

}  // namespace quor
