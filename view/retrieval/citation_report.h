// The printed citation report: the page on view as one page of an HP PCL
// printer on LPT1, with a header that names the term, citation, document,
// page and line and the time of printing, the 20 text rows between two
// column rulers, and the marked term occurrences in bold.
//
// citation_report_bytes builds the whole byte stream of one report from its
// inputs and nothing else; CITREPORT adds the pages-printed count, the clock,
// the document table look-up and the printer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "textbase/dates.h"
#include "textbase/doctable.h"
#include "textbase/records.h"
#include "textbase/runtime.h"
#include "view/retrieval/page_buffer.h"

namespace view {

// Printer control strings, sent without a line end.
inline constexpr std::string_view kPclReset = "\x1b" "E";
inline constexpr std::string_view kPclNormalFont = "\x1b(10U\x1b(s0p10.00h12.0v0s0b3T";
inline constexpr std::string_view kPclBoldFont = "\x1b(10U\x1b(s0p10.00h12.0v0s3b3T";
inline constexpr std::string_view kPclEject = "\x1b&l0H";
// Every printed line ends so.
inline constexpr std::string_view kPrinterLineEnd = "\r\n";

inline constexpr std::string_view kReportRuler =
    "L--010---+---020---+---030---+---040---+---050---+---060---+---070---+---080---R";
static_assert(kReportRuler.size() == 80);

// The characters a bold run goes on over: '-', letters of either case and
// '@' (digits end it).
inline bool is_report_word_char(uint8_t c) {
  return c == '-' || c == '@' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// CITREPORT's arguments, as the page viewer holds them for the page on
// screen; the report only reads them.
struct ReportView {
  const PageBuffer& page;      // the 80 characters of each row are printed
  const SearchImage& search;   // a byte of 128 or more marks a column
  textbase::Term term;         // the first label, or "{Document Scan} "
  textbase::DOCLINE citation;  // the citation on view
  int32_t offset = 0;          // the viewer's line offset
  uint32_t citation_number = 0;
};

// What the report reads from the rest of the program.
struct ReportFacts {
  uint32_t citation_count = 0;          // entries in the viewer's citation list
  std::string_view doc_name;            // the 12-character name field (padded or cut to 12)
  std::string_view doc_path;            // the document's path (a textbase of paths), shown instead
  int32_t doc_count = 0;                // documents in the table
  uint16_t doc_line_count = 0;          // lines of the citation's document
  int32_t termrec_number = 0;           // record number of the TERMREC last read from <base>.QUI
  int32_t termrec_count = 0;            // TERMRECs in <base>.QUI
  textbase::DateTimeText when;          // NOWTEXT of the moment of printing
};

// The exact bytes of one report: reset and normal font; the header lines
// (the term number left out for "{Document Scan} ", the offset line only
// when the offset is not 0, the page of the citation's line, lines 1 to 55
// being page 1); the ruler; the 20 rows of exactly 80 characters, a marked
// word character starting a bold run (the bold font string sent before it)
// that goes on over word characters, across a row end too, and any other
// character ending it (the normal font string sent before it); the normal
// font and the ruler; the eject. Every line ends in CR LF.
std::string citation_report_bytes(const ReportView& view, const ReportFacts& facts);

// The rest of the program's state that CITREPORT reads.
struct ReportSources {
  uint32_t citation_count = 0;
  const textbase::DOCTABLE& docs;
  int32_t termrec_number = 0;
  int32_t termrec_count = 0;
  // The path of the citation's document, in code page 437, on a textbase
  // whose documents have paths (query/document_paths.h); else empty.
  std::string doc_path = {};
};

// The two screen writes of a report, left to the viewer: show_printing
// writes "PRNT" in TITLECOLOR at row 1, column 1 (over "Term" of the term
// line) and must bring it to the terminal, since the printer may take a
// while; show_done writes "Term" back in SCREENCOLOR. Either may be empty.
struct ReportScreen {
  std::function<void()> show_printing = {};
  std::function<void()> show_done = {};
  // A printer command that has taken nothing for a while (PrintWatch).
  std::function<void()> show_waiting = {};
};

// Prints one report: show_printing, NOWTEXT, the bytes of
// citation_report_bytes sent as one job with Host::print_job, show_done,
// and pages_printed + 1 when the job delivered the report. A citation whose
// document is not in the table (a blank user citation, document 0) is
// printed with a blank name and a line count of 0. A job that fails is not
// a stop: the result says where and why, for the viewer to show
// (printer_failure_message), and the session goes on.
platform::PrintResult CITREPORT(textbase::Runtime& rt, const ReportView& view, const ReportSources& from,
                                int32_t& pages_printed, const ReportScreen& screen = {});

// The row-25 text of a report that was not delivered:
// "Report not printed: lp: exit status 1".
std::string printer_failure_message(const platform::PrintResult& result);

}  // namespace view
