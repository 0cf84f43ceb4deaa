// The build record <base>.QUB: what a textbase made by `quor build` says
// about itself, in a file only this package reads. The DOS programs never
// open it and the DOS chain never writes it, so a DOS-made textbase has
// none and the files of the set keep the DOS layouts exactly.
//
// Layout (little-endian; quor-textbase(5) describes it for outside readers):
//   header   "QUORBREC", u16 format version, u16 section count, u32 zero
//   table    per section: 4-byte tag, u32 zero, u64 offset, u64 length,
//            u64 hash of the section's bytes (section_hash)
//   sections at their offsets, in any order
// A reader skips the sections whose tags it does not know (they are kept,
// so a record decoded and encoded again loses none). A section whose bytes
// do not match its hash, that lies outside the file, or whose contents do
// not parse makes the whole record damaged: decode says why, and the
// caller reads the textbase by the DOS rules.
//
// The record belongs to one set of the five files: BIND holds their sizes
// and a hash of .QUQ and of the first and last .QUD records. A record whose
// BIND does not match the files beside it (the DOS chain rebuilt the base
// since, or the file was copied in from elsewhere) is ignored.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "textbase/records.h"

namespace textbase {

inline constexpr std::string_view kRecordMagic = "QUORBREC";
// Format 2 hashes each section with XXH3; format 1 (the first builds)
// with record_hash, and is read as well.
inline constexpr uint16_t kRecordVersion = 2;
inline constexpr uint16_t kOldestRecordVersion = 1;

using SectionTag = std::array<char, 4>;
inline constexpr SectionTag kTagBind{'B', 'I', 'N', 'D'};
inline constexpr SectionTag kTagRule{'R', 'U', 'L', 'E'};
inline constexpr SectionTag kTagSpec{'S', 'P', 'E', 'C'};
inline constexpr SectionTag kTagDocs{'D', 'O', 'C', 'S'};
inline constexpr SectionTag kTagLmap{'L', 'M', 'A', 'P'};
inline constexpr SectionTag kTagCuts{'C', 'U', 'T', 'S'};
inline constexpr SectionTag kTagDtab{'D', 'T', 'A', 'B'};

// BIND: the set of files the record was written for.
struct Fingerprint {
  uint64_t qut = 0, qud = 0, qui = 0, qul = 0, quq = 0;  // byte sizes
  uint64_t hash = 0;  // of the .QUQ bytes and the first and last .QUD records
  friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

// The fingerprint of the five files named, as they are on disk now. The
// first failing file operation is returned, with `failed` set to its name.
platform::ErrorCode fingerprint_files(platform::Host& host, const std::string& qut, const std::string& qud,
                                      const std::string& qui, const std::string& qul, const std::string& quq,
                                      Fingerprint& out, std::string& failed);

// RULE: the term rule the index was cut with, by name, with its parameters
// as the rule's own words. No RULE section means QUORCITE's rule.
struct TermRuleRecord {
  std::string name;
  std::vector<std::string> parameters;
};
inline constexpr std::string_view kQuorciteRuleName = "quorcite";  // TermRule::quorcite().name()

// SPEC: what `quor build BASE` needs to build the textbase again: the
// folder the build ran in, its PATHs as typed, and its option words as
// typed (say {"--no-wrap", "--exclude", "stop.txt"}), without -q.
struct BuildSpec {
  std::string folder;
  std::vector<std::string> paths;
  std::vector<std::string> options;
};

// DOCS: where each document came from. `kind` is a set of the flags below.
inline constexpr uint8_t kSourceUtf8 = 1;        // transcoded from UTF-8
inline constexpr uint8_t kSourceCompressed = 2;  // read through a decompressor
inline constexpr uint8_t kSourceHtml = 4;        // read through the HTML parser
struct DocumentSource {
  std::string path;         // as the user named it, joined with its place in the tree; bytes as on disk
  uint64_t size = 0;        // of the file, in bytes
  int64_t mtime_ns = 0;     // its modification time, nanoseconds since 1970
  uint8_t kind = 0;
  uint16_t part = 0;        // 0: the whole file; 1, 2, ...: a part of a file of more than 65,535 lines
  uint32_t first_file_line = 1;  // the file line its first textbase line shows
  uint32_t first_jump = 0;  // index in LineMap::jumps of the first jump of its lines
  friend bool operator==(const DocumentSource&, const DocumentSource&) = default;
};

// LMAP: for every textbase line (by QUORADDR), how the file line it shows
// follows from the line before it in the same document, two bits a line.
// A document's first line shows DocumentSource::first_file_line whatever
// its code. The jumps of kJump codes are kept in order in `jumps`, and each
// document says where its own begin, so a reader decodes one document's
// lines without reading the map before it.
struct LineMap {
  enum Code : uint8_t {
    kPadding = 0,   // a page-filling blank: shows the line before it
    kWrapped = 1,   // goes on with the line before it, broken at a space (dropped)
    kNextLine = 2,  // begins the next file line
    kJump = 3,      // shows the line before it plus the next jump: 0 when the
                    // line was broken inside a word, 2 or more past lines
                    // the textbase does not show as lines of their own
  };
  std::vector<uint8_t> codes;  // line a's code in bits 2*((a-1)%4) of byte (a-1)/4
  uint64_t lines = 0;
  std::vector<uint32_t> jumps;  // of a map that is not shown (jump() reads either)

