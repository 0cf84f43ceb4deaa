// QUORSORT <quor-fileset-name> [NOPLACE]
//
// Sorts each of the 26 hash-set work files that QUORCITE wrote and builds the
// index of the textbase from them: <base>.QUI, <base>.QUL and <base>.QUQ, each
// in its placement directory. Each work file is deleted once its set is
// indexed. The three index files are written under temporary names and put
// in place together only when the last set is done, so a run that stops
// part-way leaves the index it was replacing whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textbase/runtime.h"

namespace sort {

// Runs the program on its parameters (the program name not included).
// Returns 0 after a complete run; an error stop or a run-time error stop ends
// the program through the host with its own exit code.
int run(textbase::Runtime& rt, const std::vector<std::string>& args);

// The banner line and the syntax message (written after "*ERROR* " when
// the base name is missing, and alone for --help).
inline constexpr std::string_view kBanner = "*** QUORSORT *** QUOR Index Sort/Build Utility ***";
inline constexpr std::string_view kSyntax = "Syntax: QUORSORT <quor-fileset-name> [NOPLACE]";

}  // namespace sort
