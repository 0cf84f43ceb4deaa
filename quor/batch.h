// What the batch commands (find, terms, info) share: the run on a
// textbase, opened read-only through the query engine, with the library
// stops turned into a command's error (BatchHost: one line on standard
// error, exit code 2), and standard output collected into large writes.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "query/textbase.h"
#include "quor/batch_host.h"
#include "textbase/limits.h"
#include "textbase/runtime.h"

namespace quor {

struct BatchRun {
  // The commands read a textbase as large as its files say, whatever
  // QUOR_LIMITS says: they run with the large limits.
  BatchRun(platform::Host& real_host, std::string_view command)
      : real(real_host), host(real_host, command), rt(host), tb(host), command_name(command) {
    rt.limits = textbase::kLargeLimits;
  }
  BatchRun(const BatchRun&) = delete;
  BatchRun& operator=(const BatchRun&) = delete;

  platform::Host& real;  // standard output of the answers
  BatchHost host;        // what the libraries see
  textbase::Runtime rt;
  query::Textbase tb;
  std::string command_name;
};

// How much of the textbase a command needs.
enum class OpenDepth {
  // The five files open and, when their sizes agree, the tables loaded;
  // nothing checked (quor info checks). Files that disagree are opened
  // again over a short moment first, as for kTables.
  kUnchecked,
  kFiles,      // the five files open and their sizes checked
  kHashDir,    // and the hash directory loaded (lookups)
  // and the document table too, with the tables' check; files that
  // disagree are opened again over a short moment (query::open_and_load)
  kTables,
  // The document table and the hash directory with the tables' check but
  // the pass over every citation: the command checks the citations it
  // uses (check_citations_used).
  kTablesCitationsOnUse,
};

// Opens the textbase `base`. A base without <base>.QUT is the error
// "BASE.QUT: no such textbase file"; every other fault is a library stop
// (see BatchHost). Returns only when the textbase is open.
void open_batch_textbase(BatchRun& run, std::string_view base, OpenDepth depth);

// The error stop of a citation that names no line of the text (an index
// over a .QUT/.QUD of another textbase), when one of `cits` is such.
void check_citations_used(BatchRun& run, std::span<const textbase::DOCLINE> cits);

// Standard output in blocks: the answers are appended and written through
// the real host in writes of about 64 KB, and the rest at flush().
class Output {
 public:
  explicit Output(platform::Host& host) : host_(host) {}
  ~Output() { flush(); }
  std::string& text() { return text_; }
  // Writes when the block is full.
  void maybe_flush() {
    if (text_.size() >= kBlock) flush();
  }
  void flush() {
    if (text_.empty()) return;
    host_.out(text_);
    text_.clear();
  }

 private:
  static constexpr size_t kBlock = 64 * 1024;
  platform::Host& host_;
  std::string text_;
};

}  // namespace quor
