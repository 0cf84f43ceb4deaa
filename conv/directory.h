// The directory listing of QUORCONV: the files that match the file
// pattern, checked and sorted by name.
#pragma once

#include <string>
#include <string_view>

#include "conv/state.h"

namespace conv {

// Lists the files matching s.file_pattern into s.dir_list (with the DOS limits at
// most 1500, with a warning when the list is full; with the large limits
// every matching file), sets s.dir and s.separator through
// DIRPATH, and sorts the list. A file pattern without a separator is the
// error stop, also when nothing matched. Nothing found leaves the list
// empty; a search that fails otherwise (a folder that cannot be read) is
// the run-time error stop with its error and "File: " and the pattern.
void DIR(ConvState& s);

// The directory part of a file pattern: everything before its last `\` or
// `/` (either counts on this host), and that separator. False when the
// pattern holds no separator.
bool directory_of(std::string_view file_pattern, std::string& dir, char& separator);

// DIRPATH: directory_of, or the error stop "Pathspec must contain at least
// 1 backslash".
void DIRPATH(ConvState& s);

// Sorts by name ascending: byte by byte as unsigned values, a name that is
// the start of another first.
void SORTDIR(DirList& list);

}  // namespace conv
