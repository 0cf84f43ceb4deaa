// QUORSORT: the index sort/build utility.
#include <string>
#include <vector>

#include "platform/posix_host.h"
#include "sort/quorsort.h"
#include "textbase/runtime.h"

int main(int argc, char** argv) {
  platform::PosixHost host;
  textbase::Runtime rt(host);
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = sort::run(rt, args);
  host.terminate(code);
}
