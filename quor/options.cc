/*
 * Splits a subcommand's words into options and operands, and provides the shared ways of ending
 * with a usage text or an error. parse_command_line looks each option up in the caller's specs and
 * stores a pointer to the matching entry, so the specs must outlive the CommandLine. Scanning goes
 * on after a fault, which lets a later --help still be noticed; callers therefore have to look at
 * help and error themselves.
 */
#include "quor/options.h"

#include <cstdio>

namespace quor {

namespace {

constexpr OptionSpec kHelp{'h', "help", false};

void write_err(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

const OptionSpec* find_short(std::span<const OptionSpec> specs, char c) {
  // Help is tested before the specs, so a command cannot give -h another meaning.
  if (c == kHelp.short_name) return &kHelp;
  for (const OptionSpec& s : specs)
    if (s.short_name == c) return &s;
  return nullptr;
}

const OptionSpec* find_long(std::span<const OptionSpec> specs, std::string_view name) {
  if (name == kHelp.long_name) return &kHelp;
  for (const OptionSpec& s : specs)
    if (!s.long_name.empty() && s.long_name == name) return &s;
  return nullptr;
}

std::string_view key_of(const OptionSpec& s) {
  // The one-letter view points into the spec itself, so it is valid only as long as that spec.
  return s.long_name.empty() ? std::string_view(&s.short_name, 1) : s.long_name;
}

}  // namespace

// Later options override earlier ones: "--color=never --color=always" yields "always". The pointer
// refers into options and is lost if that vector changes.
const std::string* CommandLine::last(std::string_view long_name) const {
  const std::string* found = nullptr;
  for (const ParsedOption& o : options)
    if (key_of(*o.spec) == long_name) found = &o.value;
  return found;
}

CommandLine parse_command_line(Args args, std::span<const OptionSpec> specs) {
  CommandLine cl;
  auto fail = [&cl](std::string message) {
    // Only the first message is kept; later faults do not replace it.
    if (cl.error.empty()) cl.error = std::move(message);
  };
  auto take = [&cl](const OptionSpec* spec, std::string value) {
    // Help is recognised by the address of kHelp, which both lookups return, and it sets a flag
    // without entering the options list.
    if (spec == &kHelp)
      cl.help = true;
    else
      cl.options.push_back({spec, std::move(value)});
  };
  bool options_end = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // An empty word and a lone "-" are shorter than two characters and so become operands.
    if (options_end || word.size() < 2 || word[0] != '-') {
      cl.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      options_end = true;
      continue;
    }
    if (word[1] == '-') {
      std::string_view body = std::string_view(word).substr(2);
      size_t eq = body.find('=');
      // Without '=' eq is npos, and substr then takes the whole body as the name.
      std::string_view name = body.substr(0, eq);
      const OptionSpec* spec = find_long(specs, name);
      if (!spec) {
        fail("unknown option '--" + std::string(name) + "'");
        continue;
      }
      if (!spec->takes_value) {
        if (eq != std::string_view::npos) fail("option '--" + std::string(name) + "' takes no value");
        take(spec, {});
      } else if (eq != std::string_view::npos) {
        take(spec, std::string(body.substr(eq + 1)));
      } else if (i + 1 < args.size()) {
        // The next word is taken as the value whatever it looks like, even if it begins with '-',
        // and the increment keeps it from being scanned again.
        take(spec, args[++i]);
      } else {
        fail("option '--" + std::string(name) + "' needs a value");
      }
      continue;
    }
    // A group of short options; one that takes a value ends the group.
    for (size_t k = 1; k < word.size(); ++k) {
      const OptionSpec* spec = find_short(specs, word[k]);
      if (!spec) {
        fail(std::string("unknown option '-") + word[k] + "'");
        break;
      }
      if (!spec->takes_value) {
        take(spec, {});
        continue;
      }
      if (k + 1 < word.size())
        take(spec, word.substr(k + 1));
      else if (i + 1 < args.size())
        take(spec, args[++i]);
      else
        fail(std::string("option '-") + word[k] + "' needs a value");
      break;
    }
  }
  return cl;
}

int show_usage(std::string_view usage) {
  std::fwrite(usage.data(), 1, usage.size(), stdout);
  std::fflush(stdout);
  return 0;
}

int usage_error(std::string_view command, std::string_view message, std::string_view usage) {
  // The message comes first and the usage after it, both on standard error.
  command_error(command, message, 2);
  write_err(usage);
  return 2;
}

int command_error(std::string_view command, std::string_view message, int code) {
  std::string line = "quor " + std::string(command) + ": " + std::string(message) + "\n";
  write_err(line);
  return code;
}

}  // namespace quor
