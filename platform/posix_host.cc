#include "platform/posix_host.h"

#include <dirent.h>
#include <pthread.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/background_sync.h"
#include "platform/base_lock.h"
#include "platform/dos_names.h"
#include "platform/exit_signals.h"
#include "platform/system_host.h"
#include "platform/printer_job.h"
#include "platform/threads.h"

namespace platform {

ErrorCode dos_error_from_errno(int err) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EEXIST:   // a name that had to be free
    case ELOOP:    // a link not to be followed, or a loop of links
    case ENXIO:    // a FIFO without a reader, a device without its unit
    case ETXTBSY: return kAccessDenied;
    case EBADF: return kInvalidHandle;
    case ENOMEM: return kHeapOverflow;
    default: return kDiskRead;
  }
}

uint32_t pack_dos_stamp(long long unix_seconds) {
  time_t t = static_cast<time_t>(unix_seconds);
  struct tm tm {};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  if (year < 1980) return (1u << 5 | 1u) << 16;  // DOS dates begin 1 January 1980
  if (year > 2107) year = 2107;
  uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  uint32_t time = static_cast<uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  return date << 16 | time;
}

namespace {

// Keys from standard input as plain bytes, for the command-line utilities.
class StdinKeyboard : public Keyboard {
 public:
  BiosKey read_key() override {
    unsigned char c = 0;
    if (::read(0, &c, 1) != 1) return BiosKey{13, 28};  // no input: as if Enter
    return BiosKey{c, 0};
  }
  bool key_ready() override { return false; }
};

}  // namespace

PosixHost::PosixHost() : stdin_keyboard_(std::make_unique<StdinKeyboard>()) {
  keyboard_ = stdin_keyboard_.get();
  // A file that reaches the process's size limit (ulimit -f) is a full
  // disk: the write comes back short instead of the signal ending the run
  // with no message and its temporary files left behind.
  ignore_file_size_signal();
}

PosixHost::~PosixHost() {
  flush_out();
}

namespace {

bool exists_at(const std::string& path) {
  struct stat st;
  return ::stat(path.empty() ? "." : path.c_str(), &st) == 0;
}

}  // namespace

ErrorCode PosixHost::translate(std::string_view name, std::string& path) {
  return translate_name(name, [this](char d) { return setting(std::string("QUOR_DRIVE_") + d); }, path);
}

ErrorCode PosixHost::to_host(std::string_view name, bool for_create, std::string& path) {
  std::string translated;
  ErrorCode e = translate(name, translated);
  if (e != kOk) return e;
  if (for_create) return resolve_existing(translated, true, path);
  if (made_here(translated)) {
    path = translated;
    return kOk;
  }
  if (exists_at(translated)) {
    path = translated;
    return kOk;
  }
  // A folder on the way that may not be searched hides the name: that is
  // access denied, not a missing file (no other spelling can be tried).
  if (errno == EACCES) return kAccessDenied;
  return resolve_missing(translated, path);
}

ErrorCode PosixHost::spelled_path(std::string_view name, std::string& path) {
  ErrorCode e = translate(name, path);
  if (e != kOk) return e;
  if (only_spelling(path)) return kOk;
  return to_host(name, false, path);
}

std::string PosixHost::host_path_of(std::string_view name) {
  std::string path;
  if (translate(name, path) == kOk && only_spelling(path)) return path;
  if (to_host(name, false, path) == kOk) return path;
  if (to_host(name, true, path) == kOk) return path;
  return {};
}

namespace {

// A link that its owner may not plant in the user's way: only the user and
// root are trusted.
bool trusted_owner(uid_t uid) { return uid == ::geteuid() || uid == 0; }

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string last_component(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_text_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// fsync (fdatasync for `data_only`) that treats "this file system keeps
// nothing to sync" as done.
ErrorCode sync_fd(int fd, bool data_only = false) {
  if ((data_only ? ::fdatasync(fd) : ::fsync(fd)) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP) return kOk;
  return kDiskWrite;
}

}  // namespace

bool is_textbase_file_name(std::string_view host_path) {
  static constexpr std::string_view kExtensions[] = {".QUT", ".QUD", ".QUI", ".QUL", ".QUQ", ".QUC", ".QUM", ".QUN"};
  size_t slash = host_path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? host_path : host_path.substr(slash + 1);
  if (name.size() < 4) return false;
  for (std::string_view ext : kExtensions)
    if (same_text_ignoring_case(name.substr(name.size() - 4), ext)) return true;
  return false;
}

ErrorCode open_regular(const std::string& path, int flags, bool guard_links, int& fd, struct stat* opened) {
  fd = -1;
  // No open follows a link by itself: a link is looked at first.
  int f = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (f < 0 && errno == ELOOP) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) return dos_error_from_errno(errno);
    if (!S_ISLNK(link.st_mode)) return kAccessDenied;
    if (guard_links && !trusted_owner(link.st_uid)) return kAccessDenied;
    f = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (f < 0) return dos_error_from_errno(errno);
    // The link must still be the one that was judged: a swap in between
    // would have put another's link in its place.
    struct stat again {};
    if (::lstat(path.c_str(), &again) != 0 || again.st_ino != link.st_ino || again.st_dev != link.st_dev) {
      ::close(f);
      return kAccessDenied;
    }
  }
  if (f < 0) return dos_error_from_errno(errno);
  struct stat st {};
  if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(f);
    return kAccessDenied;
  }
  // The flag stays: on a regular file it changes nothing (its reads and
  // writes never wait for it), and taking it off would cost two calls an open.
  if (opened) *opened = st;
  fd = f;
  return kOk;
}

