// The hosts the quor commands hand to the libraries: every call they do not
// change reaches the real host, hints included, and a stop is said from its
// value.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>
#include <vector>

#include "platform/record_file.h"
#include "platform/test_host.h"
#include "quor/batch_host.h"
#include "quor/build_host.h"
#include "tests/support/program_run.h"
#include "tests/support/stop_code.h"
#include "textbase/runtime.h"

namespace quor {
namespace {

using platform::Stop;

// A test host that notes each hint that reaches it.
struct NotingHost : platform::TestHost {
  std::vector<size_t> hints;
  bool control(platform::HostControl& request) override {
    hints.push_back(request.index());
    return TestHost::control(request);
  }
};

TEST(BatchHost, MapsALargeFileThroughTheRealHost) {
  testsupport::TempDir dir;
  testsupport::write_file(dir / "BASE.QUD", std::string(1698 * 4, 'x'));
  platform::TestHost real;
  BatchHost host(real, "find");
  platform::Handle h = platform::kNoHandle;
  ASSERT_EQ(host.open(dir / "BASE.QUD", platform::OpenMode::ReadOnly, h), platform::kOk);
  const uint8_t* view = nullptr;
  ASSERT_EQ(host.map_view(h, 1698 * 4, view), platform::kOk);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[1698 * 4 - 1], 'x');
  host.unmap_view(view, 1698 * 4);
  host.close(h);
}

TEST(ForwardingHosts, PassEveryHintOn) {
  testsupport::TempDir dir;
  testsupport::write_file(dir / "A", "a");
  NotingHost real;
  BatchHost batch(real, "find");
  BuildHost build(real);
  for (platform::Host* host : std::vector<platform::Host*>{&batch, &build}) {
    real.hints.clear();
    const std::vector<std::string> names{dir / "A"};
    host->make_data_durable(dir / "A");
    host->make_all_data_durable(names);
    host->make_entries_durable(dir / "A");
    host->will_keep(dir / "B");
    host->will_make(names);
    host->file_listed(dir / "A");
    host->files_from_threads();
    host->heap_grants(16);
    platform::Handle h = platform::kNoHandle;
    ASSERT_EQ(host->open(dir / "A", platform::OpenMode::ReadOnly, h), platform::kOk);
    const uint8_t* view = nullptr;
    host->map_view(h, 1, view);
    host->unmap_view(view, 1);
    host->same_file(h, dir / "A");
    uint64_t size = 0;
    int64_t mtime_ns = 0;
    host->opened_file(h, size, mtime_ns);
    host->pause(0);
    host->close(h);
    std::vector<size_t> kinds = real.hints;
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    EXPECT_EQ(kinds.size(), std::variant_size_v<platform::HostControl>);
  }
}

TEST(QuorHosts, SayAStopFromItsValue) {
  struct Case {
    const char* rule;
    Stop stop;
    const char* batch;  // after "quor find: "
    const char* build;  // after "quor build: " (no subject set)
  } cases[] = {
      {"error", Stop::error("QUOR index file B.QUI is not a file of 22-byte term records"),
       "QUOR index file B.QUI is not a file of 22-byte term records",
       "QUOR index file B.QUI is not a file of 22-byte term records"},
      {"run-time error on a file", Stop::runtime_error(2, "0000:0001", "B.QUI"),
       "B.QUI: file not found (run-time error 2)", "B.QUI: file not found"},
      {"without a file", Stop::runtime_error(101, "0000:0001"), "disk write error (run-time error 101)",
       "disk write error"},
      {"a file that does not fit its set",
       [] {
         Stop s = Stop::runtime_error(100, "0000:0001", "B.QUL");
         s.damaged = true;
         return s;
       }(),
       "B.QUL: damaged: it does not match the rest of the textbase (run-time error 100)", "B.QUL: disk read error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    platform::TestHost real;
    BatchHost batch(real, "find");
    EXPECT_EQ(testsupport::stop_code([&] { platform::raise_stop(batch, c.stop); }), 2);
    EXPECT_EQ(real.errors, std::string("quor find: ") + c.batch + "\n");
    EXPECT_EQ(real.output, "");  // nothing on standard output
    real.errors.clear();
    BuildHost build(real);
    EXPECT_EQ(testsupport::stop_code([&] { platform::raise_stop(build, c.stop); }), 1);
    EXPECT_EQ(real.errors, std::string("quor build: ") + c.build + "\n");
  }
}

TEST(BatchHost, SaysARecordPastTheEndIsADamagedFileAndAFailedReadAReadError) {
  testsupport::TempDir dir;
  testsupport::write_file(dir / "B.QUL", "1234");  // one record of 4 bytes
  for (bool past_end : {true, false}) {
    SCOPED_TRACE(past_end ? "past the end" : "the read fails");
    platform::TestHost real;
    BatchHost host(real, "find");
    textbase::Runtime rt(host);
    platform::RecordFile qul(host);
    ASSERT_EQ(qul.open(dir / "B.QUL", 4, platform::OpenMode::ReadOnly), platform::kOk);
    if (!past_end) real.fail_call(platform::HostCall::Read, 1, platform::kDiskRead);
    char record[4];
    EXPECT_EQ(testsupport::stop_code([&] {
                ASSERT_EQ(qul.seek(past_end ? 1 : 0), platform::kOk);
                textbase::check(rt, qul.read_record(record), qul);
              }),
              2);
    const std::string reason = past_end ? "damaged: it does not match the rest of the textbase" : "disk read error";
    EXPECT_EQ(real.errors, "quor find: " + dir / "B.QUL" + ": " + reason + " (run-time error 100)\n");
  }
}

}  // namespace
}  // namespace quor
