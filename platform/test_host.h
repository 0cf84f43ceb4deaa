// The host for in-process tests: real files (tests work in a temporary
// directory), but a scripted keyboard, captured console and printer output,
// a settable clock, fixed settings, and file writes that can be made to
// come back short or fail on demand. A program's end arrives in the test as
// a TestExit exception carrying the exit code.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/posix_host.h"

namespace platform {

struct TestExit {
  int code;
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

enum class WriteFault { None, Short, Fail };

class TestHost : public PosixHost {
 public:
  ErrorCode write(Handle h, const void* buf, size_t bytes, size_t& done) override;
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
  PrintResult print_job(std::span<const uint8_t> report) override;
  [[noreturn]] void terminate(int code) override;

  // The nth file write from now (1 = the next one) comes back as `fault`.
  void fault_write(int nth, WriteFault fault) {
    fault_countdown_ = nth;
    fault_ = fault;
  }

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
  uint64_t disk_total = 104857600, disk_free = 52428800;
  uint64_t memory_available = 655360, memory_largest = 600000;
  bool printer_fails = false;         // then a job fails with this reason:
  std::string printer_failure = "exit status 1";

 private:
  int fault_countdown_ = 0;
  WriteFault fault_ = WriteFault::None;
};

}  // namespace platform
