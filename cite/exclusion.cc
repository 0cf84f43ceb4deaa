#include "cite/exclusion.h"

#include <algorithm>
#include <string>

#include "platform/text_file.h"
#include "textbase/allocate.h"
#include "textbase/strings.h"

namespace cite {

using textbase::Term;

namespace {

// Bucket of a term or entry, or -1 when its first two places are not both
// letters (such an entry is outside the index; such a term matches nothing).
int bucket_of(const Term& t) {
  if (!textbase::is_letter(t[0]) || !textbase::is_letter(t[1])) return -1;
  return (t[0] - 'A') * 26 + (t[1] - 'A');
}

}  // namespace

Term exclusion_entry(std::string_view line) {
  Term entry;
  entry.fill(' ');
  size_t n = 0;
  for (char c : line) {
    char u = textbase::upper_letter(c);
    if (textbase::is_letter(u) && n < entry.size()) entry[n++] = u;
  }
  return entry;
}

void LOADEXCLUSION(textbase::Runtime& rt, std::string_view name, ExclusionTable& table) {
  textbase::SETREADONLY(rt);
  platform::TextReader file(rt.host);
  textbase::check(rt, file.open(name), file);
  table.count = 0;
  table.lines_dropped = 0;
  table.entries.resize(1);
  // The first line is read before the end is tested: an empty file gives
  // one entry of spaces.
  std::string line;
  for (;;) {
    textbase::check(rt, file.read_line(line), file);
    if (table.capacity == 0 || table.count < table.capacity) {
      ++table.count;
      table.entries.push_back(exclusion_entry(line));
    } else {
      ++table.lines_dropped;
    }
    bool at_end = false;
    textbase::check(rt, file.eof(at_end), file);
    if (at_end) break;
  }
  textbase::check(rt, file.close(), file);
  textbase::SETREADWRITE(rt);
  if (table.lines_dropped > 0)
    textbase::writeln(rt, "*LOADEXCLUSION* Warning: table full at " + std::to_string(table.capacity) +
                              " terms; " + std::to_string(table.lines_dropped) + " lines not loaded");
}

void SORTEXCLUSION(ExclusionTable& table) {
  // Equal entries are identical bytes, so any correct sort gives the order
  // a middle-pivot quicksort gives.
  auto first = table.entries.begin() + 1;
  std::sort(first, first + table.count,
            [](const Term& a, const Term& b) { return textbase::compare_terms(a, b) < 0; });
}

void INDEXEXCLUSION(ExclusionTable& table) {
  table.bucket_first.fill(0);
  table.bucket_count.fill(0);
  for (int32_t i = 1; i <= table.count; ++i) {
    int b = bucket_of(table.entries[static_cast<size_t>(i)]);
    if (b < 0) continue;
    auto slot = static_cast<size_t>(b);
    if (table.bucket_first[slot] == 0) {
      table.bucket_first[slot] = i;
      table.bucket_count[slot] = 1;
    } else {
      ++table.bucket_count[slot];
    }
  }
}

int32_t ISEXCLUDED(const ExclusionTable& table, const Term& term) {
  int b = bucket_of(term);
  if (b < 0) return 0;
  auto slot = static_cast<size_t>(b);
  int32_t first = table.bucket_first[slot];
  if (first == 0) return 0;
  int32_t found = 0;
  int32_t end = first + table.bucket_count[slot];
  for (int32_t i = first; i < end; ++i)
    if (table.entries[static_cast<size_t>(i)] == term) found = i;
  return found;
}

std::unique_ptr<ExclusionTable> load_exclusion(textbase::Runtime& rt, std::string_view name) {
  std::unique_ptr<ExclusionTable> table = textbase::allocate<ExclusionTable>(rt, textbase::LIMITS(rt).exclusion_entries);
  LOADEXCLUSION(rt, name, *table);
  SORTEXCLUSION(*table);
  INDEXEXCLUSION(*table);
  return table;
}

}  // namespace cite
