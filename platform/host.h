// The one door to the operating system. Every program reaches files,
// directories, the clock, the keyboard, the console and the printer through
// a Host; nothing above this layer calls POSIX. Failures come back as DOS or
// run-time error numbers (0 = success); the caller decides what to do.
// Threads: open, read, seek, file_size and close may be called from several
// threads at once, each on handles of its own (quor build reads files side
// by side); every other call comes from the thread that runs the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/exit_plan.h"
#include "platform/stop.h"

namespace platform {

// DOS and run-time error numbers as the programs report them.
using ErrorCode = uint16_t;
inline constexpr ErrorCode kOk = 0;
inline constexpr ErrorCode kFileNotFound = 2;
inline constexpr ErrorCode kPathNotFound = 3;
inline constexpr ErrorCode kTooManyOpenFiles = 4;
inline constexpr ErrorCode kAccessDenied = 5;
inline constexpr ErrorCode kInvalidHandle = 6;
inline constexpr ErrorCode kDiskRead = 100;
inline constexpr ErrorCode kDiskWrite = 101;
inline constexpr ErrorCode kFileNotOpen = 103;
inline constexpr ErrorCode kHeapOverflow = 203;

// DOS attribute bits of a directory entry.
inline constexpr uint8_t kAttrReadOnly = 0x01;
inline constexpr uint8_t kAttrHidden = 0x02;
inline constexpr uint8_t kAttrSystem = 0x04;
inline constexpr uint8_t kAttrDirectory = 0x10;
inline constexpr uint8_t kAttrArchive = 0x20;
// The mask every directory search of the programs uses: read-only, hidden,
// system and archive files; never directories or the volume label.
inline constexpr uint8_t kAttrFiles = 0x27;

using Handle = int;
inline constexpr Handle kNoHandle = -1;

enum class OpenMode { ReadOnly, ReadWrite };

// What stands at a name, for messages that say why a file cannot be used.
enum class FileKind {
  Missing,      // nothing
  Regular,      // a regular file (through a link the user may follow)
  Directory,    // a folder
  Fifo,         // a named pipe
  Device,       // a character or block device
  Socket,       // a socket
  LinkLoop,     // a symbolic link that leads round in a circle
  ForeignLink,  // a symbolic link owned by another user, not followed
};

// One entry of a directory search, as find-first/find-next report it.
struct FindEntry {
  std::string name;   // the name as it stands on the host, never cut
  uint8_t attr = 0;   // DOS attribute byte
  uint32_t stamp = 0; // packed DOS date (high word) and time (low word)
  int32_t size = 0;   // size in bytes (clamped to 32-bit signed)
};

// One entry of a folder listing for a walk over a tree: the name and what
// it leads to, symbolic links followed. `link` says the name itself is a
// link; device and inode identify the file or folder reached, so that a walk
// can tell a folder it is already inside.
struct FolderEntry {
  enum class Kind : uint8_t { File, Folder, Other, Broken };  // Broken: a link to nothing
  std::string name;
  Kind kind = Kind::Other;
  bool link = false;
  // The name is a link owned by neither the user nor the system
  // administrator (the rule open uses for the files of a textbase).
  bool foreign_link = false;
  uint64_t device = 0, inode = 0;
  // A file's size; list_folder may leave a plain file's at 0, untold.
  uint64_t size = 0;
  int64_t mtime_ns = 0;  // the modification time of what it leads to, ns since 1970
};

// Local date and time of day, in the parts the DOS clock services give.
struct DateTime {
  uint16_t year = 1980, month = 1, day = 1, weekday = 2;  // weekday 0 = Sunday
  uint16_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

// A BIOS keystroke: an ordinary character (ch != 0), or ch == 0 and the
// scan code of an extended key.
struct BiosKey {
  uint8_t ch = 0;
  uint8_t scan = 0;
};

// The outcome of one print job.
struct PrintResult {
  bool delivered = true;
  std::string destination;  // the file as named, or the command's program ("lp")
  std::string reason;       // why it was not delivered: "exit status 1", "Permission denied"
  bool cancelled = false;   // the user ended the job (Esc or Ctrl-C)
  // "lp: exit status 1": what the user is told when it was not delivered;
  // "cancelled" for a job the user ended.
  std::string failure_text() const { return cancelled ? std::string("cancelled") : destination + ": " + reason; }
};

// What a print job to a command tells its caller while it runs: the
// command is waited for with the keyboard watched, Esc or Ctrl-C ending it
// (the result is then `cancelled`), and a job that has taken nothing for
// `stall_ms` calls `stalled` once (the viewer says on row 25 that it waits
// and how to cancel).
struct PrintWatch {
  std::function<void()> stalled = {};
  unsigned stall_ms = 30000;
};

// The requests of Host::control, one for each hint. A host that answers
// one fills in its result fields.
namespace hint {
struct DataDurable {  // make_data_durable, make_all_data_durable
  std::span<const std::string> names;
  ErrorCode result = kOk;
};
struct EntriesDurable {  // make_entries_durable
  std::string_view name;
  ErrorCode result = kOk;
};
struct WillKeep {  // will_keep
  std::string_view name;
};
struct WillMake {  // will_make
  std::span<const std::string> names;
};
struct FileListed {  // file_listed
  std::string_view name;
  bool listed = false;
};
struct FilesFromThreads {  // files_from_threads
  bool allowed = false;
};
struct HeapGrants {  // heap_grants
  size_t bytes = 0;
  bool granted = true;
};
struct MapView {  // map_view
  Handle handle = kNoHandle;
  uint64_t bytes = 0;
  const uint8_t* view = nullptr;
  ErrorCode result = kAccessDenied;
};
struct UnmapView {  // unmap_view
  const uint8_t* view = nullptr;
  uint64_t bytes = 0;
};
struct SameFile {  // same_file
  Handle handle = kNoHandle;
  std::string_view name;
  bool same = true;
};
struct OpenedFile {  // opened_file
  Handle handle = kNoHandle;
  uint64_t size = 0;
  int64_t mtime_ns = 0;
};
struct Pause {  // pause
  unsigned milliseconds = 0;
};
}  // namespace hint

using HostControl = std::variant<hint::DataDurable, hint::EntriesDurable, hint::WillKeep, hint::WillMake,
                                 hint::FileListed, hint::FilesFromThreads, hint::HeapGrants, hint::MapView,
                                 hint::UnmapView, hint::SameFile, hint::OpenedFile, hint::Pause>;

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for one keystroke.
  virtual BiosKey read_key() = 0;
  // True when a keystroke is waiting.
  virtual bool key_ready() = 0;
};

// Every virtual call but control (the hints) and stop has no default, so
// a host that passes its calls on to another (forwarding_host.h) names each
// one or does not compile.
class Host {
 public:
  virtual ~Host() = default;

