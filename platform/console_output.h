// The console text of a program (standard output), collected and written in
// as few writes as it can while it stays live on the screen.
//
// Contract:
//   - append() keeps the text; it is written when 8 KB wait, and at the
//     latest 50 ms after the oldest waiting byte came (a helper thread keeps
//     that time while the program works on without writing).
//   - set_timer(false) does without the helper thread: text then waits for
//     the first append after its 50 ms, a full buffer or a flush. For a
//     program whose plain lines are always followed by a wait for a key, a
//     screen write or the end (the viewer).
//   - flush() writes what waits at once; the owner calls it before the
//     program waits for input and when it ends or stops.
//   - write_pending_from_signal() is for a signal handler that ends the
//     process: it writes what waits with async-signal-safe calls only. The
//     one ConsoleOutput of the process registers itself for it. The buffer
//     is claimed (an atomic flag, not the lock, which a handler may not
//     take) by whoever writes or changes it, so the handler and the timer
//     thread never both write the same text.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>

#include "platform/threads.h"

namespace platform {

class ConsoleOutput {
 public:
  static constexpr size_t kCapacity = 8192;
  static constexpr std::chrono::milliseconds kLatency{50};

  explicit ConsoleOutput(int fd = 1, std::chrono::milliseconds latency = kLatency);
  ~ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  void append(std::string_view text);
  void flush();
  void set_timer(bool on) { timer_allowed_ = on; }

  // Writes what waits in the registered ConsoleOutput, if any.
  static void write_pending_from_signal();
  // flush() of the registered ConsoleOutput, if any: for the other writers
  // of the same output (the terminal's screen), so the two keep their order.
  static void flush_registered();

 private:
  void write_out_locked();
  void keep_time();
  // Takes the buffer from any other writer, waiting while a signal handler
  // on another thread writes it; the mutex is held.
  void claim();
  void release() { claimed_.store(false, std::memory_order_release); }

  const int fd_;
  const std::chrono::milliseconds latency_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::array<char, kCapacity> text_;
  std::atomic<size_t> size_{0};
  std::atomic<bool> claimed_{false};  // text_ or size_ being written or changed
  bool timer_allowed_ = true;
  bool deadline_set_ = false;
  std::chrono::steady_clock::time_point deadline_;
  bool stopping_ = false;
  Thread timer_;
};

}  // namespace platform
