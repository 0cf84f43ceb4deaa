// quor build in-process on fixture folders (the files it writes, its
// summary, its errors) and as a program beside the three utilities.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/test_host.h"
#include "platform/posix_host.h"
#include "query/term_lookup.h"
#include "query/textbase.h"
#include "quor/build_run.h"
#include "quor/commands.h"
#include "quor/progress.h"
#include "tests/support/index_check.h"
#include "textbase/citation_files.h"
#include "textbase/records.h"
#include "textbase/strings.h"
#include "textbase/term_rule.h"
#include "tests/support/program_run.h"
#include "tests/support/stop_code.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::write_file;

class Build : public ::testing::Test {
 protected:
  Build() : chdir(dir.path()) { fs::create_directories(dir / "in"); }

  // Runs quor build in-process; the exit code it returns or stops with.
  int build(std::vector<std::string> args) {
    host.output.clear();
    host.errors.clear();
    return testsupport::exit_code_of([&] { return build_main(host, Args(args)); });
  }

  // The text of each line record of BASE.QUT, cut at its last column.
  std::vector<std::string> lines(const std::string& base = "BASE") {
    std::string qut = read_file(dir / (base + ".QUT"));
    std::vector<std::string> out;
    for (size_t off = 0; off + textbase::kLineRecSize <= qut.size(); off += textbase::kLineRecSize) {
      textbase::LINEREC r = textbase::decode_linerec(reinterpret_cast<const uint8_t*>(qut.data()) + off);
      out.emplace_back(r.text.data(), r.last);
    }
    return out;
  }

  textbase::IndexContents index(const std::string& base = "BASE") {
    auto bytes = [&](const char* ext) {
      std::string s = read_file(dir / (base + ext));
      return std::vector<uint8_t>(s.begin(), s.end());
    };
    auto quq = bytes(".QUQ"), qui = bytes(".QUI"), qul = bytes(".QUL");
    return textbase::decode_index(quq, qui, qul);
  }

  std::vector<std::string> terms(const std::string& base = "BASE") {
    std::vector<std::string> out;
    for (const textbase::TERMREC& t : index(base).terms) {
      std::string s(t.term.begin(), t.term.end());
      out.push_back(s.substr(0, s.find(' ')));
    }
    return out;
  }

  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir;
  platform::TestHost host;
};

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

bool has(const std::vector<std::string>& v, const std::string& x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST_F(Build, LongLinesAreWrappedBetweenWordsSoEveryWordIsIndexed) {
  write_file(dir / "in/notes.txt", repeat("word ", 30) + "kangaroo\n" + "\t\tindented " + std::string(70, 'y') + "\n" +
                                       std::string(100, 'x') + " end\n");
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  std::string w16 = repeat("word ", 16);
  w16.pop_back();
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         w16,                                  // 80 columns: the break falls on the space after
                         repeat("word ", 14) + "kangaroo",     // what stood past column 80
                         "                indented",           // tabs expanded before the break
                         std::string(70, 'y'),
                         std::string(80, 'x'),                 // a word longer than 80 is broken at 80
                         std::string(20, 'x') + " end",
                     }));
  std::vector<std::string> t = terms();
  EXPECT_TRUE(has(t, "KANGAROO"));
  EXPECT_TRUE(has(t, "END"));
  EXPECT_NE(host.output.find("3 continued past column 80"), std::string::npos) << host.output;
}

