// The host the batch commands (find, terms, info) hand to the textbase and
// query libraries. It passes every call on to the real host, with two
// differences that turn the libraries' stops into what a Unix command says:
//
//   - what the libraries write to the console is taken as a diagnostic (they
//     write only stop messages when no screen is open), so it is kept and
//     never reaches standard output, where the command's own answers go;
//   - a stop (any exit code other than 0) ends the process with exit code 2
//     after one line on standard error: "quor COMMAND: " and the error
//     stop's message, or, for a run-time error stop, the name of the file
//     it met and the reason ("SAMPLE.QUI: File not found").
//
// The file of a run-time error is the last one whose operation failed, or
// else the last one read or positioned: the index readers stop on a record
// number outside a file (a damaged textbase) without a failed call.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace quor {

class BatchHost : public platform::Host {
 public:
  BatchHost(platform::Host& inner, std::string_view command) : inner_(inner), command_(command) {}

  // The line a stop writes to standard error, without "quor COMMAND: ".
  std::string stop_message() const;

  platform::ErrorCode open(std::string_view name, platform::OpenMode mode, platform::Handle& out) override;
  platform::ErrorCode create(std::string_view name, platform::Handle& out) override;
  platform::ErrorCode open_append(std::string_view name, platform::Handle& out) override;
  platform::ErrorCode read(platform::Handle h, void* buf, size_t bytes, size_t& done) override;
  platform::ErrorCode write(platform::Handle h, const void* buf, size_t bytes, size_t& done) override;
  platform::ErrorCode seek(platform::Handle h, uint64_t offset) override;
  platform::ErrorCode tell(platform::Handle h, uint64_t& offset) override;
  platform::ErrorCode file_size(platform::Handle h, uint64_t& bytes) override;
  platform::ErrorCode file_stamp(platform::Handle h, uint32_t& packed) override;
  platform::ErrorCode close(platform::Handle h) override;
  platform::ErrorCode remove(std::string_view name) override;
  platform::ErrorCode rename(std::string_view from, std::string_view to) override;
  platform::ErrorCode find(std::string_view spec, uint8_t attr_mask, std::vector<platform::FindEntry>& out) override;
  bool drive_mapped(char drive) override { return inner_.drive_mapped(drive); }
  void set_handle_limit(int n) override { inner_.set_handle_limit(n); }
  platform::DateTime now() override { return inner_.now(); }
  platform::ErrorCode disk_figures(uint64_t& total, uint64_t& free) override {
    return inner_.disk_figures(total, free);
  }
  void memory_figures(uint64_t& available, uint64_t& largest) override { inner_.memory_figures(available, largest); }
  std::string setting(std::string_view name) override { return inner_.setting(name); }
  std::string temp_name_for(std::string_view final_name) override { return inner_.temp_name_for(final_name); }
  std::string host_path_of(std::string_view name) override { return inner_.host_path_of(name); }
  void out(std::string_view text) override { console_.append(text); }
  bool out_is_terminal() override { return false; }
  platform::Keyboard& keyboard() override { return inner_.keyboard(); }
  platform::ErrorCode printer_write(std::span<const uint8_t> bytes) override { return inner_.printer_write(bytes); }
  [[noreturn]] void terminate(int code) override;

 private:
  platform::ErrorCode noted(platform::Handle h, platform::ErrorCode code);
  platform::ErrorCode noted(std::string_view name, platform::ErrorCode code);

  platform::Host& inner_;
  std::string command_;
  std::string console_;                            // what the libraries wrote
  std::map<platform::Handle, std::string> names_;  // open handles and their files
  std::string last_file_;                          // the file of the last read or positioning
  std::string failed_file_;                        // the file of the last failed call
  platform::ErrorCode failed_code_ = platform::kOk;
};

}  // namespace quor