  void add(Code c) {
    own_codes();
    if (lines % 4 == 0) codes.push_back(0);
    codes.back() = static_cast<uint8_t>(codes.back() | c << (2 * (lines % 4)));
    ++lines;
  }
  Code at(QUORADDR a) const {
    uint64_t i = static_cast<uint64_t>(a - 1);
    return static_cast<Code>(code_bytes()[i / 4] >> (2 * (i % 4)) & 3);
  }
  // The number of lines of code `c` among the lines [from, to), 1-based.
  uint64_t codes_among(Code c, uint64_t from, uint64_t to) const;
  uint64_t jumps_among(uint64_t from, uint64_t to) const { return codes_among(kJump, from, to); }
  // Whether a line of code `c` stands among the lines [from, to): read up
  // to the first.
  bool has_code_among(Code c, uint64_t from, uint64_t to) const;
  // The code bytes: `codes`, or the bytes of the record file that a map
  // read by view_codes shows without a copy.
  std::span<const uint8_t> code_bytes() const { return viewed_ ? viewed_bytes_ : std::span<const uint8_t>(codes); }
  // Shows `bytes` as the codes, kept readable by `hold`, in place of `codes`,
  // and `jump_bytes` (32-bit little-endian values) in place of `jumps`.
  void view_codes(std::shared_ptr<const void> hold, std::span<const uint8_t> bytes,
                  std::span<const uint8_t> jump_bytes = {}) {
    codes.clear();
    jumps.clear();
    hold_ = std::move(hold);
    viewed_bytes_ = bytes;
    viewed_jumps_ = jump_bytes;
    viewed_ = true;
  }
  // The jumps, from `jumps` or from the bytes a shown map reads them from.
  size_t jump_count() const { return viewed_ ? viewed_jumps_.size() / 4 : jumps.size(); }
  uint32_t jump(size_t i) const {
    if (!viewed_) return jumps[i];
    const uint8_t* p = viewed_jumps_.data() + 4 * i;
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24);
  }
  friend bool operator==(const LineMap& a, const LineMap& b) {
    const std::span<const uint8_t> x = a.code_bytes(), y = b.code_bytes();
    if (a.lines != b.lines || a.jump_count() != b.jump_count() || !std::equal(x.begin(), x.end(), y.begin(), y.end()))
      return false;
    for (size_t i = 0; i < a.jump_count(); ++i)
      if (a.jump(i) != b.jump(i)) return false;
    return true;
  }

 private:
  // Copies viewed codes into `codes`, so that they can grow.
  void own_codes() {
    if (!viewed_) return;
    codes.assign(viewed_bytes_.begin(), viewed_bytes_.end());
    std::vector<uint32_t> j(jump_count());
    for (size_t i = 0; i < j.size(); ++i) j[i] = jump(i);
    jumps = std::move(j);
    viewed_ = false;
    viewed_bytes_ = {};
    viewed_jumps_ = {};
    hold_.reset();
  }
  bool viewed_ = false;
  std::span<const uint8_t> viewed_bytes_;
  std::span<const uint8_t> viewed_jumps_;
  std::shared_ptr<const void> hold_;
};

// The DOCS section's documents. Made entry by entry (push_back) by a
// build, or shown from the record's bytes (view), where an entry's fields
// are read when asked for: a reader of a few documents of a large record
// does not copy every path. Any use as a whole (operator[], iteration,
// push_back) decodes every entry first; the accessors do not.
class DocumentSources {
 public:
  size_t size() const { return viewed_ ? offsets_.size() : items_.size(); }
  bool empty() const { return size() == 0; }
  void push_back(DocumentSource d) {
    own();
    items_.push_back(std::move(d));
  }
  const DocumentSource& operator[](size_t i) const {
    own();
    return items_[i];
  }
  DocumentSource& operator[](size_t i) {
    own();
    return items_[i];
  }
  std::vector<DocumentSource>::const_iterator begin() const {
    own();
    return items_.begin();
  }
  std::vector<DocumentSource>::const_iterator end() const {
    own();
    return items_.end();
  }
  friend bool operator==(const DocumentSources& a, const DocumentSources& b) {
    a.own();
    b.own();
    return a.items_ == b.items_;
  }

