// quor find on a textbase made by quor build names files and their own
// lines: each printed PATH:LINE:text is checked against the file itself,
// read here independently of the build.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "quor/tests/quor_fixture.h"
#include "tests/support/index_check.h"
#include "tests/support/program_run.h"
#include "textbase/build_record.h"
#include "textbase/hashdir.h"
#include "textbase/records.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using fixture::run_quor;
using testsupport::write_file;

// The lines of a file as sed counts them (split at LF; a CR before it dropped).
std::vector<std::string> file_lines(const fs::path& p) {
  std::string bytes = testsupport::read_file(p.string());
  std::vector<std::string> out;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// The words of a text: runs of ASCII letters and digits, lower-cased.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> out;
  std::string w;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      w.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    } else if (!w.empty()) {
      out.push_back(w);
      w.clear();
    }
  }
  if (!w.empty()) out.push_back(w);
  return out;
}

struct Printed {
  std::string path;
  long line = 0;
  std::string text;
};

std::vector<Printed> parse(const std::string& out) {
  std::vector<Printed> v;
  std::istringstream in(out);
  std::string l;
  while (std::getline(in, l)) {
    size_t a = l.find(':'), b = l.find(':', a + 1);
    if (a == std::string::npos || b == std::string::npos) {
      ADD_FAILURE() << "not PATH:LINE:text: " << l;
      continue;
    }
    v.push_back(Printed{l.substr(0, a), std::stol(l.substr(a + 1, b - a - 1)), l.substr(b + 1)});
  }
  return v;
}