// Today's words: accents folded, digits and identifiers kept whole, words
// of 2 characters indexed, long words cut at 16; the index keeps the
// invariants its readers rely on, read by the rule.
TEST_F(Build, CutsTodaysWordsByDefaultAndDosTermsAsQuorcite) {
  write_file(dir / "in/notes.txt",
             "Caf\xC3\xA9 cafe CAF\xC3\x89 Stra\xC3\x9F" "e strasse na\xC3\xAFve\n"
             "bzip2 ipv6 x86 ext4 i2c sha256 utf8 2024 404 0x1f\n"
             "pthread_create(O_RDONLY) x86_64 __init__ e-mail\n"
             "ls cp rm go io a I internationalization\n");
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  std::vector<std::string> t = terms();
  for (const char* w : {"CAFE", "STRASSE", "NAIVE", "BZIP2", "IPV6", "X86", "EXT4", "I2C", "SHA256", "UTF8", "2024",
                        "404", "0X1F", "PTHREAD_CREATE", "O_RDONLY", "X86_64", "__INIT__", "EMAIL", "LS", "CP", "RM",
                        "GO", "IO", "INTERNATIONALIZA"})
    EXPECT_TRUE(has(t, w)) << w;
  for (const char* w : {"CAF", "STRA", "BZIP", "PTHREAD", "INIT", "A", "I", "TION"}) EXPECT_FALSE(has(t, w)) << w;
  EXPECT_EQ(textbase::check_index(index(), textbase::TermRule::words()), std::vector<std::string>{});
  // CAFE stands in its line once for the three spellings.
  for (const textbase::TERMREC& r : index().terms)
    if (std::string(r.term.data(), 4) == "CAFE" && r.term[4] == ' ') EXPECT_EQ(r.count, 1);

  ASSERT_EQ(build({"--dos-terms", "BASE", "in"}), 0) << host.errors;
  t = terms();
  for (const char* w : {"CAF", "STRA", "BZIP", "PTHREAD", "CREATE", "INTERNATIONALIZA", "TION"})
    EXPECT_TRUE(has(t, w)) << w;
  for (const char* w : {"NAIVE", "BZIP2", "LS", "X86"}) EXPECT_FALSE(has(t, w)) << w;
  EXPECT_EQ(textbase::check_index(index()), std::vector<std::string>{});
}

// The DOS edition reads a textbase of today's words by QUORCITE's rules
// alone (HASHDIR and forward scans) and still finds every letters-only
// term; a reader of the rule finds every term. The words are chosen so that
// terms with digits or underscores share hash values with letter terms and
// stand before (1ST, X86) or after (O_RDONLY) them.
TEST_F(Build, EveryLettersOnlyTermIsFoundByTheDosRulesAndEveryTermByTheRule) {
  write_file(dir / "in/a.txt",
             "1st ast aster astern 2nd and andes 3d ad adz\n"
             "xa x86 xavier x86_64 xaa o_rdonly oar oars oz ozone\n"
             "zz9 zebra zz zzz ab_c abc aby abz ayz azz azure 0x1f axe\n"
             "404 2024 ls lsb i2c ia iab __init _zz zzz_\n");
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  const std::vector<textbase::TERMREC> all = index().terms;
  platform::PosixHost posix;
  textbase::Runtime rt(posix);
  query::Textbase tb(posix);
  query::open_textbase(rt, tb, "BASE");
  auto letters_only = [](const textbase::Term& t) {
    for (char c : t)
      if (c != ' ' && !textbase::is_letter(c)) return false;
    return true;
  };
  for (textbase::TermRule rule : {textbase::TermRule::quorcite(), textbase::TermRule::words()}) {
    tb.rule = rule;
    int found = 0;
    for (size_t n = 0; n < all.size(); ++n) {
      const textbase::Term& t = all[n].term;
      if (rule.is_quorcite() && !letters_only(t)) continue;
      const std::string name(textbase::term_text(t));
      EXPECT_EQ(query::TERMRECOF(rt, tb.index(), t), static_cast<int32_t>(n + 1)) << name << " " << rule.name();
      if (name.find(' ') > 3 || !rule.is_quorcite())
        EXPECT_EQ(query::NEARTERMOF(rt, tb.index(), t), static_cast<int32_t>(n + 1)) << name << " " << rule.name();
      ++found;
    }
    EXPECT_GT(found, 20) << rule.name();
  }
  // Every hash directory entry names a term that begins with a letter: the
  // terms that begin with a digit or '_' lengthen no scan to a letter term.
  for (int32_t entry : index().hashdir)
    if (entry != 0) EXPECT_TRUE(textbase::is_letter(all[static_cast<size_t>(entry - 1)].term[0])) << entry;
  // And the DOS rules find every term that begins with a letter, X86 and
  // O_RDONLY too, as the DOS edition's browse list may hand them over.
  tb.rule = textbase::TermRule::quorcite();
  for (size_t n = 0; n < all.size(); ++n)
    if (textbase::is_letter(all[n].term[0]))
      EXPECT_EQ(query::TERMRECOF(rt, tb.index(), all[n].term), static_cast<int32_t>(n + 1))
          << textbase::term_text(all[n].term);
  // The browse list of the rule: a typed prefix stands on the first term
  // that begins with it.
  tb.rule = textbase::TermRule::words();
  auto near = [&](const char* typed) {
    int32_t r = query::NEARTERMOF(rt, tb.index(), textbase::make_term(typed));
    return r == 0 ? std::string() : std::string(textbase::TRIMRIGHT(textbase::term_text(all[r - 1].term)));
  };
  EXPECT_EQ(near("X8"), "X86");
  EXPECT_EQ(near("XA"), "XA");
  EXPECT_EQ(near("O_"), "O_RDONLY");
  EXPECT_EQ(near("4"), "404");
  EXPECT_EQ(near("QQ"), "");
}