  // Entry i's fields (0-based), without decoding the others.
  std::string_view path(size_t i) const;
  uint64_t file_size(size_t i) const;
  int64_t mtime_ns(size_t i) const;
  uint16_t part(size_t i) const;
  uint32_t first_file_line(size_t i) const;
  uint32_t first_jump(size_t i) const;

  // Shows the DOCS section `bytes`, kept readable by `hold`: false when its
  // entries do not parse (the count or an entry runs past the bytes).
  bool view(std::shared_ptr<const void> hold, std::span<const uint8_t> bytes);
  // Decodes every viewed entry, so that the bytes are read no more.
  void copy_out() const { own(); }

 private:
  // Decodes every viewed entry into items_.
  void own() const;
  // The byte of entry i's fields after its path.
  size_t fields_of(size_t i) const;

  mutable std::vector<DocumentSource> items_;
  mutable bool viewed_ = false;
  std::span<const uint8_t> bytes_;
  std::vector<size_t> offsets_;  // where each entry begins in bytes_
  std::shared_ptr<const void> hold_;
};

// CUTS: what the build cut to fit the textbase's fields, counted. A term's
// citations are never cut (a textbase with a record keeps every one, past
// 65535 too); what is cut is what the fields cannot hold.
struct CutWord {
  Term term;           // the 16 characters a long word was kept as
  uint64_t count = 0;  // how many times such a word was cut to them
  friend bool operator==(const CutWord&, const CutWord&) = default;
};
struct Cuts {
  uint64_t long_terms = 0;      // words longer than 16 characters
  uint64_t cut_lines = 0;       // lines cut at column 80 (--no-wrap)
  uint64_t split_files = 0;     // files kept as several documents of 65,535 lines
  uint64_t dropped_files = 0;   // files past the document ceiling (a build stops instead)
  uint64_t cut_bytes = 0;       // the bytes cut from the lines cut
  uint64_t parts = 0;           // the documents the split files were kept as
  uint64_t long_names = 0;      // file names longer than a document's 12 characters
  uint64_t distinct_words = 0;  // distinct 16-character forms of the long words
  std::vector<CutWord> words;   // the most frequent of them, most first (at most kCutWordsKept)
  friend bool operator==(const Cuts&, const Cuts&) = default;
};
inline constexpr size_t kCutWordsKept = 100;

// DTAB: each document's first .QUT line and number of lines, as its .QUD
// record has them, 6 bytes a document: a reader that needs no more of the
// document table reads these instead of every 1698-byte .QUD record.
struct DocSpan {
  uint32_t first_line = 0;
  uint16_t line_count = 0;
  friend bool operator==(const DocSpan&, const DocSpan&) = default;
};
inline constexpr size_t kDocSpanBytes = 6;

// The DTAB section's spans: made by a build (owned), or shown from the
// record's bytes, where an entry is read when asked for.
class DocSpans {
 public:
  DocSpans() = default;
  DocSpans(std::vector<DocSpan> spans) : owned_(std::move(spans)) {}  // NOLINT: a vector is spans
  size_t size() const { return viewed_ ? bytes_.size() / kDocSpanBytes : owned_.size(); }
  DocSpan operator[](size_t i) const {
    if (!viewed_) return owned_[i];
    const uint8_t* p = bytes_.data() + i * kDocSpanBytes;
    return DocSpan{static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24),
                   static_cast<uint16_t>(p[4] | p[5] << 8)};
  }
  DocSpan front() const { return (*this)[0]; }
  DocSpan back() const { return (*this)[size() - 1]; }
  // The spans to fill or change: a shown table is copied first.
  std::vector<DocSpan>& owned();
  // Shows `bytes`, kept readable by `hold`: false when they are not a
  // whole number of entries.
  bool view(std::shared_ptr<const void> hold, std::span<const uint8_t> bytes);
  friend bool operator==(const DocSpans& a, const DocSpans& b);

 private:
  std::vector<DocSpan> owned_;
  bool viewed_ = false;
  std::span<const uint8_t> bytes_;
  std::shared_ptr<const void> hold_;
};

