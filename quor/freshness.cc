#include "quor/freshness.h"

#include <set>
#include <unordered_set>

#include <algorithm>
#include <cstring>

#include "quor/source_formats.h"
#include "quor/source_paths.h"
#include "quor/source_walk.h"

namespace quor {

namespace {

constexpr size_t kTextProbeBytes = 8192;  // as the build looks for a NUL byte

// Whether a build would take the file as a document: a compressed or HTML
// file (unless --raw) is read as its text; any other file is text when its
// first 8 KB hold no NUL byte. A file that cannot be opened counts, as the
// build would name it.
bool would_take(platform::Host& host, const std::string& path, bool raw) {
  const SourceFormat format = format_of_name(path);
  if (!raw && (format.compressed || format.html)) return true;
  platform::Handle h;
  if (host.open(path, platform::OpenMode::ReadOnly, h) != platform::kOk) return true;
  char probe[kTextProbeBytes];
  size_t got = 0;
  const platform::ErrorCode code = host.read(h, probe, sizeof probe, got);
  host.close(h);
  return code != platform::kOk || std::memchr(probe, 0, got) == nullptr;
}

}  // namespace

std::string path_from_here(const textbase::BuildRecord& record, const std::string& path, const std::string& here) {
  return open_path(path, record.spec ? record.spec->folder : here, here);
}

Freshness check_freshness(platform::Host& host, const textbase::BuildRecord& record,
                          const textbase::FileNames& names) {
  Freshness out;
  const std::string here = current_folder();
  const std::string folder = record.spec ? record.spec->folder : here;
  std::unordered_set<std::string> known;  // the recorded paths, as opened from here
  for (const textbase::DocumentSource& src : record.docs) {
    if (src.part > 1) continue;  // a later part of a file counted already
    ++out.files;
    const std::string opened = open_path(src.path, folder, here);
    known.insert(opened);
    platform::FolderEntry e;
    if (host.path_entry(opened, e) != platform::kOk || e.kind != platform::FolderEntry::Kind::File)
      out.removed.push_back(shown_path(src.path, folder, here));
    else if (e.size != src.size || e.mtime_ns != src.mtime_ns)
      out.changed.push_back(shown_path(src.path, folder, here));
  }
  if (!record.spec) return out;

  // The PATHs walked again, as the build walks them: what is new is added.
  std::set<FileId> own;
  for (const std::string& n : {names.qud, names.qut, names.qui, names.qul, names.quq, names.qub(), names.qux,
                               names.qum, names.qun, names.quw, names.quc(), names.qup()}) {
    platform::FolderEntry e;
    if (host.path_entry(n, e) == platform::kOk) own.insert(id_of(e));
  }
  std::vector<std::string> paths;
  for (const std::string& p : record.spec->paths) paths.push_back(open_path(p, folder, here));
  WalkResult walked;
  if (!walk_sources(host, paths, own, walked, out.walk_error)) return out;
  const std::string prefix = folder == here ? std::string() : (folder.ends_with('/') ? folder : folder + "/");
  const bool raw = std::find(record.spec->options.begin(), record.spec->options.end(), "--raw") !=
                   record.spec->options.end();
  for (const SourceFile& f : walked.files) {
    if (known.count(f.path)) continue;
    if (!would_take(host, f.path, raw)) continue;  // skipped by the build as not text
    // Shown as a recorded path would be: from the build's folder.
    std::string recorded = !prefix.empty() && f.path.starts_with(prefix) ? f.path.substr(prefix.size()) : f.path;
    out.added.push_back(shown_path(recorded, folder, here));
  }
  return out;
}

}  // namespace quor
