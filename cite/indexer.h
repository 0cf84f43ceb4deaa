// The sink of QUORCITE's term builder: decides on each finished term whether
// it is cited, and cites it into the hash-set work files.
#pragma once

#include <cstdint>
#include <string>

#include "cite/exclusion.h"
#include "cite/term_builder.h"
#include "textbase/citation_files.h"
#include "textbase/doctable.h"
#include "textbase/fileset.h"
#include "textbase/runtime.h"

namespace cite {

// Where the indexer's citations go, in citing order.
class CitationSink {
 public:
  virtual ~CitationSink() = default;
  // `current_line`: the line being scanned when the term ended.
  virtual void cite(const textbase::CITREC& rec, textbase::QUORADDR current_line) = 0;
};

// QUORCITE's sink: CITE into the hash-set work files.
class WorkFileSink : public CitationSink {
 public:
  WorkFileSink(textbase::Runtime& rt, textbase::CitationSets& sets) : rt_(rt), sets_(sets) {}
  void cite(const textbase::CITREC& rec, textbase::QUORADDR current_line) override {
    sets_.lines_read = current_line;
    textbase::CITE(rt_, sets_, rec);
  }

 private:
  textbase::Runtime& rt_;
  textbase::CitationSets& sets_;
};

// Counts every finished term and cites the ones that qualify: 3 letters or
// more and not in the exclusion table; without a table, neither THE nor AND.
// A citation names the document and document line of the term's first
// letter: the document's number in `docs`.
class Indexer : public TermSink {
 public:
  // `min_length`: the shortest term cited (QUORCITE's 3, or the build's
  // rule's).
  Indexer(textbase::Runtime& rt, const textbase::DOCTABLE& docs, const ExclusionTable* exclusion,
          CitationSink& sink, int min_length = 3)
      : rt_(rt), docs_(docs), exclusion_(exclusion), sink_(sink), min_length_(min_length) {}

  void term_ended(const textbase::Term& term, int length, textbase::QUORADDR start_line,
                  textbase::QUORADDR current_line) override;

  int32_t examined = 0;
  int32_t excluded = 0;

 private:
  bool qualifies(const textbase::Term& term, int length) const;
  // The document of a line, remembered for the lines that follow: the text
  // is scanned in order, so most lookups fall in the document of the last.
  uint16_t document_of(textbase::QUORADDR line);

  uint16_t doc_ = 0;
  textbase::QUORADDR doc_first_ = 0, doc_end_ = 0;  // lines of doc_: [first, end)

  textbase::Runtime& rt_;
  const textbase::DOCTABLE& docs_;
  const ExclusionTable* exclusion_;
  CitationSink& sink_;
  int min_length_;
};

// The exclusion file used when the parameters name none: <base>.QUX when it
// exists, otherwise QUOR.QUX (which may not exist either).
std::string default_exclusion_file(textbase::Runtime& rt, const textbase::FileNames& names);

}  // namespace cite
