// Files that replace the files of a textbase are written under temporary
// names in their own directories and put in place together only when the run
// has succeeded, so a run that stops part-way leaves the previous set whole.
// Each temporary file is an action of the host's exit plan until it is put
// in place or removed, so every stop and every signal removes it.
// The temporary names are unpredictable and the files are to be created
// with create_new (never through an existing name); a temporary file that
// a run killed outright left beside a final name is removed by the next
// run that writes that name.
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

  // The temporary name under which `final_name` is to be written (with
  // RecordFile::create_new). Stale temporary files of `final_name` whose
  // run is gone are removed first.
  std::string add(const std::string& final_name);
  // Puts every temporary file in place: first each is made durable (data
  // and folder synced); then, with signals held so that no stop falls
  // between them, each is renamed onto its final name in the order added,
  // taking the old file's permissions, and the folders are synced again.
  // The first failure is returned and whatever is not in place by then is
  // removed (a failed sync before the renames replaces nothing). A rename
  // that fails part-way puts the old set back: each old file keeps a
  // second name (Host::link) until every new one is in place.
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
