// Placement directives: <base>.QUP names other directories for the hash-set
// work files and the index files, so these can live on another disk.
//
// Each line of the file: two characters that are not examined, the directive
// letter in column 3 (H, I, L, Q, R or X, upper case only), "=" in column 4,
// the directory in columns 5 to 71. The directory is trimmed of spaces, turned
// to upper case and given a trailing backslash when it has none, so an empty
// one is the root "\". Text beyond column 71 is not read. A later line for the
// same letter replaces an earlier one. Of a file of two or more lines the last
// line is read but neither shown nor applied.
#pragma once

#include <string>
#include <string_view>

#include "textbase/runtime.h"

namespace textbase {

// The six directories, each empty or ending in a backslash, put in front of
// the file name as the program forms it.
struct Placement {
  std::string h;  // hash-set work files <base>.I$A to .I$Z
  std::string i;  // <base>.QUI
  std::string l;  // <base>.QUL
  std::string q;  // <base>.QUQ
  std::string r;  // first sort work file ISORT$.X$A
  std::string x;  // second sort work file ISORT$.X$B
};

// Where the two programs that read <base>.QUP differ.
struct PlacementStyle {
  // Open the file with file mode 0 and set read/write again afterwards
  // (QUORCITE); otherwise the mode in force is left alone (QUORSORT).
  bool read_only_mode = false;
  // Write one empty line after the file has been read (QUORCITE).
  bool empty_line_after = false;
};
inline constexpr PlacementStyle kQuorcitePlacement{true, true};
inline constexpr PlacementStyle kQuorsortPlacement{false, false};

// Reads the directive file `qup_name` into `out` (all six emptied first),
// echoing each applied line. A line whose first "=" is not in column 4 stops
// with "QUP file missing = in Column #4: " and the line; an unknown letter
// with "Invalid QUP placement directive: " and the line (both exit code 1).
// A file that cannot be opened or read is the run-time error stop.
void READPLACEMENT(Runtime& rt, std::string_view qup_name, const PlacementStyle& style, Placement& out);

// The directory a directive line gives (columns 5 to 71, trimmed, upper case,
// backslash-terminated). The line must be at least 4 characters long.
std::string placement_directory(std::string_view line);

}  // namespace textbase
