#include "quor/build_run.h"

#include <memory>
#include <new>
#include <set>
#include <vector>

#include "cite/exclusion.h"
#include "cite/indexer.h"
#include "cite/term_builder.h"
#include "conv/convert.h"
#include "conv/state.h"
#include "platform/record_file.h"
#include "quor/build_host.h"
#include "quor/charset.h"
#include "quor/progress.h"
#include "quor/reasons.h"
#include "sort/disk_merge.h"
#include "sort/index_writer.h"
#include "sort/tournament_sort.h"
#include "textbase/citation_files.h"
#include "textbase/fileset.h"
#include "textbase/format.h"
#include "textbase/hashdir.h"
#include "textbase/pending_files.h"
#include "textbase/placement.h"
#include "textbase/timer.h"

namespace quor {

namespace {

using textbase::check;

// A file is read in one piece up to this size; a larger one in blocks of it.
constexpr size_t kBlockBytes = size_t{1} << 20;
// A NUL byte this near the start marks a file that is not text.
constexpr size_t kTextProbeBytes = 8192;

// Files the build writes beside the textbase and removes on every way out:
// the hash-set work files and the sort's run files, each an action of the
// exit plan while it exists.
class WorkFiles {
 public:
  explicit WorkFiles(textbase::Runtime& rt) : rt_(rt) {}
  ~WorkFiles() { remove_all(); }
  WorkFiles(const WorkFiles&) = delete;
  WorkFiles& operator=(const WorkFiles&) = delete;
  void add(const std::string& name) {
    files_.push_back({name, rt_.host.exit_plan().remove_file(rt_.host.host_path_of(name))});
  }
  // The file is gone (or kept): nothing more to do for it.
  void done(const std::string& name) {
    for (auto it = files_.begin(); it != files_.end(); ++it)
      if (it->name == name) {
        files_.erase(it);
        return;
      }
  }
  void remove_all() {
    for (const File& f : files_) rt_.host.remove(f.name);
    files_.clear();
  }

 private:
  struct File {
    std::string name;
    platform::ExitToken removal;
  };
  textbase::Runtime& rt_;
  std::vector<File> files_;
};

struct Build {
  Build(platform::Host& real, const BuildOptions& o)
      : options(o), host(real), rt(host), pending(rt), work(rt), conv(rt),
        progress(real, !o.quiet && real.err_is_terminal()) {}

  const BuildOptions& options;
  BuildHost host;
  textbase::Runtime rt;
  textbase::PendingFiles pending;
  WorkFiles work;
  conv::ConvState conv;
  Progress progress;
  BuildFigures figures;

