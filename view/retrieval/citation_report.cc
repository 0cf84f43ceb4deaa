#include "view/retrieval/citation_report.h"

#include <algorithm>
#include <span>

#include "query/citation_list.h"
#include "query/document_paths.h"
#include "view/core/labels.h"

namespace view {

namespace {

class ReportWriter {
 public:
  void send(std::string_view bytes) { out_.append(bytes); }
  void line(std::string_view text = {}) {
    out_.append(text);
    out_.append(kPrinterLineEnd);
  }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

std::string num(int64_t v) { return std::to_string(v); }

// Right-aligned in `width` characters; a longer text is kept whole.
std::string right(std::string text, size_t width) {
  // The test also keeps the unsigned subtraction from wrapping round when the text is wider than
  // the field.
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string name_field(std::string_view name) {
  std::string field(name.substr(0, textbase::kDocNameSize));
  field.resize(textbase::kDocNameSize, ' ');
  return field;
}

// The bold state outlives the row loop, so a run cut by a row end resumes on the next row, whose
// start sends the bold string again. With the first four letters of "TERMS," marked, each of them
// sends the bold string, the S stays bold because nothing ends the run, and the comma brings back
// the normal font.
void print_rows(ReportWriter& w, const ReportView& view) {
  bool bold = false;
  for (int r = 1; r <= kPageRows; ++r) {
    if (bold) w.send(kPclBoldFont);
    std::string row;
    const PageRow& text = view.page.row(r);
    for (int k = 1; k <= kPageWidth; ++k) {
      char c = text.at(k);
      bool word = is_report_word_char(static_cast<uint8_t>(c));
      bool marked = view.search.marked(r, k);
      if (marked && word) {
        w.send(kPclBoldFont);
        bold = true;
      } else if (bold && !word) {
        // A bold run ends at the first character that is not a word character.
        w.send(kPclNormalFont);
        bold = false;
      }
      w.send(std::string_view(&c, 1));
    }
    w.line();
  }
}

}  // namespace

std::string citation_report_bytes(const ReportView& view, const ReportFacts& facts) {
  ReportWriter w;
  const uint16_t l = view.citation.line;
  const std::string_view term = textbase::term_text(view.term);

  w.send(kPclReset);
  w.send(kPclNormalFont);
  w.line("*** QUOR 2.0c *** Citation Report ***");
  w.line();
  std::string term_line = "Index Term:  " + std::string(term);
  if (term != kDocumentScanLabel) {
    term_line += " [#" + num(facts.termrec_number) + " of " + num(facts.termrec_count) + "]";
  }
  w.line(term_line);
  w.line("Citation #:  " + num(view.citation_number) + " of " + num(facts.citation_count));
  w.line();
  // A path is shown as much of its end as the 80 columns hold beside the
  // document numbers.
  const std::string numbers = " [#" + num(view.citation.doc) + " of " + num(facts.doc_count) + "]";
  const std::string name =
      facts.doc_path.empty()
          ? name_field(facts.doc_name)
          : query::name_in_field(facts.doc_path, std::min(facts.doc_path.size(), 80 - 17 - numbers.size()));
  w.line("Document  :      " + name + " [#" + num(view.citation.doc) + " of " +
         num(facts.doc_count) + "]");
  w.line("Doc Page #:  " + right(num(textbase::page_of_line(l)), 16) + " [Line #" + num(l) + " of " +
         num(facts.doc_line_count) + "]");
  w.line();
  if (view.offset != 0) {
    w.line("Printed text is offset " + num(view.offset) + " lines from the original citation.");
    w.line();
  }
  w.line("Hard copy produced on " + facts.when.date + " at " + facts.when.time + ".");
  w.line();
  w.line(kReportRuler);
  print_rows(w, view);
  w.send(kPclNormalFont);
  w.line(kReportRuler);
  w.send(kPclEject);
  w.line();
  return w.take();
}

std::string printer_failure_message(const platform::PrintResult& result) {
  return "Report not printed: " + result.failure_text();
}

platform::PrintResult CITREPORT(textbase::Runtime& rt, const ReportView& view, const ReportSources& from,
                                int32_t& pages_printed, const ReportScreen& screen) {
  if (screen.show_printing) screen.show_printing();

  ReportFacts facts;
  facts.citation_count = from.citation_count;
  facts.doc_count = from.docs.count;
  const int d = view.citation.doc;
  const textbase::DocEntry no_document;
  const textbase::DocEntry& doc =
      d >= 1 && d <= from.docs.count ? from.docs[d] : no_document;
  facts.doc_name = d >= 1 && d <= from.docs.count ? from.docs.name_view(d)
                                                   : std::string_view(textbase::kBlankDocName.data(), 12);
  facts.doc_path = from.doc_path;
  facts.doc_line_count = doc.line_count;
  facts.termrec_number = from.termrec_number;
  facts.termrec_count = from.termrec_count;
  facts.when = textbase::NOWTEXT(rt.host);

  const std::string bytes = citation_report_bytes(view, facts);
  platform::PrintWatch watch;
  watch.stalled = screen.show_waiting;
  platform::PrintResult result = rt.host.print_job(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), watch);
  // Only a delivered report counts as a printed page.
  if (result.delivered) pages_printed = static_cast<int32_t>(static_cast<uint32_t>(pages_printed) + 1u);

  if (screen.show_done) screen.show_done();
  return result;
}

}  // namespace view