// Every printed line names a file of `dir` whose line LINE holds the
// printed words, in order, and the query's word.
void expect_lines_hold(const fs::path& dir, const std::vector<Printed>& printed, const std::string& word) {
  for (const Printed& p : printed) {
    SCOPED_TRACE(p.path + ":" + std::to_string(p.line) + ":" + p.text);
    const fs::path file = dir / p.path;
    ASSERT_TRUE(fs::exists(file));
    std::vector<std::string> lines = file_lines(file);
    ASSERT_GE(p.line, 1);
    ASSERT_LE(p.line, static_cast<long>(lines.size()));
    const std::vector<std::string> have = words_of(lines[static_cast<size_t>(p.line - 1)]);
    EXPECT_EQ(words_of(p.text), have);
    EXPECT_NE(std::find(have.begin(), have.end(), word), have.end());
  }
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class SourceLines : public ::testing::Test {
 protected:
  SourceLines() { fs::create_directories(dir / "in/sub"); }
  testsupport::TempDir dir;
};

TEST_F(SourceLines, FindPrintsEachFilesOwnLinesWholeWithItsPath) {
  // Tabs, lines wrapped at a space and inside a word, form feeds on lines
  // of their own (padding the page), CR LF ends, blank lines, and UTF-8.
  write_file(dir / "in/a.txt", "zebra one\n\n\tzebra\ttabbed\n" + repeat("long ", 30) + "zebra end\n" +
                                   std::string(100, 'q') + " zebra broken\n");
  write_file(dir / "in/sub/b.txt", "first\r\nsecond\r\n\r\nzebra crlf\r\n\f\r\npaged zebra\r\nx\r\n");
  write_file(dir / "in/sub/c.txt", "caf\xC3\xA9 zebra\n" + repeat("line\n", 60) + "\f\f\nzebra last");
  // A form feed inside a line joins the next line to it (as QUORCONV
  // converts it), and here the joined line wraps: the lines after it keep
  // their numbers.
  write_file(dir / "in/sub/d.txt", std::string(79, 'w') + "\fzebra\njoined\nzebra after\n");
  fixture::QuorRun built = run_quor(dir.path(), {"build", "-q", "BASE", "in"});
  ASSERT_EQ(built.exit_code, 0) << built.err;

  fixture::QuorRun r = run_quor(dir.path(), {"find", "BASE", "zebra"}, {{"LANG", "C.UTF-8"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<Printed> printed = parse(r.out);
  expect_lines_hold(dir.path(), printed, "zebra");
  // Each line once (a wrapped line is one line), in order.
  std::vector<std::string> where;
  for (const Printed& p : printed) where.push_back(p.path + ":" + std::to_string(p.line));
  EXPECT_EQ(where, (std::vector<std::string>{"in/a.txt:1", "in/a.txt:3", "in/a.txt:4", "in/a.txt:5",
                                             "in/sub/b.txt:4", "in/sub/b.txt:6", "in/sub/c.txt:1",
                                             "in/sub/c.txt:63", "in/sub/d.txt:3"}));
  EXPECT_EQ(printed[2].text, repeat("long ", 30) + "zebra end");
  // -c counts that line once, as rg -c does, though two textbase lines cite LONG.
  EXPECT_EQ(run_quor(dir.path(), {"find", "-c", "BASE", "long"}).out, "1\n");
  // -c counts the distinct file lines find prints: lines wrapped at a space
  // and inside a word, skipped blank lines and form feeds between
  // citations, and answers of groups, out of line order, citing a line twice.
  for (const char* q : {"zebra", "long", "zebra, long", "long, zebra, long", "broken qqqqqqqqqqqqqqqq*"}) {
    std::set<std::string> places;
    for (const Printed& p : parse(run_quor(dir.path(), {"find", "BASE", q}).out))
      places.insert(p.path + ":" + std::to_string(p.line));
    EXPECT_EQ(run_quor(dir.path(), {"find", "-c", "BASE", q}).out, std::to_string(places.size()) + "\n") << q;
  }
  EXPECT_EQ(printed[3].text, std::string(100, 'q') + " zebra broken");
  EXPECT_EQ(printed[6].text, "caf\xC3\xA9 zebra");

  // From below the build's folder the paths are relative to where find
  // runs; a file not below it is named by its absolute path.
  fixture::QuorRun below = run_quor(dir / "in/sub", {"find", "-l", "../../BASE", "zebra"});
  EXPECT_EQ(below.out, fs::canonical(dir.path()).string() + "/in/a.txt\nb.txt\nc.txt\nd.txt\n") << below.err;
}

TEST_F(SourceLines, AFileOfMoreThan65535LinesCountsItsOwnLinesAndIsNamedOnce) {
  std::string text;
  for (int i = 1; i <= 150000; ++i) text += i == 70000 || i == 149999 ? "needle here\n" : "hay\n";
  write_file(dir / "in/big.txt", text);
  ASSERT_EQ(run_quor(dir.path(), {"build", "-q", "BASE", "in"}).exit_code, 0);
  fixture::QuorRun r = run_quor(dir.path(), {"find", "BASE", "needle"});
  EXPECT_EQ(r.out, "in/big.txt:70000:needle here\nin/big.txt:149999:needle here\n") << r.err;
  EXPECT_EQ(run_quor(dir.path(), {"find", "-l", "BASE", "needle"}).out, "in/big.txt\n");
}

TEST_F(SourceLines, NamesAndTextAreBytesAsStoredOutsideAUtf8Locale) {
  write_file(dir / "in/r\xC3\xA9sum\xC3\xA9.txt", "caf\xC3\xA9 word\n");
  ASSERT_EQ(run_quor(dir.path(), {"build", "-q", "BASE", "in"}).exit_code, 0);
  EXPECT_EQ(run_quor(dir.path(), {"find", "BASE", "word"}, {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}}).out,
            "in/r\xC3\xA9sum\xC3\xA9.txt:1:caf\xC3\xA9 word\n");
  EXPECT_EQ(run_quor(dir.path(), {"find", "BASE", "word"}, {{"LC_ALL", "C"}}).out,
            "in/r\xC3\xA9sum\xC3\xA9.txt:1:caf\x82 word\n");
  // The document's 12-character name is in the PC characters, as the DOS
  // edition and the viewer show names.
  EXPECT_EQ(testsupport::read_file(dir / "BASE.QUD").substr(0, 12), "r\x82sum\x82.txt  ");
}

TEST_F(SourceLines, ARecordOfOtherFilesOrDamagedIsIgnoredAndTheDosRulesRead) {
  write_file(dir / "in/sub/a-long-file-name.txt", "word\n");
  write_file(dir / "other.txt", "word word\n");
  ASSERT_EQ(run_quor(dir.path(), {"build", "-q", "BASE", "in"}).exit_code, 0);
  ASSERT_EQ(run_quor(dir.path(), {"build", "-q", "OTHER", "other.txt"}).exit_code, 0);
  EXPECT_NE(run_quor(dir.path(), {"info", "BASE"}).out.find("record:     BASE.QUB (made by quor build; term rule "),
            std::string::npos);
  const std::string record = testsupport::read_file(dir / "BASE.QUB");
  struct Case {
    std::string qub;
    std::string note;
  };
  for (const Case& c : {Case{testsupport::read_file(dir / "OTHER.QUB"), "made for other files"},
                        Case{record.substr(0, record.size() - 1), "truncated (CUTS section)"},
                        Case{"", "truncated"}}) {
    write_file(dir / "BASE.QUB", c.qub);
    fixture::QuorRun info = run_quor(dir.path(), {"info", "BASE"});
    EXPECT_EQ(info.exit_code, 0);
    EXPECT_NE(info.out.find("record:     BASE.QUB ignored: " + c.note + "; read by the DOS rules"), std::string::npos)
        << info.out;
    EXPECT_EQ(run_quor(dir.path(), {"find", "BASE", "word"}).out, "a-long-file-:1:word\n");
  }
}

// find and terms take the document table from the record's DTAB: the
// same answers whether it is there or not (a record written before it),
// and a DTAB that disagrees with .QUD is damage, so the record is left
// aside and the DOS rules read, as with no record at all.
TEST_F(SourceLines, TheRecordsDocumentTableAnswersAsQudDoesAndOneThatDisagreesIsDamage) {
  write_file(dir / "in/a.txt", "alpha word\nbeta\n");
  write_file(dir / "in/sub/b-long-file-name.txt", repeat("word line\n", 70) + "last word\n");
  write_file(dir / "in/c.txt", "gamma\nword end\n");
  ASSERT_EQ(run_quor(dir.path(), {"build", "-q", "BASE", "in"}).exit_code, 0);
  const std::string built = testsupport::read_file(dir / "BASE.QUB");
  textbase::BuildRecord record;
  ASSERT_EQ(textbase::decode_build_record(std::span(reinterpret_cast<const uint8_t*>(built.data()), built.size()),
                                          record),
            "");
  // DTAB says what each .QUD record says.
  const std::string qud = testsupport::read_file(dir / "BASE.QUD");
  ASSERT_TRUE(record.table);
  ASSERT_EQ(record.table->size() * textbase::kDocRecSize, qud.size());
  for (size_t d = 0; d < record.table->size(); ++d) {
    const textbase::DOCREC r =
        textbase::decode_docrec(reinterpret_cast<const uint8_t*>(qud.data()) + d * textbase::kDocRecSize);
    EXPECT_EQ((*record.table)[d], (textbase::DocSpan{static_cast<uint32_t>(r.first_line), r.line_count})) << d;
  }

  auto answers = [&] {
    std::string all;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"find", "BASE", "word"}, {"find", "-c", "BASE", "word"},
          {"find", "--rank", "BASE", "word"}, {"find", "-C", "1", "BASE", "last"}, {"terms", "BASE", "W"}}) {
      fixture::QuorRun r = run_quor(dir.path(), args);
      all += std::to_string(r.exit_code) + "\n" + r.out + r.err;
    }
    return all;
  };
  auto write_record = [&](const textbase::BuildRecord& r) {
    const std::vector<uint8_t> bytes = textbase::encode(r);
    write_file(dir / "BASE.QUB", std::string(bytes.begin(), bytes.end()));
  };
  const std::string with = answers();
  EXPECT_NE(with.find("in/sub/b-long-file-name.txt:71:last word"), std::string::npos) << with;
  textbase::BuildRecord stripped = record;
  stripped.table.reset();
  write_record(stripped);
  EXPECT_EQ(answers(), with);

  fs::remove(dir / "BASE.QUB");
  const std::string dos = answers();
  EXPECT_NE(dos.find("b-long-file-:71:last word"), std::string::npos) << dos;
  // A line moved from one document to the next at either end (the table
  // still covers the text), one document too few, and a middle entry that
  // leaves the documents not covering the text.
  for (int fault = 0; fault < 4; ++fault) {
    textbase::BuildRecord bad = record;
    std::vector<textbase::DocSpan>& t = bad.table->owned();
    if (fault <= 1) {
      const size_t d = fault == 0 ? 0 : t.size() - 2;
      ++t[d].line_count;
      ++t[d + 1].first_line;
      --t[d + 1].line_count;
    }
    if (fault == 2) t.pop_back();
    if (fault == 3) ++t[1].line_count;
    write_record(bad);
    EXPECT_EQ(answers(), dos) << fault;
  }
}

