// Writing a whole buffer to a file descriptor, for the platform's own code
// (the console, the terminal, the exit plan's prepared files, the printer).
//
// Contract:
//   - write_fully() writes all `bytes` of `buf` to `fd`, again after a
//     write a signal interrupted and again after a partial write.
//   - It returns true when every byte is written. On false, errno holds the
//     reason; ENOSPC where a write took no byte at all.
//   - It uses async-signal-safe calls only, so a signal handler may call it.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace platform {

inline bool write_fully(int fd, const void* buf, size_t bytes) {
  const char* p = static_cast<const char*>(buf);
  while (bytes > 0) {
    ssize_t w = ::write(fd, p, bytes);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    p += w;
    bytes -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace platform
