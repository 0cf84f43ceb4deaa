#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/dos_names.h"
#include "platform/posix_host.h"
#include "platform/record_file.h"
#include "platform/test_host.h"
#include "platform/text_file.h"
#include "tests/support/program_run.h"

namespace platform {
namespace {

using testsupport::TempDir;
using testsupport::write_file;

std::vector<std::string> names_of(const std::vector<FindEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DirectorySearch, WildcardsMatchFilesIgnoringCaseAndSkipDirectories) {
  TempDir dir;
  write_file(dir / "a.txt", "x");
  write_file(dir / "B.TXT", "yy");
  write_file(dir / "readme", "z");
  write_file(dir / ".hidden.txt", "h");
  ::mkdir((dir / "c.txt").c_str(), 0755);
  TestHost host;
  std::vector<FindEntry> found;
  ASSERT_EQ(host.find(dir / "*.TXT", kAttrFiles, found), kOk);
  EXPECT_EQ(names_of(found), (std::vector<std::string>{".hidden.txt", "B.TXT", "a.txt"}));
  ASSERT_EQ(host.find(dir / "*.*", kAttrFiles, found), kOk);
  EXPECT_EQ(names_of(found), (std::vector<std::string>{".hidden.txt", "B.TXT", "a.txt", "readme"}));
  ASSERT_EQ(host.find(dir / "?.txt", kAttrFiles, found), kOk);
  EXPECT_EQ(names_of(found), (std::vector<std::string>{"B.TXT", "a.txt"}));
  // Hidden files are listed only when the mask asks for them.
  ASSERT_EQ(host.find(dir / "*.txt", kAttrArchive, found), kOk);
  EXPECT_EQ(names_of(found), (std::vector<std::string>{"B.TXT", "a.txt"}));
  EXPECT_EQ(host.find(dir / "*.doc", kAttrFiles, found), kFileNotFound);
  EXPECT_EQ(host.find(dir / "nodir/*.txt", kAttrFiles, found), kPathNotFound);
}

// Whether a file is there, as the real host answers it without a search,
// is what the search says: for a name as it stands, in another case, with
// wildcards, for folders, links and names that are not there.
TEST(DirectorySearch, AFileIsThereExactlyWhenTheSearchListsIt) {
  TempDir dir;
  write_file(dir / "K.QUT", "x");
  write_file(dir / "low.qud", "x");
  ::mkdir((dir / "K.QUI").c_str(), 0755);
  write_file(dir / "Same.TXT", "x");
  ::mkdir((dir / "SAME.TXT").c_str(), 0755);
  ASSERT_EQ(::symlink("K.QUT", (dir / "K.QUL").c_str()), 0);
  ASSERT_EQ(::symlink("nothing", (dir / "K.QUQ").c_str()), 0);
  const std::vector<std::pair<std::string, bool>> cases = {
      {"K.QUT", true},    {"k.qut", true},     {"LOW.QUD", true},  {"low.qud", true},  {"K.QUI", false},
      {"SAME.TXT", true}, {"K.QUL", true},     {"K.QUQ", false},   {"K.QUN", false},   {"K.QU?", true},
      {"*.QUD", true},    {"*.QUM", false},    {"nodir/K.QUT", false}};
  PosixHost host;
  for (const auto& [name, there] : cases) {
    SCOPED_TRACE(name);
    std::vector<FindEntry> found;
    const bool listed = host.find(dir / name, kAttrFiles, found) == kOk && !found.empty();
    EXPECT_EQ(listed, there);
    EXPECT_EQ(host.file_listed(dir / name), there);
  }
}

// The read-only attribute says what access(W_OK) says of the file.
TEST(DirectorySearch, ReadOnlyAttributeIsWhetherTheFileMayBeWritten) {
  TempDir dir;
  const std::vector<std::pair<std::string, mode_t>> files = {
      {"rw.txt", 0644}, {"ro.txt", 0444}, {"wo.txt", 0200}, {"none.txt", 0000}, {"group.txt", 0464}};
  for (const auto& [name, mode] : files) {
    write_file(dir / name, "x");
    ::chmod((dir / name).c_str(), mode);
  }
  TestHost host;
  std::vector<FindEntry> found;
  ASSERT_EQ(host.find(dir / "*.txt", kAttrFiles, found), kOk);
  ASSERT_EQ(found.size(), files.size());
  for (const FindEntry& e : found) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ((e.attr & kAttrReadOnly) != 0, ::access((dir / e.name).c_str(), W_OK) != 0);
  }
}

// A name is opened as given, or else found without regard to case.
TEST(RecordFiles, OpenFindsTheNameInAnyCase) {
  TempDir dir;
  ::mkdir((dir / "Docs").c_str(), 0755);
  write_file(dir / "Docs/Notes.txt", "abc");
  TestHost host;
  for (const std::string name : {"Docs/Notes.txt", "DOCS/NOTES.TXT", "docs/notes.txt"}) {
    SCOPED_TRACE(name);
    RecordFile f(host);
    ASSERT_EQ(f.open(dir / name, 1, OpenMode::ReadOnly), kOk);
    uint64_t size = 0;
    EXPECT_EQ(f.size(size), kOk);
    EXPECT_EQ(size, 3u);
    f.close();
  }
  RecordFile f(host);
  EXPECT_EQ(f.open(dir / "DOCS/OTHER.TXT", 1, OpenMode::ReadOnly), kFileNotFound);
  EXPECT_EQ(f.open(dir / "NONE/NOTES.TXT", 1, OpenMode::ReadOnly), kPathNotFound);
}

// A name found in no spelling is made, removed and looked for again under
// that spelling (without searching the folder each time, as the sort does
// with its run files); once the program makes it in another spelling, that
// file is the one every lookup and create finds.
TEST(RecordFiles, ANameMadeInAnotherSpellingIsFoundUnderEither) {
  TempDir dir;
  PosixHost host;
  const std::string upper = dir / "RUN.X$A", lower = dir / "run.x$a";
  RecordFile f(host);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_FALSE(host.file_listed(upper));
    EXPECT_EQ(host.kind_of(upper), FileKind::Missing);
    ASSERT_EQ(f.create(upper, 1), kOk);
    ASSERT_EQ(f.close(), kOk);
    EXPECT_TRUE(host.file_listed(upper));
    ASSERT_EQ(host.remove(upper), kOk);
  }
  ASSERT_EQ(f.create(lower, 1), kOk);
  ASSERT_EQ(f.close(), kOk);
  EXPECT_TRUE(host.file_listed(upper));
  EXPECT_EQ(host.kind_of(upper), FileKind::Regular);
  ASSERT_EQ(f.open(upper, 1, OpenMode::ReadOnly), kOk);
  ASSERT_EQ(f.close(), kOk);
  ASSERT_EQ(f.create(upper, 1), kOk);  // the file there is the one written
  ASSERT_EQ(f.close(), kOk);
  EXPECT_EQ(testsupport::list_dir(dir.path()), std::vector<std::string>{"run.x$a"});
}

