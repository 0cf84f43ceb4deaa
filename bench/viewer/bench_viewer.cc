// The page viewer paging through a large textbase: a generated text of
// 200 documents of 1000 lines (200000 line records, 16 MB of <base>.QUT),
// opened as QUORVIEW opens it and shown through the console and the
// renderer to /dev/null, as on a terminal. For each kind of key: keys per
// second, bytes sent to the terminal per key (a page for the paging keys),
// and file reads per key.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/quiet_host.h"
#include "platform/console.h"
#include "platform/posix_host.h"
#include "platform/terminal.h"
#include "tests/support/program_run.h"
#include "textbase/fileset.h"
#include "textbase/hashdir.h"
#include "textbase/records.h"
#include "view/core/view_state.h"
#include "view/quorview.h"
#include "view/retrieval/commands.h"

namespace {

constexpr int kDocuments = 200;
constexpr int kLinesPerDocument = 1000;

using benchsupport::CountingHost;

// Hands out the script, then Esc; presents the screen before each key as
// the terminal keyboard does.
class ScriptKeyboard : public platform::Keyboard {
 public:
  explicit ScriptKeyboard(platform::Console& con) : con_(con) {}
  // Replaces the script and starts again at its first key; unread keys of the previous script are
  // dropped.
  void load(std::vector<platform::BiosKey> keys) {
    keys_ = std::move(keys);
    next_ = 0;
  }
  platform::BiosKey read_key() override {
    con_.present();
    if (next_ < keys_.size()) return keys_[next_++];
    // Past the end of the script every call answers Esc, so a caller that asks again never waits.
    return platform::BiosKey{27, 0};
  }
  // True even when the script is used up, because read_key can still answer with Esc.
  bool key_ready() override { return true; }

 private:
  // Held by reference, so the console must outlive the keyboard; main declares the console first.
  platform::Console& con_;
  std::vector<platform::BiosKey> keys_;
  size_t next_ = 0;
};

std::string words_line(std::mt19937& rng) {
  static const char* kWords[] = {"harbour", "water", "lamp", "winter", "quay", "bread", "storm", "pump",
                                 "the", "and", "keeper", "tide", "boats", "Harbour", "nets", "of"};
  std::string line;
  size_t target = 20 + rng() % 60;
  while (line.size() < target) {
    if (!line.empty()) line.push_back(' ');
    // The 16 must match the length of kWords.
    line += kWords[rng() % 16];
  }
  // A word is added whole, so the line can pass its target: 78 characters with a target of 79
  // become 86 after a space and "harbour", and are cut to 80.
  if (line.size() > 80) line.resize(80);
  return line;
}

void write_textbase(const std::string& base) {
  // The fixed seed and the plain remainders give the same text on every run, so results can be
  // compared.
  std::mt19937 rng(7);
  std::string qut, qud;
  std::vector<uint8_t> rec(textbase::kLineRecSize), doc(textbase::kDocRecSize);
  for (int d = 1; d <= kDocuments; ++d) {
    textbase::DOCREC r;
    std::string name = "DOC" + std::to_string(d) + ".TXT";
    // std::copy checks no bounds, so the name must fit the field; the longest here, "DOC200.TXT",
    // takes 10 characters.
    std::copy(name.begin(), name.end(), r.name.begin());
    r.first_line = (d - 1) * kLinesPerDocument + 1;
    r.line_count = kLinesPerDocument;
    textbase::encode(r, doc.data());
    qud.append(doc.begin(), doc.end());
    for (int l = 1; l <= kLinesPerDocument; ++l) {
      // Every ninth line is blank, 111 in each document, so pages have gaps as well as full rows.
      textbase::encode(textbase::make_linerec(l % 9 == 0 ? "" : words_line(rng)), rec.data());
      qut.append(rec.begin(), rec.end());
    }
  }
  testsupport::write_file(base + ".QUT", qut);
  testsupport::write_file(base + ".QUD", qud);
  // The directory has its full size but only zero bytes, and the two files after it are empty:
  // paging is measured on the text, with no index data behind it.
  testsupport::write_file(base + ".QUQ", std::string(textbase::kHashDirSize, '\0'));
  testsupport::write_file(base + ".QUI", "");
  testsupport::write_file(base + ".QUL", "");
}

struct Run {
  const char* what;
  platform::BiosKey key;
  // Number of presses in the script, and the divisor for the per-key figures.
  int keys;
  bool follow;
};

}  // namespace

