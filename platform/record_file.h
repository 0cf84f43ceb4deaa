// Files of fixed-size records (and untyped files, which are record files
// with a record size of 1), positioned by 0-based record number as the
// original runtime's Seek did. Every operation reports a DOS error number.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"

namespace platform {

class RecordFile {
 public:
  explicit RecordFile(Host& host) : host_(&host) {}
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  ErrorCode open(std::string_view name, size_t record_size, OpenMode mode);
  ErrorCode create(std::string_view name, size_t record_size);
  // Creates the file under a name that must be free (Host::create_new).
  ErrorCode create_new(std::string_view name, size_t record_size);

  // Reads up to `count` records into `buf`; `done` tells how many whole
  // records came back (fewer only at the end of the file).
  ErrorCode read_block(void* buf, size_t count, size_t& done);
  // Reads exactly one record; past the end of the file this is error 100.
  ErrorCode read_record(void* buf);
  // Writes `count` records; `done` < `count` when the disk is full.
  ErrorCode write_block(const void* buf, size_t count, size_t& done);
  // Writes one record; a short write is error 101.
  ErrorCode write_record(const void* buf);
  ErrorCode seek(uint64_t record);
  ErrorCode size(uint64_t& records);
  // True when the position is at or beyond the last whole record.
  ErrorCode eof(bool& at_end);
  ErrorCode stamp(uint32_t& packed);
  ErrorCode close();

  bool is_open() const { return handle_ != kNoHandle; }
  size_t record_size() const { return record_size_; }
  uint64_t position() const { return position_; }
  const std::string& name() const { return name_; }

 private:
  Host* host_;
  Handle handle_ = kNoHandle;
  size_t record_size_ = 1;
  uint64_t position_ = 0;
  std::string name_;
};

}  // namespace platform