// Names looked for all at once before they are made: one standing in
// another spelling is still the file written; the others are made as named.
TEST(RecordFiles, NamesLookedForTogetherStillFindAnotherSpelling) {
  TempDir dir;
  write_file(dir / "w.i$b", "old");
  PosixHost host;
  const std::vector<std::string> names = {dir / "W.I$A", dir / "W.I$B", dir / "W.I$C"};
  host.will_make(names);
  for (const std::string& name : names) {
    RecordFile f(host);
    ASSERT_EQ(f.create(name, 1), kOk);
    size_t done = 0;
    ASSERT_EQ(f.write_block("new", 3, done), kOk);
    ASSERT_EQ(f.close(), kOk);
  }
  EXPECT_EQ(testsupport::list_dir(dir.path()), (std::vector<std::string>{"W.I$A", "W.I$C", "w.i$b"}));
  EXPECT_EQ(testsupport::read_file(dir / "w.i$b"), "new");
}

TEST(DirectorySearch, BackslashesAndDriveMapping) {
  TempDir dir;
  ::mkdir((dir / "DOCS").c_str(), 0755);
  write_file(dir / "DOCS/one.txt", "1");
  TestHost host;
  host.settings["QUOR_DRIVE_D"] = dir.path();
  std::vector<FindEntry> found;
  ASSERT_EQ(host.find("D:\\docs\\*.TXT", kAttrFiles, found), kOk);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "one.txt");
  EXPECT_EQ(found[0].size, 1);
  EXPECT_EQ(host.find("Q:\\docs\\*.TXT", kAttrFiles, found), kPathNotFound);
  EXPECT_TRUE(host.drive_mapped('d'));
  EXPECT_FALSE(host.drive_mapped('Q'));
}

