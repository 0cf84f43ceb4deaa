// The advisory lock of a textbase for the whole run of a program that
// replaces it (QUORCONV, QUORCITE, QUORSORT, quor build): one writer at a
// time per base, readers never asked.
//
// The lock is a POSIX record lock on a file of the system's temporary
// folder named after the base: <tmp>/quor-lock-<16 hex digits>, the digits
// a hash of the base's folder (its real path) and its name in capitals (DOS
// names are the same in any case). Nothing is written beside the textbase,
// so its folder holds the same files with or without the lock. The holder
// removes the lock file on its way out, still holding the lock; a writer
// that was waiting on the removed file takes the one that stands at the
// name then, so two writers never hold two files of one name.
//
// Contract:
//   - A lock belongs to the process (record locks are per process): the
//     process takes a base once however often it asks, and holds it until
//     it ends; the system releases it however the process ends, a kill
//     included. Another process asking for it waits.
//   - Waiting, the caller is told once who holds it ("quorconv, process
//     1234") so that it can say so.
//   - The lock is advice, never a new way to fail: a lock file that cannot
//     be made or locked (a read-only temporary folder, another user's file
//     that may not be written) leaves the run unlocked, as before.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The lock file of the base whose host path (folder and name, without the
// extension) is `host_base`.
std::string base_lock_path(std::string_view host_base);

// Takes the lock of `host_base`, waiting for another process that holds it
// (`on_wait` is called once first, with the holder). True once held; false
// when no lock could be had (the run goes on unlocked).
bool lock_base(std::string_view host_base, const std::function<void(const std::string& holder)>& on_wait);

// The descriptors the locks of this process keep open: the open-file limit
// a program sets (SETHANDLES) counts its own files, not these.
int base_lock_descriptors();

}  // namespace platform
