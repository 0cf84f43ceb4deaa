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

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/host.h"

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
  struct Reader {
    std::vector<std::unique_ptr<uint8_t[]>> spare;  // blocks given back
    size_t made = 0;                                // blocks allocated
    bool waiting = false;                           // for a block to be given back
    std::thread thread;
  };

  void run(size_t reader);
  // Reads one file; false when a call failed or the readers are stopping.
  bool read_file(size_t reader, size_t file);
  // A block for `reader` to read into, waiting for one to be given back
  // when it holds kAheadBlocks; null when the readers are stopping.
  std::unique_ptr<uint8_t[]> block_for(size_t reader);
  void put(size_t file, Answer answer);
  // The next answer for `file`, which must be for `call`.
  Answer take(size_t file, Call call);
  // Gives the block the conversion holds back to its reader.
  void give_back_held();

  platform::Host& host_;
  const std::vector<std::string> paths_;
  const size_t block_bytes_;
  std::mutex mutex_;
  std::condition_variable answered_, block_free_;
  std::vector<std::deque<Answer>> answers_;  // by file
  std::vector<Reader> readers_;
  std::unique_ptr<uint8_t[]> held_;  // the block of the last read answer taken
  size_t held_file_ = 0;
  // The conversion waits for an answer for this file (a reader wakes it
  // only then, and wakes only for half its blocks back, so that the threads
  // are not woken for every file).
  bool waiting_ = false;
  size_t waiting_for_ = 0;
  bool stopping_ = false;
};

}  // namespace conv
