#include "quor/build_run.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "cite/exclusion.h"
#include "cite/indexer.h"
#include "cite/part_citing.h"
#include "cite/term_builder.h"
#include "conv/convert.h"
#include "conv/state.h"
#include "platform/cp437.h"
#include "platform/exit_signals.h"
#include "platform/record_file.h"
#include "quor/build_host.h"
#include "quor/charset.h"
#include "platform/threads.h"
#include "quor/cut_notes.h"
#include "quor/progress.h"
#include "quor/reasons.h"
#include "quor/sorted_citing.h"
#include "quor/source_formats.h"
#include "sort/index_writer.h"
#include "sort/large_sort.h"
#include "textbase/build_record.h"
#include "textbase/term_rule.h"
#include "textbase/citation_files.h"
#include "textbase/disk_full.h"
#include "textbase/fileset.h"
#include "textbase/writer_lock.h"
#include "textbase/format.h"
#include "textbase/hashdir.h"
#include "textbase/pending_files.h"
#include "textbase/placement.h"
#include "textbase/timer.h"
#include "textbase/transient_files.h"

namespace quor {

namespace {

using textbase::check;


// The stop of a tree that makes more documents than a textbase numbers.
std::string ceiling_reason(const std::string& what, int32_t ceiling) {
  return what + ", more than the " + count_text(ceiling) +
         " documents a textbase holds: build sub-trees as separate textbases (nothing was changed)";
}

// A file is read in one piece up to this size; a larger one in blocks of it.
constexpr size_t kBlockBytes = size_t{1} << 20;
// The line records of small files are joined into blocks of up to this
// size before they are written to .QUT.
constexpr size_t kJoinedBlockBytes = size_t{256} << 10;
// The records each buffer of the index writer holds (1.4 MB of .QUI,
// 256 KB of .QUL).
constexpr uint16_t kIndexBufferRecords = 65535;
// A NUL byte this near the start marks a file that is not text.
constexpr size_t kTextProbeBytes = 8192;

// Threads for each stage that runs side by side: reading, citing, sorting.
int worker_threads() { return cite::citing_threads(); }

// The input a thread of its own pays for. Below it, a build reads, cites
// and sorts on the calling thread alone: starting, feeding and waiting for
// threads costs more than they save on a folder of notes.
constexpr uint64_t kBytesPerThread = uint64_t{4} << 20;
// The files read before a build judges from them whether the rest pays
// for threads (unless those read pay for one already).
constexpr size_t kFilesToJudge = 16;
// An input too small for reading threads but of at least kHelperBytes is
// cited beside the reading thread on one thread for each kHelperBytes, up
// to kMostHelpers, in parts of kHelperPartLines: small parts, so that the
// citing begins soon after the reading and only the last small part's is
// waited for. (A thread cites about 100 KB of text a millisecond.)
constexpr uint64_t kHelperBytes = uint64_t{128} << 10;
constexpr int kMostHelpers = 3;
constexpr size_t kHelperPartLines = 1024;

// Threads for a stage of a build of `bytes` of input in `files` files (0:
// none but the caller's): one for each kBytesPerThread, no more than files.
int threads_for(uint64_t bytes, size_t files) {
  const uint64_t wanted = std::min<uint64_t>(bytes / kBytesPerThread, files);
  return static_cast<int>(std::min<uint64_t>(wanted, static_cast<uint64_t>(worker_threads())));
}

// The limits of a build: the large ones, with as many sorting threads as
// the other stages have.
textbase::Limits build_limits() {
  textbase::Limits limits = textbase::kLargeLimits;
  limits.sort_workers = worker_threads();
  return limits;
}

struct Build {
  Build(platform::Host& real, const BuildOptions& o)
      : options(o), host(real), rt(host), pending(rt), work(rt), conv(rt),
        progress(real, !o.quiet && real.err_is_terminal()) {
    rt.limits = build_limits();
    rt.limits->documents = o.documents;
  }

  const BuildOptions& options;
  BuildHost host;
  textbase::Runtime rt;
  textbase::PendingFiles pending;
  // The hash-set work files and the sort's run files: removed by any stop.
  textbase::TransientFiles work;
  conv::ConvState conv;
  Progress progress;
  BuildFigures figures;

