// Opening a textbase while a rebuild renames its new files into place: the
// reader opens the set again over a short moment and takes one whole
// generation, never calling a healthy textbase damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/test_host.h"
#include "query/tests/textbase_files.h"
#include "query/tests/textbase_fixture.h"
#include "query/textbase.h"
#include "tests/support/stop_code.h"
#include "textbase/runtime.h"

namespace query {
namespace {

using fixture::Files;

// Puts a file of the new generation in place as a rebuild does: written
// beside it, then renamed over it.
void replace(const std::string& path, const std::string& bytes) {
  testsupport::write_file(path + ".new", bytes);
  std::filesystem::rename(path + ".new", path);
}

// The new generation arrives while the reader opens the old one: .QUT just
// before the reader opens it, the rest at the reader's first pause (or
// straight after .QUT when `whole`).
struct RebuildingHost : platform::TestHost {
  platform::ErrorCode open(std::string_view name, platform::OpenMode mode, platform::Handle& out) override {
    if (!started && name.size() >= 4 && name.substr(name.size() - 4) == ".QUT") {
      started = true;
      replace(base + ".QUT", next.qut);
      if (whole) finish();
    }
    return TestHost::open(name, mode, out);
  }
  bool control(platform::HostControl& request) override {
    const bool answered = TestHost::control(request);
    if (std::holds_alternative<platform::hint::Pause>(request) && started && !finished) finish();
    return answered;
  }
  void finish() {
    finished = true;
    replace(base + ".QUD", next.qud);
    replace(base + ".QUI", next.qui);
    replace(base + ".QUL", next.qul);
    replace(base + ".QUQ", next.quq);
  }
  std::string base;
  Files next;
  bool whole = false, started = false, finished = false;
};

TEST(OpenDuringRebuild, TheReaderOpensAgainAndTakesTheNewSetWhole) {
  testsupport::TempDir dir;
  testsupport::ScopedChdir here(dir.path());
  fixture::build_textbase(dir.path(), "DEMO");
  const Files old = Files::read(dir / "DEMO");
  // The new generation: the last document one line longer.
  Files next = old;
  const int last = static_cast<int>(next.docs());
  const uint16_t lines =
      textbase::get_u16(reinterpret_cast<const uint8_t*>(next.qud.data()) + (last - 1) * textbase::kDocRecSize + 16);
  next.qut += next.qut.substr(next.qut.size() - textbase::kLineRecSize);
  fixture::set_doc(next.qud, last, fixture::doc_first(next.qud, last), static_cast<uint16_t>(lines + 1));

  // Half-way, the set disagrees (.QUT new, .QUD old); whole, it agrees but
  // the files opened first were replaced under the reader.
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "replaced whole" : "replaced half-way");
    old.write(dir / "DEMO");
    RebuildingHost host;
    host.base = dir / "DEMO";
    host.next = next;
    host.whole = whole;
    textbase::Runtime rt(host);
    Textbase tb(host);
    EXPECT_EQ(testsupport::stop_code([&] { open_textbase(rt, tb, "DEMO"); }), testsupport::kDidNotStop)
        << host.output;
    EXPECT_GE(host.pauses, 1);
    ASSERT_EQ(tb.docs->count, last);
    EXPECT_EQ((*tb.docs)[last].line_count, lines + 1);
  }
}

TEST(OpenDuringRebuild, ATextbaseThatStaysDamagedIsCalledSoAfterTheLastTry) {
  testsupport::TempDir dir;
  testsupport::ScopedChdir here(dir.path());
  fixture::build_textbase(dir.path(), "DEMO");
  Files f = Files::read(dir / "DEMO");
  f.qut += f.qut.substr(0, textbase::kLineRecSize);
  f.write(dir / "DEMO");
  platform::TestHost host;
  textbase::Runtime rt(host);
  Textbase tb(host);
  EXPECT_EQ(testsupport::stop_code([&] { open_textbase(rt, tb, "DEMO"); }), 1);
  EXPECT_EQ(host.output, "*ERROR* QUOR document file DEMO.QUD does not match DEMO.QUT\n");
  EXPECT_EQ(host.pauses, kOpenTries - 1);
}

}  // namespace
}  // namespace query
