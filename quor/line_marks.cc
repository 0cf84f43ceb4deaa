#include "quor/line_marks.h"

#include "view/retrieval/page_buffer.h"
#include "view/retrieval/term_marking.h"

namespace quor {

LineMarks marks_of_line(textbase::Runtime& rt, const textbase::LINEREC& line, const textbase::LINEREC& next,
                        const query::TermLabels& labels, const Phrases& phrases, textbase::TermRule rule) {
  LineMarks marks{};
  view::PageBuffer page;
  page.set_row(1, line, 1);
  page.set_row(2, next, 2);
  page.cited_row = 1;
  // The viewer's fallback stops the program on an empty cited line (an
  // index that does not fit its text); a printed line simply has no marks.
  if (page.row(1).last_column() == 0) return marks;
  view::SearchImage image;
  view::MARKQUERY(rt, page, labels, phrases, image, rule);
  const view::RowDrawing drawing = view::follow_row_drawing(page, image, 1, rule);
  for (int k = 0; k < drawing.length && k < textbase::kLineWidth; ++k)
    marks[static_cast<size_t>(k)] = drawing.mark_colour[static_cast<size_t>(k)];
  return marks;
}

}  // namespace quor
