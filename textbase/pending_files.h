// Files that replace the files of a textbase are written under temporary
// names in their own directories and put in place together only when the run
// has succeeded, so a run that stops part-way leaves the previous set whole.
// Each temporary file is an action of the host's exit plan until it is put
// in place or removed, so every stop and every signal removes it.
#pragma once

#include <string>
#include <vector>

#include "platform/exit_plan.h"
#include "textbase/runtime.h"

namespace textbase {

class PendingFiles {
 public:
  explicit PendingFiles(Runtime& rt) : rt_(rt) {}
  // What is still pending is removed.
  ~PendingFiles() { discard(); }
  PendingFiles(const PendingFiles&) = delete;
  PendingFiles& operator=(const PendingFiles&) = delete;

  // The temporary name under which `final_name` is to be written.
  std::string add(const std::string& final_name);
  // Renames every temporary file onto its final name, in the order added,
  // with the ending signals held. The first failure is returned (the
  // remaining ones are discarded).
  platform::ErrorCode commit();
  // Removes the temporary files not yet put in place.
  void discard();

 private:
  struct Entry {
    std::string final_name, temp_name;
    platform::ExitToken removal;  // the exit plan's removal of the temporary file
  };
  Runtime& rt_;
  std::vector<Entry> entries_;
};

}  // namespace textbase
