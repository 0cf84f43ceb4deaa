// Drawing the page viewer's 20 text rows at screen rows 4 to 23.
//
// SHOWPLAIN writes each row's 80 characters in PLAINCOLOR. SHOWFOLLOW first
// lets MARKTERMS mark the term labels in the search image, then writes each
// row up to its last non-blank column with the marked words in MARKCOLOR
// and, after the cited row, a space and a left-pointing triangle (when the
// row ends before column 78). Which character goes in which colour is
// decided by follow_row_drawing (term_marking.h); these routines only copy
// those decisions to the grid. Text bytes are written as glyphs, so a
// control byte in <base>.QUT shows as its code page 437 character and
// never moves the cursor.
//
// Both start at column 1 of screen row 4 in the whole-screen window and
// leave the cursor where the page's last row left it: plain mode at
// column 1 of row 24 (the 80 columns of row 20 wrap there), follow mode
// behind the last character of row 20, or at the start of row 24 after a
// pointer on row 20 or a row 20 that fills column 80. The end-of-text
// marker goes on the line after that.
#pragma once

#include "view/core/view_state.h"
#include "view/retrieval/page_buffer.h"

namespace view {

inline constexpr int kFirstTextRow = 4;  // screen row of page row 1

// Plain mode: the search image becomes all spaces (no marks for the
// citation report), the 20 rows are drawn, pages displayed + 1.
void SHOWPLAIN(ViewState& st, const PageBuffer& page, SearchImage& image);

// Follow mode: MARKTERMS with st.labels (which may stop the program with
// its index error), the 20 rows drawn with their marks and the pointer
// after page.cited_row, pages displayed + 1.
void SHOWFOLLOW(ViewState& st, const PageBuffer& page, SearchImage& image);

}  // namespace view
