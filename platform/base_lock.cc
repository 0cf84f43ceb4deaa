#include "platform/base_lock.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/exit_plan.h"
#include "platform/exit_signals.h"

namespace platform {

namespace {

// The bases this process holds, by lock file: each file stays open to the
// end, since closing any descriptor of it would release the process's lock,
// and is removed on the way out (the exit plan; at exit for a process that
// ends by returning from main), while the lock is still held.
struct HeldLock {
  int fd = -1;
  ExitToken removal;
};
std::mutex held_mutex;
std::map<std::string, HeldLock>& held() {
  static std::map<std::string, HeldLock>* bases = new std::map<std::string, HeldLock>;
  return *bases;
}

void remove_held_lock_files() {
  for (const auto& [path, lock] : held()) ::unlink(path.c_str());
}

// True when `path` still names the file open on `fd`: a writer that ended
// may have removed it while this one waited, and a lock on a removed file
// keeps no one out.
bool still_at(int fd, const std::string& path) {
  struct stat open_st {}, named {};
  return ::fstat(fd, &open_st) == 0 && ::stat(path.c_str(), &named) == 0 && open_st.st_dev == named.st_dev &&
         open_st.st_ino == named.st_ino;
}

std::string temp_folder() {
  const char* t = std::getenv("TMPDIR");
  return t && *t == '/' ? std::string(t) : std::string("/tmp");
}

// "quorconv, process 1234", or "process 1234" when its name is unknown.
std::string holder_of(pid_t pid) {
  std::string name;
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::getline(comm, name);
  const std::string process = "process " + std::to_string(pid);
  return name.empty() ? process : name + ", " + process;
}

}  // namespace

std::string base_lock_path(std::string_view host_base) {
  std::string folder = ".", name(host_base);
  if (size_t slash = host_base.rfind('/'); slash != std::string_view::npos) {
    folder = slash == 0 ? "/" : std::string(host_base.substr(0, slash));
    name = std::string(host_base.substr(slash + 1));
  }
  char real[PATH_MAX];
  if (::realpath(folder.c_str(), real)) folder = real;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // FNV-1a over the folder, a separator and the name.
  uint64_t h = 1469598103934665603ull;
  for (char c : folder + '/' + name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return temp_folder() + "/quor-lock-" + hex;
}

bool lock_base(std::string_view host_base, const std::function<void(const std::string& holder)>& on_wait) {
  const std::string path = base_lock_path(host_base);
  std::lock_guard<std::mutex> lock(held_mutex);
  if (held().count(path)) return true;
  bool told = false;
  int fd = -1;
  for (;;) {
    // Never through a link: the temporary folder is everyone's.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return false;
    }
    // Any user's writer must be able to lock it after this one.
    if (st.st_uid == ::geteuid()) (void)::fchmod(fd, 0666);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &whole) != 0) {
      if (errno != EACCES && errno != EAGAIN) {
        ::close(fd);
        return false;
      }
      struct flock who = whole;
      if (on_wait && !told) {
        told = true;
        on_wait(::fcntl(fd, F_GETLK, &who) == 0 && who.l_type != F_UNLCK ? holder_of(who.l_pid)
                                                                         : std::string("another process"));
      }
      int r;
      while ((r = ::fcntl(fd, F_SETLKW, &whole)) != 0 && errno == EINTR) {
      }
      if (r != 0) {
        ::close(fd);
        return false;
      }
    }
    if (still_at(fd, path)) break;
    ::close(fd);  // removed by the writer that ended: lock the file that stands there now
  }
  if (held().empty()) std::atexit(remove_held_lock_files);
  held()[path] = HeldLock{fd, process_exit_plan().remove_file(path)};
  // The descriptor takes a slot of the open-file limit the program may have
  // set already: the limit grows by one, so the program's own files are as
  // many as before.
  struct rlimit rl {};
  if (::getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < rl.rlim_max) {
    ++rl.rlim_cur;
    (void)::setrlimit(RLIMIT_NOFILE, &rl);
  }
  return true;
}

int base_lock_descriptors() {
  std::lock_guard<std::mutex> lock(held_mutex);
  return static_cast<int>(held().size());
}

}  // namespace platform
