// The real host: POSIX files, the process's standard streams, the local
// clock. The terminal keyboard and screen are attached by the viewer.
//
// What it remembers between calls, so that a question is not asked of the
// file system twice (each is described again where it is declared below):
//   - single_spelling_: names a search of their folder found in no
//     spelling (will_make, resolve_missing), with the path they are made
//     under; dropped when this process makes the name in another spelling.
//   - known_: the names this process made, removed or formed as
//     temporary names, and those will_make found in no spelling: whether
//     each is there, without asking again.
//   - opened_: the size and time written that the open of a read-only file
//     found, for the first question of each after the open; dropped at the
//     close, and for every file when this program writes one.
//   - to_keep_, kept_paths_, unsynced_: the files will_keep named, and how
//     much has been written to each since its last background sync
//     request; dropped when the file is closed.
//   - out_tty_: whether standard output is a terminal, asked once.
//   - out_: console text not yet written (console_output.h).
//   - outside the object, for the process: BackgroundSync's requests,
//     final syncs and errors (background_sync.h), and the exit plan.
#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <array>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/console_output.h"
#include "platform/host.h"

namespace platform {

class PosixHost : public Host {
 public:
  PosixHost();
  ~PosixHost() override;

  ErrorCode open(std::string_view name, OpenMode mode, Handle& out) override;
  ErrorCode create(std::string_view name, Handle& out) override;
  ErrorCode create_new(std::string_view name, Handle& out) override;
  ErrorCode open_append(std::string_view name, Handle& out) override;
  ErrorCode read(Handle h, void* buf, size_t bytes, size_t& done) override;
  ErrorCode write(Handle h, const void* buf, size_t bytes, size_t& done) override;
  ErrorCode seek(Handle h, uint64_t offset) override;
  ErrorCode file_size(Handle h, uint64_t& bytes) override;
  ErrorCode file_stamp(Handle h, uint32_t& packed) override;
  ErrorCode close(Handle h) override;
  ErrorCode remove(std::string_view name) override;
  ErrorCode rename(std::string_view from, std::string_view to) override;
  ErrorCode link(std::string_view existing, std::string_view new_name) override;
  ErrorCode make_durable(std::string_view name) override;
  // Answers every hint but heap_grants (the real heap is asked by the
  // allocation itself): the syncs, side by side for a set of files; will_keep
  // and will_make; file_listed without a search where the name says
  // enough; files_from_threads (yes); map_view with mmap.
  bool control(HostControl& request) override;
  FileKind kind_of(std::string_view name) override;
  ErrorCode find(std::string_view file_pattern, uint8_t attr_mask, std::vector<FindEntry>& out) override;
  ErrorCode list_folder(std::string_view folder, std::vector<FolderEntry>& out) override;
  ErrorCode path_entry(std::string_view name, FolderEntry& out) override;
  bool drive_mapped(char drive) override;
  void lock_textbase(std::string_view base, const std::function<void(const std::string&)>& on_wait) override;

  void set_handle_limit(int n) override;
  DateTime now() override;
  ErrorCode disk_figures(uint64_t& total, uint64_t& free) override;
  void memory_figures(uint64_t& available, uint64_t& largest) override;
  std::string setting(std::string_view name) override;
  std::string temp_name_for(std::string_view final_name) override;
  void remove_stale_temps(std::string_view final_name) override;

  // Console text is collected and written at the latest 50 ms later, when
  // the program waits for a key, and when it ends (see console_output.h).
  void out(std::string_view text) override;
  // Without the timer, console text waits for the next text after its
  // 50 ms, a wait for a key, a screen write or the end (the viewer's case).
  void set_console_timer(bool on) { out_.set_timer(on); }
  bool out_is_terminal() override;
  void err(std::string_view text) override;
  bool err_is_terminal() override;
  Keyboard& keyboard() override;
  // Replaces the keyboard (the viewer attaches its terminal keyboard).
  void set_keyboard(Keyboard* keyboard) { keyboard_ = keyboard; }

  // QUOR_LPT1's destination, or LPT1.PRN (platform/printer_job.h).
  PrintResult print_job(std::span<const uint8_t> report, const PrintWatch& watch = {}) override;
  // The process's plan (exit_signals.h): the first use installs the
  // handlers of the signals that end the process.
  ExitPlan& exit_plan() override;
  void run_exit_plan() override;
  void hold_signals() override;
  void release_signals() override;
  [[noreturn]] void terminate(int code) override;

  std::string host_path_of(std::string_view name) override;

 protected:
  // The hints control() answers.
  ErrorCode sync_data(std::string_view name);
  ErrorCode sync_all_data(std::span<const std::string> names);
  ErrorCode sync_entries(std::string_view name);
  void note_will_keep(std::string_view name);
  // One search of each folder notes the names found in no spelling.
  void note_will_make(std::span<const std::string> names);
  // True or false when the name alone answers file_listed; nothing when
  // only the search can.
  std::optional<bool> listed_without_search(std::string_view name);
  ErrorCode map_file(Handle h, uint64_t bytes, const uint8_t*& view);
  bool same_file_at(Handle h, std::string_view name);
  static void sleep_for(unsigned milliseconds);
  void unmap_file(const uint8_t* view, uint64_t bytes);

  ErrorCode to_host(std::string_view name, bool for_create, std::string& path);
  // The host path of a file about to be written: an existing one found in
  // any case, else the name as formed.
  ErrorCode to_host_for_writing(std::string_view name, std::string& path);
  // The name as a host path, drive and separators translated, its case as given.
  ErrorCode translate(std::string_view name, std::string& path);
  void flush_out();