TEST(RecordFiles, BlockReadsReportCountsAndReadPastEndIsError100) {
  TempDir dir;
  TestHost host;
  RecordFile f(host);
  ASSERT_EQ(f.create(dir / "R.DAT", 4), kOk);
  size_t done = 0;
  ASSERT_EQ(f.write_block("AAAABBBBCCCC", 3, done), kOk);
  EXPECT_EQ(done, 3u);
  ASSERT_EQ(f.close(), kOk);

  ASSERT_EQ(f.open(dir / "r.dat", 4, OpenMode::ReadOnly), kOk);  // case-insensitive
  uint64_t records = 0;
  ASSERT_EQ(f.size(records), kOk);
  EXPECT_EQ(records, 3u);
  char buf[16] = {};
  ASSERT_EQ(f.seek(1), kOk);
  ASSERT_EQ(f.read_block(buf, 4, done), kOk);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(std::string(buf, 8), "BBBBCCCC");
  bool at_end = false;
  ASSERT_EQ(f.eof(at_end), kOk);
  EXPECT_TRUE(at_end);
  EXPECT_EQ(f.read_record(buf), kDiskRead);
  ASSERT_EQ(f.close(), kOk);
  EXPECT_EQ(f.read_record(buf), kFileNotOpen);
}

TEST(RecordFiles, OpenErrorsMapToDosNumbers) {
  TempDir dir;
  TestHost host;
  RecordFile f(host);
  EXPECT_EQ(f.open(dir / "missing.dat", 1, OpenMode::ReadOnly), kFileNotFound);
  EXPECT_EQ(f.open(dir / "nodir/missing.dat", 1, OpenMode::ReadOnly), kPathNotFound);
  EXPECT_EQ(f.create(dir / "nodir/new.dat", 1), kPathNotFound);
  ::mkdir((dir / "sub").c_str(), 0755);
  EXPECT_EQ(f.open(dir / "sub", 1, OpenMode::ReadOnly), kAccessDenied);
  EXPECT_EQ(dos_error_from_errno(EMFILE), kTooManyOpenFiles);
  EXPECT_EQ(dos_error_from_errno(EROFS), kAccessDenied);
  EXPECT_EQ(dos_error_from_errno(EBADF), kInvalidHandle);
}

TEST(RecordFiles, InjectedShortWriteReportsFewerRecords) {
  TempDir dir;
  TestHost host;
  RecordFile f(host);
  ASSERT_EQ(f.create(dir / "S.DAT", 2), kOk);
  host.fault_write(1, WriteFault::Short);
  size_t done = 0;
  ASSERT_EQ(f.write_block("aabbccdd", 4, done), kOk);
  EXPECT_EQ(done, 2u);
  host.fault_write(1, WriteFault::Fail);
  EXPECT_EQ(f.write_block("aabbccdd", 4, done), kDiskWrite);
}

// A test host that counts the file calls a record file makes.
class CallCountingHost : public TestHost {
 public:
  ErrorCode read(Handle h, void* buf, size_t bytes, size_t& done) override {
    ++reads;
    return TestHost::read(h, buf, bytes, done);
  }
  ErrorCode write(Handle h, const void* buf, size_t bytes, size_t& done) override {
    ++writes;
    return TestHost::write(h, buf, bytes, done);
  }
  ErrorCode seek(Handle h, uint64_t offset) override {
    ++seeks;
    return TestHost::seek(h, offset);
  }
  ErrorCode file_size(Handle h, uint64_t& bytes) override {
    ++sizes;
    return TestHost::file_size(h, bytes);
  }
  int calls() const { return reads + writes + seeks + sizes; }
  int reads = 0, writes = 0, seeks = 0, sizes = 0;
};

// Record n of a test file: four bytes that name it.
std::string record_of(int n) {
  return std::to_string(10000 + n % 10000).substr(1);
}

std::string records_from(int first, int last) {
  std::string s;
  for (int n = first; n <= last; ++n) s += record_of(n);
  return s;
}

// Records of 4 bytes: the buffer holds 8192 of them.
constexpr int kPerBuffer = static_cast<int>(RecordFile::kBufferBytes / 4);

