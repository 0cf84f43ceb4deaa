// The work file writes and progress lines of citing, made in their order on
// a thread of their own while the text goes on being read and cited.
//
// The blocks and lines are taken in the order CITE would make them and are
// made in that order. The first write that fails or comes back short ends
// the writing: what was given after it is dropped, never made, and the
// stop it calls for (set_written: the run-time error, or the warning and
// the disk-full stop) is made on the citing thread by stop_if_failed or
// finish, with the lines before that write shown and none after, as when
// FLUSHSET met it. The citing thread makes nothing else the user can see
// while the writer holds work: before any stop of its own it calls finish,
// so that an earlier failed write is the one told.
//
// Only for a host whose files may be written from another thread
// (Host::files_from_threads).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/threads.h"
#include "textbase/citation_files.h"
#include "textbase/runtime.h"

namespace cite {

class WorkFileWriter {
 public:
  // Set buffers held by the writer, at most (waiting to be written, or
  // written and free); a write beyond waits.
  static constexpr size_t kBlocks = 32;

  WorkFileWriter(textbase::Runtime& rt, textbase::CitationSets& sets);
  WorkFileWriter(const WorkFileWriter&) = delete;
  WorkFileWriter& operator=(const WorkFileWriter&) = delete;
  // Drops what was not yet made and ends the thread.
  ~WorkFileWriter();

  // Writes the first `count` records of `buffer`, set `set`'s buffer of
  // kSetBufferRecords records ('A' to 'Z'), with one block write, as
  // FLUSHSET writes it: the buffer itself is taken, and one free to fill
  // is put in its place.
  void write(char set, std::unique_ptr<uint8_t[]>& buffer, size_t count);
  // Writes console text.
  void show(std::string text);
  // What write and show are given is gathered on the citing thread and
  // handed to the writer with one lock (here, and before the citing thread
  // could wait for a free buffer).
  void hand_over();
  // Hands over what is gathered, then makes the stop a failed write called
  // for, once the writer has ended; nothing when no write failed so far.
  void stop_if_failed();
  // Waits until everything given is made, then stop_if_failed.
  void finish();

 private:
  struct Job {
    char set = 0;  // 0: console text
    std::unique_ptr<uint8_t[]> block;
    size_t count = 0;
    std::string text;
  };
  void run();
  void write_jobs();
  // Raises, on the citing thread, a failure that ended the writer; the lock
  // is let go first.
  void raise_if_broken(std::unique_lock<std::mutex>& lock);

  textbase::Runtime& rt_;
  textbase::CitationSets& sets_;
  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::deque<Job> jobs_;
  // The citing thread's own: what it gathered, and free buffers at hand.
  std::vector<Job> gathered_;
  std::vector<std::unique_ptr<uint8_t[]>> at_hand_;
  std::vector<std::unique_ptr<uint8_t[]>> spare_;  // blocks made and given back
  size_t blocks_ = 0;                              // blocks allocated
  bool busy_ = false;                              // a job is being made
  bool closing_ = false;
  bool broken_ = false;  // the writer ended by a failure of its own
  // The write that failed.
  bool failed_ = false;
  char failed_set_ = 0;
  platform::ErrorCode failed_error_ = platform::kOk;
  size_t failed_done_ = 0, failed_wanted_ = 0;
  platform::Thread thread_;
};

}  // namespace cite
