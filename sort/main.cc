// QUORSORT: the index sort/build utility.
#include <string>
#include <vector>

#include "platform/posix_host.h"
#include "sort/quorsort.h"
#include "textbase/program_info.h"
#include "textbase/runtime.h"

int main(int argc, char** argv) {
  platform::PosixHost host;
  std::vector<std::string> args(argv + 1, argv + argc);
  // --help, -h and --version are answered before anything is opened.
  if (textbase::answer_info_request(host, args, "quorsort", textbase::usage_text(sort::kBanner, sort::kSyntax)))
    host.terminate(0);
  textbase::Runtime rt(host);
  int code = sort::run(rt, args);
  host.terminate(code);
}
