#include "textbase/build_record.h"

#include <algorithm>
#include <bit>
#include <cstring>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "platform/record_file.h"

namespace textbase {

namespace {

constexpr size_t kHeaderBytes = 16;
constexpr size_t kEntryBytes = 32;

// ---- Writing: little-endian values appended to a byte string.
class Writer {
 public:
  void u8(uint8_t v) { bytes_.push_back(v); }
  void u16(uint16_t v) { for (int i = 0; i < 2; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i))); }
  void u32(uint32_t v) { for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i))); }
  void u64(uint64_t v) { for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i))); }
  void raw(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  // A string: its u32 length, then its bytes.
  void text(std::string_view s) {
    u32(static_cast<uint32_t>(s.size()));
    raw(s.data(), s.size());
  }
  void texts(const std::vector<std::string>& v) {
    u32(static_cast<uint32_t>(v.size()));
    for (const std::string& s : v) text(s);
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// ---- Reading: every read is checked against the end; the first one past
// it sets `bad` and gives zeros from then on.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : b_(b) {}
  bool bad = false;

  uint64_t uint(int n) {
    if (!have(static_cast<size_t>(n))) return 0;
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(b_[at_ + static_cast<size_t>(i)]) << (8 * i);
    at_ += static_cast<size_t>(n);
    return v;
  }
  uint8_t u8() { return static_cast<uint8_t>(uint(1)); }
  uint16_t u16() { return static_cast<uint16_t>(uint(2)); }
  uint32_t u32() { return static_cast<uint32_t>(uint(4)); }
  uint64_t u64() { return uint(8); }
  std::string text() {
    uint32_t n = u32();
    if (!have(n)) return {};
    std::string s(reinterpret_cast<const char*>(b_.data() + at_), n);
    at_ += n;
    return s;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> v;
    uint32_t n = u32();
    // Each string takes at least its length: a count past the bytes left is damage.
    if (!have(size_t{n} * 4)) return v;
    for (uint32_t i = 0; i < n && !bad; ++i) v.push_back(text());
    return v;
  }
  std::span<const uint8_t> take(size_t n) {
    if (!have(n)) return {};
    std::span<const uint8_t> s = b_.subspan(at_, n);
    at_ += n;
    return s;
  }
  // True when `n` more bytes are there; else the reader is bad.
  bool have(size_t n) {
    if (bad || n > b_.size() - at_) {
      bad = true;
      return false;
    }
    return true;
  }
  bool at_end() const { return at_ == b_.size(); }

 private:
  std::span<const uint8_t> b_;
  size_t at_ = 0;
};

std::vector<uint8_t> bind_bytes(const Fingerprint& f) {
  Writer w;
  for (uint64_t v : {f.qut, f.qud, f.qui, f.qul, f.quq, f.hash}) w.u64(v);
  return std::move(w.bytes());
}

std::vector<uint8_t> rule_bytes(const TermRuleRecord& r) {
  Writer w;
  w.text(r.name);
  w.texts(r.parameters);
  return std::move(w.bytes());
}

std::vector<uint8_t> spec_bytes(const BuildSpec& s) {
  Writer w;
  w.text(s.folder);
  w.texts(s.paths);
  w.texts(s.options);
  return std::move(w.bytes());
}

std::vector<uint8_t> docs_bytes(const DocumentSources& docs) {
  Writer w;
  w.u32(static_cast<uint32_t>(docs.size()));
  for (const DocumentSource& d : docs) {
    w.text(d.path);
    w.u64(d.size);
    w.u64(static_cast<uint64_t>(d.mtime_ns));
    w.u8(d.kind);
    w.u8(0);
    w.u16(d.part);
    w.u32(d.first_file_line);
    w.u32(d.first_jump);
  }
  return std::move(w.bytes());
}

std::vector<uint8_t> lmap_bytes(const LineMap& m) {
  Writer w;
  w.u64(m.lines);
  w.u32(static_cast<uint32_t>(m.jump_count()));
  w.raw(m.code_bytes().data(), m.code_bytes().size());
  for (size_t i = 0; i < m.jump_count(); ++i) w.u32(m.jump(i));
  return std::move(w.bytes());
}

std::vector<uint8_t> cuts_bytes(const Cuts& c) {
  Writer w;
  for (uint64_t v : {c.long_terms, c.cut_lines, c.split_files, c.dropped_files, c.cut_bytes, c.parts, c.long_names,
                     c.distinct_words})
    w.u64(v);
  w.u32(static_cast<uint32_t>(c.words.size()));
  for (const CutWord& cw : c.words) {
    w.raw(reinterpret_cast<const uint8_t*>(cw.term.data()), cw.term.size());
    w.u64(cw.count);
  }
  return std::move(w.bytes());
}

std::vector<uint8_t> dtab_bytes(const DocSpans& table) {
  Writer w;
  for (size_t i = 0; i < table.size(); ++i) {
    const DocSpan d = table[i];
    w.u32(d.first_line);
    w.u16(d.line_count);
  }
  return std::move(w.bytes());
}

bool decode_bind(Reader& r, Fingerprint& f) {
  f.qut = r.u64(), f.qud = r.u64(), f.qui = r.u64(), f.qul = r.u64(), f.quq = r.u64(), f.hash = r.u64();
  return !r.bad;
}

bool decode_rule(Reader& r, TermRuleRecord& rule) {
  rule.name = r.text();
  rule.parameters = r.texts();
  return !r.bad;
}

bool decode_spec(Reader& r, BuildSpec& s) {
  s.folder = r.text();
  s.paths = r.texts();
  s.options = r.texts();
  return !r.bad;
}

// A document entry: its path (u32 length, bytes), then kDocFieldBytes of
// size, time, kind, a zero byte, part, first file line and first jump.
constexpr size_t kDocFieldBytes = 28;

bool decode_lmap(Reader& r, LineMap& m, const std::shared_ptr<const void>* hold) {
  m.lines = r.u64();
  uint32_t jumps = r.u32();
  if (r.bad || m.lines > (uint64_t{1} << 33)) return false;
  std::span<const uint8_t> codes = r.take(static_cast<size_t>((m.lines + 3) / 4));
  if (r.bad || !r.have(size_t{jumps} * 4)) return false;
  if (hold) {
    m.view_codes(*hold, codes, r.take(size_t{jumps} * 4));
    return !r.bad;
  }
  m.codes.assign(codes.begin(), codes.end());
  m.jumps.resize(jumps);
  for (uint32_t& j : m.jumps) j = r.u32();
  return !r.bad;
}

bool decode_cuts(Reader& r, Cuts& c) {
  c.long_terms = r.u64(), c.cut_lines = r.u64(), c.split_files = r.u64(), c.dropped_files = r.u64();
  // The first records had the four counts only.
  if (r.bad || r.at_end()) return !r.bad;
  c.cut_bytes = r.u64(), c.parts = r.u64(), c.long_names = r.u64(), c.distinct_words = r.u64();
  const uint32_t n = r.u32();
  // A word takes 24 bytes: a count past the bytes left is damage.
  if (r.bad || !r.have(size_t{n} * 24)) return false;
  c.words.resize(n);
  for (CutWord& cw : c.words) {
    std::span<const uint8_t> t = r.take(cw.term.size());
    if (r.bad) return false;
    std::memcpy(cw.term.data(), t.data(), t.size());
    cw.count = r.u64();
  }
  return !r.bad;
}

std::string tag_text(const SectionTag& t) { return std::string(t.data(), t.size()); }

}  // namespace

