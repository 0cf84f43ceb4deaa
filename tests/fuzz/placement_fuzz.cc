// A .QUP file of arbitrary bytes either applies its directives or stops
// with one of its two messages; nothing else.
#include <cstdlib>

#include "platform/test_host.h"
#include "tests/fuzz/fuzz_support.h"
#include "textbase/placement.h"
#include "tests/support/stop_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = fuzzsupport::put_file("P.QUP", data, size);
  platform::TestHost host;
  textbase::Runtime rt(host);
  textbase::Placement placement;
  const int code = testsupport::stop_code([&] { textbase::READPLACEMENT(rt, name, textbase::kQuorsortPlacement, placement); });
  if (code != testsupport::kDidNotStop) {
    if (code != 1) std::abort();
    return 0;
  }
  for (const std::string* d : {&placement.h, &placement.i, &placement.l, &placement.q, &placement.r, &placement.x})
    if (!d->empty() && d->back() != '\\') std::abort();
  return 0;
}
