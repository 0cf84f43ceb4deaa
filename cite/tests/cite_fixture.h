// Helpers of the QUORCITE tests: small textbases written record by record,
// and the work files read back as 20-byte records.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"
#include "textbase/records.h"
#include "textbase/strings.h"

namespace cite::testing {

struct Doc {
  std::string name;
  std::vector<std::string> lines;
};

// Writes <base>.QUT and <base>.QUD for the documents, as a converted set has them.
inline void write_textbase(const std::string& base_path, const std::vector<Doc>& docs) {
  std::string qut, qud;
  textbase::QUORADDR next = 1;
  for (const auto& d : docs) {
    for (const auto& l : d.lines) {
      uint8_t buf[textbase::kLineRecSize];
      textbase::encode(textbase::make_linerec(l), buf);
      qut.append(reinterpret_cast<const char*>(buf), sizeof buf);
    }
    textbase::DOCREC r;
    for (size_t i = 0; i < r.name.size() && i < d.name.size(); ++i) r.name[i] = d.name[i];
    r.first_line = next;
    r.line_count = static_cast<uint16_t>(d.lines.size());
    next += static_cast<textbase::QUORADDR>(d.lines.size());
    std::vector<uint8_t> buf(textbase::kDocRecSize);
    textbase::encode(r, buf.data());
    qud.append(reinterpret_cast<const char*>(buf.data()), buf.size());
  }
  testsupport::write_file(base_path + ".QUT", qut);
  testsupport::write_file(base_path + ".QUD", qud);
}

// The records of a work file as "TERM doc/line"; a trailing partial record
// shows as "partial".
inline std::vector<std::string> work_records(const std::string& path) {
  std::string bytes = testsupport::read_file(path);
  std::vector<std::string> out;
  size_t i = 0;
  for (; i + textbase::kCitRecSize <= bytes.size(); i += textbase::kCitRecSize) {
    textbase::CITREC r = textbase::decode_citrec(reinterpret_cast<const uint8_t*>(bytes.data() + i));
    out.push_back(textbase::TRIMRIGHT(textbase::term_text(r.term)) + " " + std::to_string(r.where.doc) + "/" +
                  std::to_string(r.where.line));
  }
  if (i != bytes.size()) out.push_back("partial");
  return out;
}

// Every record of the 26 work files <dir>/<base>.I$A to .I$Z, set by set.
// A missing file shows as "missing <letter>".
inline std::vector<std::string> all_work_records(const std::string& dir, const std::string& base) {
  std::vector<std::string> out;
  for (char c = 'A'; c <= 'Z'; ++c) {
    std::string path = dir + "/" + base + ".I$" + c;
    if (!testsupport::file_exists(path)) {
      out.push_back(std::string("missing ") + c);
      continue;
    }
    for (auto& r : work_records(path)) out.push_back(r);
  }
  return out;
}

}  // namespace cite::testing
