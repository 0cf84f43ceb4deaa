#include <cstdio>

#include "quor/commands.h"

namespace quor {

int build_main(platform::Host&, Args) {
  std::fputs("quor: build is not built yet\n", stderr);
  return 2;
}

}  // namespace quor
