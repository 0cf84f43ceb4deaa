// Temporary files of a run that a signal must not leave behind. The command-
// line utilities write the files that replace a textbase under temporary
// names; their normal stops remove them through the stop hooks, but an
// end by a signal (Ctrl-C, a closed output pipe, kill) runs no hooks. The
// handler installed here writes the console text that waits, removes the
// registered files with async-signal-safe calls and then lets the signal
// end the process as it would have. quor build has the most at once: five
// textbase files, 26 work files and two sort runs.
#pragma once

#include <string>

namespace platform {

// Registers a host path to be removed if a signal ends the process. At most
// 64 files at a time (a textbase has five; a large build holds its 26 work
// files and a few run files as well); further ones are not kept.
void remove_on_signal(const std::string& host_path);
// The file was put in place or removed: a signal leaves it alone.
void keep_on_signal(const std::string& host_path);

// Installs the handler for SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE
// (a signal already ignored stays ignored).
void install_signal_cleanup();

}  // namespace platform
