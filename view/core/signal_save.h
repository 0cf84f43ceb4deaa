// The user citations' way out when the program is ended by a signal
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT): the list is written to <base>.QUC
// before the terminal is put back and the process ends, as every other
// stop saves it.
//
// A signal handler may neither allocate nor take a lock, so everything it
// needs is prepared when the save is armed: the host names of the file and
// of two temporary files beside it, and a pointer to the list, whose
// records it encodes into a fixed buffer. It then writes the temporary
// file, renames it over <base>.QUC (so an interrupted write never leaves a
// truncated file) and passes the signal on to the handler that was there
// before, the terminal's restore, which ends the process with the signal.
//
// This is the only place of the viewer that calls the operating system
// directly; the platform layer's terminal offers no hook before its own
// restore, so the handler is put in front of the terminal's.
#pragma once

#include <string>

#include "query/citation_list.h"

namespace view {

// Prepares the save of `list`: `quc_path` is the host name of <base>.QUC,
// `temp_path` the one the signal save writes first, `program_temp_path` the
// one the program's own save writes first (removed when a signal cuts that
// save short). False, and nothing armed, when a name is empty or too long.
bool arm_signal_save(const query::CitationList* list, const std::string& quc_path, const std::string& temp_path,
                     const std::string& program_temp_path);

// The list is being refilled (not whole: a signal saves nothing), or the
// program's own save is under way.
void set_signal_save_loading(bool on);
void set_signal_save_saving(bool on);

// The handler's work for signal `sig`: does nothing unless armed, while the
// list is loading, with an empty list, or for a crash signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT: the memory may be damaged, the last good
// file is kept). Runs at most once. Async-signal-safe.
void save_user_citations_on_signal(int sig);

// Puts the save in front of the handlers now installed for SIGTERM, SIGHUP,
// SIGINT and SIGQUIT (a signal that is ignored stays ignored). Call it
// after the terminal has installed its own; once per run.
void chain_end_signals();

}  // namespace view