 private:
  // The files to be kept (will_keep) are synced in the background as they
  // grow (BackgroundSync), each time this many bytes more have been
  // written to one, so that the sync before the rename has little to wait
  // for. A smaller file waits for its one final sync, asked for when it is
  // closed: a small textbase is synced once a file. Only low-numbered
  // handles are followed.
  static constexpr uint32_t kSyncEvery = 1u << 22;
  static constexpr size_t kFollowed = 256;
  void start_writeback(Handle h, size_t bytes);
  // True for the handle of a file to keep, which the host follows.
  bool kept_handle(Handle h);
  // Names that a search of their folder found in no spelling, by their
  // upper-cased host path, with the path they are made under: this process
  // makes, removes and looks for such a name again without searching the
  // folder each time (quorsort's run files, set after set). What this
  // process makes of the name in another spelling drops it; another
  // program that puts it there in another spelling meanwhile is not seen,
  // as it is not seen an instant after a search either. Paths are as the
  // program names them: no program changes its folder.
  std::map<std::string, std::string> single_spelling_;
  std::mutex single_spelling_mutex_;
  // The folders looked through for the work files of runs that are gone
  // (remove_stale_temps), each with the names there that may be such a
  // file: the folder is read once a run, not once for each new file.
  std::map<std::string, std::vector<std::string>> stale_candidates_;
  // The process id, asked once (again in a child of a fork).
  static pid_t process_id();
  // Up to `count` random bytes into `out`, from a store drawn from the
  // system for many names at once; fewer when the system has none.
  static size_t random_bytes(uint8_t* out, size_t count);
  std::mutex stale_mutex_;
  // The path to make `translated` under, when it is one of those names.
  bool single_spelling(const std::string& translated, std::string& path);
  // Names this process knows the one spelling of, by their upper-cased
  // host path: a path it made (created, linked or renamed to) and has not
  // removed or renamed away since, which is there as spelled; a temporary
  // name it formed (temp_name_for), or a name the search for will_make
  // found in no spelling, which can only be there as spelled. What is done
  // to such a name is done to that path without looking for it first: a
  // build asks nothing of its own files' names but what it does to them.
  // Another program that removes a file made here meanwhile is not seen, as
  // it is not seen an instant after a look. Guarded by single_spelling_mutex_.
  struct KnownName {
    std::string path;  // as spelled
    bool there;        // made here
    bool formed;       // a temporary name formed here
  };
  std::map<std::string, KnownName> known_;
  // True for `translated` made here, as spelled.
  bool made_here(const std::string& translated);
  // True for `translated` when it can only be there as spelled.
  bool only_spelling(const std::string& translated);
  // The host path of a file to act on: a name of one known spelling as
  // it is, any other as to_host finds it.
  ErrorCode spelled_path(std::string_view name, std::string& path);
  // A file this process removed or renamed away from host path `path`.
  void note_gone(const std::string& path);
  // resolve_existing for a name whose exact spelling is missing: a name
  // known in no spelling is not searched for again; one found in none is
  // noted so.
  ErrorCode resolve_missing(const std::string& translated, std::string& resolved);
  // Notes `translated`, found in no spelling, with the path it is made
  // under; with `absent_formed`, as not there either (a temporary name
  // formed here when true).
  void note_single_spelling(const std::string& translated, std::optional<bool> absent_formed = std::nullopt);
  // A file made at host path `path`: a name of another spelling is dropped,
  // and the path is known to be there.
  void note_made(const std::string& path);
  // Marks a file just created as one to keep when will_keep named it.
  void note_created(const std::string& path, Handle h);
  std::array<uint32_t, kFollowed> unsynced_{};       // bytes since the last request
  std::array<std::string, kFollowed> kept_paths_{};  // "" for a file not to be kept
  std::vector<std::string> to_keep_;  // host paths named by will_keep, not yet created
  std::mutex kept_mutex_;             // the in-process build writes from several threads
  ConsoleOutput out_;
  // What the open of a file read-only found (size, time written): the
  // first question for each after the open is answered from it, unless this
  // program wrote a file in between; later ones ask the file system again
  // (a file may grow while it is open).
  struct OpenedFile {
    uint64_t size;
    time_t modified;
    bool size_told;
    bool stamp_told;
    int64_t modified_ns;
  };
  std::map<Handle, OpenedFile> opened_;
  std::mutex opened_mutex_;  // the in-process build uses the host from several threads
  // What the open of `h` found, when the question `told` marks is asked of
  // it for the first time since (it is marked asked); false otherwise.
  bool first_answer(Handle h, bool OpenedFile::*told, OpenedFile& found);
  // What the open of `h` found, as often as asked (or, forgotten since,
  // what the file is now); false for a handle that is not open.
  bool opened_stat(Handle h, OpenedFile& found);
  // Forgets what the open of `h` found; of every file for a negative `h`.
  void forget_opened(Handle h);
  int out_tty_ = -1;  // standard output is a terminal: 1, not: 0, not asked yet: -1
  Keyboard* keyboard_;
  std::unique_ptr<Keyboard> stdin_keyboard_;
};

// True for the name of a file of a textbase (.QUT .QUD .QUI .QUL .QUQ .QUC
// .QUM .QUN, any case): such a file is never opened through a link owned
// by another user.
bool is_textbase_file_name(std::string_view host_path);

// Opens the host path `path` with open(2) `flags` (O_CREAT allowed) as the
// Host's files are opened: only a regular file, never blocking on a FIFO,
// and, when `guard_links`, never through a symbolic link owned by anyone
// but the user or root. A refusal is kAccessDenied.
ErrorCode open_regular(const std::string& path, int flags, bool guard_links, int& fd, struct stat* opened = nullptr);

// errno of a failed call as a DOS error number.
ErrorCode dos_error_from_errno(int err);

// Packs a time_t (local time) as a DOS file date and time.
uint32_t pack_dos_stamp(long long unix_seconds);

}  // namespace platform