  textbase::FileNames names;
  textbase::Placement placement;
  std::string qut_temp, qud_temp, qui_temp, qul_temp, quq_temp;
  std::string work_base;  // the base name of the work files: a temporary name of the run
  std::unique_ptr<cite::ExclusionTable> exclusion;
  WalkResult sources;
  // The citations, set by set, while they fit in options.held_citation_bytes;
  // once they do not, all are in the work files (`spilled`).
  sort::HeldSets held;
  bool spilled = false;
  // Once spilled: the runs each work file holds, a part's citations each,
  // sorted and in text order, so that the sort merges them as they stand.
  std::array<std::vector<uint64_t>, textbase::kHashSets> spilled_runs;
  // The build record, filled as the files are taken; BIND last.
  textbase::BuildRecord record;
  std::string qub_temp;
};

[[noreturn]] void fail(Build& b, const std::string& subject, const std::string& reason) {
  b.host.set_subject(subject);
  textbase::ERRORSTOP(b.rt, reason);
}

void warn(Build& b, const std::string& text) {
  if (b.options.quiet) return;
  b.progress.clear();
  // A warning names a file: its control bytes must not reach the terminal.
  b.host.err("quor build: warning: " + platform::printable_name(text) + "\n");
}

// The identities of the files of the textbase as they stand now, so that a
// walk over the folder holding them does not take them as text.
std::set<FileId> own_files(Build& b) {
  std::set<FileId> own;
  const textbase::FileNames& n = b.names;
  const std::vector<std::string> names = {n.qud, n.qut, n.qum, n.qux, n.quq, n.qui,   n.qul,
                                          n.qun, n.quw, n.quc(), n.qup(), n.qub()};
  // Their folder is looked through once for other spellings of them all,
  // not once for each name missing.
  b.host.will_make(names);
  for (const std::string& name : names) {
    platform::FolderEntry e;
    if (b.host.path_entry(name, e) == platform::kOk) own.insert(id_of(e));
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

// ---- Reading and citing, side by side.
//
// Files are read, transcoded and converted on worker threads, each into
// line records in memory with a QUORCONV conversion state of its own; the
// calling thread takes them back in file order and numbers their documents.
// The text goes on in parts, each written to .QUT by a writing thread and
// cited on a citing thread: a part ends after a line at whose end no term
// can be open, so each part's term builder gives the terms one builder
// would, and the calling thread keeps the citations set by set in order
// (or hands them to CITE, past the memory they may take). The files
// written are byte for byte those of one pass of each utility.

// One reading thread's state: a conversion of its own, writing to memory.
struct Reader {
  Reader(platform::Host& real, const BuildOptions& o) : host(real), rt(host), conv(rt) {
    rt.limits = build_limits();
    conv::allocate_buffers(conv);
    conv.wrap = o.wrap;
    conv.sink = &records;
    conv.line_map = &map;
  }
  BuildHost host;
  textbase::Runtime rt;
  conv::ConvState conv;
  // Not cleared first: only the bytes a read fills are used.
  std::unique_ptr<uint8_t[]> block{new uint8_t[kBlockBytes]};
  std::string transcoded;
  std::vector<uint8_t> records;
  textbase::LineMap map;  // of the file being read
};

// What reading one file gave.
struct FileResult {
  // Changed: the file came to its end before the size it had when opened.
  enum class Kind { Text, NotText, Unreadable, ReadError, Changed, Damaged } kind = Kind::Text;
  std::string damage;  // Damaged: what is wrong with the compressed file
  platform::ErrorCode code = platform::kOk;  // Unreadable, ReadError
  std::vector<uint8_t> records;              // its line records, encoded
  std::vector<textbase::DocEntry> docs;      // first lines counted from 1 within the file
  std::vector<textbase::DocName> names;      // names[i] is docs[i]'s
  textbase::LineMap map;                     // of its line records
  // Per document: the file line of its first line, and the index in
  // map.jumps of the first jump its own lines use.
  std::vector<uint32_t> first_file_lines, first_jumps;
  int64_t bytes = 0, wrapped = 0, truncated = 0, truncated_lines = 0, replaced = 0;
  bool utf8 = false;
  // The size and modification time the file had when it was opened, when
  // the host tells them (the listing may not have).
  bool opened_told = false;
  uint64_t opened_size = 0;
  int64_t opened_mtime_ns = 0;
  uint8_t source_kind = 0;  // textbase::kSource* flags
  // A file larger than kStreamedFileBytes, left by the reading threads to
  // the caller, which reads it handing its lines on as they come.
  bool to_stream = false;
  // Its lines were handed on while it was read (LinesOut): `records` holds
  // only those after the last handed on.
  bool streamed = false;
};

// A plain file larger than this is read on the thread that takes the
// files, its lines handed on to be written and cited every
// kStreamedChunkBytes of line records: no file's lines or citations are in
// memory whole, and the files read ahead on threads are small.
constexpr uint64_t kStreamedFileBytes = uint64_t{2} << 20;
constexpr size_t kStreamedChunkBytes = size_t{4} << 20;

// Takes the line records a reading conversion has made so far (complete
// lines), with its document table as it stands (the last document still
// growing), and empties them.
using LinesOut = std::function<void(std::vector<uint8_t>& records, const textbase::DOCTABLE& docs)>;

// An open file, read no further than the size it had when it was opened:
// a file that grows while the build runs (a log being written) cannot hold
// the build, and what is read is the file as it stood.
struct OpenFile {
  platform::Handle h = platform::kNoHandle;
  uint64_t size = 0;  // when opened
  uint64_t read = 0;  // bytes read so far
  bool changed = false;  // it ended before that size: shorter now than when opened
  bool at_end() const { return read >= size; }
};

// Reads the next block of an open file into r.block; false on a read error
// or when the file is found shorter than it was (in.changed).
bool read_block(Reader& r, OpenFile& in, size_t& got, platform::ErrorCode& code) {
  got = 0;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlockBytes, in.size - in.read));
  code = want == 0 ? platform::kOk : r.host.read(in.h, r.block.get(), want, got);
  in.read += got;
  if (code == platform::kOk && got < want) in.changed = true;
  return code == platform::kOk && !in.changed;
}

// Feeds bytes to the conversion, through the transcoder when there is one.
void feed(Reader& r, Cp437Transcoder* utf8, const uint8_t* bytes, size_t n) {
  if (!utf8) {
    conv::convert_bytes(r.conv, bytes, n);
    return;
  }
  r.transcoded.clear();
  utf8->feed(bytes, n, r.transcoded);
  conv::convert_bytes(r.conv, reinterpret_cast<const uint8_t*>(r.transcoded.data()), r.transcoded.size());
}

// The file line each document of a file begins with, and where its jumps
// begin: the map walked from the file's first line (a document's first line
// shows what the map says, whatever the line before it was).
void file_lines_of_documents(FileResult& out) {
  const textbase::LineMap& map = out.map;
  uint32_t shown = 0;
  size_t jump = 0;
  size_t doc = 0;
  for (uint64_t i = 0; i < map.lines && doc < out.docs.size(); ++i) {
    const textbase::QUORADDR a = static_cast<textbase::QUORADDR>(i + 1);
    switch (map.at(a)) {
      case textbase::LineMap::kPadding:
      case textbase::LineMap::kWrapped: break;
      case textbase::LineMap::kNextLine: ++shown; break;
      case textbase::LineMap::kJump: shown += jump < map.jumps.size() ? map.jumps[jump] : 0, ++jump; break;
    }
    if (out.docs[doc].first_line == a) {
      out.first_file_lines.push_back(shown == 0 ? 1 : shown);
      out.first_jumps.push_back(static_cast<uint32_t>(jump));
      ++doc;
    }
  }
  // Documents of no lines (an empty file) begin at line 1.
  while (out.first_file_lines.size() < out.docs.size()) {
    out.first_file_lines.push_back(1);
    out.first_jumps.push_back(static_cast<uint32_t>(jump));
  }
}

// The name a document takes from its file (its first 12 characters are
// the DOCREC's name): a name in UTF-8, as file names are today, in the PC
// characters of the textbase where the code page has them, so that the
// viewer and the DOS edition show its accented letters as themselves.
std::string document_name(const std::string& file_name) {
  Utf8Check check;
  check.feed(reinterpret_cast<const uint8_t*>(file_name.data()), file_name.size());
  if (!check.is_utf8_text()) return file_name;
  Cp437Transcoder transcoder;
  std::string out;
  transcoder.feed(reinterpret_cast<const uint8_t*>(file_name.data()), file_name.size(), out);
  transcoder.finish(out);
  return out;
}

// A compressed file is read whole, up to this size, and its text up to
// the second.
constexpr uint64_t kMaxCompressedBytes = uint64_t{256} << 20;
constexpr size_t kMaxDecompressedBytes = size_t{1} << 30;

// Converts text held in memory: a decompressed file, or the lines of an
// HTML document (then each line begins where its source line says, so the
// line map names the lines of the HTML file).
void convert_text(Reader& r, FileResult& out, const SourceFile& f, std::string_view text,
                  const std::vector<TextLine>* html, bool utf8) {
  conv::ConvState& cs = r.conv;
  Cp437Transcoder transcoder;
  conv::begin_document(cs, document_name(f.name));
  if (html) {
    std::string line;
    for (const TextLine& l : *html) {
      if (l.source_line > cs.file_line) cs.file_line = l.source_line;
      line.assign(l.text);
      line.push_back('\n');
      feed(r, &transcoder, reinterpret_cast<const uint8_t*>(line.data()), line.size());
    }
  } else {
    feed(r, utf8 ? &transcoder : nullptr, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  if (utf8) {
    r.transcoded.clear();
    transcoder.finish(r.transcoded);
    feed(r, nullptr, reinterpret_cast<const uint8_t*>(r.transcoded.data()), r.transcoded.size());
  }
  conv::end_document(cs, out.bytes);
  out.replaced = transcoder.replaced();
  out.utf8 = utf8;
}

// Reads a compressed or HTML file (`format`) whole and converts its text;
// a compressed file that cannot be read as one is Damaged.
void read_decoded(Reader& r, const SourceFile& f, OpenFile& in, SourceFormat format, Charset charset,
                  FileResult& out) {
  if (format.compressed && in.size > kMaxCompressedBytes) {
    out.kind = FileResult::Kind::Damaged;
    out.damage = "larger than " + std::to_string(kMaxCompressedBytes >> 20) + " MB";
    return;
  }
  std::string raw(static_cast<size_t>(in.size), '\0');
  size_t got = 0;
  out.code = in.size == 0 ? platform::kOk : r.host.read(in.h, raw.data(), raw.size(), got);
  in.read = got;
  if (out.code != platform::kOk || got < raw.size()) {
    out.kind = out.code == platform::kOk ? FileResult::Kind::Changed : FileResult::Kind::ReadError;
    return;
  }
  out.bytes = static_cast<int64_t>(raw.size());
  std::string text;
  if (format.compressed) {
    if (!decompress(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(raw.data()), raw.size()),
                    kMaxDecompressedBytes, text, out.damage)) {
      out.kind = FileResult::Kind::Damaged;
      return;
    }
    out.source_kind |= textbase::kSourceCompressed;
  } else {
    text.swap(raw);
  }
  if (format.html) {
    const std::vector<TextLine> lines = html_text(text);
    out.source_kind |= textbase::kSourceHtml | textbase::kSourceUtf8;
    convert_text(r, out, f, {}, &lines, true);
    return;
  }
  if (std::memchr(text.data(), 0, std::min(text.size(), kTextProbeBytes)) != nullptr) {
    out.kind = FileResult::Kind::NotText;
    return;
  }
  bool utf8 = charset == Charset::Utf8;
  if (charset == Charset::Auto) {
    Utf8Check check_utf8;
    check_utf8.feed(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    utf8 = check_utf8.is_utf8_text();
  }
  if (utf8) out.source_kind |= textbase::kSourceUtf8;
  convert_text(r, out, f, text, nullptr, utf8);
}

// Starts the conversion of a file on a reader: no documents, no lines.
void start_file(Reader& r) {
  conv::ConvState& cs = r.conv;
  cs.documents = 0;
  cs.docs->count = 0;
  cs.lines_total = 0;
  cs.wrapped_lines = 0;
  cs.truncated_bytes = 0;
  cs.truncated_lines = 0;
  r.records.clear();
  r.map = textbase::LineMap{};
}

// What the reader's conversion of a file made, into `out`.
void finish_file(Reader& r, FileResult& out) {
  conv::ConvState& cs = r.conv;
  conv::BIOPUT(cs);
  out.records.swap(r.records);
  for (int d = 1; d <= cs.docs->count; ++d) {
    out.docs.push_back((*cs.docs)[d]);
    out.names.push_back(cs.docs->name(d));
  }
  out.map = std::move(r.map);
  file_lines_of_documents(out);
  out.wrapped = cs.wrapped_lines;
  out.truncated = cs.truncated_bytes;
  out.truncated_lines = cs.truncated_lines;
}

FileResult read_file(Reader& r, const SourceFile& f, const BuildOptions& options, const LinesOut& lines_out = {}) {
  const Charset charset = options.charset;
  FileResult out;
  OpenFile in;
  platform::Handle& h = in.h;
  out.code = r.host.open(f.path, platform::OpenMode::ReadOnly, h);
  if (out.code == platform::kOk) out.code = r.host.file_size(h, in.size);
  if (out.code == platform::kOk) out.opened_told = r.host.opened_file(h, out.opened_size, out.opened_mtime_ns);
  if (out.code != platform::kOk) {
    if (h != platform::kNoHandle) r.host.close(h);
    out.kind = FileResult::Kind::Unreadable;
    return out;
  }
  auto fail = [&] {
    r.host.close(h);
    out.kind = in.changed ? FileResult::Kind::Changed : FileResult::Kind::ReadError;
    return out;
  };
  if (const SourceFormat format = format_of_name(f.name); !options.raw && (format.compressed || format.html)) {
    start_file(r);
    read_decoded(r, f, in, format, charset, out);
    r.host.close(h);
    if (out.kind == FileResult::Kind::Text) finish_file(r, out);
    return out;
  }
  size_t got = 0;
  if (!read_block(r, in, got, out.code)) return fail();
  bool whole = in.at_end();
  if (std::memchr(r.block.get(), 0, std::min(got, kTextProbeBytes)) != nullptr) {
    r.host.close(h);
    out.kind = FileResult::Kind::NotText;
    return out;
  }
  bool utf8 = charset == Charset::Utf8;
  if (charset == Charset::Auto) {
    // A file longer than one block is checked to its end, then read again.
    Utf8Check check_utf8;
    check_utf8.feed(r.block.get(), got);
    if (!whole) {
      while (!in.at_end()) {
        if (!read_block(r, in, got, out.code)) return fail();
        check_utf8.feed(r.block.get(), got);
      }
      if ((out.code = r.host.seek(h, 0)) != platform::kOk) return fail();
      in.read = 0;
      if (!read_block(r, in, got, out.code)) return fail();
    }
    utf8 = check_utf8.is_utf8_text();
  }

  conv::ConvState& cs = r.conv;
  start_file(r);
  Cp437Transcoder transcoder;
  conv::begin_document(cs, document_name(f.name));
  for (;;) {
    feed(r, utf8 ? &transcoder : nullptr, r.block.get(), got);
    out.bytes += static_cast<int64_t>(got);
    if (lines_out && r.records.size() >= kStreamedChunkBytes) {
      conv::BIOPUT(cs);
      lines_out(r.records, *cs.docs);
      r.records.clear();
      out.streamed = true;
    }
    if (in.at_end()) break;
    if (!read_block(r, in, got, out.code)) return fail();
  }
  r.host.close(h);
  if (utf8) {
    r.transcoded.clear();
    transcoder.finish(r.transcoded);
    feed(r, nullptr, reinterpret_cast<const uint8_t*>(r.transcoded.data()), r.transcoded.size());
  }
  conv::end_document(cs, out.bytes);
  finish_file(r, out);
  out.replaced = transcoder.replaced();
  out.utf8 = utf8;
  if (utf8) out.source_kind |= textbase::kSourceUtf8;
  return out;
}

// One citing thread's state.
struct Citer {
  explicit Citer(platform::Host& real) : host(real), rt(host) { rt.limits = build_limits(); }
  BuildHost host;
  textbase::Runtime rt;
  SetSizes sizes{};  // of the last part this thread cited
};

// The files read side by side and taken in file order, at most eight files
// a thread past the one the caller takes. Each reading thread has a
// Reader of its own, made on first use; with no threads the caller reads
// each file when it takes it.
class FileWindow {
 public:
  // No threads at first: start_threads brings in up to `most`.
  FileWindow(Build& b, const std::vector<SourceFile>& files, int most)
      : b_(b), files_(files), readers_(static_cast<size_t>(std::max(most, 1))),
        window_(files.size(), 0, static_cast<size_t>(std::max(most, 1)) * 8,
                [this](size_t i, int thread) { return read(i, thread); }) {}

  // The result of file i, waiting for it; files are taken in order.
  FileResult take(size_t i) { return window_.take(i); }
  // The files not yet taken are read on `threads` threads (at most `most`).
  void start_threads(int threads) { window_.start_threads(std::min(threads, static_cast<int>(readers_.size()))); }

 private:
  FileResult read(size_t i, int thread) {
    const SourceFile& f = files_[i];
    if (const SourceFormat format = format_of_name(f.name);
        f.size > kStreamedFileBytes && (b_.options.raw || !(format.compressed || format.html))) {
      FileResult large;
      large.to_stream = true;
      return large;
    }
    std::unique_ptr<Reader>& reader = readers_[static_cast<size_t>(thread)];
    if (!reader) reader = std::make_unique<Reader>(b_.host, b_.options);
    return read_file(*reader, files_[i], b_.options);
  }

  Build& b_;
  const std::vector<SourceFile>& files_;
  std::vector<std::unique_ptr<Reader>> readers_;  // by thread, each touched by its thread alone
  platform::OrderedWindow<FileResult> window_;    // last: its threads end before the readers go
};

class ReadAndCite {
 public:
  ReadAndCite(Build& b, const std::string& work_base) : b_(b), work_base_(work_base) {}

  void run() {
    conv::ConvState& cs = b_.conv;
    conv::allocate_buffers(cs);
    b_.host.set_subject(b_.qut_temp);
    check(b_.rt, cs.qut.create(b_.qut_temp, textbase::kLineRecSize), cs.qut);

    // The build begins on this thread alone; once the files read show that
    // the input pays for threads, the rest is read and cited on threads (no
    // more than files) and .QUT written on one of its own.
    citers_.push_back(std::make_unique<Citer>(b_.host));
    // The pools go first when this ends, so no job outlives what it uses.
    platform::OrderedPool<SortedPart> citing(0);
    citing_ = &citing;
    // The text is written to .QUT a part at a time.
    platform::OrderedPool<platform::ErrorCode> writing(0);
    writing_ = &writing;
    const std::vector<SourceFile>& files = b_.sources.files;
    b_.progress.phase("reading", "files", static_cast<int64_t>(files.size()));
    int threads = 0;
    {
      const int most = static_cast<int>(std::min<size_t>(files.size(), static_cast<size_t>(worker_threads())));
      FileWindow window(b_, files, most);
      for (size_t i = 0; i < files.size(); ++i) {
        FileResult r = window.take(i);
        if (r.to_stream) r = read_streamed(files[i]);
        take_file(files[i], r);
        const uint64_t read = static_cast<uint64_t>(b_.figures.input_bytes);
        if (threads == 0 && i + 1 < files.size() && (i + 1 >= kFilesToJudge || read >= kBytesPerThread)) {
          // The whole input as the files read so far promise it.
          const uint64_t expected = read / (i + 1) * files.size();
          const int wanted = std::min(threads_for(expected, files.size() - i - 1), most);
          if (wanted > 0) {
            threads = wanted;
            // The text taken so far is written here; the rest goes to .QUT
            // with its parts, on the writing thread.
            write_joined();
            unwritten_from_ = part_.size();
            threaded_ = true;
            while (citers_.size() < static_cast<size_t>(threads)) citers_.push_back(std::make_unique<Citer>(b_.host));
            citing.start_threads(threads);
            writing.start_threads(1);
            window.start_threads(threads);
          } else if (helpers_ == 0 && expected >= kHelperBytes) {
            // Too little for reading threads, enough for citing ones: the
            // text is cited in small parts on them while this thread reads
            // and writes .QUT.
            helpers_ = static_cast<int>(std::min<uint64_t>(expected / kHelperBytes, kMostHelpers));
            helpers_ = std::min(helpers_, worker_threads());
            part_limit_ = kHelperPartLines;
            while (citers_.size() < static_cast<size_t>(helpers_)) citers_.push_back(std::make_unique<Citer>(b_.host));
            citing.start_threads(helpers_);
          }
        }
        if (threads > 0) shrink_parts_toward_end(i + 1, files.size(), threads);
        keep_ = static_cast<size_t>(threads > 0 ? threads : helpers_) * 2;
        take_ready_parts(keep_);
        take_written(keep_);
        b_.progress.update(static_cast<int64_t>(i + 1));
      }
    }
    // The sort's sets are sorted ahead on threads when the input pays for them.
    b_.rt.limits->sort_workers = threads_for(static_cast<uint64_t>(b_.figures.input_bytes), textbase::kHashSets);
    if (cs.docs->count == 0) fail(b_, b_.options.paths[0], "no text file to index");
    give_part(true);
    // The text and the document table are complete: they are written while
    // the last parts are cited, so that their data is on its way to the disk.
    write_joined();
    take_written(0);
    writing_ = nullptr;
    b_.host.set_subject(b_.qut_temp);
    check(b_.rt, cs.qut.close(), cs.qut);
    b_.host.set_subject(b_.qud_temp);
    conv::WRITEDOCINDEX(cs, b_.qud_temp);
    cs.docs->index();
    // The same first lines and line counts for the record's DTAB, so that
    // a reader needing no more of the table does not read every .QUD record.
    std::vector<textbase::DocSpan>& table =
        b_.record.table.emplace(std::vector<textbase::DocSpan>(static_cast<size_t>(cs.docs->count))).owned();
    for (int d = 1; d <= cs.docs->count; ++d)
      table[static_cast<size_t>(d - 1)] = {static_cast<uint32_t>((*cs.docs)[d].first_line), (*cs.docs)[d].line_count};
    b_.progress.phase("citing", "lines", cs.lines_total);
    take_ready_parts(0);
    citing_ = nullptr;
    if (b_.spilled) {
      b_.host.set_subject(work_base_);
      textbase::CLOSESETS(b_.rt, *sets_);
    }
    b_.figures.documents = cs.docs->count;
    b_.figures.lines = cs.lines_total;
  }

 private:
  void take_file(const SourceFile& f, FileResult& r) {
    BuildFigures& fig = b_.figures;
    switch (r.kind) {
      case FileResult::Kind::NotText: ++fig.not_text; return;
      case FileResult::Kind::Unreadable:
        // Out of open files or memory is the build's fault, not the file's:
        // skipping would drop a file that is perfectly readable.
        if (is_exhaustion(r.code)) fail(b_, f.path, exhaustion_reason(r.code));
        ++fig.unreadable;
        warn(b_, f.path + ": " + reason_of(r.code) + ", skipped");
        return;
      case FileResult::Kind::ReadError: fail(b_, f.path, reason_of(r.code));
      case FileResult::Kind::Changed: fail(b_, f.path, "changed while it was read (it is shorter than when opened)");
      case FileResult::Kind::Damaged:
        ++fig.damaged;
        warn(b_, f.path + ": damaged compressed file (" + r.damage + "), skipped");
        return;
      case FileResult::Kind::Text: break;
    }
    conv::ConvState& cs = b_.conv;
    textbase::Runtime& rt = b_.rt;
    b_.host.set_subject(f.path);
    // A streamed file's documents stand in the table already, the last one
    // as far as it had come: they are put in again whole.
    const int32_t file_start = r.streamed ? streamed_.lines_before : cs.lines_total;
    if (r.streamed) cs.docs->count = streamed_.docs_before;
    add_documents(f, r.docs, r.names, file_start);
    size_t n = r.records.size() / textbase::kLineRecSize;
    // The line address is 32 bits: the last ceiling of a textbase.
    if (static_cast<int64_t>(cs.lines_total) + static_cast<int64_t>(n) > cs.limits.text_lines)
      textbase::ERRORSTOP(rt, "Maximum of " + std::to_string(cs.limits.text_lines) + " lines of text exceeded.");
    fig.input_bytes += r.bytes;
    fig.wrapped_lines += r.wrapped;
    fig.cuts.truncated_bytes += r.truncated;
    fig.cuts.truncated_lines += r.truncated_lines;
    if (f.name.size() > textbase::kDocNameSize) ++fig.cuts.names;
    if (r.docs.size() > 1) {
      ++fig.cuts.long_files;
      fig.cuts.parts += static_cast<int64_t>(r.docs.size());
    }
    fig.replaced += r.replaced;
    if (r.utf8) ++fig.utf8_files;
    if (r.source_kind & textbase::kSourceCompressed) ++fig.compressed_files;
    if (r.source_kind & textbase::kSourceHtml) ++fig.html_files;
    record_sources(f, r);

    if (n == 0) return;
    if (n > part_limit_) {
      give_in_parts(r.records);
      return;
    }
    cs.lines_total += static_cast<int32_t>(n);
    part_lines_ += n;
    if (!threaded_) join(r.records);
    part_.push_back(std::move(r.records));
    const std::vector<uint8_t>& last = part_.back();
    if (part_lines_ >= part_limit_ &&
        cite::part_may_end_after(textbase::decode_linerec(last.data() + last.size() - textbase::kLineRecSize)))
      give_part(false);
  }

  // Toward the end of the text the parts get smaller, each about the lines
  // still to come shared among the citing threads, so that the citing left
  // when the reading ends is that of small parts, not of one whole part.
  void shrink_parts_toward_end(size_t taken, size_t files, int threads) {
    const uint64_t lines_left = static_cast<uint64_t>(b_.conv.lines_total) / taken * (files - taken);
    const uint64_t share = lines_left / static_cast<uint64_t>(threads);
    part_limit_ = static_cast<size_t>(std::clamp<uint64_t>(share, kHelperPartLines, cite::kPartLines));
  }

  // Adds a file's documents (first lines counted within the file) to the
  // table, the file's first line after `file_start` lines.
  void add_documents(const SourceFile& f, const std::vector<textbase::DocEntry>& docs,
                     const std::vector<textbase::DocName>& names, int32_t file_start) {
    conv::ConvState& cs = b_.conv;
    for (size_t i = 0; i < docs.size(); ++i) {
      textbase::DocEntry e = docs[i];
      // Long files make several documents: the ceiling can be met with
      // fewer files than documents.
      if (cs.docs->count >= cs.limits.documents)
        fail(b_, f.path,
             ceiling_reason("the documents pass " + count_text(cs.limits.documents) + " at this file (of " +
                            count_text(static_cast<int64_t>(b_.sources.files.size())) +
                            " files; a file of more than 65,535 lines makes a document of each 65,535)",
                            cs.limits.documents));
      e.first_line += file_start;
      cs.docs->make_room_for(cs.docs->count + 1);
      (*cs.docs)[++cs.docs->count] = e;
      cs.docs->set_name(cs.docs->count, names[i]);
    }
  }

  // Reads a large file here, its lines handed on as they come.
  FileResult read_streamed(const SourceFile& f) {
    if (!stream_reader_) stream_reader_ = std::make_unique<Reader>(b_.host, b_.options);
    streamed_ = Streamed{b_.conv.docs->count, b_.conv.lines_total};
    return read_file(*stream_reader_, f, b_.options,
                     [this, &f](std::vector<uint8_t>& records, const textbase::DOCTABLE& docs) {
                       stream_lines(f, records, docs);
                     });
  }

  // The lines of a file being read, with its documents as they stand (the
  // last one counted to the lines so far), into the table and the parts.
  void stream_lines(const SourceFile& f, std::vector<uint8_t>& records, const textbase::DOCTABLE& docs) {
    conv::ConvState& cs = b_.conv;
    b_.host.set_subject(f.path);
    const int32_t lines = cs.lines_total - streamed_.lines_before + static_cast<int32_t>(records.size() / textbase::kLineRecSize);
    std::vector<textbase::DocEntry> so_far;
    std::vector<textbase::DocName> names;
    for (int d = 1; d <= docs.count; ++d) {
      so_far.push_back(docs[d]);
      names.push_back(docs.name(d));
    }
    if (!so_far.empty()) so_far.back().line_count = static_cast<uint16_t>(lines - so_far.back().first_line + 1);
    cs.docs->count = streamed_.docs_before;
    add_documents(f, so_far, names, streamed_.lines_before);
    if (static_cast<int64_t>(streamed_.lines_before) + lines > cs.limits.text_lines)
      textbase::ERRORSTOP(b_.rt, "Maximum of " + std::to_string(cs.limits.text_lines) + " lines of text exceeded.");
    give_in_parts(records);
  }

  // The lines of a file longer than a part, handed on in parts of about
  // cite::kPartLines lines, each ending where a part may end, and waited for
  // as they go: the citations of one part, not of the whole file, are in
  // memory at once, and the parts written and cited let their lines go.
  // The textbase is the same as from one part.
  void give_in_parts(std::vector<uint8_t>& records) {
    conv::ConvState& cs = b_.conv;
    if (!threaded_) join(records);
    const size_t n = records.size() / textbase::kLineRecSize;
    auto record = [&records](size_t line) { return records.data() + line * textbase::kLineRecSize; };
    for (size_t from = 0; from < n;) {
      size_t to = std::min(n, from + (part_limit_ > part_lines_ ? part_limit_ - part_lines_ : 1));
      while (to < n && !cite::part_may_end_after(textbase::decode_linerec(record(to - 1)))) ++to;
      part_.emplace_back(record(from), record(to));
      part_lines_ += to - from;
      cs.lines_total += static_cast<int32_t>(to - from);
      from = to;
      if (part_lines_ >= part_limit_ && from < n) {
        give_part(false);
        take_ready_parts(keep_);
        take_written(keep_);
      }
    }
    std::vector<uint8_t>().swap(records);
  }

  // Without threads, the text is written to .QUT here, with small files'
  // lines joined into blocks of up to kJoinedBlockBytes, so that it takes a
  // few large writes, not one a file or a part; with them, the writes are
  // the writing thread's and the copy would be this one's.
  void join(const std::vector<uint8_t>& records) {
    if (joined_.size() + records.size() > kJoinedBlockBytes) write_joined();
    if (records.size() >= kJoinedBlockBytes) {
      write_text(records);
      return;
    }
    // Room for a whole block at once, so that it is filled without being
    // copied as it grows.
    if (joined_.capacity() < kJoinedBlockBytes) joined_.reserve(kJoinedBlockBytes);
    joined_.insert(joined_.end(), records.begin(), records.end());
  }

  void write_joined() {
    if (joined_.empty()) return;
    write_text(joined_);
    joined_.clear();
  }

  // Appends line records to .QUT on this thread.
  void write_text(const std::vector<uint8_t>& records) {
    conv::ConvState& cs = b_.conv;
    size_t done = 0;
    const platform::ErrorCode code = cs.qut.write_block(records.data(), records.size() / textbase::kLineRecSize, done);
    if (code == platform::kOk) return;
    b_.host.set_subject(b_.qut_temp);
    check(b_.rt, code, cs.qut);
  }

  // The file's documents and line map, into the build record.
  void record_sources(const SourceFile& f, const FileResult& r) {
    textbase::BuildRecord& rec = b_.record;
    const std::string& prefix = b_.options.record_prefix;
    textbase::DocumentSource src;
    src.path = !prefix.empty() && f.path.starts_with(prefix) ? f.path.substr(prefix.size()) : f.path;
    src.size = r.opened_told ? r.opened_size : f.size;
    src.mtime_ns = r.opened_told ? r.opened_mtime_ns : f.mtime_ns;
    src.kind = r.source_kind;
    const uint32_t jumps_before = static_cast<uint32_t>(rec.lines.jumps.size());
    for (size_t d = 0; d < r.docs.size(); ++d) {
      src.part = r.docs.size() > 1 ? static_cast<uint16_t>(d + 1) : 0;
      src.first_file_line = r.first_file_lines[d];
      src.first_jump = jumps_before + r.first_jumps[d];
      rec.docs.push_back(src);
    }
    for (uint64_t i = 1; i <= r.map.lines; ++i) rec.lines.add(r.map.at(static_cast<textbase::QUORADDR>(i)));
    rec.lines.jumps.insert(rec.lines.jumps.end(), r.map.jumps.begin(), r.map.jumps.end());
  }

  // Hands the lines gathered since the last part to the writing thread, to
  // be appended to .QUT, and to a citing thread.
  void give_part(bool last) {
    conv::ConvState& cs = b_.conv;
    auto part = std::make_shared<cite::Part>();
    part->blocks.swap(part_);
    part_lines_ = 0;
    part->lines_before = part_start_;
    part->last = last;
    part->rule = b_.options.rule;
    part_start_ = cs.lines_total;
    // The documents of the part's lines: from the one holding its first
    // line to the last one starting at or before its last line.
    int first = 1;
    if (part_start_ > part->lines_before) first = textbase::DOCNUMOF(b_.rt, *cs.docs, part->lines_before + 1);
    int last_doc = first;
    while (last_doc < cs.docs->count && (*cs.docs)[last_doc + 1].first_line <= part_start_) ++last_doc;
    auto docs = std::make_shared<textbase::DOCTABLE>(last_doc - first + 1);
    for (int d = first; d <= last_doc; ++d) {
      (*docs)[d - first + 1] = (*cs.docs)[d];
      docs->set_name(d - first + 1, cs.docs->name(d));
    }
    docs->count = last_doc - first + 1;
    docs->index();
    part->docs = std::move(docs);
    part->doc_offset = static_cast<uint16_t>(first - 1);
    const cite::ExclusionTable* exclusion = b_.exclusion.get();
    const std::vector<std::unique_ptr<Citer>>* citers = &citers_;
    // A build whose held citations are large packs the rest as they are
    // cited: they then stay in memory at about 4 bytes each.
    const bool pack = b_.held.bytes >= b_.options.pack_citations_from_bytes;
    citing_->submit([citers, part, exclusion, pack](int t) {
      Citer& citer = *(*citers)[t];
      return cite_part_sorted(citer.rt, *part, exclusion, citer.sizes, pack);
    });
    if (!threaded_) return;  // its text is written as it is joined
    platform::RecordFile* qut = &cs.qut;
    const size_t from = unwritten_from_;
    unwritten_from_ = 0;
    writing_->submit([qut, part, from](int) {
      for (size_t i = from; i < part->blocks.size(); ++i) {
        const std::vector<uint8_t>& block = part->blocks[i];
        size_t done = 0;
        platform::ErrorCode code = qut->write_block(block.data(), block.size() / textbase::kLineRecSize, done);
        if (code != platform::kOk) return code;
      }
      return platform::kOk;
    });
  }

  // Takes the results of the writes to .QUT that are done, in order; while
  // more than `keep` are waiting, waits for them. A failed write stops the
  // run once no write is under way.
  void take_written(size_t keep) {
    while (writing_->pending() > 0 && (writing_->pending() > keep || writing_->front_ready())) {
      platform::ErrorCode code = writing_->take();
      if (code == platform::kOk) continue;
      while (writing_->pending() > 0) writing_->take();
      b_.host.set_subject(b_.qut_temp);
      check(b_.rt, code, b_.conv.qut);
    }
  }

  // Cites the parts that are done, in order; while more than `keep` are
  // waiting, waits for them.
  void take_ready_parts(size_t keep) {
    while (citing_->pending() > 0 && (citing_->pending() > keep || citing_->front_ready())) {
      SortedPart r = citing_->take();
      BuildCuts& cuts = b_.figures.cuts;
      cuts.long_words += r.long_words.words;
      for (const auto& [term, n] : r.long_words.by_term) cuts.long_terms[term] += n;
      // Held (packed or as keys) until they pass the memory for them; then
      // all go to the work files, and each part's after them.
      for (char c = 'A'; c <= 'Z'; ++c) {
        const size_t i = static_cast<size_t>(c - 'A');
        if (r.packed)
          b_.held.add(c, std::move(r.packed_sets[i]));
        else
          b_.held.add(c, std::move(r.sets[i]));
      }
      if (b_.spilled || b_.held.bytes > b_.options.held_citation_bytes) spill_held();
      if (keep == 0) b_.progress.update(r.end_line);
    }
  }

  // Moves the citations held so far to the 26 work files, opened the first
  // time, which take the rest of the citations from then on.
  void spill_held() {
    if (!b_.spilled) {
      sets_ = std::make_unique<textbase::CitationSets>(b_.host);
      for (char c = 'A'; c <= 'Z'; ++c) b_.work.hold(textbase::work_file_name(b_.placement.h, work_base_, c));
      b_.host.set_subject(textbase::work_file_name(b_.placement.h, work_base_, 'A'));
      textbase::OPENSETS(b_.rt, *sets_, b_.placement.h, work_base_);
      b_.spilled = true;
    }
    for (char c = 'A'; c <= 'Z'; ++c)
      for (const std::vector<sort::CitKey>& run : b_.held.take(c)) write_set(c, run);
    b_.held.bytes = 0;
  }

  // Appends a part's citations of set `c` to its work file.
  void write_set(char c, const std::vector<sort::CitKey>& keys) {
    if (keys.empty()) return;
    b_.spilled_runs[static_cast<size_t>(c - 'A')].push_back(keys.size());
    b_.host.set_subject(textbase::work_file_name(b_.placement.h, work_base_, c));
    std::vector<uint8_t> records = records_of(keys);
    textbase::CITEBLOCK(b_.rt, *sets_, c, records.data(), keys.size());
  }

  Build& b_;
  const std::string& work_base_;
  std::unique_ptr<textbase::CitationSets> sets_;
  std::vector<std::unique_ptr<Citer>> citers_;  // one per citing thread
  platform::OrderedPool<SortedPart>* citing_ = nullptr;
  platform::OrderedPool<platform::ErrorCode>* writing_ = nullptr;
  std::vector<std::vector<uint8_t>> part_;  // records not yet handed on, a block a file
  // The blocks of part_ before this one are in .QUT already (taken before
  // the threads were started).
  size_t unwritten_from_ = 0;
  std::vector<uint8_t> joined_;             // line records joined, not yet written to .QUT
  bool threaded_ = false;                   // threads read, cite and write
  size_t part_lines_ = 0;                   // the lines they hold
  size_t part_limit_ = cite::kPartLines;    // the lines after which a part may end
  int helpers_ = 0;                         // threads that cite while this one reads
  size_t keep_ = 0;  // parts that may wait to be cited or written, beyond those under way
  // The file being streamed: the documents and lines before it.
  struct Streamed {
    int docs_before = 0;
    int32_t lines_before = 0;
  } streamed_;
  std::unique_ptr<Reader> stream_reader_;  // reads the large files, on this thread
  textbase::QUORADDR part_start_ = 0;  // the lines before them
};

void sort_phase(Build& b, const std::string& work_base) {
  textbase::Runtime& rt = b.rt;
  const textbase::Limits& limits = textbase::LIMITS(rt);
  sort::IndexWriter index(b.host);
  b.host.set_subject(b.qui_temp);
  check(rt, index.qui.create(b.qui_temp, textbase::kTermRecSize), index.qui);
  b.host.set_subject(b.qul_temp);
  check(rt, index.qul.create(b.qul_temp, textbase::kDocLineSize), index.qul);
  auto hashdir = textbase::new_hashdir(rt);
  // The index files are written when their buffers fill and at the end,
  // not set by set: a small textbase's in one or two writes each.
  index.buffer_records = kIndexBufferRecords;
  index.flush_each_set = false;
  sort::allocate_index_buffers(rt, index);
  textbase::CLEARHASHDIR(*hashdir);
  index.hashdir = hashdir.get();
  index.rule = b.options.rule;

#ifdef M_TOP_PAD
  // What the reading and citing of a large build gave back goes back to
  // the system before the sort takes its memory (the heap keeps freed
  // blocks of up to 32 MB, main.cc): the seven-copies tree's peak is
  // 400 MB, not 490. A small build's heap is left as it is.
  if (b.spilled || b.held.bytes >= b.options.pack_citations_from_bytes) malloc_trim(0);
#endif
  // The sort names each set as it begins it: "Indexing C terms...".
  b.progress.phase("sorting", "term sets", textbase::kHashSets);
  b.host.set_console_listener([&b](const std::string& line) {
    constexpr std::string_view kIndexing = "Indexing ";
    if (line.rfind(kIndexing, 0) == 0 && line.size() > kIndexing.size()) {
      char c = line[kIndexing.size()];
      b.host.set_subject(textbase::work_file_name(b.placement.h, b.work_base, c));
      b.progress.update(c - 'A');
    }
  });
  const std::string runs[2] = {b.placement.r + "ISORT$.X$A", b.placement.x + "ISORT$.X$B"};
  // The run files of builds killed outright are removed as their names are
  // used again (only the user's own, of processes that are gone).
  for (const std::string& name : runs) b.host.remove_stale_temps(name);
  sort::LargeSortPlan plan{b.placement.h, work_base, {b.host.temp_name_for(runs[0]), b.host.temp_name_for(runs[1])},
                           b.options.rule};
  if (b.spilled) {
    plan.text_runs = &b.spilled_runs;
    sort::index_sets_large(rt, limits, plan, b.work, index);
  } else {
    sort::index_held_sets_large(rt, limits, plan, b.work, b.held, index);
  }
  b.host.set_console_listener({});
  b.progress.update(textbase::kHashSets);

  b.host.set_subject(b.qui_temp);
  check(rt, index.qui.close(), index.qui);
  b.host.set_subject(b.qul_temp);
  check(rt, index.qul.close(), index.qul);
  b.host.set_subject(b.quq_temp);
  textbase::WRITEHASHDIR(rt, *hashdir, b.quq_temp);
  b.figures.terms = index.terms_written;
  b.figures.citations = index.doclines_written;
}

// Writes the build record for the five new files, under its temporary name.
void write_record(Build& b) {
  textbase::BuildRecord& rec = b.record;
  rec.cuts = record_cuts(b.figures.cuts);
  // The rule's parameters: the terms the exclusion list left out, so that a
  // query can say why such a word finds nothing.
  std::vector<std::string> excluded;
  if (b.exclusion) {
    for (int32_t i = 1; i <= b.exclusion->count; ++i) {
      std::string_view t = textbase::term_text(b.exclusion->entries[static_cast<size_t>(i)]);
      t = t.substr(0, t.find(' '));
      if (!t.empty()) excluded.push_back("exclude:" + std::string(t));
    }
  } else {
    excluded = {"exclude:THE", "exclude:AND"};
  }
  rec.rule = textbase::TermRuleRecord{std::string(b.options.rule.name()), std::move(excluded)};
  rec.spec = textbase::BuildSpec{b.options.folder, b.options.named_paths, b.options.option_words};
  std::string failed;
  platform::ErrorCode code =
      textbase::fingerprint_files(b.host, b.qut_temp, b.qud_temp, b.qui_temp, b.qul_temp, b.quq_temp, rec.bind, failed);
  if (code != platform::kOk) fail(b, failed, is_exhaustion(code) ? exhaustion_reason(code) : reason_of(code));
  const std::vector<uint8_t> bytes = textbase::encode(rec);
  platform::RecordFile qub(b.host);
  b.host.set_subject(b.qub_temp);
  check(b.rt, qub.create_new(b.qub_temp, 1), qub);
  size_t done = 0;
  check(b.rt, qub.write_block(bytes.data(), bytes.size(), done), qub);
  if (done < bytes.size()) textbase::disk_full_stop(b.rt, b.names.qub());
  check(b.rt, qub.close(), qub);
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
  textbase::LOCKBASE(rt, b->names, "quor build");
  if (textbase::EXISTS(rt, b->names.qup())) {
    b->host.set_subject(b->names.qup());
    textbase::READPLACEMENT(rt, b->names.qup(), textbase::kQuorsortPlacement, b->placement);
  }

  std::string error;
  if (!walk_sources(b->host, options.paths, own_files(*b), b->sources, error, options.follow_all_links)) {
    b->host.set_subject("");
    textbase::ERRORSTOP(rt, error);
  }
  for (const std::string& w : b->sources.warnings) warn(*b, w + ", skipped");
  // A document number is 16 bits: a tree of more files than that is
  // refused before a file is read or anything replaced.
  if (b->sources.files.size() > static_cast<size_t>(options.documents)) {
    std::string paths;
    for (const std::string& p : options.paths) paths += (paths.empty() ? "" : " ") + p;
    fail(*b, paths, ceiling_reason(count_text(static_cast<int64_t>(b->sources.files.size())) + " files", options.documents));
  }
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
  b->qub_temp = b->pending.add(b->names.qub());
  // The work files of a build killed outright (BASE.~PID.xxx.I$A and so on)
  // go before this one makes its own beside them.
  b->host.remove_stale_temps(b->placement.h + b->names.base);
  b->work_base = b->host.temp_name_for(b->names.base);
  const std::string& work_base = b->work_base;

  ReadAndCite(*b, work_base).run();
  sort_phase(*b, work_base);
  write_record(*b);
  b->host.set_subject(b->names.base);
  check(rt, b->pending.commit());

  textbase::TIMERSTOP(rt.timer, rt.host);
  b->progress.clear();
  b->figures.spilled = b->spilled;
  figures = std::move(b->figures);
  figures.seconds = rt.timer.interval;
  return 0;
}

namespace {


void add_reason(std::string& why, int64_t n, const char* what) {
  if (n == 0) return;
  if (!why.empty()) why += ", ";
  why += count_text(n) + " " + what;
}

}  // namespace

textbase::Cuts record_cuts(const BuildCuts& c) {
  textbase::Cuts out;
  out.long_terms = static_cast<uint64_t>(c.long_words);
  out.cut_lines = static_cast<uint64_t>(c.truncated_lines);
  out.cut_bytes = static_cast<uint64_t>(c.truncated_bytes);
  out.split_files = static_cast<uint64_t>(c.long_files);
  out.parts = static_cast<uint64_t>(c.parts);
  out.long_names = static_cast<uint64_t>(c.names);
  out.distinct_words = c.long_terms.size();
  for (const auto& [term, n] : c.long_terms) out.words.push_back({term, static_cast<uint64_t>(n)});
  // The most frequent first; equal counts in term order.
  std::stable_sort(out.words.begin(), out.words.end(),
                   [](const textbase::CutWord& a, const textbase::CutWord& b) { return a.count > b.count; });
  if (out.words.size() > textbase::kCutWordsKept) out.words.resize(textbase::kCutWordsKept);
  return out;
}

std::string summary_text(const std::string& base, const BuildFigures& f) {
  std::string why;
  add_reason(why, f.not_text, "not text");
  add_reason(why, f.damaged, "damaged compressed files");
  add_reason(why, f.walk.hidden, "hidden");
  add_reason(why, f.walk.broken_links, "links to nothing");
  add_reason(why, f.walk.repeated_folders, "folders reached twice");
  add_reason(why, f.walk.not_files, "not files");
  add_reason(why, f.walk.foreign_links, "links of other users");
  add_reason(why, f.unreadable + f.walk.unreadable, "unreadable");
  int64_t skipped = f.not_text + f.damaged + f.walk.hidden + f.walk.broken_links + f.walk.repeated_folders + f.walk.not_files +
                    f.walk.foreign_links + f.unreadable + f.walk.unreadable;

  auto row = [](const char* label, int64_t n, const std::string& note) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "  %-11s %13s", label, count_text(n).c_str());
    std::string line = buf;
    if (!note.empty()) line += "  " + note;
    return line + "\n";
  };
  std::string text = "Built " + base + " in " + textbase::real_field(f.seconds, 0, 1) + " seconds.\n";
  std::string read_as;
  add_reason(read_as, f.compressed_files, "decompressed");
  add_reason(read_as, f.html_files, "HTML");
  text += row("documents", f.documents,
              "from " + count_text(f.files) + " files, " + count_text(f.input_bytes) + " bytes" +
                  (read_as.empty() ? "" : " (" + read_as + ")"));
  text += row("lines", f.lines, f.wrapped_lines > 0 ? count_text(f.wrapped_lines) + " continued past column 80" : "");
  text += row("terms", f.terms, "distinct");
  text += row("citations", f.citations, "");
  // What the textbase's fields could not hold, one row each, under one
  // label; nothing when nothing was cut.
  const char* label = "cut";
  for (const CutNote& note : cut_notes(record_cuts(f.cuts), false)) {
    text += row(label, static_cast<int64_t>(note.count), note.text);
    label = "";
  }
  text += row("skipped", skipped, why);
  text += row("replaced", f.replaced,
              f.utf8_files > 0 ? "characters, in " + count_text(f.utf8_files) + " UTF-8 files" : "characters");
  return text;
}

}  // namespace quor