TEST_F(Build, ABreakAddsNoEmptyLineAndKeepsTheTabStopsOfTheFilesLine) {
  struct Case {
    const char* rule;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"only a space past column 80", std::string(80, 'c') + " \nnext\n", {std::string(80, 'c'), "next"}},
      {"only spaces and a tab past it", std::string(80, 'c') + "  \t \r\nnext\n", {std::string(80, 'c'), "next"}},
      // The tab stands at column 84 of the file: x at 89, column 13 of the
      // continuation that begins at 77.
      {"a tab after the break", std::string(75, 'a') + " bcdefgh\tx\n", {std::string(75, 'a'), "bcdefgh     x"}},
      {"a tab after a break at a space",
       std::string(80, 'a') + "  bc\tx\n",  // the continuation begins at 83; the tab at 85 reaches 89
       {std::string(80, 'a'), "bc    x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    write_file(dir / "in/a.txt", c.text);
    ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
    EXPECT_EQ(lines(), c.lines);
  }
}

TEST_F(Build, NoWrapCutsAtColumn80AsQuorconvDoes) {
  write_file(dir / "in/notes.txt", repeat("word ", 30) + "kangaroo\n");
  ASSERT_EQ(build({"--no-wrap", "BASE", "in"}), 0) << host.errors;
  EXPECT_EQ(lines(), std::vector<std::string>{repeat("word ", 16).substr(0, 79)});
  EXPECT_FALSE(has(terms(), "KANGAROO"));
  EXPECT_NE(host.output.find("  cut                     1  line cut at column 80, 78 bytes (--no-wrap)\n"),
            std::string::npos)
      << host.output;
}

// Whatever the fields cut is counted in the summary, one row each.
TEST_F(Build, TheSummarySaysWhatWasCutAndHowMuch) {
  write_file(dir / "in/a_long_file_name.txt", "internationalization and INTERNATIONALIZATION\nhyper" +
                                                  std::string(30, 'x') + "\n");
  write_file(dir / "in/log.txt", repeat("line\n", 70000));
  write_file(dir / "in/short.txt", "plain\n");
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  EXPECT_NE(host.output.find("\n  cut                     3  words longer than 16 characters, kept to their first "
                             "16 (2 distinct)\n"
                             "                          1  file name longer than 12 characters, a document's name "
                             "their first 12\n"
                             "                          1  file longer than 65,535 lines, kept as 2 documents of "
                             "at most 65,535\n"),
            std::string::npos)
      << host.output;
  // quor info says it again, from the build record, naming the words.
  host.output.clear();
  EXPECT_EQ(testsupport::exit_code_of([&] { return info_main(host, Args(std::vector<std::string>{"BASE"})); }), 0);
  EXPECT_NE(host.output.find("cut:        3 words longer than 16 characters, kept to their first 16 (2 distinct): "
                             "INTERNATIONALIZA 2, HYPERXXXXXXXXXXX 1\n"
                             "cut:        1 file name longer than 12 characters, a document's name their first 12\n"
                             "cut:        1 file longer than 65,535 lines, kept as 2 documents of at most 65,535\n"),
            std::string::npos)
      << host.output;
  write_file(dir / "in/log.txt", "line\n");
  fs::remove(dir / "in/a_long_file_name.txt");
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  EXPECT_EQ(host.output.find("  cut "), std::string::npos) << host.output;
}

TEST_F(Build, FormFeedsKeepTheirPageMeaningWhenWrapping) {
  write_file(dir / "in/a.txt", "one\r\ntwo\r\n\f\r\nthree " + repeat("long ", 20) + "\r\n");
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 55u + 2u);  // the form feed pads page 1 to 55 lines
  EXPECT_EQ(got[0], "one");
  EXPECT_EQ(got[54], "");
  EXPECT_EQ(got[55], "three " + repeat("long ", 14) + "long");
  EXPECT_EQ(got[56], "long long long long long");
}

