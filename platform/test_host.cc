#include "platform/test_host.h"

namespace platform {

void ScriptedKeyboard::type(std::string_view text) {
  for (char c : text) keys_.push_back(BiosKey{static_cast<uint8_t>(c), 0});
}

BiosKey ScriptedKeyboard::read_key() {
  if (keys_.empty()) throw TestExit{-1};
  BiosKey k = keys_.front();
  keys_.pop_front();
  return k;
}

ErrorCode TestHost::write(Handle h, const void* buf, size_t bytes, size_t& done) {
  if (fault_countdown_ > 0 && --fault_countdown_ == 0) {
    WriteFault f = fault_;
    fault_ = WriteFault::None;
    if (f == WriteFault::Fail) {
      done = 0;
      return kDiskWrite;
    }
    if (f == WriteFault::Short) {
      // Half the bytes reach the file, as on a disk that filled up.
      size_t half = bytes / 2;
      ErrorCode e = PosixHost::write(h, buf, half, done);
      return e;
    }
  }
  return PosixHost::write(h, buf, bytes, done);
}

DateTime TestHost::now() {
  DateTime t = clock;
  if (clock_step_seconds > 0) {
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

PrintResult TestHost::print_job(std::span<const uint8_t> report) {
  ++print_jobs;
  if (printer_fails) return PrintResult{false, "lp", printer_failure};
  printed.insert(printed.end(), report.begin(), report.end());
  return PrintResult{true, "lp", {}};
}

void TestHost::terminate(int code) { throw TestExit{code}; }

}  // namespace platform
