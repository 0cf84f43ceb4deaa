/*
 * Checks directly, without running the program, the two steps that turn a file pattern into an
 * ordered list. directory_of must cut at the last slash or backslash and refuse a pattern that has
 * neither, and SORTDIR must order entries by unsigned byte value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conv/directory.h"

namespace conv {
namespace {

TEST(Directory, DirectoryIsEverythingBeforeTheLastSeparator) {
  struct Row {
    const char* file_pattern;
    bool ok;
    const char* dir;
    char separator;
  } rows[] = {
      {"C:\\DOCS\\*.TXT", true, "C:\\DOCS", '\\'},
      {"\\*.TXT", true, "", '\\'},
      {"docs/sub/*.txt", true, "docs/sub", '/'},
      {"a\\b/c*.txt", true, "a\\b", '/'},
      {"a/b\\c*.txt", true, "a/b", '\\'},
      {"/abs/path/x", true, "/abs/path", '/'},
      {"*.TXT", false, "", 0},
      {"C:*.TXT", false, "", 0},
  };
  for (const Row& r : rows) {
    std::string dir;
    char sep = 0;
    EXPECT_EQ(directory_of(r.file_pattern, dir, sep), r.ok) << r.file_pattern;
    // In a refused row the directory and separator are only fillers and are not compared.
    if (!r.ok) continue;
    EXPECT_EQ(dir, r.dir) << r.file_pattern;
    EXPECT_EQ(sep, r.separator) << r.file_pattern;
  }
}

TEST(Directory, SortsByNameAsUnsignedBytesShorterFirst) {
  DirList list;
  for (const char* n : {"b.txt", "\xe9.txt", "ab", "a", "A.TXT", "a.txt", "_x", "B"}) {
    platform::FindEntry e;
    e.name = n;
    list.push_back(e);
  }
  // 0xE9 sorts last only when bytes are unsigned, and "_x" falls between capitals and small
  // letters.
  SORTDIR(list);
  std::vector<std::string> names;
  for (const auto& e : list) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "B", "_x", "a", "a.txt", "ab", "b.txt", "\xe9.txt"}));
}

}  // namespace
}  // namespace conv