  // ---- Files. Names are as the program formed them (DOS form allowed:
  // drive prefix, either separator, any case for existing names).
  //
  // Only regular files are opened: a folder, FIFO, device or socket is
  // kAccessDenied at once (a FIFO never blocks the open). A symbolic link
  // owned by neither the user nor the system administrator is not followed
  // (kAccessDenied) when the file is opened for writing or is a file of a
  // textbase (.QUT .QUD .QUI .QUL .QUQ .QUC .QUM .QUN), so a link planted
  // in a folder that others can write to never redirects a run.
  virtual ErrorCode open(std::string_view name, OpenMode mode, Handle& out) = 0;
  // Creates the file afresh, opened read/write: whatever stood at the name
  // (a file, a link) is removed first and the new file is created
  // exclusively, so nothing is written through a link or into a file that
  // shares the name's data. A folder at the name is kAccessDenied.
  virtual ErrorCode create(std::string_view name, Handle& out) = 0;
  // Creates a file under a name that must be free (a temporary name): an
  // existing entry of any kind, links included, is kAccessDenied.
  virtual ErrorCode create_new(std::string_view name, Handle& out) = 0;
  // Opens for appending, creating the file when it is missing.
  virtual ErrorCode open_append(std::string_view name, Handle& out) = 0;
  // Reads up to `bytes`; `done` < `bytes` only at the end of the file.
  virtual ErrorCode read(Handle h, void* buf, size_t bytes, size_t& done) = 0;
  // Writes; a full disk, or a file that reached the process's size limit,
  // shows as `done` < `bytes` with kOk.
  virtual ErrorCode write(Handle h, const void* buf, size_t bytes, size_t& done) = 0;
  virtual ErrorCode seek(Handle h, uint64_t offset) = 0;
  virtual ErrorCode file_size(Handle h, uint64_t& bytes) = 0;
  virtual ErrorCode file_stamp(Handle h, uint32_t& packed) = 0;
  virtual ErrorCode close(Handle h) = 0;
  virtual ErrorCode remove(std::string_view name) = 0;
  // Replaces `to` with `from` in one step (both in the same directory).
  // When `to` exists, `from` first takes its permission bits, and its owner
  // and group as far as the user may set them.
  virtual ErrorCode rename(std::string_view from, std::string_view to) = 0;
  // Gives an existing file a second name in the same folder (a hard link),
  // so that it can be put back after `rename` replaced it. kFileNotFound
  // when there is no such file; another error where the file system keeps
  // one name per file.
  virtual ErrorCode link(std::string_view existing, std::string_view new_name) = 0;
  // Makes the file's data and its folder's entries durable (fsync of both).
  virtual ErrorCode make_durable(std::string_view name) = 0;
  // What stands at the name (no file is opened).
  virtual FileKind kind_of(std::string_view name) = 0;
  // Directory search of the last component of `file_pattern` with DOS
  // wildcards, case-insensitive, entries in host order. Nothing found is kFileNotFound
  // (or kPathNotFound when the directory itself is missing).
  virtual ErrorCode find(std::string_view file_pattern, uint8_t attr_mask,
                         std::vector<FindEntry>& out) = 0;
  // Lists every entry of folder `folder` but "." and "..", in host order.
  // A folder that is missing or unreadable gives its error.
  virtual ErrorCode list_folder(std::string_view folder, std::vector<FolderEntry>& out) = 0;
  // What `name` leads to, as one entry of its folder would show it.
  virtual ErrorCode path_entry(std::string_view name, FolderEntry& out) = 0;
  // True when drive letter `drive` (A to Z) is mapped to a host directory.
  virtual bool drive_mapped(char drive) = 0;
  // Takes the advisory lock of the textbase `base` (the base name as the
  // program formed it, no extension) for the rest of the process's run
  // (base_lock.h): one writer at a time per base. While another process
  // holds it the call waits, after telling `on_wait` once who holds it
  // ("quorconv, process 1234"). A lock that cannot be had leaves the run
  // unlocked; the call never fails.
  virtual void lock_textbase(std::string_view base, const std::function<void(const std::string&)>& on_wait) = 0;

