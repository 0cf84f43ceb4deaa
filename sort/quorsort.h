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
#include <vector>

#include "textbase/runtime.h"

namespace sort {

// Runs the program on its parameters (the program name not included).
// Returns 0 after a complete run; an error stop or a run-time error stop ends
// the program through the host with its own exit code.
int run(textbase::Runtime& rt, const std::vector<std::string>& args);

}  // namespace sort