ErrorCode PosixHost::open(std::string_view name, OpenMode mode, Handle& out) {
  out = kNoHandle;
  std::string path;
  ErrorCode e = translate(name, path);
  if (e != kOk) return e;
  const bool writing = mode == OpenMode::ReadWrite;
  const int flags = writing ? O_RDWR : O_RDONLY;
  int fd = -1;
  struct stat st {};
  // The exact name first, by opening it: only a name that is not there
  // is looked for again without regard to case.
  e = open_regular(path, flags, writing || is_textbase_file_name(path), fd, &st);
  if (e == kFileNotFound || e == kPathNotFound) {
    std::string resolved;
    e = resolve_missing(path, resolved);
    if (e != kOk) return e;
    e = open_regular(resolved, flags, writing || is_textbase_file_name(resolved), fd, &st);
    path = std::move(resolved);
  }
  if (e != kOk) return e;
  // A file written again needs a final sync of its own.
  if (writing) BackgroundSync::instance().forget_final(path);
  if (!writing) {
    std::lock_guard<std::mutex> lock(opened_mutex_);
    opened_[fd] = {static_cast<uint64_t>(st.st_size), st.st_mtime, false, false,
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  }
  out = fd;
  return kOk;
}

namespace {

// Creates `path` read/write, never opening a name that already stands there
// (nor following a link at it).
ErrorCode create_exclusive(const std::string& path, Handle& out) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Nothing to create in: a folder that is gone, or one that is there and
    // takes no new files (those of the proc file system), which is a
    // refusal, not a missing file.
    if (errno == ENOENT) {
      struct stat st {};
      return ::stat(folder_of(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? kAccessDenied : kPathNotFound;
    }
    return dos_error_from_errno(errno);
  }
  out = fd;
  return kOk;
}

}  // namespace

ErrorCode PosixHost::to_host_for_writing(std::string_view name, std::string& path) {
  // An existing file of that name (in any case) is written under its name.
  ErrorCode e = to_host(name, false, path);
  if (e == kFileNotFound) e = to_host(name, true, path);
  return e;
}

ErrorCode PosixHost::resolve_missing(const std::string& translated, std::string& resolved) {
  std::string made;
  if (single_spelling(translated, made)) {
    // Made by this program under its folders' spelling since.
    if (made != translated && exists_at(made)) {
      resolved = made;
      return kOk;
    }
    resolved = translated;
    return kFileNotFound;
  }
  ErrorCode e = resolve_existing(translated, false, resolved, true);
  if (e == kFileNotFound) note_single_spelling(translated);
  return e;
}

void PosixHost::note_single_spelling(const std::string& translated, std::optional<bool> absent_formed) {
  std::string made;
  if (resolve_existing(translated, true, made) != kOk) return;
  std::lock_guard<std::mutex> lock(single_spelling_mutex_);
  single_spelling_[folded(translated)] = made;
  // Only a name made under the spelling asked for is known absent: one
  // whose folder is spelled otherwise is left to the file system.
  if (absent_formed && made == translated) known_[folded(translated)] = KnownName{translated, false, *absent_formed};
}

bool PosixHost::single_spelling(const std::string& translated, std::string& path) {
  std::lock_guard<std::mutex> lock(single_spelling_mutex_);
  auto found = single_spelling_.find(folded(translated));
  if (found == single_spelling_.end()) return false;
  path = found->second;
  return true;
}

void PosixHost::note_made(const std::string& path) {
  std::lock_guard<std::mutex> lock(single_spelling_mutex_);
  const std::string key = folded(path);
  auto found = single_spelling_.find(key);
  if (found != single_spelling_.end() && found->second != path) single_spelling_.erase(found);
  auto known = known_.find(key);
  if (known == known_.end()) {
    known_.emplace(key, KnownName{path, true, false});
  } else {
    // Made in another spelling than the one formed: no longer the only one.
    known->second.formed = known->second.formed && known->second.path == path;
    known->second.path = path;
    known->second.there = true;
  }
}

bool PosixHost::made_here(const std::string& translated) {
  std::lock_guard<std::mutex> lock(single_spelling_mutex_);
  auto known = known_.find(folded(translated));
  return known != known_.end() && known->second.there && known->second.path == translated;
}

bool PosixHost::only_spelling(const std::string& translated) {
  std::lock_guard<std::mutex> lock(single_spelling_mutex_);
  auto known = known_.find(folded(translated));
  return known != known_.end() && known->second.path == translated;
}

void PosixHost::note_gone(const std::string& path) {
  std::lock_guard<std::mutex> lock(single_spelling_mutex_);
  auto known = known_.find(folded(path));
  if (known == known_.end()) return;
  // A temporary name formed here has no other spelling once its file is
  // gone; any other name may be there in another spelling still.
  if (known->second.formed && known->second.path == path)
    known->second.there = false;
  else
    known_.erase(known);
}

ErrorCode PosixHost::create(std::string_view name, Handle& out) {
  out = kNoHandle;
  std::string path;
  ErrorCode e = translate(name, path);
  if (e != kOk) return e;
  if (!only_spelling(path) && (e = to_host_for_writing(name, path)) != kOk) return e;
  // A new file as a rule: an old one is looked at only when it is there.
  e = create_exclusive(path, out);
  if (e != kOk && errno == EEXIST) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return kAccessDenied;
      if (::unlink(path.c_str()) != 0 && errno != ENOENT) return dos_error_from_errno(errno);
    }
    e = create_exclusive(path, out);
  }
  if (e == kOk) note_created(path, out);
  return e;
}

ErrorCode PosixHost::create_new(std::string_view name, Handle& out) {
  out = kNoHandle;
  std::string path;
  ErrorCode e = to_host(name, true, path);
  if (e != kOk) return e;
  e = create_exclusive(path, out);
  if (e == kOk) note_created(path, out);
  return e;
}