TEST(BufferedRecordFiles, AReaderCostsOneReadPerBufferAndTheEndTestNoCallPerRecord) {
  TempDir dir;
  const int n = 2 * kPerBuffer + 10;
  write_file(dir / "R.DAT", records_from(1, n) + "xy");  // a torn record at the end
  CallCountingHost host;
  RecordFile f(host);
  ASSERT_EQ(f.open(dir / "R.DAT", 4, OpenMode::ReadOnly), kOk);
  std::string got;
  char buf[4];
  for (bool at_end = false; !at_end;) {
    ASSERT_EQ(f.read_record(buf), kOk);
    got.append(buf, 4);
    ASSERT_EQ(f.eof(at_end), kOk);
  }
  EXPECT_EQ(got, records_from(1, n));
  EXPECT_EQ(f.read_record(buf), kDiskRead);  // the torn record is not one
  EXPECT_EQ(f.position(), static_cast<uint64_t>(n));
  EXPECT_EQ(host.reads, 3);
  EXPECT_EQ(host.sizes, 1);
  EXPECT_EQ(host.seeks, 0);

  // Seeks that land inside the buffer cost nothing; one outside it reads once.
  int before = host.calls();
  ASSERT_EQ(f.seek(n - 1), kOk);
  ASSERT_EQ(f.read_record(buf), kOk);
  EXPECT_EQ(std::string(buf, 4), record_of(n));
  ASSERT_EQ(f.seek(n - 5), kOk);
  ASSERT_EQ(f.read_record(buf), kOk);
  EXPECT_EQ(std::string(buf, 4), record_of(n - 4));
  EXPECT_EQ(host.calls(), before);
  ASSERT_EQ(f.seek(0), kOk);
  ASSERT_EQ(f.read_record(buf), kOk);
  EXPECT_EQ(std::string(buf, 4), record_of(1));
  EXPECT_EQ(host.calls(), before + 2);  // one seek, one read

  // A block read as large as the buffer goes straight to the caller.
  std::string big(RecordFile::kBufferBytes + 8, '\0');
  size_t done = 0;
  ASSERT_EQ(f.seek(kPerBuffer + 1), kOk);
  before = host.reads;
  ASSERT_EQ(f.read_block(big.data(), kPerBuffer + 2, done), kOk);
  EXPECT_EQ(done, static_cast<size_t>(kPerBuffer + 2));
  EXPECT_EQ(big, records_from(kPerBuffer + 2, 2 * kPerBuffer + 3));
  EXPECT_EQ(host.reads, before + 1);
}

TEST(BufferedRecordFiles, RecordWritesGoOutOneBufferAtATimeAndAtClose) {
  TempDir dir;
  CallCountingHost host;
  RecordFile f(host);
  ASSERT_EQ(f.create(dir / "W.DAT", 4), kOk);
  const int n = 2 * kPerBuffer + 3;
  for (int i = 1; i <= n; ++i) ASSERT_EQ(f.write_record(record_of(i).data()), kOk);
  EXPECT_EQ(host.writes, 2);
  uint64_t records = 0;
  bool at_end = false;
  ASSERT_EQ(f.eof(at_end), kOk);  // the size counts the waiting records
  EXPECT_TRUE(at_end);
  EXPECT_EQ(host.sizes, 0);
  ASSERT_EQ(f.close(), kOk);
  EXPECT_EQ(host.writes, 3);
  EXPECT_EQ(testsupport::read_file(dir / "W.DAT"), records_from(1, n));

  // Overwriting in place, reading back through the same file, then appending.
  ASSERT_EQ(f.open(dir / "W.DAT", 4, OpenMode::ReadWrite), kOk);
  char buf[4];
  ASSERT_EQ(f.read_record(buf), kOk);  // fills the read-ahead
  ASSERT_EQ(f.seek(1), kOk);
  ASSERT_EQ(f.write_record("AAAA"), kOk);
  ASSERT_EQ(f.write_record("BBBB"), kOk);
  ASSERT_EQ(f.seek(1), kOk);  // a read sees what waits to be written
  ASSERT_EQ(f.read_record(buf), kOk);
  EXPECT_EQ(std::string(buf, 4), "AAAA");
  ASSERT_EQ(f.read_record(buf), kOk);
  EXPECT_EQ(std::string(buf, 4), "BBBB");
  ASSERT_EQ(f.read_record(buf), kOk);
  EXPECT_EQ(std::string(buf, 4), record_of(4));
  ASSERT_EQ(f.seek(static_cast<uint64_t>(n)), kOk);
  ASSERT_EQ(f.write_record("ZZZZ"), kOk);
  ASSERT_EQ(f.size(records), kOk);
  EXPECT_EQ(records, static_cast<uint64_t>(n + 1));
  ASSERT_EQ(f.close(), kOk);
  EXPECT_EQ(testsupport::read_file(dir / "W.DAT"), record_of(1) + "AAAABBBB" + records_from(4, n) + "ZZZZ");
}

