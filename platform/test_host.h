// The host for in-process tests: real files (tests work in a temporary
// directory), but a scripted keyboard, captured console and printer output,
// a settable clock, fixed settings, an exit plan of its own whose runs are
// recorded, and faults on demand: the nth call of any kind of file call can
// fail with a chosen DOS error or come back short, and the heap can refuse
// an allocation. A program's end arrives in the test as a TestExit
// exception carrying the exit code and the stop. The file calls may come from several
// threads at once (quor build reads files side by side): their counts and
// faults are kept under a lock, and a fault strikes the nth call of its
// kind whichever thread makes it.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix_host.h"

namespace platform {

// How a program run on the test host ended: the exit code, and the stop
// when it ended by one (ERRORSTOP, the run-time error stop). Tests take it
// through tests/support/stop_code.h, never by catching it themselves.
struct TestExit {
  int code;
  std::optional<Stop> stop;
};

class ScriptedKeyboard : public Keyboard {
 public:
  // Ordinary characters of a text, one key each.
  void type(std::string_view text);
  void press(BiosKey key) { keys_.push_back(key); }
  // An extended key: character 0 and its scan code.
  void press_extended(uint8_t scan) { keys_.push_back(BiosKey{0, scan}); }
  size_t pending() const { return keys_.size(); }
  // When the script runs out the program is ended with exit code -1, so a
  // test that forgot a key fails instead of hanging.
  BiosKey read_key() override;
  bool key_ready() override { return !keys_.empty(); }

 private:
  std::deque<BiosKey> keys_;
};

// The kinds of call a fault can strike. Create covers create_new and
// open_append too; Size is file_size. Sync is each file a sync makes
// durable (make_durable, make_data_durable, each name of
// make_all_data_durable, make_entries_durable); Close is close.
enum class HostCall { Open, Create, Read, Write, Seek, Size, Rename, Remove, Find, Link, Sync, Close };
inline constexpr int kHostCallKinds = 12;

enum class WriteFault { None, Short, Fail };

class TestHost : public PosixHost {
 public:
  ErrorCode open(std::string_view name, OpenMode mode, Handle& out) override;
  ErrorCode create(std::string_view name, Handle& out) override;
  ErrorCode create_new(std::string_view name, Handle& out) override;
  ErrorCode open_append(std::string_view name, Handle& out) override;
  ErrorCode read(Handle h, void* buf, size_t bytes, size_t& done) override;
  ErrorCode write(Handle h, const void* buf, size_t bytes, size_t& done) override;
  ErrorCode seek(Handle h, uint64_t offset) override;
  ErrorCode file_size(Handle h, uint64_t& bytes) override;
  ErrorCode remove(std::string_view name) override;
  ErrorCode rename(std::string_view from, std::string_view to) override;
  ErrorCode link(std::string_view existing, std::string_view new_name) override;
  ErrorCode find(std::string_view spec, uint8_t attr_mask, std::vector<FindEntry>& out) override;
  // A failed close has still let the handle go, as on the real host.
  ErrorCode close(Handle h) override;
  ErrorCode make_durable(std::string_view name) override;
  // The hints as the real host answers them, but: file_listed always by
  // the search, so that its counts and faults apply; files_from_threads
  // no (one thread's calls, so that counts and faults fall where a program
  // that reads and writes in turn makes them); heap_grants as
  // refuse_allocation says; the syncs counted and faulted, file by file.
  bool control(HostControl& request) override;
  // What files_from_threads answers.
  virtual bool threads_allowed() { return false; }

  void set_handle_limit(int n) override { handle_limit = n; }
  DateTime now() override;
  ErrorCode disk_figures(uint64_t& total, uint64_t& free) override;
  void memory_figures(uint64_t& available, uint64_t& largest) override;
  std::string setting(std::string_view name) override;
  void out(std::string_view text) override { output.append(text); }
  bool out_is_terminal() override { return false; }
  void err(std::string_view text) override { errors.append(text); }
  bool err_is_terminal() override { return err_terminal; }
  Keyboard& keyboard() override { return keys; }
  // Appends the report to `printed`, or fails as printer_fails says.
  PrintResult print_job(std::span<const uint8_t> report, const PrintWatch& watch = {}) override;
  ExitPlan& exit_plan() override { return *plan_; }
  void run_exit_plan() override;
  // Signals are really held (as on the real host), and the depth is noted.
  void hold_signals() override {
    ++hold_depth_;
    PosixHost::hold_signals();
  }
  void release_signals() override {
    --hold_depth_;
    PosixHost::release_signals();
  }
  [[noreturn]] void terminate(int code) override;
  // As the DOS programs' host (the exit plan, the console text), then the
  // stop is thrown to the test with its value.
  [[noreturn]] void stop(const Stop& stop) override;

