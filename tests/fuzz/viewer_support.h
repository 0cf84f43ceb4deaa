// Shared by the viewer's fuzz targets: the small sound textbase they start
// from (tests/fuzz/textbase/SEED.*, built by quorconv, quorcite and
// quorsort from the texts in tests/fuzz/textbase/src), a run state opened
// in-process as QUORVIEW's start-up opens it, and the checks that every
// citation the viewer would show is a line of the text.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/test_host.h"
#include "tests/fuzz/fuzz_support.h"
#include "textbase/doctable.h"
#include "textbase/fileset.h"
#include "textbase/records.h"
#include "view/core/user_citations.h"
#include "view/core/view_state.h"
#include "view/quorview.h"

#ifndef QUOR_FUZZ_TEXTBASE
#error "QUOR_FUZZ_TEXTBASE names the seed textbase (path and base name)"
#endif

namespace fuzzviewer {

// The extensions of the five files, in the order of the fuzz layouts.
inline constexpr const char* kExtensions[5] = {"QUD", "QUT", "QUQ", "QUI", "QUL"};

// The bytes of SEED.<ext>, read once.
inline const std::string& seed_file(const std::string& ext) {
  static std::map<std::string, std::string> files;
  auto it = files.find(ext);
  if (it != files.end()) return it->second;
  std::ifstream in(std::string(QUOR_FUZZ_TEXTBASE) + "." + ext, std::ios::binary);
  if (!in) std::abort();
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return files.emplace(ext, std::move(bytes)).first->second;
}

inline void put(const std::string& name, std::string_view bytes) {
  fuzzsupport::put_file(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The in-process viewer: test host, console without a terminal, run state.
struct Viewer {
  platform::TestHost host;
  platform::Console con;
  std::unique_ptr<view::ViewState> st = std::make_unique<view::ViewState>(host, con);

  // Opens the textbase <work dir>/<base> through OPENTEXTBASE.
  void open(const std::string& base) {
    st->textbase.names = textbase::SETNAMES(textbase::base_name_of(fuzzsupport::path_of(base)));
    view::OPENTEXTBASE(*st);
  }
  int64_t text_lines() {
    uint64_t n = 0;
    if (st->textbase.qut.size(n) != platform::kOk) std::abort();
    return static_cast<int64_t>(n);
  }
};

// A citation the viewer would show as text (names_text_line) is a line of
// .QUT, and converting it to a line address and back gives it again. Any
// other citation is shown as a page without text and never converted.
inline void check_citation(view::ViewState& st, int64_t text_lines, textbase::DOCLINE d) {
  if (!view::names_text_line(*st.textbase.docs, d)) return;
  const textbase::QUORADDR a = textbase::ADDROF(*st.textbase.docs, d);
  if (a < 1 || a > text_lines) std::abort();
  if (textbase::DOCNUMOF(st.rt, *st.textbase.docs, a) != d.doc) std::abort();
  if (textbase::DOCLINEOF(st.rt, *st.textbase.docs, a) != d.line) std::abort();
}

// True when the run ended with an error stop whose message is `message`.
inline bool stopped_with(const platform::TestHost& host, std::string_view message) {
  return host.output == "*ERROR* " + std::string(message) + "\n";
}

inline bool runtime_stop(const platform::TestHost& host, int code, int expected) {
  return code == expected && host.output.rfind("Runtime error " + std::to_string(expected) + " at ", 0) == 0;
}

}  // namespace fuzzviewer
