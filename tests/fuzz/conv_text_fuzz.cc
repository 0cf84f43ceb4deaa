// QUORCONV on one input file of arbitrary bytes: the conversion must end
// (normally or through a documented stop) with whole records written.
#include <cstdlib>
#include <filesystem>

#include "conv/conv.h"
#include "platform/test_host.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/stop_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::filesystem::create_directories(fuzzsupport::path_of("in"));
  fuzzsupport::put_file("in/DOC.TXT", data, size);
  platform::TestHost host;
  textbase::Runtime rt(host);
  conv::ConvState state(rt);
  int code = 0;
  code = testsupport::exit_code_of([&] { return conv::run(state, {fuzzsupport::path_of("OUT"), fuzzsupport::path_of("in/*.TXT")}); });
  if (code == 0) {
    if (std::filesystem::file_size(fuzzsupport::path_of("OUT.QUT")) % 82 != 0) std::abort();
    if (std::filesystem::file_size(fuzzsupport::path_of("OUT.QUD")) != 1698) std::abort();
  }
  return 0;
}
