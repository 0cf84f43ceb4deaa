#include "quor/source_walk.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/test_host.h"
#include "tests/support/program_run.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using testsupport::write_file;

class Walk : public ::testing::Test {
 protected:
  std::vector<std::string> walk(const std::vector<std::string>& paths, bool expect_ok = true) {
    result = WalkResult{};
    error.clear();
    bool ok = walk_sources(host, paths, own, result, error);
    EXPECT_EQ(ok, expect_ok) << error;
    std::vector<std::string> got;
    for (const SourceFile& f : result.files) got.push_back(f.path.substr(dir.path().size() + 1) + "=" + f.name);
    return got;
  }

  testsupport::TempDir dir;
  platform::TestHost host;
  std::set<FileId> own;
  WalkResult result;
  std::string error;
};

TEST_F(Walk, FoldersAreWalkedInNameOrderSkippingHiddenEntriesAndLinkLoops) {
  fs::create_directories(dir / "t/b/deep");
  fs::create_directories(dir / "t/.git");
  write_file(dir / "t/b/deep/z.txt", "z");
  write_file(dir / "t/b.txt", "b");
  write_file(dir / "t/a.txt", "a");
  write_file(dir / "t/B.md", "B");
  write_file(dir / "t/.hidden", "h");
  write_file(dir / "t/.git/config", "c");
  fs::create_directory_symlink("..", dir / "t/b/up");        // a loop back to t
  fs::create_symlink("nowhere.txt", dir / "t/b/broken.txt");  // a link to nothing
  fs::create_symlink("../a.txt", dir / "t/b/alias.txt");      // a link to a file is the file

  EXPECT_EQ(walk({dir / "t"}), (std::vector<std::string>{"t/B.md=B.md", "t/a.txt=a.txt", "t/b/alias.txt=alias.txt",
                                                        "t/b/deep/z.txt=z.txt", "t/b.txt=b.txt"}));
  EXPECT_EQ(result.skipped.hidden, 2);
  EXPECT_EQ(result.skipped.broken_links, 1);
  EXPECT_EQ(result.skipped.repeated_folders, 1);
}

TEST_F(Walk, AFolderReachedTwiceIsWalkedWhereTheNameOrderFirstReachesIt) {
  // The tree is listed side by side before it is walked: the walk must still
  // take a folder reached by a link where the name order reaches it first.
  for (const char* d : {"t/b/x", "t/d/y", "t/d/y/z", "u"}) fs::create_directories(dir / d);
  write_file(dir / "t/b/x/1.txt", "1");
  write_file(dir / "t/d/y/2.txt", "2");
  write_file(dir / "t/d/y/z/3.txt", "3");
  write_file(dir / "u/4.txt", "4");
  fs::create_directory_symlink("d/y", dir / "t/a");     // before d: y is walked here
  fs::create_directory_symlink("../b", dir / "t/d/c");  // after b: skipped
  fs::create_directory_symlink("../u", dir / "t/e");    // outside the tree: walked

  EXPECT_EQ(walk({dir / "t"}), (std::vector<std::string>{"t/a/2.txt=2.txt", "t/a/z/3.txt=3.txt", "t/b/x/1.txt=1.txt",
                                                        "t/e/4.txt=4.txt"}));
  EXPECT_EQ(result.skipped.repeated_folders, 2);
  // A second PATH inside the first is walked no more.
  EXPECT_EQ(walk({dir / "t", dir / "t/b"}).size(), 4u);
  EXPECT_EQ(result.skipped.repeated_folders, 3);
}

TEST_F(Walk, FilesAndPatternsAreTakenInTheOrderGiven) {
  fs::create_directories(dir / "in");
  for (const char* name : {"one.TXT", "two.txt", "three.doc", ".dot.txt"}) write_file(dir / ("in/" + std::string(name)), name);
  // A pattern is expanded as QUORCONV expands its file pattern: any case,
  // sorted by name, hidden files included.
  EXPECT_EQ(walk({dir / "in/three.doc", dir / "in/*.txt"}),
            (std::vector<std::string>{"in/three.doc=three.doc", "in/.dot.txt=.dot.txt", "in/one.TXT=one.TXT",
                                      "in/two.txt=two.txt"}));
}

TEST_F(Walk, TheTextbaseBeingBuiltIsNeverTakenAsText) {
  fs::create_directories(dir / "in");
  write_file(dir / "in/note.txt", "n");
  write_file(dir / "in/BASE.QUT", "old");
  platform::FolderEntry e;
  ASSERT_EQ(host.path_entry(dir / "in/BASE.QUT", e), platform::kOk);
  own.insert(FileId{e.device, e.inode});
  EXPECT_EQ(walk({dir / "in"}), std::vector<std::string>{"in/note.txt=note.txt"});
}

TEST_F(Walk, APathThatNamesNothingIsAnErrorNamingIt) {
  walk({dir / "missing"}, false);
  EXPECT_EQ(error, dir / "missing" + ": file not found");
  walk({dir / "*.none"}, false);
  EXPECT_EQ(error, dir / "*.none" + ": no file matches");
}

}  // namespace
}  // namespace quor