uint64_t record_hash(std::span<const uint8_t> bytes, uint64_t seed) {
  uint64_t h = seed;
  size_t i = 0;
  // Eight bytes a step, as a little-endian word, then the rest one by one.
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&w, bytes.data() + i, 8);  // one load, not eight
    } else {
      for (int b = 0; b < 8; ++b) w |= static_cast<uint64_t>(bytes[i + static_cast<size_t>(b)]) << (8 * b);
    }
    h ^= w;
    h *= 0x100000001b3ull;
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) {
    h ^= bytes[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

uint64_t section_hash(uint16_t version, std::span<const uint8_t> bytes) {
  if (version == 1) return record_hash(bytes);
  return XXH3_64bits(bytes.data(), bytes.size());
}

std::vector<uint8_t> encode(const BuildRecord& r) {
  std::vector<std::pair<SectionTag, std::vector<uint8_t>>> sections;
  sections.emplace_back(kTagBind, bind_bytes(r.bind));
  if (r.rule) sections.emplace_back(kTagRule, rule_bytes(*r.rule));
  if (r.spec) sections.emplace_back(kTagSpec, spec_bytes(*r.spec));
  sections.emplace_back(kTagDocs, docs_bytes(r.docs));
  sections.emplace_back(kTagLmap, lmap_bytes(r.lines));
  // DTAB before CUTS: the sections of the first records keep their places.
  if (r.table) sections.emplace_back(kTagDtab, dtab_bytes(*r.table));
  if (r.cuts) sections.emplace_back(kTagCuts, cuts_bytes(*r.cuts));
  for (const OtherSection& o : r.other) sections.emplace_back(o.tag, o.bytes);

  Writer w;
  w.raw(kRecordMagic.data(), kRecordMagic.size());
  w.u16(kRecordVersion);
  w.u16(static_cast<uint16_t>(sections.size()));
  w.u32(0);
  uint64_t offset = kHeaderBytes + kEntryBytes * sections.size();
  for (const auto& [tag, bytes] : sections) {
    w.raw(tag.data(), tag.size());
    w.u32(0);
    w.u64(offset);
    w.u64(bytes.size());
    w.u64(section_hash(kRecordVersion, bytes));
    offset += bytes.size();
  }
  for (const auto& s : sections) w.raw(s.second.data(), s.second.size());
  return std::move(w.bytes());
}

namespace {

// Reads a little-endian value of `n` bytes at `p`.
uint64_t le(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

// decode_build_record, the documents and codes shown from `bytes` when
// `hold` is given, else copied.
std::string decode_record(const std::shared_ptr<const void>* hold, std::span<const uint8_t> bytes,
                          BuildRecord& out, RecordSources sources) {
  out = BuildRecord{};
  Reader head(bytes);
  std::span<const uint8_t> magic = head.take(kRecordMagic.size());
  if (head.bad) return "truncated";
  if (std::memcmp(magic.data(), kRecordMagic.data(), magic.size()) != 0) return "not a build record";
  const uint16_t version = head.u16();
  const uint16_t count = head.u16();
  head.u32();
  if (head.bad) return "truncated";
  if (version < kOldestRecordVersion || version > kRecordVersion)
    return "format " + std::to_string(version) + ", this program reads formats " +
           std::to_string(kOldestRecordVersion) + (kRecordVersion == kOldestRecordVersion + 1 ? " and " : " to ") +
           std::to_string(kRecordVersion);
  bool have_bind = false, have_docs = false, have_lmap = false;
  std::span<const uint8_t> docs_body;
  uint64_t docs_hash = 0;
  // DOCS shown from `bytes`, or copied when they are only the caller's for
  // the call.
  auto read_docs = [&](std::span<const uint8_t> body) {
    if (!out.docs.view(hold ? *hold : nullptr, body)) return false;
    if (!hold) out.docs.copy_out();
    return true;
  };
  for (uint16_t i = 0; i < count; ++i) {
    std::span<const uint8_t> t = head.take(4);
    head.u32();
    const uint64_t offset = head.u64(), length = head.u64(), hash = head.u64();
    if (head.bad) return "truncated";
    SectionTag tag;
    std::memcpy(tag.data(), t.data(), 4);
    if (offset > bytes.size() || length > bytes.size() - offset) return "truncated (" + tag_text(tag) + " section)";
    std::span<const uint8_t> body = bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
    if (tag == kTagDocs && sources == RecordSources::kWhenNeeded) {
      // Read after the rest, when they show it is needed.
      docs_body = body;
      docs_hash = hash;
      have_docs = true;
      continue;
    }
    if (section_hash(version, body) != hash) return "damaged " + tag_text(tag) + " section";
    Reader r(body);
    bool ok = true;
    if (tag == kTagBind) {
      ok = decode_bind(r, out.bind);
      have_bind = true;
    } else if (tag == kTagRule) {
      ok = decode_rule(r, out.rule.emplace());
    } else if (tag == kTagSpec) {
      ok = decode_spec(r, out.spec.emplace());
    } else if (tag == kTagDocs) {
      ok = read_docs(body);
      have_docs = true;
    } else if (tag == kTagLmap) {
      ok = decode_lmap(r, out.lines, hold);
      have_lmap = true;
    } else if (tag == kTagCuts) {
      ok = decode_cuts(r, out.cuts.emplace());
    } else if (tag == kTagDtab) {
      // The section's length says the count: a length not a whole number
      // of entries is damage.
      ok = out.table.emplace().view(hold ? *hold : nullptr, body);
      if (ok && !hold) out.table->owned();  // `bytes` is only the caller's for the call
    } else {
      out.other.push_back(OtherSection{tag, std::vector<uint8_t>(body.begin(), body.end())});
      continue;
    }
    if (!ok) return "damaged " + tag_text(tag) + " section";
  }
  if (!have_bind) return "no BIND section";
  if (have_docs && sources == RecordSources::kWhenNeeded) {
    const bool needed = !out.table || !out.cuts || out.cuts->split_files > 0;
    if (needed) {
      if (section_hash(version, docs_body) != docs_hash) return "damaged DOCS section";
      if (!read_docs(docs_body)) return "damaged DOCS section";
    } else {
      out.sources_read = false;
    }
  }
  if (!have_docs || !have_lmap) return std::string("no ") + (have_docs ? "LMAP" : "DOCS") + " section";
  return {};
}

}  // namespace

std::string decode_build_record(std::span<const uint8_t> bytes, BuildRecord& out) {
  return decode_record(nullptr, bytes, out, RecordSources::kRead);
}

std::string decode_build_record(std::shared_ptr<const void> hold, std::span<const uint8_t> bytes, BuildRecord& out) {
  return decode_record(&hold, bytes, out, RecordSources::kRead);
}

std::string decode_build_record(std::shared_ptr<const void> hold, std::span<const uint8_t> bytes, BuildRecord& out,
                                RecordSources sources) {
  return decode_record(&hold, bytes, out, sources);
}

std::vector<DocSpan>& DocSpans::owned() {
  if (viewed_) {
    std::vector<DocSpan> spans(size());
    for (size_t i = 0; i < spans.size(); ++i) spans[i] = (*this)[i];
    owned_ = std::move(spans);
    viewed_ = false;
    bytes_ = {};
    hold_.reset();
  }
  return owned_;
}

bool DocSpans::view(std::shared_ptr<const void> hold, std::span<const uint8_t> bytes) {
  if (bytes.size() % kDocSpanBytes != 0) return false;
  owned_.clear();
  bytes_ = bytes;
  hold_ = std::move(hold);
  viewed_ = true;
  return true;
}

bool operator==(const DocSpans& a, const DocSpans& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

bool DocumentSources::view(std::shared_ptr<const void> hold, std::span<const uint8_t> bytes) {
  items_.clear();
  offsets_.clear();
  Reader r(bytes);
  const uint32_t n = r.u32();
  // A document takes at least 32 bytes: a count past the bytes left is damage.
  if (!r.have(size_t{n} * 32)) return false;
  offsets_.reserve(n);
  size_t at = 4;
  for (uint32_t i = 0; i < n; ++i) {
    if (bytes.size() - at < 4) return false;
    const uint64_t length = le(bytes.data() + at, 4);
    if (bytes.size() - at - 4 < length || bytes.size() - at - 4 - length < kDocFieldBytes) return false;
    offsets_.push_back(at);
    at += 4 + static_cast<size_t>(length) + kDocFieldBytes;
  }
  bytes_ = bytes;
  hold_ = std::move(hold);
  viewed_ = true;
  return true;
}

void DocumentSources::own() const {
  if (!viewed_) return;
  std::vector<DocumentSource> items(offsets_.size());
  for (size_t i = 0; i < items.size(); ++i) {
    DocumentSource& d = items[i];
    d.path = std::string(path(i));
    d.size = file_size(i);
    d.mtime_ns = mtime_ns(i);
    d.kind = bytes_[fields_of(i) + 16];
    d.part = part(i);
    d.first_file_line = first_file_line(i);
    d.first_jump = first_jump(i);
  }
  items_ = std::move(items);
  viewed_ = false;
}

size_t DocumentSources::fields_of(size_t i) const {
  const size_t at = offsets_[i];
  return at + 4 + static_cast<size_t>(le(bytes_.data() + at, 4));
}

std::string_view DocumentSources::path(size_t i) const {
  if (!viewed_) return items_[i].path;
  const size_t at = offsets_[i];
  return std::string_view(reinterpret_cast<const char*>(bytes_.data() + at + 4), fields_of(i) - at - 4);
}
uint64_t DocumentSources::file_size(size_t i) const {
  return viewed_ ? le(bytes_.data() + fields_of(i), 8) : items_[i].size;
}
int64_t DocumentSources::mtime_ns(size_t i) const {
  return viewed_ ? static_cast<int64_t>(le(bytes_.data() + fields_of(i) + 8, 8)) : items_[i].mtime_ns;
}
uint16_t DocumentSources::part(size_t i) const {
  return viewed_ ? static_cast<uint16_t>(le(bytes_.data() + fields_of(i) + 18, 2)) : items_[i].part;
}
uint32_t DocumentSources::first_file_line(size_t i) const {
  return viewed_ ? static_cast<uint32_t>(le(bytes_.data() + fields_of(i) + 20, 4)) : items_[i].first_file_line;
}
uint32_t DocumentSources::first_jump(size_t i) const {
  return viewed_ ? static_cast<uint32_t>(le(bytes_.data() + fields_of(i) + 24, 4)) : items_[i].first_jump;
}

platform::ErrorCode fingerprint_files(platform::Host& host, const std::string& qut, const std::string& qud,
                                      const std::string& qui, const std::string& qul, const std::string& quq,
                                      Fingerprint& out, std::string& failed) {
  out = Fingerprint{};
  // The size of a file, and its bytes [from, from + n) when n > 0.
  auto read = [&](const std::string& name, uint64_t& size, uint64_t from, size_t n,
                  std::vector<uint8_t>* bytes) -> platform::ErrorCode {
    failed = name;
    platform::Handle h = platform::kNoHandle;
    platform::ErrorCode code = host.open(name, platform::OpenMode::ReadOnly, h);
    if (code != platform::kOk) return code;
    code = host.file_size(h, size);
    if (code == platform::kOk && bytes && n > 0 && from < size) {
      bytes->resize(static_cast<size_t>(std::min<uint64_t>(n, size - from)));
      code = host.seek(h, from);
      size_t done = 0;
      if (code == platform::kOk) code = host.read(h, bytes->data(), bytes->size(), done);
      bytes->resize(done);
    }
    platform::ErrorCode closed = host.close(h);
    return code != platform::kOk ? code : closed;
  };
  platform::ErrorCode code;
  if ((code = read(qut, out.qut, 0, 0, nullptr)) != platform::kOk) return code;
  if ((code = read(qui, out.qui, 0, 0, nullptr)) != platform::kOk) return code;
  if ((code = read(qul, out.qul, 0, 0, nullptr)) != platform::kOk) return code;
  std::vector<uint8_t> bytes;
  if ((code = read(quq, out.quq, 0, size_t{1} << 20, &bytes)) != platform::kOk) return code;
  uint64_t h = record_hash(bytes);
  if ((code = read(qud, out.qud, 0, kDocRecSize, &bytes)) != platform::kOk) return code;
  h = record_hash(bytes, h);
  const uint64_t last = out.qud >= kDocRecSize ? (out.qud / kDocRecSize - 1) * kDocRecSize : 0;
  if ((code = read(qud, out.qud, last, kDocRecSize, &bytes)) != platform::kOk) return code;
  out.hash = record_hash(bytes, h);
  failed.clear();
  return platform::kOk;
}

uint64_t LineMap::codes_among(Code c, uint64_t from, uint64_t to) const {
  to = std::min(to, lines + 1);
  const std::span<const uint8_t> bytes = code_bytes();
  auto is_c = [&bytes, c](uint64_t a) { return (bytes[(a - 1) / 4] >> (2 * ((a - 1) % 4)) & 3) == c; };
  uint64_t n = 0;
  uint64_t a = std::max<uint64_t>(from, 1);
  // Line by line to a word's edge, then 32 codes a 64-bit word, each code
  // told by its low and its high bit.
  while (a < to && (a - 1) % 32 != 0) n += is_c(a++);
  constexpr uint64_t kLow = 0x5555555555555555ull;
  const uint64_t want_low = (c & 1) ? kLow : 0, want_high = (c & 2) ? kLow : 0;
  for (; a + 32 <= to; a += 32) {
    const uint64_t w = le(bytes.data() + (a - 1) / 4, 8);
    const uint64_t low = w & kLow, high = (w >> 1) & kLow;
    n += static_cast<uint64_t>(std::popcount(~(low ^ want_low) & ~(high ^ want_high) & kLow));
  }
  while (a < to) n += is_c(a++);
  return n;
}

bool LineMap::has_code_among(Code c, uint64_t from, uint64_t to) const {
  to = std::min(to, lines + 1);
  const std::span<const uint8_t> bytes = code_bytes();
  uint64_t a = std::max<uint64_t>(from, 1);
  // Most answers come from the first lines: those are read one by one.
  for (int k = 0; k < 8 && a < to; ++k, ++a)
    if ((bytes[(a - 1) / 4] >> (2 * ((a - 1) % 4)) & 3) == c) return true;
  while (a < to) {
    const uint64_t step = std::min<uint64_t>(to - a, 32 - (a - 1) % 32);
    if (codes_among(c, a, a + step) != 0) return true;
    a += step;
  }
  return false;
}

DocumentLinesReader::DocumentLinesReader(const BuildRecord& r, uint16_t doc, QUORADDR first_line, uint16_t count)
    : r_(&r), first_line_(first_line) {
  if (doc < 1 || doc > r.documents() || first_line < 1) return;
  // Only the lines the map holds.
  const uint64_t in_map = r.lines.lines >= static_cast<uint64_t>(first_line) ? r.lines.lines - first_line + 1 : 0;
  count_ = static_cast<uint32_t>(std::min<uint64_t>(count, in_map));
  // Sources left unread (no file kept as parts): the lines are counted
  // from 1, which tells file lines apart as the true numbers would, and
  // the jumps begin after those of the map through the first line.
  line_ = r.sources_read ? r.docs.first_file_line(doc - 1u) : 1;
  jump_ = r.sources_read ? r.docs.first_jump(doc - 1u)
                         : static_cast<size_t>(r.lines.jumps_among(1, static_cast<uint64_t>(first_line) + 1));
}

const DocumentLines& DocumentLinesReader::upto(size_t k) {
  const size_t want = std::min<size_t>(k + 1, count_);
  while (out_.lines.size() < want) {
    const size_t i = out_.lines.size();
    Join join = Join::kOwn;
    if (i > 0) {
      switch (r_->lines.at(first_line_ + static_cast<QUORADDR>(i))) {
        case LineMap::kPadding: join = Join::kPadding; break;
        case LineMap::kWrapped: join = Join::kSpace; break;
        case LineMap::kNextLine: ++line_; break;
        case LineMap::kJump: {
          const uint32_t j = jump_ < r_->lines.jump_count() ? r_->lines.jump(jump_) : 1;
          ++jump_;
          if (j == 0) join = Join::kDirect;
          line_ += j;
          break;
        }
      }
    }
    out_.lines.push_back(line_);
    out_.joins.push_back(join);
  }
  return out_;
}

DocumentLines document_lines(const BuildRecord& r, uint16_t doc, QUORADDR first_line, uint16_t count) {
  DocumentLinesReader reader(r, doc, first_line, count);
  return reader.all();
}

}  // namespace textbase
