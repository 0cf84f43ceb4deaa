// An exclusion file of arbitrary bytes is loaded, sorted, indexed and
// searched without reading or writing outside the table.
#include <cstdlib>

#include "cite/exclusion.h"
#include "platform/test_host.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/stop_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = fuzzsupport::put_file("X.QUX", data, size);
  platform::TestHost host;
  textbase::Runtime rt(host);
  static cite::ExclusionTable table;
  table = cite::ExclusionTable{};
  if (testsupport::run_until_stop([&] { cite::LOADEXCLUSION(rt, name, table); }).ended()) return 0;
  cite::SORTEXCLUSION(table);
  cite::INDEXEXCLUSION(table);
  // Every loaded entry that a term could equal must be found.
  for (int i = 1; i <= table.count; ++i) {
    const textbase::Term& t = table.entries[static_cast<size_t>(i)];
    bool letters = t[0] >= 'A' && t[0] <= 'Z' && t[1] >= 'A' && t[1] <= 'Z';
    if (letters && cite::ISEXCLUDED(table, t) == 0) std::abort();
  }
  cite::ISEXCLUDED(table, textbase::make_term("ZZZ"));
  return 0;
}