  // ---- Faults. `nth` counts calls of that kind from now (1 = the next).
  // The nth call fails with `error` and does nothing.
  void fail_call(HostCall call, int nth, ErrorCode error);
  // The nth read or write moves only half the bytes and reports success;
  // the nth directory search reports only the first half of its entries.
  void short_call(HostCall call, int nth);
  // The older form for writes: Fail is error 101, Short as short_call.
  void fault_write(int nth, WriteFault fault);
  // The next sync the background syncer takes of file `name` (a file to
  // keep, as it grows or when it is closed: background_sync.h) fails as a
  // lost write.
  void fail_background_sync(std::string_view name);
  // The nth allocation of a table (heap_grants) from now is refused.
  void refuse_allocation(int nth) {
    std::lock_guard<std::mutex> lock(faults_mutex_);
    refuse_countdown_ = nth;
  }
  // Calls of each kind since the host was made.
  int calls(HostCall call) const {
    std::lock_guard<std::mutex> lock(faults_mutex_);
    return calls_[static_cast<size_t>(call)];
  }

  // ---- The exit plan's runs: each action that did its work, in order, as
  // "restore terminal", "remove PATH" or "write PATH" (host paths), and
  // the console output as it was when the plan last ran.
  std::vector<std::string> exit_steps;
  std::string output_at_exit;
  int exit_runs = 0;
  // True while the program holds the signals (Host::hold_signals).
  bool signals_held() const { return hold_depth_ > 0; }

  std::string output;                 // everything the program wrote to the console
  std::string errors;                 // everything written to standard error
  bool err_terminal = false;          // what err_is_terminal() reports
  std::vector<uint8_t> printed;       // every report delivered to LPT1
  int print_jobs = 0;                 // jobs asked for, delivered or not
  ScriptedKeyboard keys;
  std::map<std::string, std::string> settings;  // environment as the program sees it
  DateTime clock;                     // what now() reports
  double clock_step_seconds = 0;      // added to the clock after each reading
  int handle_limit = -1;              // last value asked of set_handle_limit
  int pauses = 0;                     // calls of pause: counted, never waited
  uint64_t disk_total = 104857600, disk_free = 52428800;
  uint64_t memory_available = 655360, memory_largest = 600000;
  bool printer_fails = false;         // then a job fails with this reason:
  std::string printer_failure = "exit status 1";

 private:
  struct Fault {
    HostCall call;
    int countdown;
    ErrorCode error;  // kOk: come back short
  };
  // Counts the call; the fault that strikes it, if any (taken out).
  bool strikes(HostCall call, Fault& fault);

  mutable std::mutex faults_mutex_;  // guards the counts and faults below
  std::array<int, kHostCallKinds> calls_{};
  std::vector<Fault> faults_;
  int refuse_countdown_ = 0;
  int hold_depth_ = 0;
  std::unique_ptr<ExitPlan> plan_ = std::make_unique<ExitPlan>();  // large: kept off the stack
};

// The test host for a program that reads or writes files on threads of its
// own: files_from_threads() answers `threads`, and the file calls, counted
// and faulted one at a time in the order they reach the host, and the
// console text may come from any thread.
class ThreadedTestHost : public TestHost {
 public:
  explicit ThreadedTestHost(bool threads = true) : threads_(threads) {}
  bool threads_allowed() override { return threads_; }
  // The console text of every thread, each call whole.
  void out(std::string_view text) override {
    std::lock_guard<std::mutex> lock(text_mutex_);
    TestHost::out(text);
  }
  void err(std::string_view text) override {
    std::lock_guard<std::mutex> lock(text_mutex_);
    TestHost::err(text);
  }

 private:
  const bool threads_;
  std::mutex text_mutex_;
};

}  // namespace platform
