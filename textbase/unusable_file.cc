/*
 * Turns what stands at a file's name, or the code of a refused write, into one line of text for
 * the user. An empty text means there is nothing to refuse.
 */
#include "textbase/unusable_file.h"

namespace textbase {

std::string unusable_file_message(std::string_view name, platform::FileKind kind) {
  std::string what;
  switch (kind) {
    case platform::FileKind::Missing:
    // A missing file passes as well, since the notes file, for one, may be created only later.
    case platform::FileKind::Regular: return {};
    case platform::FileKind::Directory: what = "is a folder"; break;
    case platform::FileKind::Fifo: what = "is a FIFO (named pipe)"; break;
    case platform::FileKind::Device: what = "is a device"; break;
    case platform::FileKind::Socket: what = "is a socket"; break;
    case platform::FileKind::LinkLoop: what = "is a symbolic link that loops"; break;
    case platform::FileKind::ForeignLink: what = "is a symbolic link owned by another user"; break;
  }
  return "QUOR file " + std::string(name) + " " + what + ", not a regular file";
}

void refuse_unusable_file(Runtime& rt, std::string_view name) {
  std::string message = unusable_file_message(name, rt.host.kind_of(name));
  if (!message.empty()) ERRORSTOP(rt, message);
}

std::string unwritable_message(std::string_view name, platform::ErrorCode code) {
  // Only access denied is put into words; another code shows as its number, so 112 gives "DOS
  // error 112".
  std::string why = code == platform::kAccessDenied ? "access denied"
                                                     : "DOS error " + std::to_string(code);
  return std::string(name) + " cannot be written: " + why;
}

}  // namespace textbase
