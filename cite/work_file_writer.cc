#include "cite/work_file_writer.h"

#include <utility>


namespace cite {

WorkFileWriter::WorkFileWriter(textbase::Runtime& rt, textbase::CitationSets& sets)
    : rt_(rt), sets_(sets), thread_([this] { run(); }) {}

WorkFileWriter::~WorkFileWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    jobs_.clear();
  }
  work_.notify_all();
  thread_.wait();
}

void WorkFileWriter::write(char set, std::unique_ptr<uint8_t[]>& buffer, size_t count) {
  if (at_hand_.empty()) {
    // What is gathered goes first: the buffers come back only once written.
    hand_over();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return broken_ || failed_ || !spare_.empty() || blocks_ < kBlocks; });
    raise_if_broken(lock);
    if (!spare_.empty()) {
      at_hand_.swap(spare_);
    } else {
      at_hand_.push_back(std::make_unique_for_overwrite<uint8_t[]>(size_t{textbase::kSetBufferRecords} *
                                                                  textbase::kCitRecSize));
      ++blocks_;
    }
  }
  gathered_.push_back(Job{set, std::move(buffer), count, {}});
  buffer = std::move(at_hand_.back());
  at_hand_.pop_back();
}

void WorkFileWriter::show(std::string text) { gathered_.push_back(Job{0, nullptr, 0, std::move(text)}); }

void WorkFileWriter::hand_over() {
  if (gathered_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Job& job : gathered_) {
      if (!failed_)
        jobs_.push_back(std::move(job));
      else if (job.block)
        at_hand_.push_back(std::move(job.block));  // dropped: a write before it failed
    }
  }
  gathered_.clear();
  work_.notify_one();
}

void WorkFileWriter::run() {
  try {
    write_jobs();
  } catch (...) {
    // A failure of the writer itself (no memory): whoever waits for it is
    // woken, and it is raised on the citing thread (raise_if_broken).
    {
      std::lock_guard<std::mutex> lock(mutex_);
      broken_ = true;
      busy_ = false;
    }
    done_.notify_all();
    throw;
  }
}

void WorkFileWriter::write_jobs() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    platform::ErrorCode e = platform::kOk;
    size_t done = 0;
    if (job.set == 0)
      textbase::write(rt_, job.text);
    else
      e = sets_.of(job.set).file.write_block(job.block.get(), job.count, done);
    lock.lock();
    busy_ = false;
    if (job.block) spare_.push_back(std::move(job.block));
    if (job.set != 0 && (e != platform::kOk || done < job.count)) {
      failed_ = true;
      failed_set_ = job.set;
      failed_error_ = e;
      failed_done_ = done;
      failed_wanted_ = job.count;
      jobs_.clear();
    }
    done_.notify_all();
  }
}

void WorkFileWriter::raise_if_broken(std::unique_lock<std::mutex>& lock) {
  if (!broken_) return;
  lock.unlock();
  thread_.join();
}

void WorkFileWriter::stop_if_failed() {
  hand_over();
  std::unique_lock<std::mutex> lock(mutex_);
  raise_if_broken(lock);
  if (!failed_) return;
  // The writer is idle once it has failed: the files are the citing
  // thread's again.
  done_.wait(lock, [this] { return !busy_; });
  const char set = failed_set_;
  const platform::ErrorCode e = failed_error_;
  const size_t done = failed_done_, wanted = failed_wanted_;
  lock.unlock();
  textbase::set_written(rt_, sets_, set, e, done, wanted);
}

void WorkFileWriter::finish() {
  hand_over();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return broken_ || (jobs_.empty() && !busy_); });
    raise_if_broken(lock);
  }
  stop_if_failed();
}

}  // namespace cite
