// QUORCONV: the text conversion utility.
#include <string>
#include <vector>

#include "conv/conv.h"
#include "platform/posix_host.h"
#include "textbase/program_info.h"

int main(int argc, char** argv) {
  platform::PosixHost host;
  std::vector<std::string> args(argv + 1, argv + argc);
  // --help, -h and --version are answered before anything is opened.
  if (textbase::answer_info_request(host, args, "quorconv", textbase::usage_text(conv::kBanner, conv::kSyntax)))
    host.terminate(0);
  textbase::Runtime rt(host);
  conv::ConvState state(rt);
  int code = conv::run(state, args);
  host.terminate(code);
}