int main() {
  testsupport::TempDir dir;
  // Entered before the textbase is written, because "BENCH" is a relative name. Being declared
  // after dir, it is also destroyed before it.
  testsupport::ScopedChdir here(dir.path());
  write_textbase("BENCH");

  int null_fd = ::open("/dev/null", O_WRONLY);
  // Both descriptors are /dev/null, since the keys come from the script keyboard set on the host
  // below.
  platform::Terminal term(null_fd, null_fd);
  platform::Console con;
  con.attach(&term);
  CountingHost host;
  ScriptKeyboard keyboard(con);
  host.set_keyboard(&keyboard);
  view::ViewState st(host, con);
  st.textbase.names = textbase::SETNAMES("BENCH");
  view::OPENTEXTBASE(st);
  con.open_display();
  st.user_cits->count = 0;

  // 200000 lines at 20 rows a page make 10000 presses.
  const int pages = kDocuments * kLinesPerDocument / 20;
  const Run runs[] = {
      {"PgDn, plain mode", {0, 81}, pages, false},
      {"PgDn, follow mode, 3 labels marked", {0, 81}, pages, true},
      {"PgUp, plain mode", {0, 73}, pages, false},
      {"Down (scroll one line), plain mode", {0, 80}, 20000, false},
      {"T and Ctrl-U (stay keys, no read)", {'T', 0}, 20000, false},
  };
  std::printf("bench_viewer: %d documents, %d lines, page viewer to /dev/null\n", kDocuments,
              kDocuments * kLinesPerDocument);
  std::printf("  %-38s %12s %14s %12s\n", "keys", "keys/s", "bytes/key", "reads/key");
  for (const Run& r : runs) {
    std::vector<platform::BiosKey> keys(static_cast<size_t>(r.keys), r.key);
    // Every second key becomes character 21, Ctrl-U, so this run alternates 10000 presses of each
    // key.
    if (r.key.ch == 'T')
      for (size_t i = 1; i < keys.size(); i += 2) keys[i] = platform::BiosKey{21, 0};
    keyboard.load(keys);
    // The labels are set afresh so that each run starts with the same three; the plain runs get
    // them too and differ in the follow flag.
    st.labels.count = 0;
    st.labels.push(textbase::make_term("HARBOUR"));
    st.labels.push(textbase::make_term("WATER"));
    st.labels.push(textbase::make_term("TIDE"));
    // PgUp starts from the last document, the others from the first.
    st.term_cits->count = 0;
    st.term_cits->push(textbase::DOCLINE{static_cast<uint16_t>(r.key.scan == 73 ? kDocuments : 1), 1});
    if (r.key.scan == 73) keyboard.load(std::vector<platform::BiosKey>(static_cast<size_t>(r.keys), r.key));
    // Sends what is still pending on the screen before the counters are read, so those bytes are
    // not charged to this run.
    con.present();
    const uint64_t bytes_before = con.bytes_sent();
    // Counts calls of the host's read, not bytes.
    const int64_t reads_before = host.reads;
    auto start = std::chrono::steady_clock::now();
    // The timed span also covers the opening of the view and the closing Esc, which the division
    // by r.keys spreads over thousands of presses.
    view::PAGEVIEW(st, *st.term_cits, 1, r.follow);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("  %-38s %12.0f %14.0f %12.2f\n", r.what, r.keys / seconds,
                static_cast<double>(con.bytes_sent() - bytes_before) / r.keys,
                static_cast<double>(host.reads - reads_before) / r.keys);
    // Clears what a run may have added, so the next one starts with an empty list.
    st.user_cits->count = 0;
  }
  // Comes before the descriptor is closed, as the console still writes through the terminal that
  // uses it.
  con.close_display();
  ::close(null_fd);
  std::printf("  pages displayed: %d\n", st.pages_displayed);
  return 0;
}