TEST_F(Build, Utf8TextBecomesThePcCharactersAndCodePageFilesStayAsTheyAre) {
  write_file(dir / "in/de.txt", "Stra\xC3\x9F" "e \xE2\x80\x9EGr\xC3\xBCne\xE2\x80\x9C caf\xC3\xA9\n");
  write_file(dir / "in/pc.txt", "caf\x82 \xC4\xC4\n");  // not valid UTF-8: taken as code page 437
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  EXPECT_EQ(lines(), (std::vector<std::string>{"Stra\xE1" "e \"Gr\x81ne\" caf\x82", "caf\x82 \xC4\xC4"}));
  EXPECT_NE(host.output.find("2  characters, in 1 UTF-8 files"), std::string::npos) << host.output;

  ASSERT_EQ(build({"--charset", "cp437", "BASE", "in"}), 0) << host.errors;
  EXPECT_EQ(lines()[0], "Stra\xC3\x9F" "e \xE2\x80\x9EGr\xC3\xBCne\xE2\x80\x9C caf\xC3\xA9");
  ASSERT_EQ(build({"--charset=utf8", "BASE", "in"}), 0) << host.errors;
  EXPECT_EQ(lines()[1], "caf? ??");
}

TEST_F(Build, AFileLongerThanOneReadIsCheckedWholeBeforeItIsTranscoded) {
  // 1.5 MB: the one multi-byte sequence (or the one byte that is not UTF-8)
  // stands past the first megabyte read.
  std::string plain = repeat("plain ascii text\n", 90000);
  write_file(dir / "in/a.txt", plain + "caf\xC3\xA9\n");
  write_file(dir / "in/b.txt", plain + "caf\xC3\xA9 \x82\n");
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 2u * 90001u);
  EXPECT_EQ(got[90000], "caf\x82");                         // transcoded
  EXPECT_EQ(got.back(), "caf\xC3\xA9 \x82");                // not valid UTF-8: as it is
  EXPECT_EQ(got[0], "plain ascii text");
}

TEST_F(Build, FilesThatAreNotTextAreSkippedAndCounted) {
  write_file(dir / "in/a.txt", "alpha\n");
  write_file(dir / "in/b.bin", std::string("PK\x03\x04\0\0", 6) + "data");
  write_file(dir / "in/c.txt", std::string(9000, 'c') + std::string(1, '\0'));  // a NUL past 8 KB: text
  ASSERT_EQ(build({"--no-wrap", "BASE", "in"}), 0) << host.errors;
  std::string qud = read_file(dir / "BASE.QUD");
  ASSERT_EQ(qud.size(), 2 * textbase::kDocRecSize);
  EXPECT_EQ(qud.substr(0, 12), "a.txt       ");
  EXPECT_EQ(qud.substr(textbase::kDocRecSize, 12), "c.txt       ");
  EXPECT_NE(host.output.find("1  1 not text"), std::string::npos) << host.output;
}

TEST_F(Build, ADocumentIsNamedByTheFirst12CharactersOfItsFileName) {
  fs::create_directories(dir / "in/chapter/deeper");
  write_file(dir / "in/chapter/deeper/a-very-long-file-name.markdown", "text\n");
  ASSERT_EQ(build({"-q", "BASE", "in"}), 0) << host.errors;
  EXPECT_EQ(read_file(dir / "BASE.QUD").substr(0, 12), "a-very-long-");
  EXPECT_EQ(host.output, "");  // -q: nothing but errors
}

