#include "platform/record_file.h"

namespace platform {

RecordFile::~RecordFile() {
  if (handle_ != kNoHandle) host_->close(handle_);
}

ErrorCode RecordFile::open(std::string_view name, size_t record_size, OpenMode mode) {
  if (handle_ != kNoHandle) close();
  record_size_ = record_size ? record_size : 1;
  position_ = 0;
  name_ = std::string(name);
  return host_->open(name, mode, handle_);
}

ErrorCode RecordFile::create(std::string_view name, size_t record_size) {
  if (handle_ != kNoHandle) close();
  record_size_ = record_size ? record_size : 1;
  position_ = 0;
  name_ = std::string(name);
  return host_->create(name, handle_);
}

ErrorCode RecordFile::create_new(std::string_view name, size_t record_size) {
  if (handle_ != kNoHandle) close();
  record_size_ = record_size ? record_size : 1;
  position_ = 0;
  name_ = std::string(name);
  return host_->create_new(name, handle_);
}

ErrorCode RecordFile::read_block(void* buf, size_t count, size_t& done) {
  done = 0;
  if (handle_ == kNoHandle) return kFileNotOpen;
  size_t bytes = 0;
  ErrorCode e = host_->read(handle_, buf, count * record_size_, bytes);
  if (e != kOk) return e;
  done = bytes / record_size_;
  // A partial record at the end of the file is not a record; step back over it
  // so that the position stays on a record boundary.
  if (bytes % record_size_ != 0) {
    e = host_->seek(handle_, (position_ + done) * record_size_);
    if (e != kOk) return e;
  }
  position_ += done;
  return kOk;
}

ErrorCode RecordFile::read_record(void* buf) {
  size_t done = 0;
  ErrorCode e = read_block(buf, 1, done);
  if (e != kOk) return e;
  return done == 1 ? kOk : kDiskRead;
}

ErrorCode RecordFile::write_block(const void* buf, size_t count, size_t& done) {
  done = 0;
  if (handle_ == kNoHandle) return kFileNotOpen;
  size_t bytes = 0;
  ErrorCode e = host_->write(handle_, buf, count * record_size_, bytes);
  done = bytes / record_size_;
  position_ += done;
  return e;
}

ErrorCode RecordFile::write_record(const void* buf) {
  size_t done = 0;
  ErrorCode e = write_block(buf, 1, done);
  if (e != kOk) return e;
  return done == 1 ? kOk : kDiskWrite;
}

ErrorCode RecordFile::seek(uint64_t record) {
  if (handle_ == kNoHandle) return kFileNotOpen;
  ErrorCode e = host_->seek(handle_, record * record_size_);
  if (e == kOk) position_ = record;
  return e;
}

ErrorCode RecordFile::size(uint64_t& records) {
  records = 0;
  if (handle_ == kNoHandle) return kFileNotOpen;
  uint64_t bytes = 0;
  ErrorCode e = host_->file_size(handle_, bytes);
  if (e == kOk) records = bytes / record_size_;
  return e;
}

ErrorCode RecordFile::eof(bool& at_end) {
  at_end = true;
  uint64_t records = 0;
  ErrorCode e = size(records);
  if (e == kOk) at_end = position_ >= records;
  return e;
}

ErrorCode RecordFile::stamp(uint32_t& packed) {
  packed = 0;
  if (handle_ == kNoHandle) return kFileNotOpen;
  return host_->file_stamp(handle_, packed);
}

ErrorCode RecordFile::close() {
  if (handle_ == kNoHandle) return kFileNotOpen;
  ErrorCode e = host_->close(handle_);
  handle_ = kNoHandle;
  return e;
}

}  // namespace platform
