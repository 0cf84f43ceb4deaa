#include <cstdio>

#include "quor/commands.h"

namespace quor {

int find_main(platform::Host&, Args) {
  std::fputs("quor: find is not built yet\n", stderr);
  return 2;
}

}  // namespace quor
