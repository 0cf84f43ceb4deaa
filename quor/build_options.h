// The command line of quor build:
//   quor build [--charset auto|utf8|cp437] [--wrap|--no-wrap] [--exclude FILE] [--dos-terms] [-q] BASE PATH...
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "quor/charset.h"
#include "quor/commands.h"
#include "textbase/term_rule.h"

namespace quor {

struct BuildOptions {
  std::string base;
  std::vector<std::string> paths;
  std::string exclude;  // empty: the choice QUORCITE makes
  Charset charset = Charset::Auto;
  bool wrap = true;
  bool quiet = false;
  // The rule the text is cut into terms by: today's words, or with
  // --dos-terms QUORCITE's (the textbase is then byte for byte the one the
  // utilities make).
  textbase::TermRule rule = textbase::TermRule::words();
  // Follow the symbolic links of other users inside the tree too.
  bool follow_all_links = false;
  bool help = false;
  // Compressed and HTML files are read as the bytes they are (compressed
  // ones are then skipped as not text), as QUORCONV reads them.
  bool raw = false;
  // What the build record keeps for `quor build BASE`: the option words as
  // typed (all but -q), the folder the PATHs are named from, and the PATHs
  // as named there. A rebuild from another folder opens the PATHs joined
  // to that folder (`paths`) and records them as they were named
  // (`record_prefix` is stripped from each file's path).
  std::vector<std::string> option_words;
  std::string folder;
  std::vector<std::string> named_paths;
  std::string record_prefix;
  // The citations a build keeps in memory for its sort, in bytes as they
  // are held (keys or packed); past it they all go to the hash-set work
  // files (no option sets it).
  size_t held_citation_bytes = size_t{192} << 20;
  // Held citations past which the parts cited next are held packed, about
  // 4 bytes a citation against 24 (no option sets it): a small build's
  // sort takes its keys as they are, a large one's stay in memory.
  size_t pack_citations_from_bytes = size_t{32} << 20;
  // The documents a textbase may hold: the 65535 a DOCLINE numbers (no
  // option sets it; a test lowers it rather than make 65536 files).
  int32_t documents = 65535;
};

extern const char* const kBuildUsage;

// Reads the words after "build". False on a usage error, with `error` set
// to its one-line message.
bool parse_build_options(Args args, BuildOptions& out, std::string& error);

}  // namespace quor
