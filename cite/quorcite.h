// QUORCITE <quor-fileset-name> [<exclusion-file>|/A[LL]] [NOPLACE]
//
// Reads the text of a textbase once, cuts it into terms, and writes one
// citation record for every term of 3 to 16 letters that the exclusion table
// (or, without one, the THE/AND rule) lets through into the 26 hash-set work
// files that QUORSORT turns into the index.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textbase/runtime.h"

namespace cite {

// Runs the program on its parameters (the program name not included).
// Returns 0 after a complete run; an error stop or a run-time error stop ends
// the program through the host with its own exit code.
int run(textbase::Runtime& rt, const std::vector<std::string>& args);

// The banner line and the syntax message (written after "*ERROR* " when
// the parameters are missing, and alone for --help).
inline constexpr std::string_view kBanner = "*** QUORCITE *** QUOR Text Citation Indexing Utility ***";
inline constexpr std::string_view kSyntax =
    "Syntax: QUORCITE <quor-fileset-name> [<exclusion-file>|/A[LL]] [NOPLACE]";

}  // namespace cite
