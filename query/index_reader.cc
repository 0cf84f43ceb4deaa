#include "query/index_reader.h"

#include <array>
#include <algorithm>
#include <limits>

namespace query {

using textbase::Runtime;

namespace {

int32_t records_of(Runtime& rt, platform::RecordFile& file) {
  uint64_t records = 0;
  textbase::check(rt, file.size(records), file);
  // A file of more than 2^31 records cannot be numbered by a 32-bit record
  // number; only the first 2^31 - 1 are reachable.
  return records > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
             ? std::numeric_limits<int32_t>::max()
             : static_cast<int32_t>(records);
}

}  // namespace

int32_t term_count(Runtime& rt, const IndexFiles& index) { return records_of(rt, *index.qui); }

int32_t citation_count(Runtime& rt, const IndexFiles& index) { return records_of(rt, *index.qul); }

int32_t hash_entry(Runtime& rt, const IndexFiles& index, int h, int32_t terms) {
  int32_t j = index.hashdir->entry(h);
  if (j < 0 || j > terms) textbase::damaged_file_stop(rt, index.qui->name());
  return j;
}

textbase::TERMREC read_termrec(Runtime& rt, const IndexFiles& index, int32_t n) {
  if (n < 1 || n > term_count(rt, index)) textbase::damaged_file_stop(rt, index.qui->name());
  std::array<uint8_t, textbase::kTermRecSize> buf;
  textbase::check(rt, index.qui->seek(static_cast<uint64_t>(n - 1)), *index.qui);
  textbase::check(rt, index.qui->read_record(buf.data()), *index.qui);
  return textbase::decode_termrec(buf.data());
}

uint32_t term_citations(Runtime& rt, const IndexFiles& index, int32_t n, const textbase::TERMREC& rec) {
  if (rec.count < textbase::kSaturatedCount) return rec.count;
  const int32_t citations = citation_count(rt, index);
  const int64_t next_first =
      n < term_count(rt, index) ? int64_t{read_termrec(rt, index, n + 1).first} : int64_t{citations} + 1;
  const int64_t count = textbase::term_citations(rec, next_first);
  if (count == 0 || next_first - 1 > citations) textbase::runtime_error_stop(rt, platform::kDiskRead, index.qul->name());
  return static_cast<uint32_t>(count);
}

void check_citation_range(Runtime& rt, const IndexFiles& index, int32_t first, uint32_t count) {
  int64_t last = static_cast<int64_t>(first) + count - 1;
  if (first < 1 || last > citation_count(rt, index))
    textbase::damaged_file_stop(rt, index.qul->name());
}

void read_doclines(Runtime& rt, const IndexFiles& index, int32_t first, std::span<textbase::DOCLINE> out) {
  check_citation_range(rt, index, first, static_cast<uint32_t>(out.size()));
  if (out.empty()) return;
  textbase::check(rt, index.qul->seek(static_cast<uint64_t>(first - 1)), *index.qul);
  // Read in blocks of a citation list's size, so no buffer is allocated.
  constexpr size_t kBlock = 4096;
  std::array<uint8_t, kBlock * textbase::kDocLineSize> buf;
  for (size_t at = 0; at < out.size(); at += kBlock) {
    size_t want = std::min(kBlock, out.size() - at), done = 0;
    textbase::check(rt, index.qul->read_block(buf.data(), want, done), *index.qul);
    // The range was checked against the file size; a short block now means
    // the file changed under us, which is a read error like any other.
    if (done != want) textbase::damaged_file_stop(rt, index.qul->name());
    for (size_t i = 0; i < want; ++i) out[at + i] = textbase::decode_docline(buf.data() + i * textbase::kDocLineSize);
  }
}

}  // namespace query