  // ---- Hints: calls a host may answer better than the plain way (files
  // synced side by side, a large file mapped, a table refused in a test),
  // each with a plain answer that is always right. They all pass through
  // one virtual call, control(), which a host answers for the requests it
  // knows (true) and declines for the rest (false): the call below then
  // does the plain thing. A host that passes its calls on to another passes
  // control() on, and with it every hint, those added later too.
  virtual bool control(HostControl& request) {
    (void)request;
    return false;
  }

  // Makes the file's data durable, and what is needed to read it back (its
  // size), not its folder's entries: a new file before it is renamed.
  // Plainly: make_durable.
  ErrorCode make_data_durable(std::string_view name);
  // make_data_durable for each of the files, which a host may sync side by
  // side (their writes then reach the disk together); the first failure in
  // the order of the names is returned.
  ErrorCode make_all_data_durable(std::span<const std::string> names);
  // Makes the entries of the folder that holds the file durable: once for
  // a folder after the renames into it. Plainly: make_durable.
  ErrorCode make_entries_durable(std::string_view name);
  // Says that the file create or create_new is to make at `name` will be
  // kept and made durable (a new file of a textbase), so that its data may
  // go to the disk while it is written. Work files, which are removed at
  // the end, are never named here: they need not reach the disk at all.
  void will_keep(std::string_view name);
  // The program is about to make files of these names, in this order: a
  // host may look for other spellings of all of them at once.
  void will_make(std::span<const std::string> names);
  // True when find(name, kAttrFiles) lists a file (wildcards allowed). A
  // host may answer it more cheaply than by the search, with the same
  // answer.
  bool file_listed(std::string_view name);
  // True when files may be opened, read, written and closed from several
  // threads at once, each file by one thread at a time (a program may then
  // read ahead, or write behind). Plainly: false.
  bool files_from_threads();
  // Asked before a program allocates one of its tables (allocate.h): false
  // refuses it, as a full heap would. The real heap is asked by the
  // allocation itself. Plainly: true.
  bool heap_grants(size_t bytes);
  // A read-only view of the first `bytes` bytes of an open file, for a
  // reader that takes a large file whole (a textbase of many documents);
  // hosts that cannot map files answer kAccessDenied and the caller reads
  // the file instead. A view is given back with unmap_view.
  ErrorCode map_view(Handle h, uint64_t bytes, const uint8_t*& view);
  void unmap_view(const uint8_t* view, uint64_t bytes);
  // True when `name` still leads to the file open on `h` (no other file
  // was renamed over it since it was opened): a reader of a set of files
  // tells that a writer replaced the set while it was opening it.
  // Plainly: true (a host that cannot tell).
  bool same_file(Handle h, std::string_view name);
  // The size and modification time (ns since 1970) the file open
  // read-only on `h` had when it was opened, for a reader that records
  // what it read. Plainly: false, nothing told.
  bool opened_file(Handle h, uint64_t& size, int64_t& mtime_ns);
  // Waits about `milliseconds`: a reader giving a writer a moment.
  // Plainly: no wait.
  void pause(unsigned milliseconds);

