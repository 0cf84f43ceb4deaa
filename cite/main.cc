// QUORCITE: the citation indexing utility.
#include <string>
#include <vector>

#include "cite/quorcite.h"
#include "platform/posix_host.h"
#include "textbase/program_info.h"
#include "textbase/runtime.h"

int main(int argc, char** argv) {
  platform::PosixHost host;
  std::vector<std::string> args(argv + 1, argv + argc);
  // --help, -h and --version are answered before anything is opened.
  if (textbase::answer_info_request(host, args, "quorcite", textbase::usage_text(cite::kBanner, cite::kSyntax)))
    host.terminate(0);
  textbase::Runtime rt(host);
  int code = cite::run(rt, args);
  host.terminate(code);
}
