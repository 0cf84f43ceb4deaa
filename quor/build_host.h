// The host the libraries of QUORCONV, QUORCITE and QUORSORT see when quor
// build runs them in-process: everything passes to the real host except the
// console. Their screen reports are not shown (quor build writes its own),
// and their stops become one line on standard error that names the file
// being worked on and the reason:
//   quor build: notes/a.txt: Maximum of 65535 lines per document exceeded.
//   quor build: KDOC.QUT: disk write error
// The exit code of every stop is 1. A short write is an error, never a
// warning: a textbase missing records is not a complete build.
#pragma once

#include <functional>
#include <string>

#include "platform/host.h"

namespace quor {

class BuildHost : public platform::Host {
 public:
  explicit BuildHost(platform::Host& inner) : inner_(inner) {}

  // The file named in a stop's message: the one being read or written.
  void set_subject(std::string subject) { subject_ = std::move(subject); }
  const std::string& subject() const { return subject_; }
  // Called before a stop's message is written (the progress line is erased).
  void set_before_stop(std::function<void()> f) { before_stop_ = std::move(f); }

  // The message a stop's console text gives: the text after "*ERROR* ", or
  // the reason of "Runtime error N at ...".
  static std::string stop_reason(const std::string& console_line);

  platform::ErrorCode open(std::string_view n, platform::OpenMode m, platform::Handle& h) override {
    return inner_.open(n, m, h);
  }
  platform::ErrorCode create(std::string_view n, platform::Handle& h) override { return inner_.create(n, h); }
  platform::ErrorCode open_append(std::string_view n, platform::Handle& h) override {
    return inner_.open_append(n, h);
  }
  platform::ErrorCode read(platform::Handle h, void* b, size_t n, size_t& d) override { return inner_.read(h, b, n, d); }
  // A write that comes back short (a full disk) is a failed write here: the
  // utilities warn and go on without the records, a build stops.
  platform::ErrorCode write(platform::Handle h, const void* b, size_t n, size_t& d) override;
  platform::ErrorCode seek(platform::Handle h, uint64_t o) override { return inner_.seek(h, o); }
  platform::ErrorCode file_size(platform::Handle h, uint64_t& b) override { return inner_.file_size(h, b); }
  platform::ErrorCode file_stamp(platform::Handle h, uint32_t& p) override { return inner_.file_stamp(h, p); }
  platform::ErrorCode close(platform::Handle h) override { return inner_.close(h); }
  platform::ErrorCode remove(std::string_view n) override { return inner_.remove(n); }
  platform::ErrorCode rename(std::string_view a, std::string_view b) override { return inner_.rename(a, b); }
  platform::ErrorCode find(std::string_view s, uint8_t m, std::vector<platform::FindEntry>& o) override {
    return inner_.find(s, m, o);
  }
  platform::ErrorCode list_folder(std::string_view f, std::vector<platform::FolderEntry>& o) override {
    return inner_.list_folder(f, o);
  }
  platform::ErrorCode path_entry(std::string_view n, platform::FolderEntry& o) override {
    return inner_.path_entry(n, o);
  }
  bool drive_mapped(char d) override { return inner_.drive_mapped(d); }
  void set_handle_limit(int n) override { inner_.set_handle_limit(n); }
  platform::DateTime now() override { return inner_.now(); }
  platform::ErrorCode disk_figures(uint64_t& t, uint64_t& f) override { return inner_.disk_figures(t, f); }
  void memory_figures(uint64_t& a, uint64_t& l) override { inner_.memory_figures(a, l); }
  bool heap_grants(size_t bytes) override { return inner_.heap_grants(bytes); }
  std::string setting(std::string_view n) override { return inner_.setting(n); }
  std::string temp_name_for(std::string_view n) override { return inner_.temp_name_for(n); }
  std::string host_path_of(std::string_view n) override { return inner_.host_path_of(n); }
  void out(std::string_view text) override;
  bool out_is_terminal() override { return false; }
  void err(std::string_view text) override { inner_.err(text); }
  bool err_is_terminal() override { return inner_.err_is_terminal(); }
  platform::Keyboard& keyboard() override { return inner_.keyboard(); }
  platform::PrintResult print_job(std::span<const uint8_t> b) override { return inner_.print_job(b); }
  platform::ExitPlan& exit_plan() override { return inner_.exit_plan(); }
  void run_exit_plan() override { inner_.run_exit_plan(); }
  void hold_signals() override { inner_.hold_signals(); }
  void release_signals() override { inner_.release_signals(); }
  [[noreturn]] void terminate(int code) override;

 private:
  platform::Host& inner_;
  std::string subject_;
  std::string line_;        // console text: the line being written
  std::string stop_line_;   // the last line that began a stop's message
  std::string stop_file_;   // the file a run-time error stop named
  std::function<void()> before_stop_;
};

}  // namespace quor
