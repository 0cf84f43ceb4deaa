#include "platform/test_host.h"

#include <cerrno>

#include "platform/background_sync.h"

namespace platform {

void ScriptedKeyboard::type(std::string_view text) {
  for (char c : text) keys_.push_back(BiosKey{static_cast<uint8_t>(c), 0});
}

BiosKey ScriptedKeyboard::read_key() {
  if (keys_.empty()) throw TestExit{-1, std::nullopt};
  BiosKey k = keys_.front();
  keys_.pop_front();
  return k;
}

void TestHost::fail_call(HostCall call, int nth, ErrorCode error) {
  std::lock_guard<std::mutex> lock(faults_mutex_);
  // In a stored fault kOk means a short call, so a failure asked for with kOk becomes kDiskRead. A
  // count below 1 registers nothing.
  if (nth > 0) faults_.push_back(Fault{call, nth, error == kOk ? kDiskRead : error});
}

void TestHost::short_call(HostCall call, int nth) {
  std::lock_guard<std::mutex> lock(faults_mutex_);
  if (nth > 0) faults_.push_back(Fault{call, nth, kOk});
}

void TestHost::fault_write(int nth, WriteFault fault) {
  if (fault == WriteFault::Fail) fail_call(HostCall::Write, nth, kDiskWrite);
  if (fault == WriteFault::Short) short_call(HostCall::Write, nth);
}

bool TestHost::strikes(HostCall call, Fault& fault) {
  std::lock_guard<std::mutex> lock(faults_mutex_);
  ++calls_[static_cast<size_t>(call)];
  bool struck = false;
  for (size_t i = 0; i < faults_.size();) {
    Fault& f = faults_[i];
    // Faults of this kind go on counting down after one has struck. Failures set for reads 1 and 3
    // stand at 0 and 2 after the first read, so the second strikes two reads later.
    if (f.call == call && --f.countdown == 0) {
      // When two fall due on the same call, the one registered first wins and both are removed.
      if (!struck) fault = f;
      struck = true;
      faults_.erase(faults_.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
  return struck;
}

ErrorCode TestHost::open(std::string_view name, OpenMode mode, Handle& out) {
  Fault f;
  // strikes() stands first so that the call is counted in any case. A short fault on an open is
  // used up and the open goes through.
  if (strikes(HostCall::Open, f) && f.error != kOk) {
    out = kNoHandle;
    return f.error;
  }
  return PosixHost::open(name, mode, out);
}

ErrorCode TestHost::create(std::string_view name, Handle& out) {
  Fault f;
  if (strikes(HostCall::Create, f) && f.error != kOk) {
    out = kNoHandle;
    return f.error;
  }
  return PosixHost::create(name, out);
}

ErrorCode TestHost::create_new(std::string_view name, Handle& out) {
  Fault f;
  if (strikes(HostCall::Create, f) && f.error != kOk) {
    out = kNoHandle;
    return f.error;
  }
  return PosixHost::create_new(name, out);
}

ErrorCode TestHost::open_append(std::string_view name, Handle& out) {
  Fault f;
  if (strikes(HostCall::Create, f) && f.error != kOk) {
    out = kNoHandle;
    return f.error;
  }
  return PosixHost::open_append(name, out);
}

ErrorCode TestHost::read(Handle h, void* buf, size_t bytes, size_t& done) {
  Fault f;
  if (strikes(HostCall::Read, f)) {
    done = 0;
    if (f.error != kOk) return f.error;
    // A read of 512 bytes asks for 256, and a read of 1 byte asks for 0.
    return PosixHost::read(h, buf, bytes / 2, done);
  }
  return PosixHost::read(h, buf, bytes, done);
}

ErrorCode TestHost::write(Handle h, const void* buf, size_t bytes, size_t& done) {
  Fault f;
  if (strikes(HostCall::Write, f)) {
    done = 0;
    if (f.error != kOk) return f.error;
    // Half the bytes reach the file, as on a disk that filled up.
    return PosixHost::write(h, buf, bytes / 2, done);
  }
  return PosixHost::write(h, buf, bytes, done);
}

ErrorCode TestHost::seek(Handle h, uint64_t offset) {
  Fault f;
  if (strikes(HostCall::Seek, f) && f.error != kOk) return f.error;
  return PosixHost::seek(h, offset);
}

ErrorCode TestHost::file_size(Handle h, uint64_t& bytes) {
  Fault f;
  if (strikes(HostCall::Size, f) && f.error != kOk) {
    bytes = 0;
    return f.error;
  }
  return PosixHost::file_size(h, bytes);
}

ErrorCode TestHost::remove(std::string_view name) {
  Fault f;
  if (strikes(HostCall::Remove, f) && f.error != kOk) return f.error;
  return PosixHost::remove(name);
}

ErrorCode TestHost::rename(std::string_view from, std::string_view to) {
  Fault f;
  if (strikes(HostCall::Rename, f) && f.error != kOk) return f.error;
  return PosixHost::rename(from, to);
}

ErrorCode TestHost::link(std::string_view existing, std::string_view new_name) {
  Fault f;
  if (strikes(HostCall::Link, f) && f.error != kOk) return f.error;
  return PosixHost::link(existing, new_name);
}

ErrorCode TestHost::find(std::string_view spec, uint8_t attr_mask, std::vector<FindEntry>& out) {
  Fault f;
  if (strikes(HostCall::Find, f)) {
    out.clear();
    if (f.error != kOk) return f.error;
    ErrorCode e = PosixHost::find(spec, attr_mask, out);
    // Five entries become two; the search's own error code is kept.
    out.resize(out.size() / 2);
    return e;
  }
  return PosixHost::find(spec, attr_mask, out);
}

void TestHost::fail_background_sync(std::string_view name) {
  BackgroundSync::instance().fail_next(host_path_of(name), EIO);
}

ErrorCode TestHost::close(Handle h) {
  Fault f;
  const bool struck = strikes(HostCall::Close, f);
  ErrorCode e = PosixHost::close(h);
  return struck && f.error != kOk ? f.error : e;
}

ErrorCode TestHost::make_durable(std::string_view name) {
  Fault f;
  if (strikes(HostCall::Sync, f) && f.error != kOk) return f.error;
  return PosixHost::make_durable(name);
}

bool TestHost::control(HostControl& request) {
  if (std::holds_alternative<hint::Pause>(request)) {
    ++pauses;
    return true;
  }
  if (auto* r = std::get_if<hint::FileListed>(&request)) {
    (void)r;
    return false;
  }
  if (auto* r = std::get_if<hint::FilesFromThreads>(&request)) {
    r->allowed = threads_allowed();
    return true;
  }
  if (auto* r = std::get_if<hint::HeapGrants>(&request)) {
    std::lock_guard<std::mutex> lock(faults_mutex_);
    r->granted = !(refuse_countdown_ > 0 && --refuse_countdown_ == 0);
    return true;
  }
  if (auto* r = std::get_if<hint::DataDurable>(&request)) {
    // Each file counts as one sync; the first that a fault strikes fails
    // the call with its error, as the first failure in the order of the
    // names would, and the others are synced all the same.
    ErrorCode failed = kOk;
    for (size_t i = 0; i < r->names.size(); ++i) {
      Fault f;
      if (strikes(HostCall::Sync, f) && f.error != kOk && failed == kOk) failed = f.error;
    }
    PosixHost::control(request);
    if (failed != kOk) r->result = failed;
    return true;
  }
  if (auto* r = std::get_if<hint::EntriesDurable>(&request)) {
    Fault f;
    if (strikes(HostCall::Sync, f) && f.error != kOk) {
      r->result = f.error;
      return true;
    }
  }
  return PosixHost::control(request);
}

DateTime TestHost::now() {
  DateTime t = clock;
  if (clock_step_seconds > 0) {
    // Counted in hundredths of a second, with 0.5 added to round the step. 23:59:59.50 plus 1
    // second gives 8640050, which wraps to 50, that is 00:00:00.50. The caller gets the reading
    // from before the step.
    long total = clock.hour * 360000L + clock.minute * 6000L + clock.second * 100L + clock.hundredths +
                 static_cast<long>(clock_step_seconds * 100 + 0.5);
    total %= 8640000L;
    clock.hour = static_cast<uint16_t>(total / 360000);
    clock.minute = static_cast<uint16_t>(total / 6000 % 60);
    clock.second = static_cast<uint16_t>(total / 100 % 60);
    clock.hundredths = static_cast<uint16_t>(total % 100);
  }
  return t;
}

ErrorCode TestHost::disk_figures(uint64_t& total, uint64_t& free) {
  total = disk_total;
  free = disk_free;
  return kOk;
}

void TestHost::memory_figures(uint64_t& available, uint64_t& largest) {
  available = memory_available;
  largest = memory_largest;
}

std::string TestHost::setting(std::string_view name) {
  auto it = settings.find(std::string(name));
  return it == settings.end() ? std::string() : it->second;
}

PrintResult TestHost::print_job(std::span<const uint8_t> report, const PrintWatch&) {
  ++print_jobs;
  if (printer_fails) return PrintResult{false, "lp", printer_failure};
  printed.insert(printed.end(), report.begin(), report.end());
  return PrintResult{true, "lp", {}};
}

void TestHost::run_exit_plan() {
  // An empty plan does not count as a run, so exit_runs and output_at_exit keep their earlier
  // values.
  if (plan_->pending() == 0) return;
  ++exit_runs;
  output_at_exit = output;
  // The lambda captures nothing; the host reaches it as the context.
  plan_->run(ExitCause::Stop, [](void* context, const ExitStep& step) {
    auto& steps = static_cast<TestHost*>(context)->exit_steps;
    switch (step.kind) {
      case ExitActionKind::RestoreTerminal: steps.push_back("restore terminal"); break;
      case ExitActionKind::RemoveFile: steps.push_back(std::string("remove ") + step.path); break;
      case ExitActionKind::WriteFile: steps.push_back(std::string("write ") + step.path); break;
    }
  }, this);
}

void TestHost::terminate(int code) {
  run_exit_plan();
  throw TestExit{code, std::nullopt};
}

void TestHost::stop(const Stop& stop) {
  run_exit_plan();
  out(console_text(stop));
  run_exit_plan();
  throw TestExit{stop.exit_code(), stop};
}

}  // namespace platform
