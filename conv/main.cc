// QUORCONV: the text conversion utility.
#include <string>
#include <vector>

#include "conv/conv.h"
#include "platform/posix_host.h"
#include "platform/signal_cleanup.h"

int main(int argc, char** argv) {
  platform::PosixHost host;
  // A signal must not leave the temporary files of the new textbase behind.
  platform::install_signal_cleanup();
  textbase::Runtime rt(host);
  conv::ConvState state(rt);
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = conv::run(state, args);
  host.terminate(code);
}
