// The files read ahead of the conversion give what reading each in its turn
// gives: the same textbase, messages and exit code, and the same stop where
// a file cannot be opened, read or tested for its end.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "conv/conv.h"
#include "conv/read_ahead.h"
#include "platform/test_host.h"
#include "tests/support/program_run.h"
#include "tests/support/stop_code.h"

namespace conv::testing {
namespace {

using platform::ErrorCode;
using platform::Handle;
using testsupport::TempDir;

// The test host, reading ahead or not, failing a call of the file it is
// told: its open, its second block read or its first end-of-file test.
class FaultyFileHost : public platform::ThreadedTestHost {
 public:
  enum class Fault { None, Open, SecondRead, FirstEof };
  FaultyFileHost(bool ahead, Fault fault, std::string file)
      : ThreadedTestHost(ahead), fault_(fault), file_(std::move(file)) {}

  ErrorCode open(std::string_view name, platform::OpenMode mode, Handle& out) override {
    const bool faulty = name.ends_with("/" + file_);
    if (faulty && fault_ == Fault::Open) return platform::kAccessDenied;
    ErrorCode e = TestHost::open(name, mode, out);
    if (faulty && e == platform::kOk) faulty_ = out;
    return e;
  }
  ErrorCode read(Handle h, void* buf, size_t bytes, size_t& done) override {
    if (h == faulty_ && fault_ == Fault::SecondRead && ++reads_ == 2) return platform::kDiskRead;
    return TestHost::read(h, buf, bytes, done);
  }
  ErrorCode file_size(Handle h, uint64_t& bytes) override {
    if (h == faulty_ && fault_ == Fault::FirstEof) return platform::kDiskRead;
    return TestHost::file_size(h, bytes);
  }
  ErrorCode close(Handle h) override {
    if (h == faulty_) faulty_ = platform::kNoHandle;
    return TestHost::close(h);
  }

 private:
  const Fault fault_;
  const std::string file_;
  // The faulty file is read by one reader thread only; the conversion's
  // own calls go to other files.
  std::atomic<Handle> faulty_ = platform::kNoHandle;
  int reads_ = 0;
};

struct Converted {
  int exit = 0;
  std::string output;
  std::vector<std::string> files;
  std::string qut, qud;
};

Converted convert(const std::string& dir, bool ahead, FaultyFileHost::Fault fault, const std::string& file) {
  testsupport::ScopedChdir in(dir);
  FaultyFileHost host(ahead, fault, file);
  textbase::Runtime rt(host);
  ConvState state(rt);
  Converted out;
  out.exit = testsupport::exit_code_of([&] { return conv::run(state, {"BOOK", "docs/*.txt"}); });
  out.output = host.output;
  out.files = testsupport::list_dir(".");
  if (out.exit == 0) {
    out.qut = testsupport::read_file("BOOK.QUT");
    out.qud = testsupport::read_file("BOOK.QUD");
    ::remove("BOOK.QUT");
    ::remove("BOOK.QUD");
  }
  return out;
}

// Files empty, of one byte, of exactly one block, one byte more, of several
// blocks, and enough small ones that each reader runs out of blocks to
// hold ahead and waits for the conversion.
void write_docs(const std::string& dir) {
  ::mkdir((dir + "/docs").c_str(), 0777);
  auto doc = [&](const std::string& name, size_t bytes) {
    std::string text;
    for (size_t i = 0; text.size() < bytes; ++i) text += "line " + std::to_string(i) + " of " + name + "\r\n";
    text.resize(bytes);
    testsupport::write_file(dir + "/docs/" + name, text);
  };
  doc("EMPTY.TXT", 0);
  doc("ONE.TXT", 1);
  doc("BLOCK.TXT", kReadBlockBytes);
  doc("BLOCK1.TXT", kReadBlockBytes + 1);
  doc("BIG.TXT", 3 * kReadBlockBytes + 100);
  for (size_t i = 0; i < 3 * ReadAhead::kAheadBlocks; ++i) doc("S" + std::to_string(i) + ".TXT", 100 + i * 37);
}

TEST(ReadAhead, GivesTheTextbaseMessagesAndStopsOfReadingInTurn) {
  TempDir dir;
  write_docs(dir.path());
  using Fault = FaultyFileHost::Fault;
  struct Case {
    Fault fault;
    const char* file;
    bool stops;
  } cases[] = {
      {Fault::None, "", false},          {Fault::Open, "S7.TXT", true},       {Fault::Open, "EMPTY.TXT", true},
      {Fault::SecondRead, "BIG.TXT", true}, {Fault::FirstEof, "BLOCK.TXT", true}, {Fault::FirstEof, "BIG.TXT", true},
      {Fault::SecondRead, "ONE.TXT", false},  // one read only: nothing fails
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " fault " + std::to_string(static_cast<int>(c.fault)));
    const Converted in_turn = convert(dir.path(), false, c.fault, c.file);
    EXPECT_EQ(in_turn.exit != 0, c.stops);
    for (int round = 0; round < 3; ++round) {
      const Converted ahead = convert(dir.path(), true, c.fault, c.file);
      EXPECT_EQ(ahead.exit, in_turn.exit);
      EXPECT_EQ(ahead.output, in_turn.output);
      EXPECT_EQ(ahead.files, in_turn.files);
      EXPECT_TRUE(ahead.qut == in_turn.qut && ahead.qud == in_turn.qud);
    }
  }
}

}  // namespace
}  // namespace conv::testing