TEST_F(Build, TheExclusionListIsChosenAsQuorciteChoosesIt) {
  write_file(dir / "in/a.txt", "the quick brown fox and the lazy dog\n");
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  EXPECT_EQ(terms(), (std::vector<std::string>{"BROWN", "DOG", "FOX", "LAZY", "QUICK"}));
  write_file(dir / "BASE.QUX", "quick\nlazy\n");
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  EXPECT_EQ(terms(), (std::vector<std::string>{"AND", "BROWN", "DOG", "FOX", "THE"}));
  write_file(dir / "mine.lst", "fox\n");
  ASSERT_EQ(build({"--exclude", "mine.lst", "BASE", "in"}), 0) << host.errors;
  EXPECT_FALSE(has(terms(), "FOX"));
  EXPECT_EQ(build({"--exclude", "none.lst", "BASE", "in"}), 1);
  EXPECT_EQ(host.errors, "quor build: none.lst: file not found\n");
}

TEST_F(Build, OnATerminalOneProgressLineIsRedrawnInPlaceAndErasedBeforeTheSummary) {
  for (int i = 0; i < 5; ++i) write_file(dir / ("in/f" + std::to_string(i) + ".txt"), repeat("some words here\n", 50));
  host.err_terminal = true;
  host.clock_step_seconds = 0.3;  // every reading of the clock a third of a second on
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  EXPECT_NE(host.errors.find("\rreading  5 of 5 files  100%"), std::string::npos) << host.errors;
  EXPECT_NE(host.errors.find("\rciting   "), std::string::npos) << host.errors;
  EXPECT_NE(host.errors.find("\rsorting  26 of 26 term sets  100%"), std::string::npos) << host.errors;
  EXPECT_EQ(host.errors.find('\n'), std::string::npos) << host.errors;  // one line, redrawn
  EXPECT_EQ(host.errors.back(), '\r');                                  // and erased at the end
  EXPECT_EQ(host.output.rfind("Built BASE in ", 0), 0u) << host.output;

  ASSERT_EQ(build({"-q", "BASE", "in"}), 0);
  EXPECT_EQ(host.errors, "");
  EXPECT_EQ(host.output, "");
  host.err_terminal = false;
  ASSERT_EQ(build({"BASE", "in"}), 0);
  EXPECT_EQ(host.errors, "");  // not a terminal: the summary only
}

TEST(Progress, TheLineSaysThePhaseTheShareDoneAndTheTimeLeft) {
  EXPECT_EQ(Progress::line_text("reading", "files", 4123, 8848, 2.75), "reading  4123 of 8848 files   46%  0:03 left");
  EXPECT_EQ(Progress::line_text("citing", "lines", 0, 100, 0.0), "citing   0 of 100 lines    0%");
  // One file read in the first half second gives no estimate of hours.
  EXPECT_EQ(Progress::line_text("reading", "files", 1, 56000, 0.5), "reading  1 of 56000 files    0%");
  EXPECT_EQ(Progress::line_text("reading", "files", 560, 56000, 1.0), "reading  560 of 56000 files    1%  1:39 left");
  EXPECT_EQ(Progress::line_text("sorting", "term sets", 26, 26, 9.0), "sorting  26 of 26 term sets  100%");
}

