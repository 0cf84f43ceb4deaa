// QUORCONV <quorbase-name> <ascii-text-filespsec>: turns the text files
// named by one file pattern into a new textbase, <base>.QUT (the
// line records) and <base>.QUD (the document directory).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "conv/state.h"

namespace conv {

// Runs the program with its command-line parameters (the program name not
// included). A complete run returns 0; every stop ends through the host
// (terminate), after the exit plan has removed the temporary files, so an
// earlier textbase of that name is left as it was.
int run(ConvState& s, const std::vector<std::string>& args);

// The banner line and the syntax message (written after "*ERROR* " when
// the parameters are missing, and alone for --help).
inline constexpr std::string_view kBanner = "*** QUORCONV *** QUOR ASCII Text Conversion Utility ***";
inline constexpr std::string_view kSyntax = "Syntax:  QUORCONV <quorbase-name> <ascii-text-filespsec>";

// The line written after the banner when more than two parameters are
// given (`extra` of them past the second): they are ignored, and a file
// pattern wants quoting so that the shell does not expand it.
std::string extra_parameters_note(size_t extra);

}  // namespace conv
