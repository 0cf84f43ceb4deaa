#include "quor/build_options.h"

#include "quor/options.h"

namespace quor {

const char* const kBuildUsage =
    "usage: quor build [OPTIONS] BASE PATH...\n"
    "\n"
    "Makes the textbase BASE (BASE.QUT, .QUD, .QUI, .QUL, .QUQ and its build record\n"
    "BASE.QUB) from the PATHs, or replaces it whole once the new one is complete;\n"
    "with no PATH, builds BASE again from the PATHs and options it was built with\n"
    "(options given now are added to them). A folder is read with its\n"
    "subfolders in name order, a file as it is; a quoted pattern such as 'notes/*.txt'\n"
    "takes the matching files of one folder. Hidden entries and files that are not\n"
    "text are skipped.\n"
    "\n"
    "Options:\n"
    "  --charset auto|utf8|cp437  the character set of the files (default auto: a file\n"
    "                             of valid UTF-8 is turned into the PC character set)\n"
    "  --wrap                     continue a line longer than 80 columns on the next\n"
    "                             line, broken between words (the default)\n"
    "  --no-wrap                  cut such a line at column 80, as QUORCONV does\n"
    "  --exclude FILE             the list of terms never to index (default BASE.QUX,\n"
    "                             else QUOR.QUX, else every term but THE and AND)\n"
    "  --dos-terms                cut terms as QUORCITE does: 3 to 16 letters A to Z;\n"
    "                             by default accented letters fold to their base\n"
    "                             letters, digits and underscores join words, and\n"
    "                             terms of 2 characters are indexed\n"
    "  --follow-links             follow also the symbolic links of other users inside\n"
    "                             the tree (by default only the user's own and root's)\n"
    "  --raw                      read .gz .bz2 .xz .zst and HTML files as the bytes they\n"
    "                             are (by default they are read as the text they hold)\n"
    "  -q, --quiet                print nothing but errors\n"
    "  -h, --help                 this text\n";

namespace {

// Matching is exact and case-sensitive; an unknown word leaves `out` as it was.
bool charset_named(const std::string& word, Charset& out) {
  if (word == "auto") out = Charset::Auto;
  else if (word == "utf8" || word == "utf-8") out = Charset::Utf8;
  else if (word == "cp437") out = Charset::Cp437;
  else return false;
  return true;
}

}  // namespace

bool parse_build_options(Args args, BuildOptions& out, std::string& error) {
  static constexpr OptionSpec kSpecs[] = {
      {'q', "quiet", false}, {0, "wrap", false}, {0, "no-wrap", false},
      {0, "charset", true},  {0, "exclude", true}, {0, "follow-links", false}, {0, "dos-terms", false},
      {0, "raw", false},
  };
  CommandLine cl = parse_command_line(args, kSpecs);
  if (!cl.error.empty()) {
    error = cl.error;
    return false;
  }
  out.help = cl.help;
  if (out.help) return true;
  // Options in the order given: the last of --wrap and --no-wrap counts.
  for (const ParsedOption& o : cl.options) {
    std::string_view name = o.spec->long_name;
    if (name != "quiet") {
      out.option_words.push_back("--" + std::string(name));
      if (o.spec->takes_value) out.option_words.push_back(o.value);
    }
    if (name == "quiet") {
      out.quiet = true;
    } else if (name == "raw") {
      out.raw = true;
    } else if (name == "follow-links") {
      out.follow_all_links = true;
    } else if (name == "dos-terms") {
      out.rule = textbase::TermRule::quorcite();
    } else if (name == "wrap" || name == "no-wrap") {
      out.wrap = name == "wrap";
    } else if (name == "charset") {
      if (!charset_named(o.value, out.charset)) {
        error = "unknown character set '" + o.value + "' (auto, utf8 or cp437)";
        return false;
      }
    } else if (name == "exclude") {
      if (o.value.empty()) {
        error = "option '--exclude' needs a file name";
        return false;
      }
      out.exclude = o.value;
    }
  }
  if (cl.operands.empty()) {
    error = "the textbase name BASE is missing";
    return false;
  }
  if (cl.operands.size() > 1 && cl.operands[1].empty()) {
    error = "an empty PATH";
    return false;
  }
  // No PATH: the textbase is built again from its build record's.
  out.base = cl.operands[0];
  out.paths.assign(cl.operands.begin() + 1, cl.operands.end());
  out.named_paths = out.paths;
  return true;
}

}  // namespace quor
