// Files of a textbase that stand at their names but cannot be used as
// files: a folder, a FIFO, a device or socket, a symbolic link that loops
// or that another user owns. A program that refuses one before it starts
// its work says what stands there and names it, instead of "not found" or
// a bare run-time error (or, for a FIFO, waiting for ever for a writer).
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"
#include "textbase/runtime.h"

namespace textbase {

// "QUOR file S.QUI is a FIFO (named pipe), not a regular file" and the like;
// "" for a regular file or a missing one.
std::string unusable_file_message(std::string_view name, platform::FileKind kind);

// The error stop with that message when something other than a regular
// file stands at `name`; nothing when the name is a regular file or free.
void refuse_unusable_file(Runtime& rt, std::string_view name);

// "S.QUN cannot be written: access denied" (a read-only folder, file or
// medium, or a link not followed): the
// row-25 text of the viewer when a file it writes for the user is refused.
std::string unwritable_message(std::string_view name, platform::ErrorCode code);

}  // namespace textbase
