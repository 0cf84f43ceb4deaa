#include "view/retrieval/page_drawing.h"

#include <string_view>

#include "view/core/colors.h"
#include "view/retrieval/term_marking.h"

namespace view {

namespace {

// Writes columns 1 to d.length of the row, each run of one colour in one
// write, then the pointer when there is one.
void draw_row(platform::Console& c, const PageRow& row, const RowDrawing& d) {
  const uint8_t plain = colour(PLAINCOLOR), mark = colour(MARKCOLOR);
  int k = 1;
  while (k <= d.length) {
    const bool marked = d.mark_colour[static_cast<size_t>(k - 1)];
    int end = k;
    while (end < d.length && d.mark_colour[static_cast<size_t>(end)] == marked) ++end;
    c.textcolor(marked ? mark : plain);
    c.write_glyphs(std::string_view(row.text.data() + (k - 1), static_cast<size_t>(end - k + 1)));
    k = end + 1;
  }
  if (d.pointer_column != 0) {
    c.textcolor(mark);
    const char pointer[2] = {' ', static_cast<char>(kPointerChar)};
    c.write_glyphs(std::string_view(pointer, 2));
  }
}

}  // namespace

void SHOWPLAIN(ViewState& st, const PageBuffer& page, SearchImage& image) {
  platform::Console& c = st.screen.con;
  ++st.pages_displayed;
  image.clear();
  const RowDrawing d = plain_row_drawing();
  c.gotoxy(1, kFirstTextRow);
  for (int r = 1; r <= kPageRows; ++r) {
    c.textcolor(colour(PLAINCOLOR));
    c.clreol();
    // 80 columns: the cursor wraps to the next screen row by itself.
    draw_row(c, page.row(r), d);
  }
}

void SHOWFOLLOW(ViewState& st, const PageBuffer& page, SearchImage& image) {
  platform::Console& c = st.screen.con;
  ++st.pages_displayed;
  MARKQUERY(st.rt, page, st.labels, st.phrases, image, st.textbase.rule);
  c.gotoxy(1, kFirstTextRow);
  for (int r = 1; r <= kPageRows; ++r) {
    c.textcolor(colour(PLAINCOLOR));
    c.clreol();
    const RowDrawing d = follow_row_drawing(page, image, r, st.textbase.rule);
    draw_row(c, page.row(r), d);
    const int next_row = kFirstTextRow + r;
    if (r == page.cited_row) {
      // After the pointer, or at l of 78 or 79, the cursor goes to the next
      // line; at l = 80 it has wrapped there already.
      if (d.length < kPageWidth) c.gotoxy(1, next_row);
    } else if (r < kPageRows && d.length < kPageWidth) {
      c.gotoxy(1, next_row);
    }
  }
}

}  // namespace view
