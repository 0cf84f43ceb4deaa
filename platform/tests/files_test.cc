#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "platform/dos_names.h"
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
