// The command line of quor build:
//   quor build [--charset auto|utf8|cp437] [--wrap|--no-wrap] [--exclude FILE] [-q] BASE PATH...
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "quor/charset.h"
#include "quor/commands.h"

namespace quor {

struct BuildOptions {
  std::string base;
  std::vector<std::string> paths;
  std::string exclude;  // empty: the choice QUORCITE makes
  Charset charset = Charset::Auto;
  bool wrap = true;
  bool quiet = false;
  // Follow the symbolic links of other users inside the tree too.
  bool follow_all_links = false;
  bool help = false;
  // The citations a build keeps in memory for its sort, in bytes of
  // records; past it they go to the hash-set work files (no option sets it).
  size_t held_citation_bytes = size_t{256} << 20;
};

extern const char* const kBuildUsage;

// Reads the words after "build". False on a usage error, with `error` set
// to its one-line message.
bool parse_build_options(Args args, BuildOptions& out, std::string& error);

}  // namespace quor
