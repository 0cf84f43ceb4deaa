// quor: one program for a textbase from the command line. `quor build` makes
// one from folders of today's text files, `quor find`, `terms` and `info` ask
// it from scripts, `quor view` opens it in QUORVIEW.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <system_error>
#include <string_view>
#include <vector>

#include "platform/exit_signals.h"
#include "platform/posix_host.h"
#include "quor/commands.h"

namespace {

constexpr std::string_view kUsage =
    "usage: quor COMMAND [OPTIONS] BASE ...\n"
    "\n"
    "Commands:\n"
    "  build BASE PATH...    make (or replace) the textbase BASE from files and folders\n"
    "  find BASE QUERY...    print the lines a Boolean query cites, as NAME:LINE:text\n"
    "  terms BASE [PREFIX]   list the index terms with their citation counts\n"
    "  info BASE             describe the textbase and check that its files belong together\n"
    "  view BASE [OPTIONS]   open the textbase in QUORVIEW\n"
    "\n"
    "  quor COMMAND --help   the options of one command\n"
    "  quor --version        the package version\n";

// One subcommand: the word that selects it and the function that runs it, whose result becomes the
// exit status.
struct Command {
  std::string_view name;
  int (*run)(platform::Host&, quor::Args);
};

// kUsage is written separately, so a new command needs a row here and a line there.
constexpr Command kCommands[] = {
    {"build", quor::build_main}, {"find", quor::find_main}, {"terms", quor::terms_main},
    {"info", quor::info_main},   {"view", quor::view_main},
};

// The command that runs, for the message of a stop on exhaustion.
const char* running_command = "quor";

// Memory or threads that the process cannot have, on any thread, end the
// run with one line naming the resource and exit code 1, after the exit
// plan (the temporary and work files removed, the old textbase whole),
// never with an abort.
[[noreturn]] void stop_on_exhaustion() {
  std::string reason = "stopped by an internal error";
  try {
    if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    reason = "out of memory (the limit of memory, ulimit -v, or the machine's)";
  } catch (const std::system_error& e) {
    reason = e.code() == std::errc::resource_unavailable_try_again
                 ? "cannot start a thread: out of threads or memory (ulimit -u, ulimit -v)"
                 : std::string("stopped: ") + e.what();
  } catch (const std::exception& e) {
    reason = std::string("stopped: ") + e.what();
  } catch (...) {
  }
  platform::run_process_exit_plan();
  std::fprintf(stderr, "quor %s: %s\n", running_command, reason.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs("quor: a command is missing\n", stderr);
    std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
    return 2;
  }
  const std::string& word = args[0];
  if (word == "--help" || word == "-h" || word == "help") {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    return 0;
  }
  if (word == "--version") {
    std::printf("quor (QUOR Desk) %.*s\n", int(quor::kVersion.size()), quor::kVersion.data());
    return 0;
  }
  for (const Command& c : kCommands) {
    if (word != c.name) continue;
    running_command = c.name.data();
    std::set_terminate(stop_on_exhaustion);
#ifdef M_TOP_PAD
    // The heap grows and shrinks in steps of a few megabytes, not for each
    // file's lines: a small build asks the system for memory a few times.
    // Setting these ends the C library's own raising of the size from which
    // a block is mapped on its own, so that size is set too, as high as the
    // library would raise it: the large blocks a build frees and takes
    // again (read blocks, parts' lines and citations) are used again, not
    // mapped and faulted in afresh each time.
    mallopt(M_TOP_PAD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    platform::PosixHost host;
    // find and terms gather their answers in blocks and write the rest as
    // they end: no text waits while they work, so no thread keeps time
    // for it.
    if (c.name == "find" || c.name == "terms") host.set_console_timer(false);
    return c.run(host, quor::Args(args).subspan(1));
  }
  std::fprintf(stderr, "quor: unknown command '%s'\n", word.c_str());
  std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
  return 2;
}
