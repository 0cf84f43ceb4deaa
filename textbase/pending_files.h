// Files that replace the files of a textbase are written under temporary
// names in their own directories and put in place together only when the run
// has succeeded, so a run that stops part-way leaves the previous set whole.
// Any stop of the program removes the temporary files, and so does an end by
// a signal once the program has installed platform::install_signal_cleanup.
#pragma once

#include <string>
#include <vector>

#include "textbase/runtime.h"

namespace textbase {

class PendingFiles {
 public:
  // Registers a stop hook on `rt` that discards what is still pending; the
  // object must live until the program ends.
  explicit PendingFiles(Runtime& rt);
  PendingFiles(const PendingFiles&) = delete;
  PendingFiles& operator=(const PendingFiles&) = delete;

  // The temporary name under which `final_name` is to be written.
  std::string add(const std::string& final_name);
  // Renames every temporary file onto its final name, in the order added.
  // The first failure is returned (the remaining ones are discarded).
  platform::ErrorCode commit();
  // Removes the temporary files not yet put in place.
  void discard();

 private:
  struct Entry {
    std::string final_name, temp_name;
    std::string host_path;  // of the temporary file, for removal on a signal
  };
  Runtime& rt_;
  std::vector<Entry> entries_;
};

}  // namespace textbase