void PosixHost::note_created(const std::string& path, Handle h) {
  BackgroundSync::instance().forget_final(path);
  note_made(path);
  if (h < 0 || static_cast<size_t>(h) >= kFollowed) return;
  std::lock_guard<std::mutex> lock(kept_mutex_);
  auto named = std::find(to_keep_.begin(), to_keep_.end(), path);
  unsynced_[static_cast<size_t>(h)] = 0;
  kept_paths_[static_cast<size_t>(h)] = named != to_keep_.end() ? path : std::string();
  if (named != to_keep_.end()) to_keep_.erase(named);
}

void PosixHost::note_will_make(std::span<const std::string> names) {
  std::map<std::string, std::vector<std::string>> by_folder;  // folder -> translated names
  for (const std::string& name : names) {
    std::string translated, dir, last;
    if (translate(name, translated) != kOk) continue;
    split_path(translated, dir, last);
    by_folder[dir].push_back(translated);
  }
  for (const auto& [dir, paths] : by_folder) {
    bool listed = false;
    std::vector<std::string> present = folded_names_in(dir, listed);
    if (!listed) continue;
    std::sort(present.begin(), present.end());
    for (const std::string& translated : paths) {
      std::string folder, last;
      split_path(translated, folder, last);
      if (!std::binary_search(present.begin(), present.end(), folded(last))) {
        note_single_spelling(translated, false);
      }
    }
  }
}

void PosixHost::note_will_keep(std::string_view name) {
  std::string path;
  if (to_host(name, true, path) != kOk) return;
  std::lock_guard<std::mutex> lock(kept_mutex_);
  to_keep_.push_back(std::move(path));
}

ErrorCode PosixHost::open_append(std::string_view name, Handle& out) {
  out = kNoHandle;
  std::string path;
  ErrorCode e = to_host_for_writing(name, path);
  if (e != kOk) return e;
  int fd = -1;
  e = open_regular(path, O_WRONLY | O_CREAT | O_APPEND, true, fd, nullptr);
  if (e != kOk) return e;
  note_made(path);
  BackgroundSync::instance().forget_final(path);
  out = fd;
  return kOk;
}

