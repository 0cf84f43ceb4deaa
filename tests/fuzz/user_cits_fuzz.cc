// A .QUC of arbitrary bytes loaded by LOADUSERCITS into the run state of
// a sound textbase. The list takes the file's whole records in order, up to
// 4096 (and says when there were more); a file without a whole record is
// the run-time error stop 100. Every entry that names a line of the text
// converts to a line of .QUT and back; the others are left as they are.
// The list saved again gives the same records.
#include <cstdlib>
#include <string>

#include "tests/fuzz/viewer_support.h"
#include "tests/support/stop_code.h"

namespace {

constexpr const char* kSeedBase = "FZU";

// The sound textbase, opened once for the whole run.
fuzzviewer::Viewer& viewer() {
  static fuzzviewer::Viewer* v = [] {
    for (const char* ext : fuzzviewer::kExtensions)
      fuzzviewer::put(std::string(kSeedBase) + "." + ext, fuzzviewer::seed_file(ext));
    auto* made = new fuzzviewer::Viewer;
    made->open(kSeedBase);
    return made;
  }();
  return *v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzviewer::Viewer& v = viewer();
  view::ViewState& st = *v.st;
  const std::string in = fuzzsupport::path_of("IN");
  fuzzsupport::put_file("IN.QUC", data, size);
  const size_t records = size / textbase::kDocLineSize;

  v.host.output.clear();
  view::UserCitsLoad load;
  const int code = testsupport::stop_code([&] { load = view::LOADUSERCITS(st, in); });
  if (code != testsupport::kDidNotStop) {
    if (records != 0 || !fuzzviewer::runtime_stop(v.host, code, 100)) std::abort();
    if (st.user_cits_busy) std::abort();
    return 0;
  }
  if (records == 0 || st.user_cits_busy) std::abort();
  const view::CitationList& list = *st.user_cits;
  const size_t kept = records < view::kMaxCitations ? records : view::kMaxCitations;
  if (!load.found || load.records != records || load.cut != (records > view::kMaxCitations)) std::abort();
  if (list.count != kept) std::abort();

  const int64_t lines = v.text_lines();
  for (size_t i = 1; i <= kept; ++i) {
    const textbase::DOCLINE d = list.at[i];
    if (!(d == textbase::decode_docline(data + (i - 1) * textbase::kDocLineSize))) std::abort();
    fuzzviewer::check_citation(st, lines, d);
  }

  // Saved again, the file holds the same records.
  const std::string out = fuzzsupport::path_of("OUT");
  view::SAVEUSERCITS(st, out);
  std::ifstream saved(out + ".QUC", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  if (bytes != std::string(reinterpret_cast<const char*>(data), kept * textbase::kDocLineSize)) std::abort();
  return 0;
}
