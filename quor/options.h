// The command line of a quor subcommand: options and operands in the usual
// Unix form. Options may stand anywhere before a "--"; short ones may be
// grouped (-cl) and take their value attached or as the next word (-p5,
// -p 5); long ones take it after '=' or as the next word (--color=never,
// --color never). A lone "-" is an operand. Everything after "--" is an
// operand, so a query word may begin with '-'.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quor/commands.h"

namespace quor {

struct OptionSpec {
  char short_name = 0;         // 0: no short form
  std::string_view long_name;  // "": no long form
  bool takes_value = false;
};

struct ParsedOption {
  const OptionSpec* spec = nullptr;
  std::string value;  // "" for an option without a value
};

struct CommandLine {
  std::vector<ParsedOption> options;  // in the order given
  std::vector<std::string> operands;
  std::string error;  // the first fault, such as "unknown option '-x'"; "" when none
  bool help = false;  // -h or --help was given

  // The last value given for the option with this long name (or short name
  // when it has no long one), or nullptr.
  const std::string* last(std::string_view long_name) const;
  bool has(std::string_view long_name) const { return last(long_name) != nullptr; }
};

// Scans `args` against `specs`; -h and --help are always known.
CommandLine parse_command_line(Args args, std::span<const OptionSpec> specs);

// The common ways out of a subcommand. `usage` is its usage text, ending in
// a newline.
// --help: the usage on standard output, exit code 0.
int show_usage(std::string_view usage);
// A usage error: "quor COMMAND: MESSAGE", then the usage, on standard
// error; exit code 2.
int usage_error(std::string_view command, std::string_view message, std::string_view usage);
// An error that ends the command: "quor COMMAND: MESSAGE" on standard
// error; returns `code`.
int command_error(std::string_view command, std::string_view message, int code);

}  // namespace quor
