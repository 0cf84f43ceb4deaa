#include "conv/read_ahead.h"

#include <utility>

#include "platform/exit_signals.h"
#include "platform/record_file.h"

namespace conv {

using platform::ErrorCode;
using platform::kOk;

ReadAhead::ReadAhead(platform::Host& host, std::vector<std::string> paths, size_t block_bytes, int readers)
    : host_(host), paths_(std::move(paths)), block_bytes_(block_bytes), answers_(paths_.size()),
      readers_(static_cast<size_t>(readers > 0 ? readers : 1)) {
  platform::SignalsBlockedInNewThreads blocked;
  for (size_t r = 0; r < readers_.size(); ++r) readers_[r].thread = std::thread([this, r] { run(r); });
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  block_free_.notify_all();
  for (Reader& r : readers_) r.thread.join();
}

void ReadAhead::run(size_t reader) {
  for (size_t file = reader; file < paths_.size(); file += readers_.size())
    if (!read_file(reader, file)) return;
}

bool ReadAhead::read_file(size_t reader, size_t file) {
  // The calls and their order are CONVERTDOC's.
  platform::RecordFile in(host_);
  ErrorCode e = in.open(paths_[file], 1, platform::OpenMode::ReadOnly);
  put(file, Answer{Call::Open, e, nullptr});
  if (e != kOk) return false;
  for (;;) {
    std::unique_ptr<uint8_t[]> block = block_for(reader);
    if (!block) return false;  // the file is closed as `in` goes
    size_t got = 0;
    e = in.read_block(block.get(), block_bytes_, got);
    put(file, Answer{Call::Read, e, std::move(block), got});
    if (e != kOk) return false;
    if (got < block_bytes_) break;
    bool at_end = false;
    e = in.eof(at_end);
    put(file, Answer{Call::Eof, e, nullptr, 0, at_end});
    if (e != kOk) return false;
    if (at_end) break;
  }
  e = in.close();
  put(file, Answer{Call::Close, e, nullptr});
  return e == kOk;
}

std::unique_ptr<uint8_t[]> ReadAhead::block_for(size_t reader) {
  Reader& r = readers_[reader];
  std::unique_lock<std::mutex> lock(mutex_);
  r.waiting = true;
  block_free_.wait(lock, [&] { return stopping_ || !r.spare.empty() || r.made < kAheadBlocks; });
  r.waiting = false;
  if (stopping_) return nullptr;
  if (!r.spare.empty()) {
    std::unique_ptr<uint8_t[]> block = std::move(r.spare.back());
    r.spare.pop_back();
    return block;
  }
  ++r.made;
  lock.unlock();
  return std::make_unique_for_overwrite<uint8_t[]>(block_bytes_);
}

void ReadAhead::put(size_t file, Answer answer) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[file].push_back(std::move(answer));
    wake = waiting_ && waiting_for_ == file;
  }
  if (wake) answered_.notify_one();
}

void ReadAhead::give_back_held() {
  if (!held_) return;
  Reader& r = readers_[held_file_ % readers_.size()];
  r.spare.push_back(std::move(held_));
  if (r.waiting && r.spare.size() >= kAheadBlocks / 2) block_free_.notify_all();
}

ReadAhead::Answer ReadAhead::take(size_t file, Call call) {
  std::unique_lock<std::mutex> lock(mutex_);
  give_back_held();
  if (answers_[file].empty()) {
    waiting_ = true;
    waiting_for_ = file;
    answered_.wait(lock, [&] { return !answers_[file].empty(); });
    waiting_ = false;
  }
  Answer a = std::move(answers_[file].front());
  answers_[file].pop_front();
  // The conversion asks in the order the reader answered; a question out
  // of that order (which its loop never asks) is not answered as another.
  if (a.call != call) a = Answer{call, platform::kInvalidHandle, nullptr};
  return a;
}

ErrorCode ReadAhead::open(size_t file) { return take(file, Call::Open).error; }

ErrorCode ReadAhead::read(size_t file, const uint8_t*& data, size_t& got) {
  Answer a = take(file, Call::Read);
  data = a.block.get();
  got = a.got;
  if (a.block) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = std::move(a.block);
    held_file_ = file;
  }
  return a.error;
}

ErrorCode ReadAhead::eof(size_t file, bool& at_end) {
  Answer a = take(file, Call::Eof);
  at_end = a.at_end;
  return a.error;
}

ErrorCode ReadAhead::close(size_t file) { return take(file, Call::Close).error; }

}  // namespace conv
