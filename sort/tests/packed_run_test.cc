#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "sort/external_sort.h"
#include "sort/packed_run.h"
#include "textbase/records.h"

namespace sort {
namespace {

CitKey key(const std::string& term, uint16_t doc, uint16_t line) {
  uint8_t rec[textbase::kCitRecSize];
  const textbase::Term t = textbase::make_term(term);
  for (size_t i = 0; i < t.size(); ++i) rec[i] = static_cast<uint8_t>(t[i]);
  CitKey k = key_of(rec);
  k.lo = static_cast<uint32_t>(doc) << 16 | line;
  return k;
}

std::vector<CitKey> round_trip(const std::vector<CitKey>& run) {
  std::vector<CitKey> back;
  const PackedRun packed = pack_run(run);
  EXPECT_EQ(packed.keys, run.size());
  unpack_run(packed, back);
  return back;
}

// Terms that share a beginning, end in other letters or fill all 16
// places, one key and many, documents and lines at their ends: each run
// comes back key for key, and unpacked after keys already there.
TEST(PackedRun, EveryRunComesBackKeyForKey) {
  const std::vector<std::vector<CitKey>> runs = {
      {},
      {key("A", 1, 1)},
      {key("AB", 1, 1), key("ABC", 1, 2), key("ABCDEFGHIJKLMNOP", 1, 3), key("ABCDEFGHIJKLMNOQ", 1, 3), key("B", 2, 1)},
      {key("KERNEL", 1, 1), key("KERNEL", 1, 65535), key("KERNEL", 65535, 1), key("KERNEL", 65535, 65535),
       key("KERNELS", 3, 7), key("X86_64", 9, 9), key("_KMALLOC", 9, 10)},
  };
  for (const std::vector<CitKey>& run : runs) EXPECT_EQ(round_trip(run), run);
  // Random runs, sorted and free of repeats as a part's are.
  std::mt19937 random(11);
  for (int round = 0; round < 50; ++round) {
    std::vector<CitKey> run;
    const int n = static_cast<int>(random() % 3000);
    for (int i = 0; i < n; ++i) {
      std::string term;
      for (int k = 0, len = 1 + static_cast<int>(random() % 16); k < len; ++k)
        term.push_back(static_cast<char>('A' + random() % (round % 2 ? 3 : 26)));
      run.push_back(key(term, static_cast<uint16_t>(1 + random() % 65535), static_cast<uint16_t>(1 + random() % 65535)));
    }
    sort_unique(run);
    ASSERT_EQ(round_trip(run), run) << round;
  }
  // Appended after what is there.
  std::vector<CitKey> keys = {key("Z", 1, 1)};
  unpack_run(pack_run(runs[2]), keys);
  ASSERT_EQ(keys.size(), 6u);
  EXPECT_EQ(keys[0], key("Z", 1, 1));
  EXPECT_EQ(keys[1], runs[2][0]);
}

// A part's keys packed take a few bytes each, not the 24 of a key.
TEST(PackedRun, APartsKeysTakeAFewBytesEach) {
  std::vector<CitKey> run;
  const char* words[] = {"DRIVER", "DEVICE", "DEVICES", "DATA", "DEFAULT", "DESCRIPTION", "DMA", "DO"};
  for (uint16_t line = 1; line <= 4000; ++line) run.push_back(key(words[line % 8], static_cast<uint16_t>(1 + line / 500), line));
  sort_unique(run);
  EXPECT_LT(pack_run(run).bytes.size(), run.size() * 4);
}

}  // namespace
}  // namespace sort
