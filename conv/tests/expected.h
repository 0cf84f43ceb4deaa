// Expected textbase bytes for the QUORCONV tests, built from the lines and
// documents a test names, and a runner for the program on a fixture folder.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "textbase/records.h"

namespace conv::testing {

// The .QUT bytes of these lines, in order.
inline std::string qut_of(const std::vector<std::string>& lines) {
  std::string out;
  uint8_t rec[textbase::kLineRecSize];
  for (const std::string& l : lines) {
    textbase::encode(textbase::make_linerec(l), rec);
    out.append(reinterpret_cast<const char*>(rec), sizeof rec);
  }
  return out;
}

struct Doc {
  std::string name;
  int32_t first;
  uint16_t count;
};

// The .QUD bytes of these documents.
inline std::string qud_of(const std::vector<Doc>& docs) {
  std::string out;
  std::vector<uint8_t> rec(textbase::kDocRecSize);
  for (const Doc& d : docs) {
    textbase::DOCREC r;
    for (size_t i = 0; i < d.name.size() && i < 12; ++i) r.name[i] = d.name[i];
    r.first_line = d.first;
    r.line_count = d.count;
    textbase::encode(r, rec.data());
    out.append(reinterpret_cast<const char*>(rec.data()), rec.size());
  }
  return out;
}

inline std::vector<std::string> blanks(int n) { return std::vector<std::string>(static_cast<size_t>(n), ""); }

inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The output after the banner and its two empty lines.
inline std::string after_banner(const std::string& output) {
  const std::string banner = "*** QUORCONV *** QUOR ASCII Text Conversion Utility ***\n\n\n";
  return output.rfind(banner, 0) == 0 ? output.substr(banner.size()) : "<no banner> " + output;
}

struct Converted {
  testsupport::RunResult run;
  std::string qut, qud;
};

// Writes the files into <dir>/docs and runs quorconv BOOK docs\*.* in <dir>.
inline Converted convert_files(const testsupport::TempDir& dir, const std::map<std::string, std::string>& files,
                               std::vector<std::string> args = {"BOOK", "docs\\*.*"}) {
  std::string docs = dir / "docs";
  ::mkdir(docs.c_str(), 0777);
  for (const auto& [name, bytes] : files) testsupport::write_file(docs + "/" + name, bytes);
  testsupport::RunOptions opt;
  opt.cwd = dir.path();
  Converted c;
  c.run = testsupport::run_program(testsupport::bin("quorconv"), args, opt);
  c.qut = testsupport::read_file(dir / "BOOK.QUT");
  c.qud = testsupport::read_file(dir / "BOOK.QUD");
  return c;
}

}  // namespace conv::testing
