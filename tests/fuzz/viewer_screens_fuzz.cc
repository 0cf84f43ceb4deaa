// The viewer's screens driven by scripted keys over a textbase of arbitrary
// files (layout: textbase_input.h; the last bytes of the input are the
// keys): the index term query with and without the browse list, the Boolean
// query, the page viewer on hand-made citations (document 0, past the
// table, past a document's end) and on a term's citations. Paging, line and
// citation jumps, tagging, mark-mode writes, notes and reports must stay
// inside the files and tables; the only stops allowed are those a damaged
// textbase is documented to give.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "query/index_reader.h"
#include "query/term_lookup.h"
#include "tests/fuzz/textbase_input.h"
#include "tests/fuzz/viewer_support.h"
#include "view/retrieval/commands.h"
#include "tests/support/stop_code.h"

namespace {

// One key (or a short key sequence) of the page viewer per input byte.
void press_viewer_key(platform::TestHost& h, uint8_t b) {
  static const platform::BiosKey kKeys[] = {
      {0, 81},   {0, 73},   {0, 80},   {0, 72},   {0, 71},   {0, 79},  {0, 77},  {0, 75},
      {0, 119},  {0, 117},  {0, 118},  {0, 132},  {' ', 0},  {'-', 0}, {'+', 0}, {'T', 0},
      {'U', 0},  {21, 0},   {'%', 0},  {'H', 0},  {3, 0},    {18, 0},  {24, 0},  {5, 0}};
  constexpr size_t n = sizeof kKeys / sizeof kKeys[0];
  if (b % 32 < n) {
    h.keys.press(kKeys[b % 32]);
    return;
  }
  static const char* const kSequences[] = {"L5\r", "L+7\r", "L-3\r", "L99999\rx1\r",
                                           "#2\r", "#9999\rx1\r", "MTTW", "Nnote\r\r"};
  h.keys.type(kSequences[b % 32 - n]);
}

// Stops a damaged textbase may end the viewer with.
bool expected_stop(const platform::TestHost& h, int code) {
  return code == -1 ||  // the scripted keys ran out
         fuzzviewer::runtime_stop(h, code, 100) || fuzzviewer::stopped_with(h, query::kNoCitsIndexed) ||
         (code == 1 && std::string_view(h.output).ends_with("*ERROR* Index error detected by MARKLASTWORDONLINE\n"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const size_t nkeys = std::min<size_t>(24, size / 4);
  const uint8_t* keys = data + size - nkeys;
  if (!fuzzviewer::write_textbase(data, size - nkeys)) return 0;
  fuzzviewer::Viewer v;
  // Refused at start-up: the open fuzz target checks how.
  if (testsupport::run_until_stop([&] { v.open(fuzzviewer::kBase); }).ended()) return 0;
  v.host.output.clear();
  platform::TestHost& h = v.host;
  h.settings["QUOR_LPT1"] = fuzzsupport::path_of("LPT1.PRN");
  auto viewer_keys = [&] {
    for (size_t i = 2; i < nkeys; ++i) press_viewer_key(h, keys[i]);
    h.keys.press({27, 0});
  };
  const int code = testsupport::stop_code([&] {
      switch (keys[0] % 4) {
        case 0:  // command I: a term, the browse list moved, another, then leave
          v.st->browse = keys[1] & 1;
          h.keys.type(keys[1] & 2 ? "ha" : "z");
          h.keys.press({0, 80});
          h.keys.type("\r");
          viewer_keys();
          h.keys.press({0, 80});
          h.keys.press({0, 81});
          h.keys.press({0, 79});
          h.keys.type("\r");
          viewer_keys();
          h.keys.type(std::string(16, '\b') + "\r");
          view::TERMCOMMAND(*v.st);
          break;
        case 1:  // command B
          h.keys.type(keys[1] & 1 ? "harbour|zeal&gulls\r" : "the&the&ledger\r");
          viewer_keys();
          h.keys.type("\r");
          view::BOOLQUERY(*v.st);
          break;
        case 2: {  // citations that may name no line of the text
          view::CitationList& l = *v.st->term_cits;
          l.at[1] = {static_cast<uint16_t>(keys[1] % (v.st->textbase.docs->count + 2)), 1};
          l.at[2] = {1, static_cast<uint16_t>(keys[1])};
          l.count = 2;
          viewer_keys();
          view::PAGEVIEW(*v.st, l, 2, keys[1] & 1);
          break;
        }
        default: {  // the citations of one term of the index, in follow mode
          const query::IndexFiles index = v.st->textbase.index();
          const int32_t terms = query::term_count(v.st->rt, index);
          if (terms == 0) return;
          textbase::TERMREC rec = query::read_termrec(v.st->rt, index, 1 + keys[1] % terms);
          query::QUORTERM(v.st->rt, index, rec.term, *v.st->term_cits);
          v.st->labels.at[1] = rec.term;
          v.st->labels.count = 1;
          viewer_keys();
          if (v.st->term_cits->count) view::PAGEVIEW(*v.st, *v.st->term_cits, v.st->term_cits->count, true);
          break;
        }
      }
  });
  if (code != testsupport::kDidNotStop && !expected_stop(h, code)) {
    std::fprintf(stderr, "unexpected stop %d: %s\n", code, h.output.c_str());
    std::abort();
  }
  return 0;
}
