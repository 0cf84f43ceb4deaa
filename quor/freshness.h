// Whether the files a textbase was built from are still as the build read
// them: the sources changed (size or modification time), removed, or added
// (found by walking the build's PATHs again) since, by the build record.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"
#include "textbase/build_record.h"
#include "textbase/fileset.h"

namespace quor {

struct Freshness {
  size_t files = 0;  // the files the build read
  // Paths as quor shows them (source_paths.h), in the build's order; added
  // ones in the walk's order.
  std::vector<std::string> changed, removed, added;
  std::string walk_error;  // why the PATHs could not be walked again, if so

  bool up_to_date() const { return changed.empty() && removed.empty() && added.empty(); }
};

// The build's folder as a file of `record` is opened from here: the
// recorded PATH joined to the build's folder when the two folders differ.
std::string path_from_here(const textbase::BuildRecord& record, const std::string& path, const std::string& here);

// Compares the record's sources with the files on disk now. The textbase's
// own files (`names`) are never counted as added.
Freshness check_freshness(platform::Host& host, const textbase::BuildRecord& record, const textbase::FileNames& names);

}  // namespace quor
