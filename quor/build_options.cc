#include "quor/build_options.h"

namespace quor {

const char* const kBuildUsage =
    "usage: quor build [OPTIONS] BASE PATH...\n"
    "\n"
    "Makes the textbase BASE (BASE.QUT, .QUD, .QUI, .QUL, .QUQ) from the PATHs, or\n"
    "replaces it whole once the new one is complete. A folder is read with its\n"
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
    "  -q, --quiet                print nothing but errors\n"
    "  -h, --help                 this text\n";

namespace {

bool charset_named(const std::string& word, Charset& out) {
  if (word == "auto") out = Charset::Auto;
  else if (word == "utf8" || word == "utf-8") out = Charset::Utf8;
  else if (word == "cp437") out = Charset::Cp437;
  else return false;
  return true;
}

}  // namespace

bool parse_build_options(Args args, BuildOptions& out, std::string& error) {
  std::vector<std::string> operands;
  bool options_end = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options_end || a.empty() || a[0] != '-' || a == "-") {
      operands.push_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
      continue;
    }
    // --name=value and --name value both work for the options with a value.
    std::string name = a, value;
    bool has_value = false;
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      has_value = true;
    }
    auto take_value = [&]() -> bool {
      if (has_value) return true;
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    if (name == "-h" || name == "--help") {
      out.help = true;
    } else if (name == "-q" || name == "--quiet") {
      out.quiet = true;
    } else if (name == "--wrap") {
      out.wrap = true;
    } else if (name == "--no-wrap") {
      out.wrap = false;
    } else if (name == "--charset") {
      if (!take_value()) return false;
      if (!charset_named(value, out.charset)) {
        error = "unknown character set '" + value + "' (auto, utf8 or cp437)";
        return false;
      }
    } else if (name == "--exclude") {
      if (!take_value()) return false;
      if (value.empty()) {
        error = "--exclude needs a file name";
        return false;
      }
      out.exclude = value;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  if (out.help) return true;
  if (operands.empty()) {
    error = "the textbase name BASE is missing";
    return false;
  }
  if (operands.size() < 2) {
    error = "no PATH to build from";
    return false;
  }
  out.base = operands[0];
  out.paths.assign(operands.begin() + 1, operands.end());
  return true;
}

}  // namespace quor
