#include "platform/record_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace platform {

namespace {
// The host's file position after a failed call: the next transfer seeks.
constexpr uint64_t kUnknownOffset = UINT64_MAX;
}  // namespace

RecordFile::~RecordFile() {
  if (handle_ == kNoHandle) return;
  flush();
  host_->close(handle_);
}

void RecordFile::reset(std::string_view name, size_t record_size) {
  record_size_ = record_size ? record_size : 1;
  position_ = 0;
  name_ = std::string(name);
  host_offset_ = 0;
  size_known_ = false;
  size_bytes_ = 0;
  use_ = BufferUse::Empty;
  buffer_bytes_ = 0;
}

ErrorCode RecordFile::open(std::string_view name, size_t record_size, OpenMode mode) {
  if (handle_ != kNoHandle) close();
  reset(name, record_size);
  return host_->open(name, mode, handle_);
}

ErrorCode RecordFile::create(std::string_view name, size_t record_size) {
  if (handle_ != kNoHandle) close();
  reset(name, record_size);
  ErrorCode e = host_->create(name, handle_);
  // A created file starts empty.
  size_known_ = e == kOk;
  return e;
}

bool RecordFile::have_buffer() {
  // Without memory for the buffer every transfer goes straight to the host.
  if (!buffer_) buffer_.reset(new (std::nothrow) uint8_t[kBufferBytes]);
  return buffer_ != nullptr && record_size_ <= kBufferBytes;
}

ErrorCode RecordFile::move_to(uint64_t offset) {
  if (host_offset_ == offset) return kOk;
  ErrorCode e = host_->seek(handle_, offset);
  host_offset_ = e == kOk ? offset : kUnknownOffset;
  return e;
}

ErrorCode RecordFile::fill(uint64_t offset) {
  use_ = BufferUse::Empty;
  ErrorCode e = move_to(offset);
  if (e != kOk) return e;
  // No more than the file holds, as far as it is known: a read that comes
  // back full costs no second call to learn that the file ends.
  size_t want = kBufferBytes;
  if (size_known_ && offset < size_bytes_) want = static_cast<size_t>(std::min<uint64_t>(want, size_bytes_ - offset));
  size_t got = 0;
  e = host_->read(handle_, buffer_.get(), want, got);
  if (e != kOk) {
    host_offset_ = kUnknownOffset;
    return e;
  }
  host_offset_ += got;
  use_ = BufferUse::ReadAhead;
  buffer_offset_ = offset;
  buffer_bytes_ = got;
  read_ahead_ended_ = got < want || (size_known_ && offset + got >= size_bytes_);
  return kOk;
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
  read_past_end_ = false;
  if (handle_ == kNoHandle) return kFileNotOpen;
  ErrorCode e = flush();
  if (e != kOk) return e;
  uint8_t* out = static_cast<uint8_t*>(buf);
  const size_t want = count * record_size_;
  uint64_t offset = position_ * record_size_;
  size_t got = 0;
  while (got < want) {
    if (use_ == BufferUse::ReadAhead && offset >= buffer_offset_) {
      const uint64_t end = buffer_offset_ + buffer_bytes_;
      if (offset < end) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(end - offset, want - got));
        std::memcpy(out + got, buffer_.get() + (offset - buffer_offset_), n);
        got += n;
        offset += n;
        continue;
      }
      // The last fill came back short: the file ends there.
      if (offset == end && read_ahead_ended_) break;
    }
    const size_t rest = want - got;
    if (rest >= kBufferBytes || !read_ahead_ || !have_buffer()) {
      e = move_to(offset);
      if (e != kOk) return e;
      size_t n = 0;
      e = host_->read(handle_, out + got, rest, n);
      if (e != kOk) {
        host_offset_ = kUnknownOffset;
        return e;
      }
      host_offset_ += n;
      got += n;
      break;
    }
    e = fill(offset);
    if (e != kOk) return e;
    if (buffer_bytes_ == 0) break;
  }
  // A partial record at the end of the file is not a record: the position
  // stays on the record boundary before it.
  done = got / record_size_;
  position_ += done;
  return kOk;
}

ErrorCode RecordFile::read_record(void* buf) {
  size_t done = 0;
  ErrorCode e = read_block(buf, 1, done);
  read_past_end_ = e == kOk && done != 1;
  if (e != kOk) return e;
  return done == 1 ? kOk : kDiskRead;
}

ErrorCode RecordFile::write_through(const void* buf, uint64_t offset, size_t bytes, size_t& written) {
  written = 0;
  if (use_ == BufferUse::ReadAhead) use_ = BufferUse::Empty;  // what was read ahead may change
  ErrorCode e = move_to(offset);
  if (e != kOk) return e;
  e = host_->write(handle_, buf, bytes, written);
  host_offset_ = e == kOk ? offset + written : kUnknownOffset;
  if (size_known_) size_bytes_ = std::max(size_bytes_, offset + written);
  return e;
}

