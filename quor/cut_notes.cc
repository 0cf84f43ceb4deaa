#include "quor/cut_notes.h"

#include <string_view>

namespace quor {

std::string count_text(int64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  int since = 0;
  for (size_t i = digits.size(); i-- > 0;) {
    out.insert(out.begin(), digits[i]);
    if (++since % 3 == 0 && i > 0 && digits[i - 1] != '-') out.insert(out.begin(), ',');
  }
  return out;
}

namespace {

std::string counted(uint64_t n) { return count_text(static_cast<int64_t>(n)); }

const char* plural(uint64_t n, const char* one, const char* many) { return n == 1 ? one : many; }

}  // namespace

std::vector<CutNote> cut_notes(const textbase::Cuts& c, bool name_words) {
  std::vector<CutNote> notes;
  if (c.long_terms > 0) {
    std::string text = std::string(plural(c.long_terms, "word", "words")) +
                       " longer than 16 characters, kept to their first 16 (" + counted(c.distinct_words) +
                       " distinct)";
    if (name_words && !c.words.empty()) {
      constexpr size_t kNamed = 10;
      text += ":";
      for (size_t i = 0; i < c.words.size() && i < kNamed; ++i) {
        std::string_view t = textbase::term_text(c.words[i].term);
        text += (i == 0 ? " " : ", ") + std::string(t.substr(0, t.find(' '))) + " " + counted(c.words[i].count);
      }
      if (c.distinct_words > kNamed) text += " and " + counted(c.distinct_words - kNamed) + " more";
    }
    notes.push_back({c.long_terms, text});
  }
  if (c.long_names > 0)
    notes.push_back({c.long_names, std::string(plural(c.long_names, "file name", "file names")) +
                                       " longer than 12 characters, a document's name their first 12"});
  if (c.cut_lines > 0)
    notes.push_back({c.cut_lines, std::string(plural(c.cut_lines, "line", "lines")) + " cut at column 80, " +
                                      counted(c.cut_bytes) + " bytes (--no-wrap)"});
  if (c.split_files > 0)
    notes.push_back({c.split_files, std::string(plural(c.split_files, "file", "files")) +
                                        " longer than 65,535 lines, kept as " + counted(c.parts) +
                                        " documents of at most 65,535"});
  if (c.dropped_files > 0)
    notes.push_back({c.dropped_files, std::string(plural(c.dropped_files, "file", "files")) +
                                          " past the 65,535 documents a textbase holds, left out"});
  return notes;
}

}  // namespace quor