ErrorCode PosixHost::read(Handle h, void* buf, size_t bytes, size_t& done) {
  done = 0;
  if (h < 0) return kFileNotOpen;
  char* p = static_cast<char*>(buf);
  while (done < bytes) {
    ssize_t n = ::read(h, p + done, bytes - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? kInvalidHandle : kDiskRead;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
    // Every handle is of a regular file, whose read comes back short only
    // at its end: asking again would only be told so.
    if (done < bytes) break;
  }
  return kOk;
}

ErrorCode PosixHost::write(Handle h, const void* buf, size_t bytes, size_t& done) {
  done = 0;
  if (h < 0) return kFileNotOpen;
  // A write may change what another handle's file shows.
  forget_opened(-1);
  if (!kept_handle(h)) {
    // It may reach a file to keep already closed: no final sync asked for
    // so far covers it (the syncs before the renames are made afresh).
    BackgroundSync::instance().forget_all_finals();
  }
  const char* p = static_cast<const char*>(buf);
  while (done < bytes) {
    ssize_t n = ::write(h, p + done, bytes - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT) return kOk;  // short write
      return errno == EBADF ? kInvalidHandle : kDiskWrite;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  start_writeback(h, done);
  return kOk;
}

bool PosixHost::kept_handle(Handle h) {
  if (h < 0 || static_cast<size_t>(h) >= kFollowed) return false;
  std::lock_guard<std::mutex> lock(kept_mutex_);
  return !kept_paths_[static_cast<size_t>(h)].empty();
}

void PosixHost::start_writeback(Handle h, size_t bytes) {
  // A new file of a textbase has its data synced by the background syncer
  // as it grows. That blocks nothing and changes nothing the program sees;
  // a background sync that fails is told by the file's final sync.
  if (h < 0 || static_cast<size_t>(h) >= kFollowed) return;
  std::lock_guard<std::mutex> lock(kept_mutex_);
  const std::string& path = kept_paths_[static_cast<size_t>(h)];
  if (path.empty()) return;
  uint32_t& pending = unsynced_[static_cast<size_t>(h)];
  pending += static_cast<uint32_t>(std::min<size_t>(bytes, kSyncEvery));
  if (pending < kSyncEvery) return;
  pending = 0;
  BackgroundSync::instance().request(h, path);
}

ErrorCode PosixHost::seek(Handle h, uint64_t offset) {
  if (h < 0) return kFileNotOpen;
  if (offset > static_cast<uint64_t>(LLONG_MAX)) return kDiskRead;
  if (::lseek(h, static_cast<off_t>(offset), SEEK_SET) < 0) return dos_error_from_errno(errno);
  return kOk;
}

ErrorCode PosixHost::file_size(Handle h, uint64_t& bytes) {
  bytes = 0;
  if (h < 0) return kFileNotOpen;
  if (OpenedFile found; first_answer(h, &OpenedFile::size_told, found)) {
    bytes = found.size;
    return kOk;
  }
  struct stat st;
  if (::fstat(h, &st) != 0) return dos_error_from_errno(errno);
  bytes = static_cast<uint64_t>(st.st_size);
  return kOk;
}

bool PosixHost::same_file_at(Handle h, std::string_view name) {
  std::string path;
  struct stat open_st {}, named {};
  if (h < 0 || ::fstat(h, &open_st) != 0 || to_host(name, false, path) != kOk) return false;
  if (::stat(path.c_str(), &named) != 0) return false;
  return named.st_dev == open_st.st_dev && named.st_ino == open_st.st_ino;
}

void PosixHost::sleep_for(unsigned milliseconds) {
  struct timespec t {static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

ErrorCode PosixHost::file_stamp(Handle h, uint32_t& packed) {
  packed = 0;
  if (h < 0) return kFileNotOpen;
  if (OpenedFile found; first_answer(h, &OpenedFile::stamp_told, found)) {
    packed = pack_dos_stamp(found.modified);
    return kOk;
  }
  struct stat st;
  if (::fstat(h, &st) != 0) return dos_error_from_errno(errno);
  packed = pack_dos_stamp(st.st_mtime);
  return kOk;
}

bool PosixHost::first_answer(Handle h, bool OpenedFile::*told, OpenedFile& found) {
  std::lock_guard<std::mutex> lock(opened_mutex_);
  auto it = opened_.find(h);
  if (it == opened_.end() || it->second.*told) return false;
  it->second.*told = true;
  found = it->second;
  return true;
}

bool PosixHost::opened_stat(Handle h, OpenedFile& found) {
  {
    std::lock_guard<std::mutex> lock(opened_mutex_);
    auto it = opened_.find(h);
    if (it != opened_.end()) {
      found = it->second;
      return true;
    }
  }
  // Forgotten since (a write somewhere may have changed it): as it is now.
  struct stat st {};
  if (h < 0 || ::fstat(h, &st) != 0) return false;
  found = {static_cast<uint64_t>(st.st_size), st.st_mtime, false, false,
           static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  return true;
}

void PosixHost::forget_opened(Handle h) {
  std::lock_guard<std::mutex> lock(opened_mutex_);
  if (h < 0)
    opened_.clear();
  else
    opened_.erase(h);
}

ErrorCode PosixHost::close(Handle h) {
  if (h < 0) return kFileNotOpen;
  forget_opened(h);
  if (static_cast<size_t>(h) < kFollowed) {
    std::lock_guard<std::mutex> lock(kept_mutex_);
    std::string& path = kept_paths_[static_cast<size_t>(h)];
    // A file to keep is written no more once closed: its final sync starts
    // now, while the program goes on.
    if (!path.empty()) BackgroundSync::instance().request_final(h, path);
    path.clear();
    unsynced_[static_cast<size_t>(h)] = 0;
  }
  if (::close(h) != 0) return errno == EBADF ? kInvalidHandle : kDiskWrite;
  return kOk;
}

ErrorCode PosixHost::remove(std::string_view name) {
  std::string path;
  ErrorCode e = spelled_path(name, path);
  if (e != kOk) return e;
  if (::unlink(path.c_str()) != 0) return dos_error_from_errno(errno);
  note_gone(path);
  return kOk;
}

ErrorCode PosixHost::rename(std::string_view from, std::string_view to) {
  std::string a, b;
  ErrorCode e = spelled_path(from, a);
  if (e != kOk) return e;
  // The target keeps the case of an existing file of that name.
  e = translate(to, b);
  if (e != kOk) return e;
  if (!only_spelling(b) && (e = to_host_for_writing(to, b)) != kOk) return e;
  // The new file takes over the old one's permissions: owner and group
  // first (a change of owner clears the set-id bits), then the mode. What
  // the user may not set is left as it is.
  struct stat old {};
  if (::lstat(b.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    if (::chown(a.c_str(), old.st_uid, old.st_gid) != 0) (void)!::chown(a.c_str(), static_cast<uid_t>(-1), old.st_gid);
    ::chmod(a.c_str(), old.st_mode & 07777);
  }
  if (::rename(a.c_str(), b.c_str()) != 0) return dos_error_from_errno(errno);
  note_gone(a);
  note_made(b);
  return kOk;
}

ErrorCode PosixHost::link(std::string_view existing, std::string_view new_name) {
  std::string a, b;
  ErrorCode e = spelled_path(existing, a);
  if (e != kOk) return e;
  e = to_host(new_name, true, b);
  if (e != kOk) return e;
  if (::link(a.c_str(), b.c_str()) != 0) return dos_error_from_errno(errno);
  note_made(b);
  return kOk;
}

namespace {

ErrorCode sync_file(const std::string& path, bool data_only) {
  BackgroundSync& background = BackgroundSync::instance();
  // The data of a file synced when it was closed is on the disk once that
  // sync has ended.
  if (data_only && background.wait_final(path)) return background.take_error(path) != 0 ? kDiskWrite : kOk;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return dos_error_from_errno(errno);
  ErrorCode e = sync_fd(fd, data_only);
  ::close(fd);
  // A background sync of the file that failed may have been the one told
  // of a lost write.
  if (BackgroundSync::instance().take_error(path) != 0 && e == kOk) e = kDiskWrite;
  return e;
}

ErrorCode sync_folder_of(const std::string& path) {
  int dir = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return kOk;  // a folder that cannot be opened keeps its entries as it may
  ErrorCode e = sync_fd(dir);
  ::close(dir);
  return e;
}

}  // namespace

ErrorCode PosixHost::make_durable(std::string_view name) {
  std::string path;
  ErrorCode e = to_host(name, false, path);
  if (e != kOk) return e;
  e = sync_file(path, false);
  return e != kOk ? e : sync_folder_of(path);
}

ErrorCode PosixHost::sync_data(std::string_view name) {
  std::string path;
  ErrorCode e = to_host(name, false, path);
  return e != kOk ? e : sync_file(path, true);
}

ErrorCode PosixHost::sync_all_data(std::span<const std::string> names) {
  // Each file is synced on a thread of its own, so that the disk takes the
  // writes and cache flushes of all of them at once: the wait is that of
  // the slowest file, not the sum. A thread that cannot be started leaves
  // its file to this one. A file synced when it was closed is only waited
  // for.
  std::vector<std::string> paths(names.size());
  std::vector<ErrorCode> errors(names.size(), kOk);
  for (size_t i = 0; i < names.size(); ++i) errors[i] = to_host(names[i], false, paths[i]);
  std::vector<size_t> own, closed;
  for (size_t i = 0; i < names.size(); ++i)
    if (errors[i] == kOk) (BackgroundSync::instance().has_final(paths[i]) ? closed : own).push_back(i);
  run_side_by_side(static_cast<int>(own.size()), [&](int k) {
    const size_t i = own[static_cast<size_t>(k)];
    errors[i] = sync_file(paths[i], true);
  });
  for (size_t i : closed) errors[i] = sync_file(paths[i], true);
  for (ErrorCode e : errors)
    if (e != kOk) return e;
  return kOk;
}

ErrorCode PosixHost::sync_entries(std::string_view name) {
  std::string path;
  ErrorCode e = to_host(name, false, path);
  return e != kOk ? e : sync_folder_of(path);
}

bool PosixHost::control(HostControl& request) {
  struct Answer {
    PosixHost& host;
    bool operator()(hint::DataDurable& r) {
      r.result = r.names.size() == 1 ? host.sync_data(r.names[0]) : host.sync_all_data(r.names);
      return true;
    }
    bool operator()(hint::EntriesDurable& r) {
      r.result = host.sync_entries(r.name);
      return true;
    }
    bool operator()(hint::WillKeep& r) {
      host.note_will_keep(r.name);
      return true;
    }
    bool operator()(hint::WillMake& r) {
      host.note_will_make(r.names);
      return true;
    }
    bool operator()(hint::FileListed& r) {
      const std::optional<bool> listed = host.listed_without_search(r.name);
      if (listed) r.listed = *listed;
      return listed.has_value();
    }
    bool operator()(hint::FilesFromThreads& r) {
      r.allowed = true;
      return true;
    }
    bool operator()(hint::HeapGrants&) { return false; }
    bool operator()(hint::MapView& r) {
      r.result = host.map_file(r.handle, r.bytes, r.view);
      return true;
    }
    bool operator()(hint::UnmapView& r) {
      host.unmap_file(r.view, r.bytes);
      return true;
    }
    bool operator()(hint::SameFile& r) {
      r.same = host.same_file_at(r.handle, r.name);
      return true;
    }
    bool operator()(hint::OpenedFile& r) {
      OpenedFile found{};
      if (!host.opened_stat(r.handle, found)) return false;
      r.size = found.size;
      r.mtime_ns = found.modified_ns;
      return true;
    }
    bool operator()(hint::Pause& r) {
      sleep_for(r.milliseconds);
      return true;
    }
  };
  return std::visit(Answer{*this}, request);
}

FileKind PosixHost::kind_of(std::string_view name) {
  std::string path;
  if (translate(name, path) != kOk)
    return FileKind::Missing;
  struct stat st {};
  // The exact name first: only a name that is not there is looked for
  // again without regard to case.
  if (::lstat(path.c_str(), &st) != 0) {
    std::string resolved;
    if (resolve_missing(path, resolved) != kOk) return FileKind::Missing;
    path = resolved;
    if (::lstat(path.c_str(), &st) != 0) return FileKind::Missing;
  }
  if (S_ISLNK(st.st_mode)) {
    if (is_textbase_file_name(path) && !trusted_owner(st.st_uid)) return FileKind::ForeignLink;
    if (::stat(path.c_str(), &st) != 0) return errno == ELOOP ? FileKind::LinkLoop : FileKind::Missing;
  }
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  if (S_ISDIR(st.st_mode)) return FileKind::Directory;
  if (S_ISFIFO(st.st_mode)) return FileKind::Fifo;
  if (S_ISSOCK(st.st_mode)) return FileKind::Socket;
  return FileKind::Device;
}

namespace {

// Whether this process may write a file, told from its permission bits as
// access(W_OK) tells it (the real user and groups; a read-only file system),
// access lists aside: a folder's listing asks once, not once a file.
class WriteCheck {
 public:
  explicit WriteCheck(const std::string& dir) : uid_(ids().uid), gid_(ids().gid), groups_(ids().groups) {
    struct statvfs fs {};
    read_only_ = ::statvfs(dir.empty() ? "." : dir.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
  }
  bool may_write(const struct stat& st) const {
    if (read_only_) return false;
    if (uid_ == 0) return true;
    if (st.st_uid == uid_) return (st.st_mode & S_IWUSR) != 0;
    if (in_group(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
  }

 private:
  bool in_group(gid_t g) const {
    if (g == gid_) return true;
    for (gid_t m : groups_)
      if (m == g) return true;
    return false;
  }
  // The process's real user and groups: they never change in a run, so
  // they are asked once.
  struct Ids {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
  };
  static const Ids& ids() {
    static const Ids once = [] {
      Ids i{::getuid(), ::getgid(), {}};
      int n = ::getgroups(0, nullptr);
      if (n > 0) {
        i.groups.resize(static_cast<size_t>(n));
        n = ::getgroups(n, i.groups.data());
        i.groups.resize(n > 0 ? static_cast<size_t>(n) : 0);
      }
      return i;
    }();
    return once;
  }
  uid_t uid_;
  gid_t gid_;
  const std::vector<gid_t>& groups_;
  bool read_only_ = false;
};

}  // namespace

ErrorCode PosixHost::find(std::string_view file_pattern, uint8_t attr_mask, std::vector<FindEntry>& out) {
  out.clear();
  std::string translated;
  ErrorCode e = translate_name(file_pattern, [this](char d) { return setting(std::string("QUOR_DRIVE_") + d); },
                               translated);
  if (e != kOk) return e;
  std::string dir, pattern;
  split_path(translated, dir, pattern);
  std::string host_dir;
  if (!dir.empty()) {
    e = resolve_existing(dir, false, host_dir);
    if (e != kOk) return kPathNotFound;
    if (host_dir.back() != '/') host_dir.push_back('/');
  }
  DIR* d = ::opendir(host_dir.empty() ? "." : host_dir.c_str());
  if (!d) return errno == ENOENT || errno == ENOTDIR ? kPathNotFound : dos_error_from_errno(errno);
  const WriteCheck writable(host_dir);
  while (dirent* ent = ::readdir(d)) {
    std::string name = ent->d_name;
    if (name == "." || name == "..") continue;
    if (!wildcard_match(pattern, name)) continue;
    struct stat st;
    if (::fstatat(::dirfd(d), name.c_str(), &st, 0) != 0) continue;
    if (!S_ISREG(st.st_mode)) continue;  // directories and devices are never listed
    FindEntry entry;
    entry.name = name;
    entry.attr = kAttrArchive;
    if (name[0] == '.') entry.attr |= kAttrHidden;
    if (!writable.may_write(st)) entry.attr |= kAttrReadOnly;
    if ((entry.attr & ~attr_mask & (kAttrHidden | kAttrSystem)) != 0) continue;
    entry.stamp = pack_dos_stamp(st.st_mtime);
    entry.size = st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
    out.push_back(std::move(entry));
  }
  ::closedir(d);
  return out.empty() ? kFileNotFound : kOk;
}

std::optional<bool> PosixHost::listed_without_search(std::string_view name) {
  // A regular file under the exact name (a link followed, as the search
  // follows it) is one the search lists; any other answer (nothing there,
  // a folder, a name in another case, a wildcard) is left to the search.
  if (name.find_first_of("*?") == std::string_view::npos) {
    std::string path, made;
    struct stat st;
    if (translate(name, path) == kOk) {
      if (::stat(path.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) return true;
      } else if (errno == ENOENT && single_spelling(path, made) && made == path) {
        return false;  // in no spelling: the exact one is gone too
      }
    }
  }
  return std::nullopt;
}

namespace {

// The entry `name` of a folder as `path` shows it: lstat says whether it is a
// link, stat what it leads to. With `folder` (an open folder, `path` a name
// in it) the name is looked up there rather than from the root again.
FolderEntry entry_at(const std::string& path, std::string name, int folder = AT_FDCWD) {
  FolderEntry e;
  e.name = std::move(name);
  struct stat st;
  if (::fstatat(folder, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return e;
  e.link = S_ISLNK(st.st_mode);
  e.foreign_link = e.link && !trusted_owner(st.st_uid);
  if (e.link && ::fstatat(folder, path.c_str(), &st, 0) != 0) {
    e.kind = FolderEntry::Kind::Broken;
    return e;
  }
  e.kind = S_ISREG(st.st_mode)   ? FolderEntry::Kind::File
           : S_ISDIR(st.st_mode) ? FolderEntry::Kind::Folder
                                 : FolderEntry::Kind::Other;
  e.device = static_cast<uint64_t>(st.st_dev);
  e.inode = static_cast<uint64_t>(st.st_ino);
  e.size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  e.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return e;
}

}  // namespace

namespace {

// True for a name of the form NAME.QU? (any case): a file a textbase may
// hold, looked at whole in a listing so that its identity is the one
// path_entry gives.
bool may_be_textbase_file(std::string_view name) {
  return name.size() >= 4 && name[name.size() - 4] == '.' && (name[name.size() - 3] | 0x20) == 'q' &&
         (name[name.size() - 2] | 0x20) == 'u';
}

}  // namespace

ErrorCode PosixHost::list_folder(std::string_view folder, std::vector<FolderEntry>& out) {
  out.clear();
  std::string path;
  ErrorCode e = to_host(folder, false, path);
  if (e != kOk) return e == kFileNotFound ? kPathNotFound : e;
  DIR* d = ::opendir(path.c_str());
  if (!d) return errno == ENOENT || errno == ENOTDIR ? kPathNotFound : dos_error_from_errno(errno);
  // A plain file the folder's entry names as one is taken as it says, with
  // the folder's device and the entry's inode, and no size (the reader goes
  // by the size it finds when it opens the file): a folder of notes is
  // listed without a look at each file. Once one entry has been looked at,
  // the folder is known to be searchable.
  struct stat folder_st {};
  const bool types_told = ::fstat(::dirfd(d), &folder_st) == 0;
  bool searchable = false;
  while (dirent* ent = ::readdir(d)) {
    std::string name = ent->d_name;
    if (name == "." || name == "..") continue;
    if (types_told && searchable && ent->d_type == DT_REG && !may_be_textbase_file(name)) {
      FolderEntry plain;
      plain.name = std::move(name);
      plain.kind = FolderEntry::Kind::File;
      plain.device = static_cast<uint64_t>(folder_st.st_dev);
      plain.inode = static_cast<uint64_t>(ent->d_ino);
      out.push_back(std::move(plain));
      continue;
    }
    out.push_back(entry_at(name, name, ::dirfd(d)));
    // A folder that may be read but not searched names its entries and
    // hides what they are: it cannot be walked.
    if (out.back().kind == FolderEntry::Kind::Other && out.back().inode == 0 && errno == EACCES) {
      ::closedir(d);
      out.clear();
      return kAccessDenied;
    }
    searchable = searchable || out.back().inode != 0;
  }
  ::closedir(d);
  return kOk;
}

ErrorCode PosixHost::path_entry(std::string_view name, FolderEntry& out) {
  std::string path;
  // A name that is there as spelled, and no link, is the entry itself: one
  // look at it (to_host would look at it first as well).
  ErrorCode e = translate(name, path);
  if (e != kOk) return e;
  {
    std::string dir, last;
    split_path(path, dir, last);
    out = entry_at(path, last);
    if (!out.link && (out.kind != FolderEntry::Kind::Other || out.device != 0 || out.inode != 0)) return kOk;
    // Not there, and no other spelling to look for.
    if (!out.link && only_spelling(path)) return kFileNotFound;
  }
  e = to_host(name, false, path);
  if (e != kOk) return e;
  std::string dir, last;
  split_path(path, dir, last);
  out = entry_at(path, last);
  if (out.kind == FolderEntry::Kind::Other && out.device == 0 && out.inode == 0) return kFileNotFound;
  return kOk;
}

void PosixHost::lock_textbase(std::string_view base, const std::function<void(const std::string&)>& on_wait) {
  std::string path;
  if (to_host_for_writing(base, path) != kOk) return;
  lock_base(path, on_wait);
}

bool PosixHost::drive_mapped(char drive) {
  return !setting(std::string("QUOR_DRIVE_") + static_cast<char>(std::toupper(drive))).empty();
}

void PosixHost::set_handle_limit(int n) {
  if (n <= 0) return;
  struct rlimit rl;
  if (::getrlimit(RLIMIT_NOFILE, &rl) != 0) return;
  // The lock of the textbase holds a descriptor of its own: the program's
  // handles are as many as before.
  rlim_t want = static_cast<rlim_t>(n + base_lock_descriptors());
  if (rl.rlim_max != RLIM_INFINITY && want > rl.rlim_max) want = rl.rlim_max;
  rl.rlim_cur = want;
  ::setrlimit(RLIMIT_NOFILE, &rl);
}

DateTime PosixHost::now() {
  struct timeval tv;
  ::gettimeofday(&tv, nullptr);
  struct tm tm {};
  time_t t = tv.tv_sec;
  localtime_r(&t, &tm);
  DateTime dt;
  dt.year = static_cast<uint16_t>(tm.tm_year + 1900);
  dt.month = static_cast<uint16_t>(tm.tm_mon + 1);
  dt.day = static_cast<uint16_t>(tm.tm_mday);
  dt.weekday = static_cast<uint16_t>(tm.tm_wday);
  dt.hour = static_cast<uint16_t>(tm.tm_hour);
  dt.minute = static_cast<uint16_t>(tm.tm_min);
  dt.second = static_cast<uint16_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
  dt.hundredths = static_cast<uint16_t>(tv.tv_usec / 10000);
  return dt;
}

ErrorCode PosixHost::disk_figures(uint64_t& total, uint64_t& free) {
  total = free = 0;
  struct statvfs vfs;
  if (::statvfs(".", &vfs) != 0) return dos_error_from_errno(errno);
  total = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  free = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return kOk;
}

void PosixHost::memory_figures(uint64_t& available, uint64_t& largest) {
  available = 0;
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  uint64_t value = 0;
  std::string unit;
  while (meminfo >> key >> value >> unit) {
    if (key == "MemAvailable:") {
      available = value * 1024;
      break;
    }
  }
  if (available == 0) {
    long pages = ::sysconf(_SC_AVPHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && size > 0) available = static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
  }
  struct rlimit rl;
  if (::getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY &&
      static_cast<uint64_t>(rl.rlim_cur) < available)
    available = static_cast<uint64_t>(rl.rlim_cur);
  largest = available;
}

std::string PosixHost::setting(std::string_view name) {
  const char* v = ::getenv(std::string(name).c_str());
  return v ? std::string(v) : std::string();
}

namespace {

// The process's id and a store of random bytes, each asked of the system
// once for many temporary names (a build names a dozen), and forgotten in
// a child of a fork, which must not name its files as its parent does.
struct NamingState {
  std::mutex mutex;
  pid_t pid = 0;
  uint8_t pool[192];
  size_t left = 0;  // unused bytes at the end of pool
};

NamingState& naming() {
  static NamingState* state = [] {
    auto* s = new NamingState;
    ::pthread_atfork(nullptr, nullptr, [] {
      naming().pid = 0;
      naming().left = 0;
    });
    return s;
  }();
  return *state;
}

}  // namespace

pid_t PosixHost::process_id() {
  NamingState& n = naming();
  std::lock_guard<std::mutex> lock(n.mutex);
  if (n.pid == 0) n.pid = ::getpid();
  return n.pid;
}

size_t PosixHost::random_bytes(uint8_t* out, size_t count) {
  NamingState& n = naming();
  std::lock_guard<std::mutex> lock(n.mutex);
  size_t done = 0;
  while (done < count) {
    if (n.left == 0) {
      ssize_t got = ::getrandom(n.pool, sizeof n.pool, 0);
      if (got <= 0) break;
      // What was drawn stands at the end of the store.
      std::memmove(n.pool + sizeof n.pool - static_cast<size_t>(got), n.pool, static_cast<size_t>(got));
      n.left = static_cast<size_t>(got);
    }
    const size_t take = std::min(count - done, n.left);
    std::memcpy(out + done, n.pool + sizeof n.pool - n.left, take);
    // Bytes handed out are not handed out again.
    std::memset(n.pool + sizeof n.pool - n.left, 0, take);
    n.left -= take;
    done += take;
  }
  return done;
}

std::string PosixHost::temp_name_for(std::string_view final_name) {
  // 60 random bits in 12 letters and digits; the process id in front lets a
  // later run tell the files of a run that is gone.
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  uint8_t bytes[12];
  const size_t got = random_bytes(bytes, sizeof bytes);
  if (got < sizeof bytes) {
    // No random source: the clock and the address space stand in.
    struct timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t x = static_cast<uint64_t>(ts.tv_nsec) ^ (static_cast<uint64_t>(ts.tv_sec) << 20) ^
                 reinterpret_cast<uintptr_t>(&ts);
    for (uint8_t& b : bytes) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      b = static_cast<uint8_t>(x);
    }
  }
  std::string name(final_name);
  name += ".~" + std::to_string(process_id()) + ".";
  for (uint8_t b : bytes) name.push_back(kLetters[b % 36]);
  // Its random letters give it no other spelling in its folder: it is made
  // and looked for as formed, without a search of the folder for one.
  std::string translated;
  if (translate(name, translated) == kOk) {
    note_single_spelling(translated, true);
  }
  return name;
}

void PosixHost::remove_stale_temps(std::string_view final_name) {
  // The folder as it is spelled there; the name's own spelling does not
  // matter, its temporaries are matched without regard to case.
  std::string path;
  if (to_host(final_name, true, path) != kOk || path.empty()) return;
  const std::string folder = folder_of(path), prefix = last_component(path) + ".~";
  std::lock_guard<std::mutex> lock(stale_mutex_);
  auto listed = stale_candidates_.find(folder);
  if (listed == stale_candidates_.end()) {
    // Every name of the form <anything>.~<digits><anything>: those of any
    // final name looked for later too.
    std::vector<std::string> candidates;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (dirent* ent = ::readdir(d)) {
      std::string_view entry = ent->d_name;
      size_t mark = entry.find(".~");
      while (mark != std::string_view::npos &&
             !(mark + 2 < entry.size() && std::isdigit(static_cast<unsigned char>(entry[mark + 2]))))
        mark = entry.find(".~", mark + 1);
      if (mark != std::string_view::npos) candidates.emplace_back(entry);
    }
    ::closedir(d);
    listed = stale_candidates_.emplace(folder, std::move(candidates)).first;
  }
  if (listed->second.empty()) return;
  const pid_t self = process_id();
  for (const std::string& candidate : listed->second) {
    std::string_view entry = candidate;
    if (entry.size() <= prefix.size() || !same_text_ignoring_case(entry.substr(0, prefix.size()), prefix)) continue;
    // ~<pid>.<letters> (and the ~<pid>_<n> of earlier releases).
    size_t i = prefix.size();
    long long pid = 0;
    while (i < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i])) && pid < INT_MAX)
      pid = pid * 10 + (entry[i++] - '0');
    if (i == prefix.size() || i >= entry.size() || (entry[i] != '.' && entry[i] != '_') || pid <= 0 ||
        pid == self || pid >= INT_MAX)
      continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // its run is alive
    std::string full = folder + "/" + std::string(entry);
    struct stat st {};
    if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    ::unlink(full.c_str());
  }
}

void PosixHost::out(std::string_view text) { out_.append(text); }

void PosixHost::flush_out() { out_.flush(); }

ErrorCode PosixHost::map_file(Handle h, uint64_t bytes, const uint8_t*& view) {
  view = nullptr;
  if (bytes == 0) return kAccessDenied;
  // Pages are mapped as they are read: a reader of a build record reads
  // only the sections it needs, and the kernel maps the pages around each
  // fault from the page cache.
  void* p = ::mmap(nullptr, static_cast<size_t>(bytes), PROT_READ, MAP_PRIVATE, h, 0);
  if (p == MAP_FAILED) return dos_error_from_errno(errno);
  view = static_cast<const uint8_t*>(p);
  return kOk;
}

void PosixHost::unmap_file(const uint8_t* view, uint64_t bytes) {
  if (view) ::munmap(const_cast<uint8_t*>(view), static_cast<size_t>(bytes));
}

bool PosixHost::out_is_terminal() {
  // Asked once: a program asks before every tone (one per tab past the end
  // of a line in QUORCONV), and standard output stays what it was.
  if (out_tty_ < 0) out_tty_ = ::isatty(1) == 1 ? 1 : 0;
  return out_tty_ == 1;
}

void PosixHost::err(std::string_view text) {
  // Standard output first, so that the two streams keep their order on a
  // terminal they share.
  flush_out();
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(2, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

bool PosixHost::err_is_terminal() { return ::isatty(2) == 1; }

Keyboard& PosixHost::keyboard() {
  flush_out();
  return *keyboard_;
}

PrintResult PosixHost::print_job(std::span<const uint8_t> report, const PrintWatch& watch) {
  std::string dest = setting("QUOR_LPT1");
  // A path the user named is followed as given; the default file is not
  // opened through another's link.
  const bool by_default = dest.empty();
  if (by_default) dest = kDefaultPrinter;
  // What the program wrote so far must come before anything of a command's.
  flush_out();
  return platform::print_job(dest, report, by_default, keyboard_, watch);
}

ExitPlan& PosixHost::exit_plan() { return process_exit_plan(); }

void PosixHost::run_exit_plan() { run_process_exit_plan(); }

void PosixHost::hold_signals() { platform::hold_signals(); }

void PosixHost::release_signals() { platform::release_signals(); }

void PosixHost::terminate(int code) {
  run_exit_plan();
  flush_out();
  std::_Exit(code);
}

std::unique_ptr<Host> make_system_host(Keyboard* keyboard, bool console_timer) {
  auto host = std::make_unique<PosixHost>();
  if (keyboard) host->set_keyboard(keyboard);
  host->set_console_timer(console_timer);
  return host;
}

}  // namespace platform