TEST(BufferedRecordFiles, AFlushThatComesBackShortIsError101AndKeepsRecordsWhole) {
  TempDir dir;
  TestHost host;
  RecordFile f(host);
  ASSERT_EQ(f.create(dir / "S.DAT", 4), kOk);
  for (int i = 1; i <= 5; ++i) ASSERT_EQ(f.write_record(record_of(i).data()), kOk);
  // Half of 20 bytes reach the disk: two whole records and half of one.
  host.fault_write(1, WriteFault::Short);
  EXPECT_EQ(f.seek(9), kDiskWrite);
  EXPECT_EQ(f.position(), 2u);  // after the last whole record written
  // What follows starts on the record boundary, over the torn half.
  ASSERT_EQ(f.write_record("CCCC"), kOk);
  ASSERT_EQ(f.close(), kOk);
  EXPECT_EQ(testsupport::read_file(dir / "S.DAT"), records_from(1, 2) + "CCCC");

  // A flush at close that comes back short is reported by close.
  ASSERT_EQ(f.create(dir / "S.DAT", 4), kOk);
  ASSERT_EQ(f.write_record("AAAA"), kOk);
  host.fault_write(1, WriteFault::Short);
  EXPECT_EQ(f.close(), kDiskWrite);
  EXPECT_EQ(testsupport::read_file(dir / "S.DAT"), "AA");  // the torn half, as the disk took it
}

TEST(BufferedRecordFiles, AFailedFlushInsideAWriteIsReportedByThatWrite) {
  TempDir dir;
  TestHost host;
  RecordFile f(host);
  ASSERT_EQ(f.create(dir / "F.DAT", 4), kOk);
  host.fault_write(1, WriteFault::Fail);
  ErrorCode e = kOk;
  int written = 0;
  while (e == kOk && written < kPerBuffer + 1) e = f.write_record(record_of(++written).data());
  // The record that filled the buffer got the host's failure.
  EXPECT_EQ(e, kDiskWrite);
  EXPECT_EQ(written, kPerBuffer);
  EXPECT_EQ(f.position(), 0u);
  ASSERT_EQ(f.close(), kOk);
  EXPECT_EQ(testsupport::read_file(dir / "F.DAT"), "");

  // A block write first sends what waits, and reports that failure.
  ASSERT_EQ(f.create(dir / "F.DAT", 4), kOk);
  ASSERT_EQ(f.write_record("AAAA"), kOk);
  host.fault_write(1, WriteFault::Fail);
  size_t done = 9;
  EXPECT_EQ(f.write_block("BBBBCCCC", 2, done), kDiskWrite);
  EXPECT_EQ(done, 0u);
  ASSERT_EQ(f.write_block("BBBBCCCC", 2, done), kOk);
  ASSERT_EQ(f.close(), kOk);
  EXPECT_EQ(testsupport::read_file(dir / "F.DAT"), "BBBBCCCC");
}

struct TextCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // lines read until eof is true after a read
};

TEST(TextFiles, LineEndsAndEndOfFileBehaveAsTheOriginalRuntime) {
  const std::vector<TextCase> cases = {
      {"crlf", "A\r\nB\r\n", {"A", "B"}},
      {"no final line end", "A\r\nB", {"A", "B"}},
      {"lone lf", "A\nB\n", {"A", "B"}},
      {"lone cr", "A\rB\r", {"A", "B"}},
      {"mixed", "A\n\rB\r\nC", {"A", "", "B", "C"}},
      {"empty file gives one empty line", "", {""}},
      {"blank line before end", "A\r\n\r\n", {"A", ""}},
      {"ctrl-z ends the file", "A\r\nB\x1a" "C\r\n", {"A", "B"}},
      {"ctrl-z at start", "\x1a" "A", {""}},
  };
  TempDir dir;
  TestHost host;
  for (const auto& c : cases) {
    write_file(dir / "t.txt", c.bytes);
    TextReader r(host);
    ASSERT_EQ(r.open(dir / "T.TXT"), kOk) << c.name;
    std::vector<std::string> got;
    bool at_end = false;
    do {
      std::string line;
      ASSERT_EQ(r.read_line(line), kOk);
      got.push_back(line);
      ASSERT_EQ(r.eof(at_end), kOk);
    } while (!at_end && got.size() < 10);
    EXPECT_EQ(got, c.lines) << c.name;
    EXPECT_EQ(r.close(), kOk);
  }
}

