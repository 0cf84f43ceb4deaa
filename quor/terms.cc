#include <cstdio>

#include "quor/commands.h"

namespace quor {

int terms_main(platform::Host&, Args) {
  std::fputs("quor: terms is not built yet\n", stderr);
  return 2;
}

}  // namespace quor
