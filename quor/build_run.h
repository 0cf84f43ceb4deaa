// One run of quor build: the three stages of the utilities, in-process and
// on the same libraries, from the source files to a complete textbase.
//
//   read    each file is read, checked for text (no NUL byte in its first
//           8 KB), transcoded when it is UTF-8, and converted by QUORCONV's
//           routines into <base>.QUT and the document table (.QUD)
//   cite    QUORCITE's term builder and indexer over the new text, into
//           memory set by set; citations beyond what is held in memory
//           (BuildOptions::held_citation_bytes) go, all of them, to the 26
//           hash-set work files instead
//   sort    QUORSORT's sort and index writer over each set, into .QUI, .QUL
//           and .QUQ; each set's memory or work file is let go once sorted
//
// Every file of the new textbase is written under a temporary name and the
// five are put in place together at the end, so a build that fails or is
// ended by a signal leaves the previous textbase whole; the work files and
// the temporary files are removed on every way out.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/host.h"
#include "textbase/build_record.h"
#include "textbase/records.h"
#include "quor/build_options.h"
#include "quor/source_walk.h"

namespace quor {

// What a build cut to fit the textbase's fields; nothing else is lost.
struct BuildCuts {
  // Words longer than the 16 characters of a term, each counted once, and
  // by the 16 characters kept (a QUORCITE-rule term goes on with the rest).
  int64_t long_words = 0;
  std::map<textbase::Term, int64_t> long_terms;
  int64_t names = 0;            // file names longer than a document's 12 characters
  int64_t truncated_lines = 0;  // lines cut at column 80 (--no-wrap)
  int64_t truncated_bytes = 0;  // the bytes cut from them
  int64_t long_files = 0;       // files of more than 65,535 lines...
  int64_t parts = 0;            // ...and the documents they were kept as
};

struct BuildFigures {
  int64_t files = 0;           // files listed by the walk
  int64_t documents = 0;
  int64_t lines = 0;
  int64_t wrapped_lines = 0;   // continuation lines of lines longer than 80 columns
  BuildCuts cuts;
  int64_t input_bytes = 0;
  int64_t terms = 0;           // distinct index terms
  int64_t citations = 0;       // DOCLINEs of the index
  int64_t utf8_files = 0;      // files transcoded from UTF-8
  int64_t replaced = 0;        // characters written as a plain form or "?"
  int64_t not_text = 0;        // files skipped for a NUL byte
  int64_t compressed_files = 0;  // files read through the decompressor
  int64_t html_files = 0;      // files read through the HTML parser
  int64_t damaged = 0;         // compressed files that could not be read, skipped
  int64_t unreadable = 0;      // files that could not be opened
  WalkSkips walk;              // what the walk skipped
  bool spilled = false;        // the citations outgrew the memory held for them: the work files took them
  double seconds = 0;
};

// The CUTS section of the build record for what a build cut.
textbase::Cuts record_cuts(const BuildCuts& cuts);

// Runs the build on the real host `host`. Returns 0 after a complete build,
// with `figures` filled; every failure ends the process with exit code 1
// and one line on standard error naming the file and the reason.
int run_build(platform::Host& host, const BuildOptions& options, BuildFigures& figures);

// The summary a build prints at its end.
std::string summary_text(const std::string& base, const BuildFigures& f);

}  // namespace quor
