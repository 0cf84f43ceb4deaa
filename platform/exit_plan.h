// The one way out of a program: an ordered list of prepared actions that
// every end runs, once. A normal end, an error stop, the run-time error stop
// and every catchable signal run the same plan in the same order; a signal
// then ends the process as it would have (exit_signals.h).
//
// Contract:
//   - An action is prepared in full when it is registered (paths copied into
//     fixed storage), so running it needs no allocation and no lock: the
//     plan runs from a signal handler with async-signal-safe calls only.
//   - The actions are: restore the terminal (terminal.h), remove a file,
//     and write a prepared buffer to a temporary file and rename it into
//     place (PreparedFile). They run in the order they were registered.
//   - Each registration gives an ExitToken; the action stays in the plan
//     until the token is cancelled or goes out of scope, or the plan runs
//     it. An action runs at most once; a later run of the plan runs only
//     what was registered since.
//   - A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes no prepared
//     file: the memory may be damaged, and the last good file is kept. The
//     other actions run.
//   - At most kSlots actions at a time (a large build holds about 60); a registration beyond that, or with
//     an empty or over-long path, gives an empty token and is not kept.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace platform {

class ExitPlan;

// Why the plan runs.
enum class ExitCause { Stop, Signal, Crash };

enum class ExitActionKind { RestoreTerminal, RemoveFile, WriteFile };

inline constexpr size_t kExitPathMax = 4096;

// A file the plan writes on the way out: a buffer its owner keeps current,
// and the host paths of the file and of the temporary file written first.
// The owner makes a change whole before `length` shows it; while the file
// is held (its content is not whole, or it must not be written) the plan
// skips it, and a length of 0 writes nothing.
class PreparedFile {
 public:
  explicit PreparedFile(size_t capacity = 0);
  PreparedFile(const PreparedFile&) = delete;
  PreparedFile& operator=(const PreparedFile&) = delete;

  // False, and the paths left empty, when one is empty or too long.
  bool set_paths(std::string_view temp_path, std::string_view final_path);
  // Room for at least `capacity` bytes; a new buffer starts empty (the
  // owner fills it again). Not from a signal handler.
  void reserve(size_t capacity);
  std::span<uint8_t> bytes() { return {bytes_.get(), capacity_}; }
  size_t capacity() const { return capacity_; }
  void set_length(size_t n) { length_ = static_cast<sig_atomic_t>(n < capacity_ ? n : capacity_); }
  size_t length() const { return static_cast<size_t>(length_); }
  void hold(bool on) { held_ = on ? 1 : 0; }
  bool held() const { return held_ != 0; }
  const char* final_path() const { return final_path_; }
  // Not held, paths set and something to write.
  bool ready() const { return !held_ && have_paths_ && length_ > 0; }

  // Writes the temporary file and renames it over the final one; a failure
  // removes the temporary file and leaves the final one as it was. Does
  // nothing when held, empty or without paths. Async-signal-safe.
  void write_now() const;

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  size_t capacity_;
  volatile sig_atomic_t length_ = 0;
  volatile sig_atomic_t held_ = 0;
  volatile sig_atomic_t have_paths_ = 0;
  char temp_path_[kExitPathMax] = {};
  char final_path_[kExitPathMax] = {};
};

// The handle of one registered action. Cancelling it (or destroying it)
// takes the action out of the plan; a token whose action has run or was
// never kept cancels nothing. The plan must outlive its tokens.
class ExitToken {
 public:
  ExitToken() = default;
  ExitToken(ExitToken&& other) noexcept { *this = std::move(other); }
  ExitToken& operator=(ExitToken&& other) noexcept;
  ExitToken(const ExitToken&) = delete;
  ExitToken& operator=(const ExitToken&) = delete;
  ~ExitToken() { cancel(); }

  void cancel();
  // True while the action waits in the plan.
  bool pending() const;

 private:
  friend class ExitPlan;
  ExitToken(ExitPlan* plan, uint32_t id) : plan_(plan), id_(id) {}
  ExitPlan* plan_ = nullptr;
  uint32_t id_ = 0;
};

// One action as a run of the plan carried it out, for the test host's
// record: the kind and the path it worked on ("" for the terminal).
struct ExitStep {
  ExitActionKind kind;
  const char* path;
};

class ExitPlan {
 public:
  static constexpr int kSlots = 128;

  ExitPlan() = default;
  ExitPlan(const ExitPlan&) = delete;
  ExitPlan& operator=(const ExitPlan&) = delete;

  [[nodiscard]] ExitToken restore_terminal();
  [[nodiscard]] ExitToken remove_file(std::string_view host_path);
  // The file must outlive the token.
  [[nodiscard]] ExitToken write_file(const PreparedFile& file);

  // Runs every pending action in order. `on_step`, when given, is called
  // for each action that did its work (a held or empty file is skipped);
  // it must be async-signal-safe when the plan runs from a handler.
  void run(ExitCause cause, void (*on_step)(void* context, const ExitStep& step) = nullptr,
           void* context = nullptr);

  // Pending actions, in the order they would run.
  int pending() const;

 private:
  friend class ExitToken;
  struct Slot {
    volatile sig_atomic_t used = 0;  // set last, once the slot is complete
    uint32_t id = 0;                 // registration order; 0 = free
    ExitActionKind kind = ExitActionKind::RemoveFile;
    const PreparedFile* file = nullptr;
    char path[kExitPathMax] = {};
  };
  ExitToken add(ExitActionKind kind, std::string_view path, const PreparedFile* file);
  void cancel(uint32_t id);
  bool pending(uint32_t id) const;

  Slot slots_[kSlots];
  uint32_t next_id_ = 1;
};

}  // namespace platform
