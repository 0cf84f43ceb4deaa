#include <cstdio>

#include "quor/commands.h"

namespace quor {

int view_main(platform::Host&, Args) {
  std::fputs("quor: view is not built yet\n", stderr);
  return 2;
}

}  // namespace quor
