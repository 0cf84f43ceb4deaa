// QUORCONV: the text conversion utility.
#include <string>
#include <vector>

#include "conv/conv.h"
#include "platform/posix_host.h"

int main(int argc, char** argv) {
  platform::PosixHost host;
  textbase::Runtime rt(host);
  conv::ConvState state(rt);
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = conv::run(state, args);
  host.terminate(code);
}