// A section this reader does not know, kept as it was.
struct OtherSection {
  SectionTag tag;
  std::vector<uint8_t> bytes;
  friend bool operator==(const OtherSection&, const OtherSection&) = default;
};

struct BuildRecord {
  Fingerprint bind;
  std::optional<TermRuleRecord> rule;
  std::optional<BuildSpec> spec;
  DocumentSources docs;  // docs[d - 1] is document d
  LineMap lines;
  std::optional<Cuts> cuts;
  std::optional<DocSpans> table;  // DTAB: (*table)[d - 1] is document d
  std::vector<OtherSection> other;
  // False when DOCS was left unread (RecordSources::kWhenNeeded): `docs`
  // is then empty, the documents are `table`'s, and no file was kept as
  // parts, so a reader of line numbers needs of the sources only where
  // each document's jumps begin, which LineMap::jumps_among counts.
  bool sources_read = true;

  // The number of documents the record describes.
  size_t documents() const { return sources_read ? docs.size() : table ? table->size() : 0; }
  // The term rule's name: QUORCITE's when the record names none.
  std::string_view rule_name() const { return rule ? std::string_view(rule->name) : kQuorciteRuleName; }
};

std::vector<uint8_t> encode(const BuildRecord& r);
// Decodes a whole record file. Returns the empty string on success; else
// why the record cannot be read ("truncated", "damaged DOCS section", ...)
// and `out` is unspecified. Never reads outside `bytes`.
std::string decode_build_record(std::span<const uint8_t> bytes, BuildRecord& out);
// The same checks (every section's hash and contents), but the documents
// and the line codes are shown from `bytes`, not copied: `hold` keeps them
// readable as long as `out` (or a copy of it) lives.
std::string decode_build_record(std::shared_ptr<const void> hold, std::span<const uint8_t> bytes, BuildRecord& out);
// Whether a shown record reads its DOCS section. A reader that names no
// document's path (a count of lines) asks kWhenNeeded: DOCS is then
// neither hashed nor parsed, unless the other sections show that reading
// lines needs it (no DTAB or CUTS, or files kept as parts); a damaged
// DOCS is then left unseen, as it is never used.
enum class RecordSources { kRead, kWhenNeeded };
std::string decode_build_record(std::shared_ptr<const void> hold, std::span<const uint8_t> bytes, BuildRecord& out,
                                RecordSources sources);

// The 64-bit hash the record uses, over `bytes`, continuing `seed`: from
// the FNV-1a basis, each whole 8-byte little-endian word w in turn makes
// h = h XOR w, h = h * 1099511628211 (mod 2^64), h = h XOR (h >> 29); each
// byte b left over makes h = (h XOR b) * 1099511628211.
uint64_t record_hash(std::span<const uint8_t> bytes, uint64_t seed = 0xcbf29ce484222325ull);
// The hash of a section's bytes in a record of format `version`: XXH3's
// 64-bit hash (seed 0) from format 2, which reads a large record's line
// map several times faster; record_hash in format 1.
uint64_t section_hash(uint16_t version, std::span<const uint8_t> bytes);

// The file lines of one document's textbase lines, decoded from the map:
// lines[k] is the file line shown by the document's line k + 1, and
// joins[k] how that line stands to the line before it.
enum class Join : uint8_t {
  kOwn,      // begins a file line (or is the document's first line)
  kSpace,    // goes on with the file line of the line before, after a space
  kDirect,   // goes on with it inside a word
  kPadding,  // a page-filling blank
};
struct DocumentLines {
  std::vector<uint32_t> lines;
  std::vector<Join> joins;
};

// Decodes one document's lines from the map as far as they are asked for,
// so that a reader of a few lines of a long document reads little of it.
class DocumentLinesReader {
 public:
  // `first_line` and `count` as in the document table. A document the
  // record does not have has no lines.
  DocumentLinesReader(const BuildRecord& r, uint16_t doc, QUORADDR first_line, uint16_t count);
  // Decodes the lines up to the document's line k + 1 (0-based k), or to
  // its end; the lines decoded so far.
  const DocumentLines& upto(size_t k);
  const DocumentLines& all() { return upto(count_); }

 private:
  const BuildRecord* r_;
  QUORADDR first_line_ = 0;
  uint32_t count_ = 0;
  uint32_t line_ = 0;
  size_t jump_ = 0;
  DocumentLines out_;
};

// All of a document's lines. A map that does not cover the lines, or runs
// out of jumps, gives what it can without reading outside it.
DocumentLines document_lines(const BuildRecord& r, uint16_t doc, QUORADDR first_line, uint16_t count);

}  // namespace textbase
