// Work files that a stop must not leave behind. The large limits promise
// that a build that stops part-way (an error stop, a run-time error stop, a
// signal) leaves no work or run files on disk: each such file is held here
// from its creation until it has been used up (deleted) or handed on to the
// next program of the chain (released).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "textbase/runtime.h"

namespace textbase {

class TransientFiles {
 public:
  // Registers a stop hook on `rt` that removes every file still held. The
  // hook shares the list, so it stays sound after this object has gone.
  explicit TransientFiles(Runtime& rt);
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
    std::string host_path;  // for removal on a signal
  };
  Runtime& rt_;
  std::shared_ptr<std::vector<Entry>> held_;
};

}  // namespace textbase
