#include "quor/batch_host.h"

#include <cstdio>
#include <cstdlib>

#include "errlookup/error_text.h"

namespace quor {

namespace {

constexpr std::string_view kErrorPrefix = "*ERROR* ";
constexpr std::string_view kRuntimePrefix = "Runtime error ";
constexpr std::string_view kFilePrefix = "File: ";

// Line `n` (0-based) of a text; empty when it has fewer lines.
std::string_view line_of(std::string_view text, int n) {
  for (; n > 0; --n) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  size_t end = text.find('\n');
  return end == std::string_view::npos ? text : text.substr(0, end);
}

}  // namespace

platform::ErrorCode BatchHost::noted(platform::Handle h, platform::ErrorCode code) {
  auto it = names_.find(h);
  if (it != names_.end()) last_file_ = it->second;
  if (code != platform::kOk) {
    failed_file_ = last_file_;
    failed_code_ = code;
  }
  return code;
}

platform::ErrorCode BatchHost::noted(std::string_view name, platform::ErrorCode code) {
  if (code != platform::kOk) {
    failed_file_ = std::string(name);
    failed_code_ = code;
  }
  return code;
}

platform::ErrorCode BatchHost::open(std::string_view name, platform::OpenMode mode, platform::Handle& out) {
  platform::ErrorCode code = noted(name, inner_.open(name, mode, out));
  if (code == platform::kOk) names_[out] = std::string(name);
  return code;
}

platform::ErrorCode BatchHost::create(std::string_view name, platform::Handle& out) {
  platform::ErrorCode code = noted(name, inner_.create(name, out));
  if (code == platform::kOk) names_[out] = std::string(name);
  return code;
}

platform::ErrorCode BatchHost::open_append(std::string_view name, platform::Handle& out) {
  platform::ErrorCode code = noted(name, inner_.open_append(name, out));
  if (code == platform::kOk) names_[out] = std::string(name);
  return code;
}

platform::ErrorCode BatchHost::read(platform::Handle h, void* buf, size_t bytes, size_t& done) {
  return noted(h, inner_.read(h, buf, bytes, done));
}

platform::ErrorCode BatchHost::write(platform::Handle h, const void* buf, size_t bytes, size_t& done) {
  return noted(h, inner_.write(h, buf, bytes, done));
}

platform::ErrorCode BatchHost::seek(platform::Handle h, uint64_t offset) { return noted(h, inner_.seek(h, offset)); }

platform::ErrorCode BatchHost::tell(platform::Handle h, uint64_t& offset) { return noted(h, inner_.tell(h, offset)); }

platform::ErrorCode BatchHost::file_size(platform::Handle h, uint64_t& bytes) {
  return noted(h, inner_.file_size(h, bytes));
}

platform::ErrorCode BatchHost::file_stamp(platform::Handle h, uint32_t& packed) {
  return noted(h, inner_.file_stamp(h, packed));
}

platform::ErrorCode BatchHost::close(platform::Handle h) {
  platform::ErrorCode code = noted(h, inner_.close(h));
  names_.erase(h);
  return code;
}

platform::ErrorCode BatchHost::remove(std::string_view name) { return noted(name, inner_.remove(name)); }

platform::ErrorCode BatchHost::rename(std::string_view from, std::string_view to) {
  return noted(from, inner_.rename(from, to));
}

platform::ErrorCode BatchHost::find(std::string_view spec, uint8_t attr_mask, std::vector<platform::FindEntry>& out) {
  // Nothing found is an answer, not a failure.
  return inner_.find(spec, attr_mask, out);
}

std::string BatchHost::stop_message() const {
  std::string_view said = line_of(console_, 0);
  if (said.starts_with(kErrorPrefix)) return std::string(said.substr(kErrorPrefix.size()));
  if (said.starts_with(kRuntimePrefix)) {
    // "Runtime error N at SSSS:OOOO." and "File: NAME" -> the file and the
    // reason. Without the stop's own "File: " line, the file is the one
    // whose call failed, or else the one last read.
    const int n = std::atoi(std::string(said.substr(kRuntimePrefix.size())).c_str());
    std::string file = failed_code_ != platform::kOk ? failed_file_ : last_file_;
    if (std::string_view named = line_of(console_, 1); named.starts_with(kFilePrefix))
      file = std::string(named.substr(kFilePrefix.size()));
    std::string reason(errlookup::ERRORTEXT(static_cast<int16_t>(n)));
    // A record number outside its file stops with error 100 although no
    // call failed: the files do not belong together.
    if (failed_code_ == platform::kOk && n == platform::kDiskRead)
      reason = "damaged: it does not match the rest of the textbase";
    std::string text = file.empty() ? reason : file + ": " + reason;
    return text + " (run-time error " + std::to_string(n) + ")";
  }
  return said.empty() ? "stopped" : std::string(said);
}

void BatchHost::terminate(int code) {
  if (code != 0) {
    std::string line = "quor " + command_ + ": " + stop_message() + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    code = 2;
  }
  inner_.terminate(code);
  std::abort();  // terminate never returns
}

}  // namespace quor