  textbase::FileNames names;
  textbase::Placement placement;
  std::string qut_temp, qud_temp, qui_temp, qul_temp, quq_temp;
  std::unique_ptr<cite::ExclusionTable> exclusion;
  WalkResult sources;
  std::vector<uint8_t> block;
  std::string transcoded;
};

[[noreturn]] void fail(Build& b, const std::string& subject, const std::string& reason) {
  b.host.set_subject(subject);
  textbase::ERRORSTOP(b.rt, reason);
}

void warn(Build& b, const std::string& text) {
  if (b.options.quiet) return;
  b.progress.clear();
  b.host.err("quor build: warning: " + text + "\n");
}

// The identities of the files of the textbase as they stand now, so that a
// walk over the folder holding them does not take them as text.
std::set<FileId> own_files(Build& b) {
  std::set<FileId> own;
  const textbase::FileNames& n = b.names;
  for (const std::string& name : {n.qud, n.qut, n.qum, n.qux, n.quq, n.qui, n.qul, n.qun, n.quw, n.quc(), n.qup()}) {
    platform::FolderEntry e;
    if (b.host.path_entry(name, e) == platform::kOk) own.insert(FileId{e.device, e.inode});
  }
  return own;
}

void choose_exclusion(Build& b) {
  std::string name = b.options.exclude;
  if (name.empty()) {
    name = cite::default_exclusion_file(b.rt, b.names);
    if (!textbase::EXISTS(b.rt, name)) return;
  } else {
    platform::FolderEntry e;
    platform::ErrorCode code = b.host.path_entry(name, e);
    if (code != platform::kOk) fail(b, name, reason_of(code));
    if (e.kind != platform::FolderEntry::Kind::File) fail(b, name, "not a file");
  }
  b.host.set_subject(name);
  b.exclusion = cite::load_exclusion(b.rt, name);
}

// Reads the next block of an open file into b.block; the bytes read.
size_t read_block(Build& b, platform::Handle h) {
  size_t got = 0;
  check(b.rt, b.host.read(h, b.block.data(), b.block.size(), got));
  return got;
}

// Feeds bytes to the conversion, through the transcoder when there is one.
void feed(Build& b, Cp437Transcoder* utf8, const uint8_t* bytes, size_t n) {
  if (!utf8) {
    conv::convert_bytes(b.conv, bytes, n);
    return;
  }
  b.transcoded.clear();
  utf8->feed(bytes, n, b.transcoded);
  conv::convert_bytes(b.conv, reinterpret_cast<const uint8_t*>(b.transcoded.data()), b.transcoded.size());
}

// Whether a file is UTF-8 text: the block at hand, and the rest of the file
// when it did not fit (the file is then read from its start again).
bool decide_utf8(Build& b, platform::Handle h, size_t first, bool whole) {
  Utf8Check check_utf8;
  check_utf8.feed(b.block.data(), first);
  if (whole) return check_utf8.is_utf8_text();
  for (size_t got = read_block(b, h); got > 0; got = read_block(b, h)) check_utf8.feed(b.block.data(), got);
  check(b.rt, b.host.seek(h, 0));
  return check_utf8.is_utf8_text();
}

void convert_file(Build& b, const SourceFile& f) {
  platform::Handle h = platform::kNoHandle;
  platform::ErrorCode code = b.host.open(f.path, platform::OpenMode::ReadOnly, h);
  if (code != platform::kOk) {
    ++b.figures.unreadable;
    warn(b, f.path + ": " + reason_of(code) + ", skipped");
    return;
  }
  b.host.set_subject(f.path);
  size_t got = read_block(b, h);
  bool whole = got < b.block.size();
  for (size_t i = 0; i < got && i < kTextProbeBytes; ++i)
    if (b.block[i] == 0) {
      ++b.figures.not_text;
      check(b.rt, b.host.close(h));
      return;
    }
  bool utf8 = b.options.charset == Charset::Utf8;
  if (b.options.charset == Charset::Auto) {
    utf8 = decide_utf8(b, h, got, whole);
    // A file longer than one block was read to its end and rewound.
    if (!whole) got = read_block(b, h);
  }
  Cp437Transcoder transcoder;
  if (utf8) ++b.figures.utf8_files;

  conv::begin_document(b.conv, f.name);
  int64_t bytes = 0;
  for (;;) {
    feed(b, utf8 ? &transcoder : nullptr, b.block.data(), got);
    bytes += static_cast<int64_t>(got);
    if (got < b.block.size()) break;
    got = read_block(b, h);
  }
  if (utf8) {
    b.transcoded.clear();
    transcoder.finish(b.transcoded);
    feed(b, nullptr, reinterpret_cast<const uint8_t*>(b.transcoded.data()), b.transcoded.size());
    b.figures.replaced += transcoder.replaced();
  }
  conv::end_document(b.conv, bytes);
  check(b.rt, b.host.close(h));
}

void read_phase(Build& b) {
  conv::ConvState& cs = b.conv;
  conv::allocate_buffers(cs);
  cs.wrap = b.options.wrap;
  b.block.resize(kBlockBytes);
  b.host.set_subject(b.qut_temp);
  check(b.rt, cs.qut.create(b.qut_temp, textbase::kLineRecSize));
  const std::vector<SourceFile>& files = b.sources.files;
  b.progress.phase("reading", "files", static_cast<int64_t>(files.size()));
  for (size_t i = 0; i < files.size(); ++i) {
    convert_file(b, files[i]);
    b.progress.update(static_cast<int64_t>(i + 1));
  }
  if (cs.documents == 0) fail(b, b.options.paths[0], "no text file to index");
  b.host.set_subject(b.qut_temp);
  conv::BIOPUT(cs);
  check(b.rt, cs.qut.close());
  b.host.set_subject(b.qud_temp);
  conv::WRITEDOCINDEX(cs, b.qud_temp);
  cs.docs->index();
  b.figures.documents = cs.documents;
  b.figures.lines = cs.lines_total;
  b.figures.wrapped_lines = cs.wrapped_lines;
  b.figures.truncated_bytes = cs.truncated_bytes;
  b.figures.input_bytes = cs.input_bytes;
}

void cite_phase(Build& b, const std::string& work_base) {
  textbase::Runtime& rt = b.rt;
  for (char c = 'A'; c <= 'Z'; ++c) b.work.add(textbase::work_file_name(b.placement.h, work_base, c));
  platform::RecordFile qut(b.host);
  b.host.set_subject(b.qut_temp);
  check(rt, qut.open(b.qut_temp, textbase::kLineRecSize, platform::OpenMode::ReadOnly));
  auto sets = std::make_unique<textbase::CitationSets>(b.host);
  sets->lines_total = b.conv.lines_total;
  cite::Indexer indexer(rt, *b.conv.docs, b.exclusion.get(), *sets);
  cite::TermBuilder builder(indexer);
  b.host.set_subject(textbase::work_file_name(b.placement.h, work_base, 'A'));
  textbase::OPENSETS(rt, *sets, b.placement.h, work_base);
  b.progress.phase("citing", "lines", b.conv.lines_total);
  b.host.set_subject(b.qut_temp);
  cite::SCANTEXT(rt, qut, builder, [&](textbase::QUORADDR lines) { b.progress.update(lines); });
  textbase::CLOSESETS(rt, *sets);
  check(rt, qut.close());
}

void sort_phase(Build& b, const std::string& work_base) {
  textbase::Runtime& rt = b.rt;
  sort::IndexWriter index(b.host);
  sort::SortState sort(b.host);
  b.host.set_subject(b.qui_temp);
  check(rt, index.qui.create(b.qui_temp, textbase::kTermRecSize));
  b.host.set_subject(b.qul_temp);
  check(rt, index.qul.create(b.qul_temp, textbase::kDocLineSize));
  sort.run_names[0] = b.host.temp_name_for(b.placement.r + "ISORT$.X$A");
  sort.run_names[1] = b.host.temp_name_for(b.placement.x + "ISORT$.X$B");
  for (const std::string& run : sort.run_names) b.work.add(run);
  auto hashdir = textbase::new_hashdir(rt);
  sort::allocate_index_buffers(rt, index);
  sort::allocate_run_buffer(rt, sort);
  textbase::CLEARHASHDIR(*hashdir);
  index.hashdir = hashdir.get();

  b.progress.phase("sorting", "term sets", textbase::kHashSets);
  for (char c = 'A'; c <= 'Z'; ++c) {
    std::string name = textbase::work_file_name(b.placement.h, work_base, c);
    b.host.set_subject(name);
    platform::RecordFile file(b.host);
    check(rt, file.open(name, textbase::kCitRecSize, platform::OpenMode::ReadOnly));
    uint64_t records = 0;
    check(rt, file.size(records));
    if (records > static_cast<uint64_t>(sort::kSortCapacity))
      textbase::ERRORSTOP(rt, std::string("Hash-index file ") + c + " too large to sort.");
    if (records > 0) sort::sort_hash_set(rt, sort, index, file, c);
    check(rt, file.close());
    check(rt, b.host.remove(name));
    b.work.done(name);
    b.progress.update(c - 'A' + 1);
  }
  for (const std::string& run : sort.run_names) b.work.done(run);
  b.host.set_subject(b.qui_temp);
  check(rt, index.qui.close());
  b.host.set_subject(b.qul_temp);
  check(rt, index.qul.close());
  b.host.set_subject(b.quq_temp);
  textbase::WRITEHASHDIR(rt, *hashdir, b.quq_temp);
  b.figures.terms = index.terms_written;
  b.figures.citations = index.doclines_written;
}

}  // namespace

int run_build(platform::Host& real, const BuildOptions& options, BuildFigures& figures) {
  auto b = std::make_unique<Build>(real, options);
  b->host.set_before_stop([&b] { b->progress.clear(); });
  textbase::Runtime& rt = b->rt;
  textbase::TIMERRESET(rt.timer);
  textbase::TIMERSTART(rt.timer, rt.host);

  // The base name is used whole: a modern path may be longer than QUORCONV's
  // 64 characters.
  b->names = textbase::SETNAMES(options.base);
  if (textbase::EXISTS(rt, b->names.qup())) {
    b->host.set_subject(b->names.qup());
    textbase::READPLACEMENT(rt, b->names.qup(), textbase::kQuorsortPlacement, b->placement);
  }

  std::string error;
  if (!walk_sources(b->host, options.paths, own_files(*b), b->sources, error)) {
    b->host.set_subject("");
    textbase::ERRORSTOP(rt, error);
  }
  for (const std::string& w : b->sources.warnings) warn(*b, w + ", skipped");
  b->figures.files = static_cast<int64_t>(b->sources.files.size());
  b->figures.walk = b->sources.skipped;
  choose_exclusion(*b);

  // Every file of the new textbase is written under a temporary name; the
  // work files take a temporary base name of their own.
  b->qut_temp = b->pending.add(b->names.qut);
  b->qud_temp = b->pending.add(b->names.qud);
  b->qui_temp = b->pending.add(b->placement.i + b->names.qui);
  b->qul_temp = b->pending.add(b->placement.l + b->names.qul);
  b->quq_temp = b->pending.add(b->placement.q + b->names.quq);
  const std::string work_base = b->host.temp_name_for(b->names.base);

  read_phase(*b);
  cite_phase(*b, work_base);
  sort_phase(*b, work_base);
  b->host.set_subject(b->names.base);
  check(rt, b->pending.commit());

  textbase::TIMERSTOP(rt.timer, rt.host);
  b->progress.clear();
  figures = b->figures;
  figures.seconds = rt.timer.interval;
  return 0;
}

namespace {

std::string count_text(int64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  int since = 0;
  for (size_t i = digits.size(); i-- > 0;) {
    out.insert(out.begin(), digits[i]);
    if (++since % 3 == 0 && i > 0 && digits[i - 1] != '-') out.insert(out.begin(), ',');
  }
  return out;
}

void add_reason(std::string& why, int64_t n, const char* what) {
  if (n == 0) return;
  if (!why.empty()) why += ", ";
  why += count_text(n) + " " + what;
}

}  // namespace

std::string summary_text(const std::string& base, const BuildFigures& f) {
  std::string why;
  add_reason(why, f.not_text, "not text");
  add_reason(why, f.walk.hidden, "hidden");
  add_reason(why, f.walk.broken_links, "links to nothing");
  add_reason(why, f.walk.repeated_folders, "folders reached twice");
  add_reason(why, f.walk.not_files, "not files");
  add_reason(why, f.unreadable + f.walk.unreadable, "unreadable");
  int64_t skipped = f.not_text + f.walk.hidden + f.walk.broken_links + f.walk.repeated_folders + f.walk.not_files +
                    f.unreadable + f.walk.unreadable;

  auto row = [](const char* label, int64_t n, const std::string& note) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "  %-11s %13s", label, count_text(n).c_str());
    std::string line = buf;
    if (!note.empty()) line += "  " + note;
    return line + "\n";
  };
  std::string text = "Built " + base + " in " + textbase::real_field(f.seconds, 0, 1) + " seconds.\n";
  text += row("documents", f.documents, "from " + count_text(f.files) + " files, " + count_text(f.input_bytes) + " bytes");
  std::string line_note;
  if (f.wrapped_lines > 0) line_note = count_text(f.wrapped_lines) + " continued past column 80";
  if (f.truncated_bytes > 0) line_note = count_text(f.truncated_bytes) + " bytes cut past column 80";
  text += row("lines", f.lines, line_note);
  text += row("terms", f.terms, "distinct");
  text += row("citations", f.citations, "");
  text += row("skipped", skipped, why);
  text += row("replaced", f.replaced,
              f.utf8_files > 0 ? "characters, in " + count_text(f.utf8_files) + " UTF-8 files" : "characters");
  return text;
}

}  // namespace quor