ErrorCode RecordFile::write_block(const void* buf, size_t count, size_t& done) {
  done = 0;
  if (handle_ == kNoHandle) return kFileNotOpen;
  ErrorCode e = flush();
  if (e != kOk) return e;
  size_t written = 0;
  e = write_through(buf, position_ * record_size_, count * record_size_, written);
  // After a short write the host stands inside a torn record; the next
  // transfer seeks back to the boundary, so the next records stay whole.
  done = written / record_size_;
  position_ += done;
  return e;
}

ErrorCode RecordFile::write_record(const void* buf) {
  if (handle_ == kNoHandle) return kFileNotOpen;
  if (!have_buffer()) {
    size_t done = 0;
    ErrorCode e = write_block(buf, 1, done);
    if (e != kOk) return e;
    return done == 1 ? kOk : kDiskWrite;
  }
  const uint64_t offset = position_ * record_size_;
  if (use_ == BufferUse::ReadAhead) use_ = BufferUse::Empty;
  if (use_ == BufferUse::WriteBehind && offset != buffer_offset_ + buffer_bytes_) {
    ErrorCode e = flush();
    if (e != kOk) return e;
  }
  if (use_ == BufferUse::Empty) {
    use_ = BufferUse::WriteBehind;
    buffer_offset_ = offset;
    buffer_bytes_ = 0;
  }
  std::memcpy(buffer_.get() + buffer_bytes_, buf, record_size_);
  buffer_bytes_ += record_size_;
  ++position_;
  // Full when the next record would not fit.
  if (buffer_bytes_ + record_size_ > kBufferBytes) return flush();
  return kOk;
}

ErrorCode RecordFile::flush() {
  if (use_ != BufferUse::WriteBehind) return kOk;
  use_ = BufferUse::Empty;
  size_t written = 0;
  ErrorCode e = write_through(buffer_.get(), buffer_offset_, buffer_bytes_, written);
  if (e == kOk && written == buffer_bytes_) return kOk;
  // The records that did not reach the file are gone: the position goes back
  // after the last whole record written.
  position_ = buffer_offset_ / record_size_ + written / record_size_;
  return e != kOk ? e : kDiskWrite;
}

ErrorCode RecordFile::seek(uint64_t record) {
  read_past_end_ = false;
  if (handle_ == kNoHandle) return kFileNotOpen;
  if (record > static_cast<uint64_t>(LLONG_MAX) / record_size_) return kDiskRead;
  // Records waiting to be written go out before the position leaves them.
  if (use_ == BufferUse::WriteBehind && record * record_size_ != buffer_offset_ + buffer_bytes_) {
    ErrorCode e = flush();
    if (e != kOk) return e;
  }
  position_ = record;
  return kOk;
}

ErrorCode RecordFile::known_bytes(uint64_t& bytes, bool ask_host) {
  if (!size_known_ || ask_host) {
    uint64_t now = 0;
    ErrorCode e = host_->file_size(handle_, now);
    if (e != kOk) return e;
    // A file that changed under us is read afresh.
    if (size_known_ && now != size_bytes_ && use_ == BufferUse::ReadAhead) use_ = BufferUse::Empty;
    size_bytes_ = now;
    size_known_ = true;
  }
  bytes = size_bytes_;
  if (use_ == BufferUse::WriteBehind) bytes = std::max(bytes, buffer_offset_ + buffer_bytes_);
  return kOk;
}

ErrorCode RecordFile::map(uint64_t count, const uint8_t*& view) {
  view = nullptr;
  if (handle_ == kNoHandle) return kFileNotOpen;
  return host_->map_view(handle_, count * record_size_, view);
}

void RecordFile::unmap(const uint8_t* view, uint64_t count) { host_->unmap_view(view, count * record_size_); }

ErrorCode RecordFile::size(uint64_t& records) { return known_records(records, false); }

ErrorCode RecordFile::size_now(uint64_t& records) { return known_records(records, true); }

ErrorCode RecordFile::known_records(uint64_t& records, bool ask_host) {
  records = 0;
  if (handle_ == kNoHandle) return kFileNotOpen;
  uint64_t bytes = 0;
  ErrorCode e = known_bytes(bytes, ask_host);
  if (e == kOk) records = bytes / record_size_;
  return e;
}

ErrorCode RecordFile::bytes(uint64_t& bytes) {
  bytes = 0;
  if (handle_ == kNoHandle) return kFileNotOpen;
  return known_bytes(bytes, false);
}

ErrorCode RecordFile::eof(bool& at_end) {
  at_end = true;
  if (handle_ == kNoHandle) return kFileNotOpen;
  uint64_t bytes = 0;
  ErrorCode e = known_bytes(bytes, false);
  if (e == kOk) at_end = position_ >= bytes / record_size_;
  return e;
}

ErrorCode RecordFile::stamp(uint32_t& packed) {
  packed = 0;
  if (handle_ == kNoHandle) return kFileNotOpen;
  // The date is the one the file has once what waits is written.
  ErrorCode e = flush();
  if (e != kOk) return e;
  return host_->file_stamp(handle_, packed);
}

ErrorCode RecordFile::close() {
  if (handle_ == kNoHandle) return kFileNotOpen;
  ErrorCode e = flush();
  ErrorCode c = host_->close(handle_);
  handle_ = kNoHandle;
  use_ = BufferUse::Empty;
  return e != kOk ? e : c;
}

}  // namespace platform
