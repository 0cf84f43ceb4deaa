#include "textbase/transient_files.h"

#include "platform/signal_cleanup.h"

namespace textbase {

namespace {

template <typename Entries>
void remove_entries(platform::Host& host, Entries& held) {
  for (const auto& e : held) {
    host.remove(e.name);
    platform::keep_on_signal(e.host_path);
  }
  held.clear();
}

}  // namespace

TransientFiles::TransientFiles(Runtime& rt) : rt_(rt), held_(std::make_shared<std::vector<Entry>>()) {
  platform::Host& host = rt.host;
  rt.stop_hooks.push_back([&host, held = held_] { remove_entries(host, *held); });
}

void TransientFiles::hold(const std::string& name) {
  Entry e{name, rt_.host.host_path_of(name)};
  platform::remove_on_signal(e.host_path);
  held_->push_back(e);
}

platform::ErrorCode TransientFiles::remove(const std::string& name) {
  std::vector<Entry>& held = *held_;
  for (size_t i = 0; i < held.size(); ++i) {
    if (held[i].name != name) continue;
    platform::keep_on_signal(held[i].host_path);
    held.erase(held.begin() + static_cast<long>(i));
    break;
  }
  return EXISTS(rt_, name) ? rt_.host.remove(name) : platform::kOk;
}

void TransientFiles::release_all() {
  for (const Entry& e : *held_) platform::keep_on_signal(e.host_path);
  held_->clear();
}

void TransientFiles::remove_all() { remove_entries(rt_.host, *held_); }

}  // namespace textbase
