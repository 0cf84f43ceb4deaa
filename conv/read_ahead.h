// The files of a conversion read ahead on threads of their own, so that the
// conversion finds each block waiting instead of waiting on the host for it.
//
// A reader makes, for each of its files, the host calls that CONVERTDOC
// makes (the open read-only, the block reads, the end-of-file test after a
// full block, the close) and keeps what each one answered; CONVERTDOC takes
// the answers in the same order and acts on them as on the calls' own, so
// the converted text, the messages and the stops are those of reading each
// file in its turn. A reader stops at the first call that fails, where the
// conversion stops too. The files are dealt to the readers in turn, and a
// reader holds at most kAheadBlocks blocks that the conversion has not yet
// given back.
//
// Only for a host whose files may be read from several threads at once
// (Host::files_from_threads); the conversion reads in turn otherwise.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/threads.h"

namespace conv {

class ReadAhead {
 public:
  // Blocks of `block_bytes` each reader may hold ahead of the conversion.
  static constexpr size_t kAheadBlocks = 16;

  // Starts `readers` threads reading the files at host names `paths`, in
  // blocks of `block_bytes`.
  ReadAhead(platform::Host& host, std::vector<std::string> paths, size_t block_bytes, int readers);
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  // Stops the readers; a file one holds open is closed.
  ~ReadAhead();

  // The answers for file `file` (counted from 0), taken in the order the
  // calls were made: the files one after the other, each from its open to
  // its close. A block's bytes stay valid until the next answer is taken.
  platform::ErrorCode open(size_t file);
  platform::ErrorCode read(size_t file, const uint8_t*& data, size_t& got);
  platform::ErrorCode eof(size_t file, bool& at_end);
  platform::ErrorCode close(size_t file);

 private:
  enum class Call { Open, Read, Eof, Close };
  struct Answer {
    Call call;
    platform::ErrorCode error;
    std::unique_ptr<uint8_t[]> block;  // a read's bytes
    size_t got = 0;
    bool at_end = false;
  };
  // A reader and what it shares with the conversion, under its own lock:
  // the answers for its files, the blocks given back, who waits for whom.
  struct Reader {
    std::mutex mutex;
    std::condition_variable answered, block_free;
    std::vector<std::unique_ptr<uint8_t[]>> spare;  // blocks given back
    size_t made = 0;                                // blocks allocated
    bool waiting = false;                           // for blocks to be given back
    // The conversion waits for the answers of this file (the reader wakes
    // it only then, and is woken only when half its blocks are back, so
    // that the threads are not woken for every file).
    bool converter_waiting = false;
    size_t converter_waits_for = 0;
    bool broken = false;  // the reader ended by a failure of its own
    platform::Thread thread;
  };

  void run(size_t reader);
  // Reads one file; false when a call failed or the readers are stopping.
  bool read_file(size_t reader, size_t file);
  // A block for `reader` to read into: one of those it keeps at hand, else
  // all those given back, else a new one while it holds fewer than
  // kAheadBlocks; else it waits, the answers gathered so far handed over
  // first. Null when the readers are stopping.
  std::unique_ptr<uint8_t[]> block_for(size_t reader, size_t file, std::vector<Answer>& gathered);
  // Hands the answers gathered for `file` to the conversion, with one lock.
  void hand_over(size_t file, std::vector<Answer>& gathered);
  // The next answer for `file`, which must be for `call`: from those
  // taken over already, or, with one lock, all that wait for the file.
  Answer take(size_t file, Call call);
  Reader& reader_of(size_t file) { return *readers_[file % readers_.size()]; }

  platform::Host& host_;
  const std::vector<std::string> paths_;
  const size_t block_bytes_;
  std::vector<std::deque<Answer>> answers_;  // by file, under its reader's lock
  std::vector<std::unique_ptr<Reader>> readers_;
  // Blocks each reader keeps at hand, touched by that reader alone.
  std::vector<std::vector<std::unique_ptr<uint8_t[]>>> at_hand_;
  // The conversion's side, touched by its thread alone: the answers taken
  // over for the file it converts, and the blocks it is done with, given
  // back to their reader with the next lock of it.
  std::deque<Answer> taken_;
  size_t taken_file_ = 0;
  std::vector<std::vector<std::unique_ptr<uint8_t[]>>> done_with_;  // by reader
  std::unique_ptr<uint8_t[]> held_;  // the block of the last read answer taken
  size_t held_reader_ = 0;
  std::atomic<bool> stopping_{false};
};

}  // namespace conv
