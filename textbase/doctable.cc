#include "textbase/doctable.h"

#include <algorithm>
#include <vector>

namespace textbase {

namespace {
// DOCRECs read in one call, or taken from a view, at a time while loading
// the table (about 106 KB).
constexpr size_t kLoadBlockRecords = 64;
}  // namespace

void DOCTABLE::index() {
  ascending = true;
  for (int i = 2; i <= count; ++i)
    if (entries[static_cast<size_t>(i)].first_line < entries[static_cast<size_t>(i - 1)].first_line) {
      ascending = false;
      break;
    }
}

void LOADDOCS(Runtime& rt, platform::RecordFile& qud, std::string_view name, DOCTABLE& table,
              const std::function<void(std::string_view)>& show) {
  SETREADONLY(rt);
  check(rt, qud.open(name, kDocRecSize, rt.open_mode()), qud);
  SETREADWRITE(rt);
  // Every record up to the end of the file or the 65535 documents a DOCLINE
  // can number, read in blocks; at least one, so an empty file is the read
  // past the end (100). A textbase of more documents than the table holds
  // (one written with the large limits) grows the table to hold them all.
  uint64_t records = 0;
  check(rt, qud.size(records), qud);
  const int total = static_cast<int>(std::clamp<uint64_t>(records, 1, kFormatMaxDocuments));
  if (total > table.capacity()) table.grow_to(static_cast<size_t>(total) + 1);
  int n = 0;
  // A block of records is taken whole, then `show` told of its last name.
  auto take_block = [&](const uint8_t* records, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const DOCREC r = decode_docrec(records + i * kDocRecSize);
      DocEntry& e = table[++n];
      table.set_name(n, r.name);
      e.first_line = r.first_line;
      e.line_count = r.line_count;
    }
    if (show && count > 0) show(table.name_view(n));
  };
  // A file beyond the DOS table is taken through a view of it where the host
  // maps files: of each 1698-byte record only the first 18 bytes count, and
  // copying the rest would cost more than the whole look-up that follows.
  if (total > kMaxDocuments) {
    const uint8_t* view = nullptr;
    if (qud.map(static_cast<uint64_t>(total), view) == platform::kOk) {
      // The view is kept for the run: the table lives as long as the program,
      // and giving back thousands of touched pages costs more than keeping them.
      while (n < total)
        take_block(view + static_cast<size_t>(n) * kDocRecSize,
                   std::min<size_t>(kLoadBlockRecords, static_cast<size_t>(total - n)));
      table.count = n;
      table.index();
      return;
    }
  }
  std::vector<uint8_t> block(kLoadBlockRecords * kDocRecSize);
  while (n < total) {
    size_t want = std::min<size_t>(kLoadBlockRecords, static_cast<size_t>(total - n)), done = 0;
    check(rt, qud.read_block(block.data(), want, done), qud);
    if (done < want) damaged_file_stop(rt, qud.name());
    take_block(block.data(), done);
  }
  table.count = n;
  table.index();
}

bool documents_cover_text(const DOCTABLE& table, uint64_t lines, bool whole_table) {
  int64_t next = 1;
  for (int d = 1; d <= table.count; ++d) {
    if (int64_t{table[d].first_line} != next) return false;
    next += table[d].line_count;
  }
  const int64_t end = static_cast<int64_t>(lines) + 1;
  return whole_table ? next == end : next <= end;
}

std::string documents_mismatch_message(std::string_view qud, std::string_view qut) {
  return "QUOR document file " + std::string(qud) + " does not match " + std::string(qut);
}

uint16_t DOCNUMOF(Runtime& rt, const DOCTABLE& table, QUORADDR a) {
  if (table.ascending) {
    // The last document whose first line is at or below a.
    int lo = 1, hi = table.count, found = 0;
    while (lo <= hi) {
      int mid = lo + (hi - lo) / 2;
      if (table[mid].first_line <= a) {
        found = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    if (found > 0) return static_cast<uint16_t>(found);
  } else {
    for (int d = table.count; d >= 1; --d)
      if (table[d].first_line <= a) return static_cast<uint16_t>(d);
  }
  ERRORSTOP(rt, "*DOCNUMOF* Invalid QUORADDR");
}

uint16_t DOCLINEOF(Runtime& rt, const DOCTABLE& table, QUORADDR a) {
  uint16_t d = DOCNUMOF(rt, table, a);
  return static_cast<uint16_t>(static_cast<uint32_t>(a - table[d].first_line + 1) & 0xFFFF);
}

uint16_t DOCPAGEOF(Runtime& rt, const DOCTABLE& table, QUORADDR a) {
  return page_of_line(DOCLINEOF(rt, table, a));
}

QUORADDR ADDROF(const DOCTABLE& table, DOCLINE dl) {
  return static_cast<QUORADDR>(static_cast<uint32_t>(table[dl.doc].first_line) + dl.line - 1u);
}

}  // namespace textbase
