// Files of fixed-size records (and untyped files, which are record files
// with a record size of 1), positioned by 0-based record number as the
// original runtime's Seek did. Every operation reports a DOS error number.
//
// A record file keeps one buffer and costs the host as few calls as it can:
// - Reads go through a read-ahead buffer: a reader that steps through the
//   file costs one host read per buffer, and a seek that lands inside the
//   buffer costs none. A block read at least as large as the buffer goes
//   straight into the caller's memory.
// - Single records written with write_record wait in a write-behind buffer.
//   It goes to the file when it is full, before a read, before a seek or a
//   write elsewhere, at close and when the object is destroyed. A flush that
//   comes back short or fails is reported by the call that caused it, as
//   error 101 or the host's own error, and the position is put back after
//   the last whole record that reached the file.
// - Block writes are the caller's own buffer and the caller acts on the
//   count it gets back at once (a warning naming that block, a stop): what
//   waits is flushed first, then the block goes straight to the file.
// - The host's file position is moved only when a transfer needs it.
// - The end-of-file test and size() use the size of the file asked of the
//   host once (at the first question) and kept current by the file's own
//   writes; the programs hold their files for themselves. size_now() asks
//   the host, for a report that shows the file as it is at that moment.
//
// Records that wait in the buffer are lost when the process ends without
// closing the file (a stop ends the process at once): the programs write
// single records only to files that a stop discards, or close right after.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/host.h"

namespace platform {

class RecordFile {
 public:
  // Bytes of the read-ahead and write-behind buffer.
  static constexpr size_t kBufferBytes = 32768;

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
  // True when the last read_record failed because the file ends before the
  // record (no call of the host failed): a file shorter than its set says.
  bool read_past_end() const { return read_past_end_; }
  // Writes `count` records; `done` < `count` when the disk is full.
  ErrorCode write_block(const void* buf, size_t count, size_t& done);
  // Writes one record; a short write is error 101 (reported by this call or
  // by the call that flushes the record).
  ErrorCode write_record(const void* buf);
  // Sends the records waiting in the write-behind buffer to the file.
  ErrorCode flush();
  ErrorCode seek(uint64_t record);
  ErrorCode size(uint64_t& records);
  // The size in bytes, known as size() knows it: a part of a record at the
  // end counts here.
  ErrorCode bytes(uint64_t& bytes);
  ErrorCode size_now(uint64_t& records);
  // True when the position is at or beyond the last whole record.
  ErrorCode eof(bool& at_end);
  ErrorCode stamp(uint32_t& packed);
  // A read-only view of the first `count` records, when the host maps
  // files (Host::map_view); give it back with unmap. Nothing waits in the
  // write-behind buffer of a file read this way.
  ErrorCode map(uint64_t count, const uint8_t*& view);
  // Whether a small read fills the 32 KB read-ahead buffer (the default),
  // or reads only what it asks for: for a reader that jumps about the file
  // and keeps a window of its own.
  void set_read_ahead(bool on) { read_ahead_ = on; }
  void unmap(const uint8_t* view, uint64_t count);
  ErrorCode close();

  bool is_open() const { return handle_ != kNoHandle; }
  // True when the file's name still leads to the file open here.
  bool still_named() { return handle_ != kNoHandle && host_->same_file(handle_, name_); }
  size_t record_size() const { return record_size_; }
  uint64_t position() const { return position_; }
  const std::string& name() const { return name_; }

 private:
  enum class BufferUse { Empty, ReadAhead, WriteBehind };

  void reset(std::string_view name, size_t record_size);
  bool have_buffer();
  ErrorCode move_to(uint64_t offset);
  ErrorCode fill(uint64_t offset);
  ErrorCode write_through(const void* buf, uint64_t offset, size_t bytes, size_t& written);
  ErrorCode known_bytes(uint64_t& bytes, bool ask_host);
  // known_bytes() in whole records; 0 records and kFileNotOpen when not open.
  ErrorCode known_records(uint64_t& records, bool ask_host);

  Host* host_;
  Handle handle_ = kNoHandle;
  size_t record_size_ = 1;
  uint64_t position_ = 0;  // in records
  std::string name_;

  uint64_t host_offset_ = 0;  // where the host's file position stands, in bytes
  bool size_known_ = false;
  uint64_t size_bytes_ = 0;   // bytes in the file (what waits in the buffer aside)

  std::unique_ptr<uint8_t[]> buffer_;
  BufferUse use_ = BufferUse::Empty;
  bool read_ahead_ = true;
  bool read_past_end_ = false;  // see read_past_end
  uint64_t buffer_offset_ = 0;  // file offset of buffer_[0]
  size_t buffer_bytes_ = 0;     // bytes read ahead, or waiting to be written
  bool read_ahead_ended_ = false;  // the read ahead met the end of the file
};

}  // namespace platform
