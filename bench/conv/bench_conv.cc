// Converts a generated collection of 1024 documents (the document limit),
// about 32 MB of text with CR LF and LF-only files, tabs, form feeds and a
// few over-long lines, and reports the conversion rate.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "conv/conv.h"
#include "bench/quiet_host.h"
#include "platform/posix_host.h"
#include "tests/support/program_run.h"

namespace {

using benchsupport::QuietHost;

constexpr int kDocuments = 1024;

std::string document_text(int d) {
  const char* end = d % 2 ? "\n" : "\r\n";
  std::string s;
  for (int line = 1; s.size() < 32 * 1024; ++line) {
    if (line % 40 == 0) s += "\f";
    if (line % 7 == 0) s += "\tindented\ttext\twith tabs";
    else if (line % 97 == 0) s += std::string(120, 'w');  // truncated past column 80
    else s += "Line " + std::to_string(line) + " of document " + std::to_string(d) + ", some ordinary words.";
    s += end;
  }
  return s;
}

struct Collection {
  testsupport::TempDir dir;
  int64_t bytes = 0;
  Collection() {
    ::mkdir((dir / "docs").c_str(), 0777);
    char name[32];
    for (int d = 1; d <= kDocuments; ++d) {
      std::snprintf(name, sizeof name, "docs/D%04d.TXT", d);
      std::string text = document_text(d);
      bytes += static_cast<int64_t>(text.size());
      testsupport::write_file(dir / name, text);
    }
  }
};

void BM_ConvertCollection(benchmark::State& state) {
  static Collection collection;
  testsupport::ScopedChdir in_dir(collection.dir.path());
  for (auto _ : state) {
    QuietHost host;
    textbase::Runtime rt(host);
    conv::ConvState conv_state(rt);
    int code = conv::run(conv_state, {"BENCH", "docs/*.TXT"});
    if (code != 0) state.SkipWithError("conversion failed");
  }
  state.SetBytesProcessed(state.iterations() * collection.bytes);
  state.counters["documents"] = kDocuments;
}
BENCHMARK(BM_ConvertCollection)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