  // ---- Process.
  // Sets the soft limit of open files to n; 0 leaves it. Failures ignored.
  virtual void set_handle_limit(int n) = 0;
  virtual DateTime now() = 0;
  virtual ErrorCode disk_figures(uint64_t& total, uint64_t& free) = 0;
  virtual void memory_figures(uint64_t& available, uint64_t& largest) = 0;
  // An environment setting; empty when unset.
  virtual std::string setting(std::string_view name) = 0;
  // A name for a temporary file beside `final_name` that nobody can
  // predict: BASE.EXT.~<process id>.<random letters>.
  virtual std::string temp_name_for(std::string_view final_name) = 0;
  // Removes the temporary files beside `final_name` that runs no longer
  // alive left behind (a run killed outright removes nothing itself).
  virtual void remove_stale_temps(std::string_view final_name) = 0;
  // The host path a name stands for (drive mapped, separators turned,
  // existing components matched); "" when it cannot be formed.
  virtual std::string host_path_of(std::string_view name) = 0;

  // ---- Console: program text to standard output, in order.
  virtual void out(std::string_view text) = 0;
  virtual bool out_is_terminal() = 0;
  // Diagnostics and progress to standard error, unbuffered.
  virtual void err(std::string_view text) = 0;
  virtual bool err_is_terminal() = 0;
  virtual Keyboard& keyboard() = 0;

    // ---- Printer LPT1: each report is one job, the destination opened,
  // written and closed (a |command waited for), bytes passed unchanged.
  virtual PrintResult print_job(std::span<const uint8_t> report, const PrintWatch& watch = {}) = 0;

  // ---- The way out (exit_plan.h). Every end runs the same plan once: a
  // stop of the program's own calls run_exit_plan() before its message,
  // terminate() calls it for a normal end, and a signal runs it from its
  // handler. The actions work on host paths (host_path_of).
  virtual ExitPlan& exit_plan() = 0;
  // Runs what the plan holds; what ran is spent, so a second call runs
  // only what was registered since.
  virtual void run_exit_plan() = 0;

