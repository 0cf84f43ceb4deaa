/*
 * Reads and writes text files through the host in blocks. The reader takes its bytes from a file
 * buffer or an in-memory string, with one position and length serving both; read_line and eof go
 * through peek, which calls fill when the block is used up. The writer gathers text in pending_
 * and hands it to the host at 8192 bytes, on flush or on close.
 */
#include "platform/text_file.h"

namespace platform {

namespace {
constexpr char kCtrlZ = 26;
}

TextReader::~TextReader() {
  if (handle_ != kNoHandle) host_->close(handle_);
}

ErrorCode TextReader::open(std::string_view name) {
  if (open_) close();
  from_memory_ = false;
  pos_ = len_ = 0;
  ended_ = false;
  name_ = std::string(name);
  ErrorCode e = host_->open(name, OpenMode::ReadOnly, handle_);
  open_ = e == kOk;
  return e;
}

void TextReader::open_text(std::string_view text) {
  if (open_) close();
  memory_ = std::string(text);
  from_memory_ = true;
  name_.clear();
  pos_ = 0;
  len_ = memory_.size();
  ended_ = false;
  open_ = true;
}

ErrorCode TextReader::fill() {
  // An in-memory text is loaded whole, so running out of it is already the end.
  if (from_memory_ || ended_) {
    ended_ = true;
    return kOk;
  }
  size_t done = 0;
  ErrorCode e = host_->read(handle_, buf_.data(), buf_.size(), done);
  if (e != kOk) return e;
  pos_ = 0;
  len_ = done;
  if (done == 0) ended_ = true;
  return kOk;
}

ErrorCode TextReader::peek(int& c) {
  c = -1;
  if (!open_) return kFileNotOpen;
  if (pos_ >= len_) {
    ErrorCode e = fill();
    if (e != kOk) return e;
    if (pos_ >= len_) return kOk;
  }
  char ch = from_memory_ ? memory_[pos_] : buf_[pos_];
  // The position stays on the Ctrl-Z, so each later peek meets it again and the bytes behind it
  // are not returned.
  if (ch == kCtrlZ) {
    ended_ = true;
    return kOk;
  }
  // Without the cast a byte of 255 could turn into -1 and pass for the end.
  c = static_cast<unsigned char>(ch);
  return kOk;
}

ErrorCode TextReader::read_line(std::string& line) {
  line.clear();
  for (;;) {
    int c = -1;
    ErrorCode e = peek(c);
    if (e != kOk) return e;
    if (c < 0) return kOk;
    ++pos_;
    if (c == '\n') return kOk;
    if (c == '\r') {
      // The LF of a pair may be the first byte of the next block, so peek has to look for it.
      e = peek(c);
      if (e != kOk) return e;
      if (c == '\n') ++pos_;
      return kOk;
    }
    line.push_back(static_cast<char>(c));
  }
}

ErrorCode TextReader::eof(bool& at_end) {
  int c = -1;
  ErrorCode e = peek(c);
  // Also true when peek fails, since it sets c to -1 first.
  at_end = c < 0;
  return e;
}

ErrorCode TextReader::close() {
  if (!open_) return kFileNotOpen;
  open_ = false;
  if (from_memory_) return kOk;
  ErrorCode e = host_->close(handle_);
  handle_ = kNoHandle;
  return e;
}

// Results are dropped here; a caller who needs to know of a failed write must call close itself.
TextWriter::~TextWriter() {
  if (handle_ != kNoHandle) {
    flush();
    host_->close(handle_);
  }
}

ErrorCode TextWriter::create(std::string_view name) {
  if (handle_ != kNoHandle) close();
  pending_.clear();
  name_ = std::string(name);
  return host_->create(name, handle_);
}

ErrorCode TextWriter::append(std::string_view name) {
  if (handle_ != kNoHandle) close();
  pending_.clear();
  name_ = std::string(name);
  return host_->open_append(name, handle_);
}

ErrorCode TextWriter::write(std::string_view text) {
  if (handle_ == kNoHandle) return kFileNotOpen;
  pending_.append(text);
  return pending_.size() >= 8192 ? flush() : kOk;
}

ErrorCode TextWriter::write_line(std::string_view text) {
  if (handle_ == kNoHandle) return kFileNotOpen;
  pending_.append(text);
  pending_.append("\r\n");
  return pending_.size() >= 8192 ? flush() : kOk;
}

ErrorCode TextWriter::flush() {
  if (handle_ == kNoHandle) return kFileNotOpen;
  if (pending_.empty()) return kOk;
  size_t done = 0;
  ErrorCode e = host_->write(handle_, pending_.data(), pending_.size(), done);
  // Compared before the clear empties pending_. The text is dropped even after a failed or short
  // write, so a later flush does not send it twice.
  bool whole = done == pending_.size();
  pending_.clear();
  if (e != kOk) return e;
  return whole ? kOk : kDiskWrite;
}

ErrorCode TextWriter::close() {
  if (handle_ == kNoHandle) return kFileNotOpen;
  ErrorCode e = flush();
  ErrorCode c = host_->close(handle_);
  handle_ = kNoHandle;
  // The handle is released even if the flush failed, and the flush error is reported first.
  return e != kOk ? e : c;
}

}  // namespace platform