TEST_F(SourceLines, InfoNamesWhatChangedAndABuildWithNoPathBringsItUpToDate) {
  write_file(dir / "in/edited.txt", "word one\n");
  write_file(dir / "in/removed.txt", "word two\n");
  write_file(dir / "in/kept.txt", "word three\n");
  write_file(dir / "stop.txt", "three\n");
  write_file(dir / "in/logo.gif", std::string("GIF89a\0\0", 8));  // skipped by the build as not text
  ASSERT_EQ(run_quor(dir.path(), {"build", "-q", "--exclude", "stop.txt", "--no-wrap", "BASE", "in"}).exit_code, 0);
  EXPECT_NE(run_quor(dir.path(), {"info", "BASE"}).out.find("sources:    3 files, as the build read them\n"),
            std::string::npos);

  write_file(dir / "in/edited.txt", "word one, edited\n");
  fs::remove(dir / "in/removed.txt");
  write_file(dir / "in/sub/added.txt", "word four\n");
  write_file(dir / "in/sub/added.png", std::string("\x89PNG\0\0", 6));  // not text: not a source to add
  fixture::QuorRun info = run_quor(dir.path(), {"info", "BASE"});
  EXPECT_NE(info.out.find("sources:    3 files; 1 changed, 1 removed, 1 added since the build (quor build BASE "
                          "brings it up to date)\nchanged:    in/edited.txt\nremoved:    in/removed.txt\n"
                          "added:      in/sub/added.txt\n"),
            std::string::npos)
      << info.out;
  // find notes a changed file once, however many of its lines it prints.
  fixture::QuorRun found = run_quor(dir.path(), {"find", "BASE", "word"});
  EXPECT_EQ(found.err,
            "quor find: note: in/edited.txt has changed since the textbase was built; quor build BASE brings it up to "
            "date\n");

  // Built again from below the build's folder, with the recorded PATHs and
  // options (the exclusion file named from the build's folder).
  fixture::QuorRun rebuilt = run_quor(dir / "in", {"build", "-q", "../BASE"});
  ASSERT_EQ(rebuilt.exit_code, 0) << rebuilt.err;
  EXPECT_NE(run_quor(dir.path(), {"info", "BASE"}).out.find("sources:    3 files, as the build read them\n"),
            std::string::npos);
  found = run_quor(dir.path(), {"find", "BASE", "word"});
  EXPECT_EQ(found.out, "in/edited.txt:1:word one, edited\nin/kept.txt:1:word three\nin/sub/added.txt:1:word four\n");
  EXPECT_EQ(found.err, "");
  EXPECT_EQ(run_quor(dir.path(), {"find", "-c", "BASE", "three"}).out, "0\n");  // still excluded
}

