#include <cstdio>

#include "quor/commands.h"

namespace quor {

int info_main(platform::Host&, Args) {
  std::fputs("quor: info is not built yet\n", stderr);
  return 2;
}

}  // namespace quor
