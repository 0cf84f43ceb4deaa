#include "textbase/writer_lock.h"

#include <string>

#include "platform/cp437.h"

namespace textbase {

void LOCKBASE(Runtime& rt, const FileNames& names, std::string_view program) {
  platform::Host& host = rt.host;
  const std::string base = names.base;
  host.lock_textbase(base, [&host, &base, program](const std::string& holder) {
    host.err(std::string(program) + ": " + platform::printable_name(base) + " is being written by " + holder +
             "; waiting until it is done\n");
  });
}

}  // namespace textbase
