#include "conv/read_ahead.h"

#include <utility>

#include "platform/record_file.h"

namespace conv {

using platform::ErrorCode;
using platform::kOk;

ReadAhead::ReadAhead(platform::Host& host, std::vector<std::string> paths, size_t block_bytes, int readers)
    : host_(host), paths_(std::move(paths)), block_bytes_(block_bytes), answers_(paths_.size()) {
  const size_t n = static_cast<size_t>(readers > 0 ? readers : 1);
  for (size_t r = 0; r < n; ++r) readers_.push_back(std::make_unique<Reader>());
  at_hand_.resize(n);
  done_with_.resize(n);
  for (size_t r = 0; r < n; ++r) readers_[r]->thread = platform::Thread([this, r] { run(r); });
}

ReadAhead::~ReadAhead() {
  stopping_ = true;
  for (auto& r : readers_) {
    { std::lock_guard<std::mutex> lock(r->mutex); }
    r->block_free.notify_all();
  }
  for (auto& r : readers_) r->thread.wait();
}

void ReadAhead::run(size_t reader) {
  try {
    for (size_t file = reader; file < paths_.size(); file += readers_.size())
      if (!read_file(reader, file)) return;
  } catch (...) {
    // A failure of the reader itself (no memory): the conversion, when it
    // waits for this reader's answers, is woken and raises it (take).
    Reader& r = *readers_[reader];
    {
      std::lock_guard<std::mutex> lock(r.mutex);
      r.broken = true;
    }
    r.answered.notify_all();
    throw;
  }
}

bool ReadAhead::read_file(size_t reader, size_t file) {
  // The calls and their order are CONVERTDOC's. Their answers are handed
  // over when the file is done, or before the reader waits for a block.
  std::vector<Answer> gathered;
  platform::RecordFile in(host_);
  ErrorCode e = in.open(paths_[file], 1, platform::OpenMode::ReadOnly);
  gathered.push_back(Answer{Call::Open, e, nullptr});
  bool whole = e == kOk;
  while (whole) {
    std::unique_ptr<uint8_t[]> block = block_for(reader, file, gathered);
    if (!block) return false;  // stopping: the file is closed as `in` goes
    size_t got = 0;
    e = in.read_block(block.get(), block_bytes_, got);
    gathered.push_back(Answer{Call::Read, e, std::move(block), got});
    if (e != kOk) {
      whole = false;
      break;
    }
    bool at_end = got < block_bytes_;
    if (!at_end) {
      e = in.eof(at_end);
      gathered.push_back(Answer{Call::Eof, e, nullptr, 0, at_end});
      if (e != kOk) {
        whole = false;
        break;
      }
    }
    if (at_end) {
      e = in.close();
      gathered.push_back(Answer{Call::Close, e, nullptr});
      whole = e == kOk;
      break;
    }
  }
  // A failed call's answer is handed over too, or the conversion would wait for it forever.
  hand_over(file, gathered);
  return whole;
}

std::unique_ptr<uint8_t[]> ReadAhead::block_for(size_t reader, size_t file, std::vector<Answer>& gathered) {
  std::vector<std::unique_ptr<uint8_t[]>>& hand = at_hand_[reader];
  if (hand.empty()) {
    Reader& r = *readers_[reader];
    std::unique_lock<std::mutex> lock(r.mutex);
    if (r.spare.empty() && r.made >= kAheadBlocks && !stopping_) {
      lock.unlock();
      // The gathered answers own some of the counted blocks, so sleeping on them would leave both
      // sides waiting. The lock is released first because hand_over takes the same mutex.
      hand_over(file, gathered);
      lock.lock();
      r.waiting = true;
      r.block_free.wait(lock, [&] { return stopping_ || !r.spare.empty(); });
      r.waiting = false;
    }
    if (stopping_) return nullptr;
    if (r.spare.empty()) {
      // The count never falls: blocks circulate, so after 16 allocations a reader only reuses.
      ++r.made;
      lock.unlock();
      return std::make_unique_for_overwrite<uint8_t[]>(block_bytes_);
    }
    hand.swap(r.spare);
  }
  std::unique_ptr<uint8_t[]> block = std::move(hand.back());
  hand.pop_back();
  return block;
}

void ReadAhead::hand_over(size_t file, std::vector<Answer>& gathered) {
  if (gathered.empty()) return;
  Reader& r = reader_of(file);
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    for (Answer& a : gathered) answers_[file].push_back(std::move(a));
    wake = r.converter_waiting && r.converter_waits_for == file;
  }
  gathered.clear();
  if (wake) r.answered.notify_one();
}

ReadAhead::Answer ReadAhead::take(size_t file, Call call) {
  if (held_) done_with_[held_reader_].push_back(std::move(held_));
  if (taken_.empty() || taken_file_ != file) {
    taken_.clear();
    taken_file_ = file;
    const size_t reader = file % readers_.size();
    Reader& r = *readers_[reader];
    std::unique_lock<std::mutex> lock(r.mutex);
    std::vector<std::unique_ptr<uint8_t[]>>& done = done_with_[reader];
    for (auto& block : done) r.spare.push_back(std::move(block));
    done.clear();
    if (r.waiting && r.spare.size() >= kAheadBlocks / 2) r.block_free.notify_one();
    if (answers_[file].empty()) {
      // Whatever this file's reader waits for is back by now.
      if (r.waiting && !r.spare.empty()) r.block_free.notify_one();
      r.converter_waiting = true;
      r.converter_waits_for = file;
      r.answered.wait(lock, [&] { return r.broken || !answers_[file].empty(); });
      r.converter_waiting = false;
      if (answers_[file].empty()) {
        lock.unlock();
        r.thread.join();  // raises what ended the reader
      }
    }
    taken_.swap(answers_[file]);
  }
  Answer a = std::move(taken_.front());
  taken_.pop_front();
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
  // Moving the pointer leaves the bytes where they are, so `data` stays good while held_ owns
  // them.
  held_ = std::move(a.block);
  held_reader_ = file % readers_.size();
  return a.error;
}

ErrorCode ReadAhead::eof(size_t file, bool& at_end) {
  Answer a = take(file, Call::Eof);
  at_end = a.at_end;
  return a.error;
}

ErrorCode ReadAhead::close(size_t file) { return take(file, Call::Close).error; }

}  // namespace conv
