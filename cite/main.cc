// QUORCITE: the citation indexing utility.
#include <string>
#include <vector>

#include "cite/quorcite.h"
#include "platform/posix_host.h"
#include "textbase/runtime.h"

int main(int argc, char** argv) {
  platform::PosixHost host;
  textbase::Runtime rt(host);
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = cite::run(rt, args);
  host.terminate(code);
}
