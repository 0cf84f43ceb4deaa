// Text files as the original runtime read and wrote them. Reading: a line
// ends at CR LF, a lone CR or a lone LF; Ctrl-Z (26) is the end of the file.
// The end-of-file test is made after a line has been read, because several
// loops read one line and only then ask: an empty file still yields one empty
// line, and a last line without a line end is read like any other.
// Writing: lines end in CR LF.
#pragma once

#include <array>
#include <string>

#include "platform/host.h"

namespace platform {

class TextReader {
 public:
  explicit TextReader(Host& host) : host_(&host) {}
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  ErrorCode open(std::string_view name);
  // Opens an in-memory text (the built-in CONFIG.SYS, tests).
  void open_text(std::string_view text);
  // Reads the next line without its line end. At the end of the file the
  // line is empty and the call succeeds.
  ErrorCode read_line(std::string& line);
  // True when nothing but the end of the file (or a Ctrl-Z) is ahead.
  ErrorCode eof(bool& at_end);
  ErrorCode close();
  bool is_open() const { return open_; }
  // The name last opened, as the program formed it ("" for an in-memory text).
  const std::string& name() const { return name_; }

 private:
  ErrorCode fill();
  // Next byte without taking it; -1 at the end of the file.
  ErrorCode peek(int& c);

  Host* host_;
  Handle handle_ = kNoHandle;
  bool open_ = false;
  bool ended_ = false;  // met the physical end or a Ctrl-Z
  std::string memory_;
  bool from_memory_ = false;
  std::string name_;
  std::array<char, 4096> buf_{};
  size_t pos_ = 0, len_ = 0;
};

class TextWriter {
 public:
  explicit TextWriter(Host& host) : host_(&host) {}
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();

  ErrorCode create(std::string_view name);
  ErrorCode append(std::string_view name);
  ErrorCode write(std::string_view text);
  ErrorCode write_line(std::string_view text);  // text and CR LF
  ErrorCode flush();
  ErrorCode close();
  bool is_open() const { return handle_ != kNoHandle; }
  // The name last created or appended to, as the program formed it.
  const std::string& name() const { return name_; }

 private:
  Host* host_;
  Handle handle_ = kNoHandle;
  std::string pending_;
  std::string name_;
};

}  // namespace platform
