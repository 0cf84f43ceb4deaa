/*
 * Writes the user citations to disk from inside a signal handler, using memory and paths set up
 * beforehand in the shared g_save. The program arms the save and marks when it is loading or
 * saving the list itself. On a signal the handler saves the list, puts the earlier handler back
 * and raises the signal again for it.
 */
#include "view/core/signal_save.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>

#include "textbase/records.h"

namespace view {

namespace {

constexpr size_t kPathMax = 4096;

struct SignalSave {
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t loading = 0;
  volatile sig_atomic_t saving = 0;
  const query::CitationList* list = nullptr;
  char quc_path[kPathMax] = {};
  char temp_path[kPathMax] = {};
  char program_temp_path[kPathMax] = {};
  // Room for the whole list, allocated when the save is armed, so that
  // the handler itself allocates nothing.
  uint8_t* bytes = nullptr;
  size_t bytes_capacity = 0;  // in citations
};
SignalSave g_save;

constexpr int kChainedSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kMaxSignal = 65;
// Indexed by signal number, so 1 to 64 have a place.
struct sigaction g_previous[kMaxSignal];
bool g_chained = false;

bool copy_path(char (&to)[kPathMax], const std::string& from) {
  // A name of 4095 bytes still fits with its closing zero; a longer one is refused, not cut.
  if (from.empty() || from.size() >= kPathMax) return false;
  std::memcpy(to, from.c_str(), from.size() + 1);
  return true;
}

bool is_crash_signal(int sig) {
  return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGABRT;
}

extern "C" void on_end_signal_save(int sig) {
  int saved_errno = errno;
  save_user_citations_on_signal(sig);
  // The handler that was there before (the terminal's restore, or the
  // default) takes the signal now and ends the process with it.
  if (sig > 0 && sig < kMaxSignal) sigaction(sig, &g_previous[sig], nullptr);
  // If the signal were blocked, raise would only leave it pending and the process would run on.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  errno = saved_errno;
}

}  // namespace

bool arm_signal_save(const query::CitationList* list, const std::string& quc_path, const std::string& temp_path,
                     const std::string& program_temp_path) {
  // While this is 0 the handler's save returns at once; it goes back to 1 only after everything
  // else is set. A call that fails therefore also ends an earlier arming.
  g_save.armed = 0;
  if (!list || !copy_path(g_save.quc_path, quc_path) || !copy_path(g_save.temp_path, temp_path) ||
      !copy_path(g_save.program_temp_path, program_temp_path))
    return false;
  const size_t need = static_cast<size_t>(list->capacity());
  if (g_save.bytes_capacity < need) {
    uint8_t* bytes = new (std::nothrow) uint8_t[need * textbase::kDocLineSize];
    if (!bytes) return false;
    // The old buffer goes only once the new one exists, so a failed allocation leaves pointer and
    // capacity in step.
    delete[] g_save.bytes;
    g_save.bytes = bytes;
    g_save.bytes_capacity = need;
  }
  g_save.list = list;
  g_save.armed = 1;
  return true;
}

void set_signal_save_loading(bool on) { g_save.loading = on ? 1 : 0; }
void set_signal_save_saving(bool on) { g_save.saving = on ? 1 : 0; }

void save_user_citations_on_signal(int sig) {
  SignalSave& g = g_save;
  if (!g.armed || g.loading || is_crash_signal(sig) || !g.list) return;
  // Cleared before the work, so a second signal arriving during the write does not start another
  // save.
  g.armed = 0;  // once
  int saved_errno = errno;
  int n = g.list->count;
  if (n > static_cast<int>(g.bytes_capacity)) n = static_cast<int>(g.bytes_capacity);
  if (n > 0) {
    for (int i = 1; i <= n; ++i) {
      const textbase::DOCLINE& d = g.list->at[static_cast<size_t>(i)];
      // The list counts from 1 and the buffer from 0, so citation 1 starts at byte 0, its document
      // number first and its line two bytes on.
      uint8_t* p = g.bytes + static_cast<size_t>(i - 1) * textbase::kDocLineSize;
      textbase::put_u16(p, d.doc);
      textbase::put_u16(p + 2, d.line);
    }
    int fd = ::open(g.temp_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    size_t total = static_cast<size_t>(n) * textbase::kDocLineSize, done = 0;
    // One write may take only part of the bytes, so the loop goes on from done; a call interrupted
    // before writing anything is repeated.
    while (ok && done < total) {
      ssize_t w = ::write(fd, g.bytes + done, total - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0)
        ok = false;
      else
        done += static_cast<size_t>(w);
    }
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok && ::rename(g.temp_path, g.quc_path) != 0) ok = false;
    // After a failure the half-made file goes, and the earlier citation file stays as it was.
    if (!ok) ::unlink(g.temp_path);
  }
  // The program's own save, cut short by the signal, leaves nothing behind.
  if (g.saving) ::unlink(g.program_temp_path);
  errno = saved_errno;
}

void chain_end_signals() {
  // A second pass would record on_end_signal_save as its own predecessor, and the handler would
  // then raise the signal to itself without end.
  if (g_chained) return;
  g_chained = true;
  for (int sig : kChainedSignals) {
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_IGN && !(current.sa_flags & SA_SIGINFO)) continue;
    struct sigaction ours {};
    ours.sa_handler = on_end_signal_save;
    sigemptyset(&ours.sa_mask);
    // Keeps the signal deliverable while its handler runs, so that the raise at the handler's end
    // takes effect there.
    ours.sa_flags = SA_NODEFER;
    sigaction(sig, &ours, &g_previous[sig]);
  }
}

}  // namespace view
