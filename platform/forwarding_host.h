// A host that passes every call on to another one: the base of the hosts
// that change a few calls and keep the rest (quor's commands run the
// libraries on a host that keeps their console text for its own messages).
// A subclass overrides what it changes and calls inner() for the rest.
#pragma once

#include <cstdlib>

#include "platform/host.h"

namespace platform {

class ForwardingHost : public Host {
 public:
  // The host is borrowed, not owned: it must outlive this object, which neither copies nor deletes
  // it.
  explicit ForwardingHost(Host& inner) : inner_(inner) {}

  // An override that wants the plain behaviour calls through this; calling its own method by name
  // would recurse.
  Host& inner() { return inner_; }

  ErrorCode open(std::string_view n, OpenMode m, Handle& h) override { return inner_.open(n, m, h); }
  ErrorCode create(std::string_view n, Handle& h) override { return inner_.create(n, h); }
  ErrorCode create_new(std::string_view n, Handle& h) override { return inner_.create_new(n, h); }
  ErrorCode open_append(std::string_view n, Handle& h) override { return inner_.open_append(n, h); }
  ErrorCode read(Handle h, void* b, size_t n, size_t& d) override { return inner_.read(h, b, n, d); }
  ErrorCode write(Handle h, const void* b, size_t n, size_t& d) override { return inner_.write(h, b, n, d); }
  ErrorCode seek(Handle h, uint64_t o) override { return inner_.seek(h, o); }
  ErrorCode file_size(Handle h, uint64_t& b) override { return inner_.file_size(h, b); }
  ErrorCode file_stamp(Handle h, uint32_t& p) override { return inner_.file_stamp(h, p); }
  ErrorCode close(Handle h) override { return inner_.close(h); }
  ErrorCode remove(std::string_view n) override { return inner_.remove(n); }
  ErrorCode rename(std::string_view a, std::string_view b) override { return inner_.rename(a, b); }
  ErrorCode link(std::string_view a, std::string_view b) override { return inner_.link(a, b); }
  ErrorCode make_durable(std::string_view n) override { return inner_.make_durable(n); }
  // Every hint, map_view among them, in one call.
  bool control(HostControl& c) override { return inner_.control(c); }
  FileKind kind_of(std::string_view n) override { return inner_.kind_of(n); }
  ErrorCode find(std::string_view s, uint8_t m, std::vector<FindEntry>& o) override { return inner_.find(s, m, o); }
  ErrorCode list_folder(std::string_view f, std::vector<FolderEntry>& o) override { return inner_.list_folder(f, o); }
  ErrorCode path_entry(std::string_view n, FolderEntry& o) override { return inner_.path_entry(n, o); }
  bool drive_mapped(char d) override { return inner_.drive_mapped(d); }
  void lock_textbase(std::string_view b, const std::function<void(const std::string&)>& w) override {
    inner_.lock_textbase(b, w);
  }
  void set_handle_limit(int n) override { inner_.set_handle_limit(n); }
  DateTime now() override { return inner_.now(); }
  ErrorCode disk_figures(uint64_t& t, uint64_t& f) override { return inner_.disk_figures(t, f); }
  void memory_figures(uint64_t& a, uint64_t& l) override { inner_.memory_figures(a, l); }
  std::string setting(std::string_view n) override { return inner_.setting(n); }
  std::string temp_name_for(std::string_view n) override { return inner_.temp_name_for(n); }
  void remove_stale_temps(std::string_view n) override { inner_.remove_stale_temps(n); }
  void hold_signals() override { inner_.hold_signals(); }
  void release_signals() override { inner_.release_signals(); }
  std::string host_path_of(std::string_view n) override { return inner_.host_path_of(n); }
  void out(std::string_view text) override { inner_.out(text); }
  bool out_is_terminal() override { return inner_.out_is_terminal(); }
  void err(std::string_view text) override { inner_.err(text); }
  bool err_is_terminal() override { return inner_.err_is_terminal(); }
  Keyboard& keyboard() override { return inner_.keyboard(); }
  PrintResult print_job(std::span<const uint8_t> r, const PrintWatch& w = {}) override { return inner_.print_job(r, w); }
  ExitPlan& exit_plan() override { return inner_.exit_plan(); }
  void run_exit_plan() override { inner_.run_exit_plan(); }
  [[noreturn]] void terminate(int code) override {
    inner_.terminate(code);
    std::abort();  // terminate never returns
  }
  [[noreturn]] void stop(const Stop& s) override {
    inner_.stop(s);
    std::abort();  // stop never returns
  }

 private:
  Host& inner_;
};

}  // namespace platform