TEST_F(Build, UsageErrorsGiveOneLineAndTheUsage) {
  struct Case {
    std::vector<std::string> args;
    const char* first_line;
  } cases[] = {
      {{}, "quor build: the textbase name BASE is missing"},
      {{"BASE"}, "quor build: no PATH to build from, and no build record BASE.QUB to build BASE again from"},
      {{"--frobnicate", "BASE", "in"}, "quor build: unknown option '--frobnicate'"},
      {{"--charset", "latin1", "BASE", "in"}, "quor build: unknown character set 'latin1' (auto, utf8 or cp437)"},
      {{"BASE", "in", "--exclude"}, "quor build: option '--exclude' needs a value"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(build(c.args), 2);
    EXPECT_EQ(host.errors.substr(0, host.errors.find('\n')), c.first_line);
    EXPECT_NE(host.errors.find("usage: quor build [OPTIONS] BASE PATH..."), std::string::npos);
  }
  EXPECT_EQ(build({"--help"}), 0);
  EXPECT_EQ(host.output.rfind("usage: quor build", 0), 0u);
}

TEST_F(Build, NothingToBuildFromIsAnErrorThatNamesThePath) {
  EXPECT_EQ(build({"BASE", "nowhere"}), 1);
  EXPECT_EQ(host.errors, "quor build: nowhere: file not found\n");
  write_file(dir / "in/x.bin", std::string(4, '\0'));
  EXPECT_EQ(build({"BASE", "in"}), 1);
  EXPECT_EQ(host.errors, "quor build: in: no text file to index\n");
  EXPECT_EQ(testsupport::list_dir(dir.path()), std::vector<std::string>{"in"});
  // A base in a folder that takes no files: named as the user gave it, and
  // refused, not missing.
  write_file(dir / "in/a.txt", "alpha\n");
  struct stat proc {};
  if (::stat("/proc/self", &proc) == 0) {
    EXPECT_EQ(build({"/proc/X", "in"}), 1);
    EXPECT_EQ(host.errors, "quor build: /proc/X.QUT: file access denied\n");
  }
}

TEST_F(Build, AFailedBuildLeavesThePreviousTextbaseWholeAndNothingBehind) {
  write_file(dir / "in/a.txt", repeat("alpha beta gamma delta\n", 400));
  write_file(dir / "in/b.txt", repeat("epsilon zeta eta theta\n", 400));
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  write_file(dir / "in/c.txt", "iota kappa\n");

  // Every write of the build in turn fails or comes back short, in every
  // stage (the text, the document table, the work files, the index), until
  // the fault falls past the last write and the build succeeds.
  for (platform::WriteFault fault : {platform::WriteFault::Short, platform::WriteFault::Fail}) {
    std::vector<std::string> names = testsupport::list_dir(dir.path());
    std::map<std::string, std::string> before;
    for (const std::string& n : names)
      if (n != "in") before[n] = read_file(dir / n);
    int nth = 1;
    for (;; ++nth) {
      host.fault_write(nth, fault);
      int code = build({"BASE", "in"});
      host.fault_write(0, platform::WriteFault::None);
      if (code == 0) break;
      // A short write is a failure too: a build never goes on without records.
      EXPECT_EQ(code, 1) << nth;
      EXPECT_EQ(host.errors.rfind("quor build: ", 0), 0u) << host.errors;
      // The file is named as the user knows it, never by its temporary name.
      EXPECT_EQ(host.errors.find(".~"), std::string::npos) << host.errors;
      EXPECT_EQ(testsupport::list_dir(dir.path()), names) << nth;
      for (const auto& [n, bytes] : before) EXPECT_TRUE(read_file(dir / n) == bytes) << n << " after fault " << nth;
    }
    EXPECT_GT(nth, 5);
  }
}

TEST_F(Build, ASyncOrACloseThatFailsLeavesOneWholeTextbaseTheOldOrTheNew) {
  write_file(dir / "in/a.txt", repeat("alpha beta gamma delta\n", 40));
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  auto textbase = [&] {
    std::map<std::string, std::string> files;
    for (const std::string& n : testsupport::list_dir(dir.path()))
      if (n != "in") files[n] = read_file(dir / n);
    return files;
  };
  const auto old_set = textbase();
  write_file(dir / "in/b.txt", "iota kappa\n");
  for (platform::HostCall call : {platform::HostCall::Sync, platform::HostCall::Close}) {
    // The calls of a whole build, then each of them failing in turn.
    const int before = host.calls(call);
    ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
    const int calls = host.calls(call) - before;
    const auto new_set = textbase();
    ASSERT_GT(calls, 2);
    for (int nth = 1; nth <= calls; ++nth) {
      SCOPED_TRACE(testing::Message() << (call == platform::HostCall::Sync ? "sync " : "close ") << nth);
      for (const auto& [n, bytes] : old_set) write_file(dir / n, bytes);
      host.fail_call(call, nth, platform::kDiskWrite);
      const int code = build({"BASE", "in"});
      const auto now = textbase();
      EXPECT_TRUE(now == old_set || now == new_set) << "files left: " << now.size();
      if (code != 0) {
        EXPECT_EQ(code, 1);
        EXPECT_EQ(host.errors.rfind("quor build: ", 0), 0u) << host.errors;
        EXPECT_EQ(host.errors.find(".~"), std::string::npos) << host.errors;
      }
    }
  }
}

// The documents' ceiling (lowered here from 65535): more files than it, or
// long files whose documents pass it, stop with one line saying what to do,
// and the previous textbase stays as it was.
TEST_F(Build, ATreeOfMoreDocumentsThanATextbaseHoldsStopsBeforeAnythingIsReplaced) {
  write_file(dir / "in/a.txt", "alpha\n");
  write_file(dir / "in/b.txt", "beta\n");
  ASSERT_EQ(build({"BASE", "in"}), 0) << host.errors;
  const std::string qud = read_file(dir / "BASE.QUD"), qui = read_file(dir / "BASE.QUI");
  struct Case {
    const char* what;
    std::string third;  // the text of a third file
    int32_t ceiling;
    std::string error;
  } cases[] = {
      {"more files", "gamma\n", 2,
       "quor build: in: 3 files, more than the 2 documents a textbase holds: build sub-trees as separate "
       "textbases (nothing was changed)\n"},
      {"a long file's parts", repeat("gamma\n", 70000), 3,
       "quor build: in/c.txt: the documents pass 3 at this file (of 3 files; a file of more than 65,535 lines makes "
       "a document of each 65,535), more than the 3 documents a textbase holds: build sub-trees as separate "
       "textbases (nothing was changed)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(dir / "in/c.txt", c.third);
    BuildOptions options;
    options.base = "BASE";
    options.paths = {"in"};
    options.quiet = true;
    options.documents = c.ceiling;
    BuildFigures figures;
    host.errors.clear();
    EXPECT_EQ(testsupport::exit_code_of([&] { return run_build(host, options, figures); }), 1);
    EXPECT_EQ(host.errors, c.error);
    EXPECT_TRUE(read_file(dir / "BASE.QUD") == qud);
    EXPECT_TRUE(read_file(dir / "BASE.QUI") == qui);
    EXPECT_EQ(testsupport::list_dir(dir.path()).size(), 7u);  // in and the six files
  }
}

TEST_F(Build, CitationsPastTheMemoryHeldForThemGoThroughTheWorkFilesToTheSameTextbase) {
  // Two parts of text (more than 32768 lines), so that the citations may
  // outgrow the memory after the first; no citation repeated. Terms of the
  // sets of digits (A) and of other first characters (Z) too.
  const char* words[] = {"alpha", "beta", "zebra", "quick", "yak", "404", "(_0)"};
  for (int f = 0; f < 8; ++f) {
    std::string text;
    for (int l = 0; l < 5000; ++l) text += std::string(words[l % 7]) + " w" + std::to_string(f * 5000 + l) + "\n";
    write_file(dir / ("in/f" + std::to_string(f) + ".txt"), text);
  }
  BuildOptions options;
  options.base = "HELD";
  options.paths = {"in"};
  options.quiet = true;
  BuildFigures held;
  ASSERT_EQ(run_build(host, options, held), 0) << host.errors;
  EXPECT_FALSE(held.spilled);
  // At once, and after the first part (seven files of eight, a part ends
  // only with a file); held as keys, and packed from the second part.
  const size_t after_first = static_cast<size_t>(held.citations * textbase::kCitRecSize * 95 / 100);
  struct Case {
    size_t budget;
    size_t pack_from;
    bool spills;
  };
  for (const Case& c : {Case{1, options.pack_citations_from_bytes, true},
                        Case{after_first, options.pack_citations_from_bytes, true}, Case{after_first, 1, true},
                        Case{options.held_citation_bytes, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.budget) + " " + std::to_string(c.pack_from));
    options.base = "FILES";
    options.held_citation_bytes = c.budget;
    options.pack_citations_from_bytes = c.pack_from;
    BuildFigures spilled;
    ASSERT_EQ(run_build(host, options, spilled), 0) << host.errors;
    EXPECT_EQ(spilled.spilled, c.spills);
    for (const char* ext : {".QUT", ".QUD", ".QUI", ".QUL", ".QUQ"})
      EXPECT_TRUE(read_file(dir / (std::string("FILES") + ext)) == read_file(dir / (std::string("HELD") + ext))) << ext;
    EXPECT_EQ(testsupport::list_dir(dir.path()).size(), 13u);  // in, HELD.* and FILES.* (six each): no work file left
  }
}

// The three utilities and quor build on one folder of code page 437 files
// with short lines.
TEST(BuildProgram, GivesTheTextbaseTheThreeUtilitiesMake) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "in");
  write_file(dir / "in/ONE.TXT", "The fox saw a fox, and the FOX ran.\r\nAzure skies; infor-\r\nmation \x82t\x82.\r\n\f\r\nPage two\ttabbed\r\n");
  write_file(dir / "in/TWO.TXT", "A fox in Zanzibar.\nZebras zigzag.\n\x1a");
  write_file(dir / "in/EMPTY.TXT", "");
  testsupport::RunOptions options;
  options.cwd = dir.path();
  options.unset_env = {"QUOR_DRIVE_C"};
  using testsupport::bin;
  using testsupport::run_program;
  ASSERT_EQ(run_program(bin("quorconv"), {"OLD", "in/*.TXT"}, options).exit_code, 0);
  ASSERT_EQ(run_program(bin("quorcite"), {"OLD"}, options).exit_code, 0);
  ASSERT_EQ(run_program(bin("quorsort"), {"OLD"}, options).exit_code, 0);
  testsupport::RunResult r = run_program(bin("quor"), {"build", "--dos-terms", "--charset", "cp437", "--no-wrap", "NEW", "in"}, options);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output.rfind("Built NEW in ", 0), 0u) << r.output;
  for (const char* ext : {".QUT", ".QUD", ".QUI", ".QUL", ".QUQ"})
    EXPECT_EQ(read_file(dir / (std::string("NEW") + ext)), read_file(dir / (std::string("OLD") + ext))) << ext;
  EXPECT_EQ(textbase::check_index(textbase::decode_index(
                [&] { std::string s = read_file(dir / "NEW.QUQ"); return std::vector<uint8_t>(s.begin(), s.end()); }(),
                [&] { std::string s = read_file(dir / "NEW.QUI"); return std::vector<uint8_t>(s.begin(), s.end()); }(),
                [&] { std::string s = read_file(dir / "NEW.QUL"); return std::vector<uint8_t>(s.begin(), s.end()); }())),
            std::vector<std::string>{});
  EXPECT_EQ(testsupport::list_dir(dir.path()).size(), 12u);  // in, OLD.* (five) and NEW.* (six): nothing else left
}