// The DOS edition's look-up of a letters-only term, from the bytes alone:
// HASHDIR entry, then the term records from there, the 16-bit count of
// citations from .QUL, each document's first line from the first 18 bytes
// of its DOCREC, and the cited line's text in .QUT.
std::vector<std::string> dos_lines_of(const fs::path& dir, const std::string& word) {
  auto bytes = [&](const char* ext) {
    std::string s = testsupport::read_file(dir / (std::string("BASE") + ext));
    return std::vector<uint8_t>(s.begin(), s.end());
  };
  const std::vector<uint8_t> quq = bytes(".QUQ"), qui = bytes(".QUI"), qul = bytes(".QUL"), qud = bytes(".QUD"),
                             qut = bytes(".QUT");
  const textbase::Term term = textbase::make_term(word);
  const uint16_t h = textbase::HASHTERM(term);
  int32_t n = textbase::get_i32(quq.data() + 4 * (h - 1));
  std::vector<std::string> out;
  for (; n >= 1 && static_cast<size_t>(n) * textbase::kTermRecSize <= qui.size(); ++n) {
    const textbase::TERMREC t = textbase::decode_termrec(qui.data() + (n - 1) * textbase::kTermRecSize);
    if (textbase::HASHTERM(t.term) != h) break;
    if (t.term != term) continue;
    for (uint16_t i = 0; i < t.count; ++i) {
      const uint8_t* c = qul.data() + (t.first - 1 + i) * textbase::kDocLineSize;
      const textbase::DOCREC d = textbase::decode_docrec(qud.data() + (textbase::get_u16(c) - 1) * textbase::kDocRecSize);
      const int32_t a = d.first_line + textbase::get_u16(c + 2) - 1;
      out.push_back(std::string(textbase::decode_linerec(qut.data() + (a - 1) * textbase::kLineRecSize).view()));
    }
  }
  return out;
}

TEST_F(SourceLines, TheDosEditionFindsItsTermsInATextbaseOfQuorBuild) {
  // The default rule (digits, 2-letter words, identifiers) beside
  // letters-only words, and lines wrapped and cut into parts of a page.
  write_file(dir / "in/a.txt", "lamp and bzip2 x86 go\n" + repeat("lamp ", 20) + "\n\fpage two lamp_post lamp\n");
  write_file(dir / "in/sub/b.txt", "no lamp here but a lantern\n");
  ASSERT_EQ(run_quor(dir.path(), {"build", "-q", "BASE", "in"}).exit_code, 0);
  EXPECT_EQ(dos_lines_of(dir.path(), "LAMP"),
            (std::vector<std::string>{"lamp and bzip2 x86 go", repeat("lamp ", 16).substr(0, 79), "lamp lamp lamp lamp",
                                      "page two lamp_post lamp", "no lamp here but a lantern"}));
  EXPECT_EQ(dos_lines_of(dir.path(), "LANTERN"), std::vector<std::string>{"no lamp here but a lantern"});
  // The index as a whole keeps the DOS layout and the rule's own checks.
  auto bytes = [&](const char* ext) {
    std::string s = testsupport::read_file(dir / (std::string("BASE") + ext));
    return std::vector<uint8_t>(s.begin(), s.end());
  };
  EXPECT_EQ(textbase::check_index(bytes(".QUQ"), bytes(".QUI"), bytes(".QUL"), textbase::TermRule::words()),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace quor