TEST(TextFiles, WritingUsesCrLfAndAppendKeepsWhatIsThere) {
  TempDir dir;
  TestHost host;
  {
    TextWriter w(host);
    ASSERT_EQ(w.create(dir / "out.txt"), kOk);
    ASSERT_EQ(w.write_line("one"), kOk);
    ASSERT_EQ(w.close(), kOk);
  }
  {
    TextWriter w(host);
    ASSERT_EQ(w.append(dir / "OUT.TXT"), kOk);
    ASSERT_EQ(w.write("two"), kOk);
    ASSERT_EQ(w.write_line(""), kOk);
    ASSERT_EQ(w.close(), kOk);
  }
  EXPECT_EQ(testsupport::read_file(dir / "out.txt"), "one\r\ntwo\r\n");
}

TEST(Names, TranslationAndWildcards) {
  auto drives = [](char d) { return d == 'C' ? std::string("/srv/dosc") : std::string(); };
  std::string p;
  ASSERT_EQ(translate_name("C:\\CONFIG.SYS", drives, p), kOk);
  EXPECT_EQ(p, "/srv/dosc/CONFIG.SYS");
  ASSERT_EQ(translate_name("c:books", drives, p), kOk);
  EXPECT_EQ(p, "/srv/dosc/books");
  ASSERT_EQ(translate_name("docs\\a.txt", drives, p), kOk);
  EXPECT_EQ(p, "docs/a.txt");
  EXPECT_EQ(translate_name("E:\\x", drives, p), kPathNotFound);

  EXPECT_TRUE(wildcard_match("*.TXT", "a.txt"));
  EXPECT_TRUE(wildcard_match("*.*", "README"));
  EXPECT_FALSE(wildcard_match("*.TXT", "a.txt.bak"));
  EXPECT_TRUE(wildcard_match("DOC?.*", "doc1.txt"));
  EXPECT_FALSE(wildcard_match("DOC?.*", "doc12.txt"));
  EXPECT_TRUE(wildcard_match("*", "anything"));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(TemporaryNames, StandForTheFileTheyWillReplace) {
  TestHost host;
  const std::string made = host.temp_name_for("DIR\\B.QUT");
  EXPECT_EQ(name_without_temp_part(made), "DIR\\B.QUT");
  struct Case {
    const char* name;
    const char* known;
  } cases[] = {
      {"B.QUQ.~23464.tw2z3b8c94f0", "B.QUQ"},
      {"B.QUQ.~23464_3", "B.QUQ"},          // an earlier release's form
      {"B.QUQ", "B.QUQ"},
      {"notes.~draft", "notes.~draft"},      // no process number
      {"B.QUQ.~12.", "B.QUQ.~12."},          // no letters
      {"a.~1.x/B.QUT", "a.~1.x/B.QUT"},      // a folder of that form: the name is whole
      {"W\\B.~77.rn28qdxotv1f.I$A", "W\\B.I$A"},  // a work file of a temporary base
  };
  for (const Case& c : cases) EXPECT_EQ(name_without_temp_part(c.name), c.known) << c.name;
}

TEST(TemporaryNames, ANewFileWhereNoneCanBeMadeIsARefusalOrAMissingFolder) {
  TestHost host;
  Handle h = kNoHandle;
  // The folder is there but takes no files (the proc file system).
  struct stat proc {};
  if (::stat("/proc/self", &proc) == 0) {
    EXPECT_EQ(host.create_new("/proc/X.QUT", h), kAccessDenied);
  }
  testsupport::TempDir dir;
  EXPECT_EQ(host.create_new(dir / "gone/X.QUT", h), kPathNotFound);
}

}  // namespace
}  // namespace platform
