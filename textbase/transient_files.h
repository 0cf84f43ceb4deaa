// Work files that a stop must not leave behind. The large limits promise
// that a build that stops part-way (an error stop, a run-time error stop, a
// signal) leaves no work or run files on disk: each such file is held here
// from its creation until it has been used up (deleted) or handed on to the
// next program of the chain (released).
#pragma once

#include <string>
#include <vector>

#include "platform/exit_plan.h"
#include "textbase/runtime.h"

namespace textbase {

class TransientFiles {
 public:
  // Each file held is an action of the host's exit plan, so every stop and
  // every signal removes it; when this object goes, its files are no
  // longer held.
  explicit TransientFiles(Runtime& rt) : rt_(rt) {}
  TransientFiles(const TransientFiles&) = delete;
  TransientFiles& operator=(const TransientFiles&) = delete;

  // Holds `name`: any stop from now on removes it.
  void hold(const std::string& name);
  // Deletes `name` now (a missing file is no failure) and stops holding it.
  platform::ErrorCode remove(const std::string& name);
  // Stops holding every file; they stay on disk for the next program.
  void release_all();
  // Removes every file still held.
  void remove_all();

 private:
  struct Entry {
    std::string name;
    platform::ExitToken removal;  // the exit plan's removal of the file
  };
  Runtime& rt_;
  std::vector<Entry> held_;
};

}  // namespace textbase