  // Holds every catchable signal from hold_signals to the matching
  // release_signals (holds nest), for a sequence that must not be cut (a
  // set of renames). A signal that arrives meanwhile takes effect at the
  // last release. The crash signals are never held.
  virtual void hold_signals() = 0;
  virtual void release_signals() = 0;

  // Ends the process with `code`: runs the exit plan, flushes the output.
  [[noreturn]] virtual void terminate(int code) = 0;
  // Ends the program with a stop (stop.h); called through raise_stop. By
  // default: the exit plan, the stop's console text (console_text), then
  // terminate with its exit code. A host that reports stops its own way
  // says it from the value, never from the console text.
  [[noreturn]] virtual void stop(const Stop& stop);
};

inline ErrorCode Host::make_data_durable(std::string_view name) {
  const std::string one(name);
  HostControl c = hint::DataDurable{std::span<const std::string>(&one, 1)};
  return control(c) ? std::get<hint::DataDurable>(c).result : make_durable(name);
}

inline ErrorCode Host::make_all_data_durable(std::span<const std::string> names) {
  HostControl c = hint::DataDurable{names};
  if (control(c)) return std::get<hint::DataDurable>(c).result;
  for (const std::string& name : names) {
    ErrorCode e = make_durable(name);
    if (e != kOk) return e;
  }
  return kOk;
}

inline ErrorCode Host::make_entries_durable(std::string_view name) {
  HostControl c = hint::EntriesDurable{name};
  return control(c) ? std::get<hint::EntriesDurable>(c).result : make_durable(name);
}

inline void Host::will_keep(std::string_view name) {
  HostControl c = hint::WillKeep{name};
  control(c);
}

inline void Host::will_make(std::span<const std::string> names) {
  HostControl c = hint::WillMake{names};
  control(c);
}

inline bool Host::file_listed(std::string_view name) {
  HostControl c = hint::FileListed{name};
  if (control(c)) return std::get<hint::FileListed>(c).listed;
  std::vector<FindEntry> found;
  return find(name, kAttrFiles, found) == kOk && !found.empty();
}

inline bool Host::files_from_threads() {
  HostControl c = hint::FilesFromThreads{};
  return control(c) && std::get<hint::FilesFromThreads>(c).allowed;
}

inline bool Host::heap_grants(size_t bytes) {
  HostControl c = hint::HeapGrants{bytes};
  return !control(c) || std::get<hint::HeapGrants>(c).granted;
}

inline ErrorCode Host::map_view(Handle h, uint64_t bytes, const uint8_t*& view) {
  HostControl c = hint::MapView{h, bytes};
  view = nullptr;
  if (!control(c)) return kAccessDenied;
  const hint::MapView& m = std::get<hint::MapView>(c);
  if (m.result == kOk) view = m.view;
  return m.result;
}

inline bool Host::same_file(Handle h, std::string_view name) {
  HostControl c = hint::SameFile{h, name};
  return !control(c) || std::get<hint::SameFile>(c).same;
}

inline bool Host::opened_file(Handle h, uint64_t& size, int64_t& mtime_ns) {
  HostControl c = hint::OpenedFile{h};
  if (!control(c)) return false;
  size = std::get<hint::OpenedFile>(c).size;
  mtime_ns = std::get<hint::OpenedFile>(c).mtime_ns;
  return true;
}

inline void Host::pause(unsigned milliseconds) {
  HostControl c = hint::Pause{milliseconds};
  control(c);
}

inline void Host::unmap_view(const uint8_t* view, uint64_t bytes) {
  HostControl c = hint::UnmapView{view, bytes};
  control(c);
}

// Holds the signals for the life of the object.
class SignalHold {
 public:
  explicit SignalHold(Host& host) : host_(host) { host_.hold_signals(); }
  ~SignalHold() { host_.release_signals(); }
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  Host& host_;
};

// The machine's own CONFIG.SYS, used when drive C: is not mapped.
inline constexpr std::string_view kBuiltinConfigSys = "FILES=40\r\n";

}  // namespace platform