// Enough text for the build to read, convert and cite it in several parts
// side by side (more than one part of 32768 lines, words hyphenated across
// line ends at every turn): the textbase is still the one the utilities make
// one pass at a time, with the large limits.
TEST(BuildProgram, TextCitedInPartsGivesTheUtilitiesTextbase) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "in");
  const char* words[] = {"alpha", "beta", "infor-", "mation", "zebra", "quick-", "x-ray", "THE", "and", "caf\x82"};
  uint32_t seed = 7;
  for (int f = 0; f < 45; ++f) {
    std::string text;
    for (int l = 0; l < 1000; ++l) {
      int n = static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 9;
      for (int w = 0; w < n; ++w) text += std::string(words[((seed = seed * 1103515245 + 12345) >> 16) % 10]) + " ";
      if (l % 7 == 0) text += "end-";
      text += "\r\n";
    }
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.TXT", f);
    write_file(dir / ("in/" + std::string(name)), text);
  }
  testsupport::RunOptions options;
  options.cwd = dir.path();
  options.unset_env = {"QUOR_DRIVE_C"};
  options.env = {{"QUOR_LIMITS", "large"}};
  using testsupport::bin;
  using testsupport::run_program;
  ASSERT_EQ(run_program(bin("quorconv"), {"OLD", "in/*.TXT"}, options).exit_code, 0);
  ASSERT_EQ(run_program(bin("quorcite"), {"OLD"}, options).exit_code, 0);
  ASSERT_EQ(run_program(bin("quorsort"), {"OLD"}, options).exit_code, 0);
  options.env.clear();  // quor build takes the large limits itself
  testsupport::RunResult r = run_program(bin("quor"), {"build", "--dos-terms", "--charset=cp437", "--no-wrap", "NEW", "in"}, options);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("45,000"), std::string::npos) << r.output;  // the lines
  for (const char* ext : {".QUT", ".QUD", ".QUI", ".QUL", ".QUQ"})
    EXPECT_TRUE(read_file(dir / (std::string("NEW") + ext)) == read_file(dir / (std::string("OLD") + ext))) << ext;
}

}  // namespace
}  // namespace quor
