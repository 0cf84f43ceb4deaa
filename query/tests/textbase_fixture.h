// A small real textbase for the tests of the query engine and the viewer,
// built by the programs of the package (quorconv, quorcite, quorsort) in a
// fresh folder, and the .QUC bytes QUORVIEW writes. For whole-program tests
// as well as in-process ones (view/core/tests/viewer_fixture.h); the test
// binary depends on the three programs.
#pragma once

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "textbase/records.h"

namespace query::fixture {

// Three short documents of two to four lines each.
inline std::map<std::string, std::string> three_documents() {
  return {
      {"ALPHA.TXT", "Harbour lights and the evening tide.\nThe keeper climbs the stair.\nGulls over the harbour.\n"},
      {"BETA.TXT", "A ledger of tides.\nHigh water at dawn, low water at noon.\n\nThe harbour master signs.\n"},
      {"GAMMA.TXT", "Notes on gulls, terns and cormorants.\nTerns nest on the breakwater.\n"},
  };
}

// Builds <dir>/<base>.QUT, .QUD, .QUI, .QUL and .QUQ from the documents
// (written to <dir>/src first). Fails the test when a program fails.
inline void build_textbase(const std::string& dir, const std::string& base,
                           const std::map<std::string, std::string>& docs = three_documents(),
                           const std::map<std::string, std::string>& env = {}) {
  std::string src = dir + "/src";
  ::mkdir(src.c_str(), 0755);
  for (const auto& [name, text] : docs) testsupport::write_file(src + "/" + name, text);
  testsupport::RunOptions in_dir;
  in_dir.cwd = dir;
  in_dir.env = env;
  auto conv = testsupport::run_program(testsupport::bin("quorconv"), {base, "src/*.TXT"}, in_dir);
  ASSERT_EQ(conv.exit_code, 0) << conv.output;
  auto cite = testsupport::run_program(testsupport::bin("quorcite"), {base}, in_dir);
  ASSERT_EQ(cite.exit_code, 0) << cite.output;
  auto sort = testsupport::run_program(testsupport::bin("quorsort"), {base}, in_dir);
  ASSERT_EQ(sort.exit_code, 0) << sort.output;
}

// Sets a file's modification time to a local date at noon.
inline void set_file_date(const std::string& path, int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  struct utimbuf times {t, t};
  ::utime(path.c_str(), &times);
}

// A .QUC file of the citations, as QUORVIEW writes it.
inline std::string quc_bytes(const std::vector<textbase::DOCLINE>& cits) {
  std::string bytes(cits.size() * textbase::kDocLineSize, '\0');
  for (size_t i = 0; i < cits.size(); ++i)
    textbase::encode(cits[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * textbase::kDocLineSize);
  return bytes;
}

}  // namespace query::fixture

