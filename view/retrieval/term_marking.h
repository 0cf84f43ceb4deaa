// Term marking of the page viewer's follow mode, and the screen-free part of
// drawing a page. MARKTERMS finds the query terms (the term labels) in an
// upper-case copy of the page, the search image, and marks each found place
// by setting bit 7 of its first character. When the cited row itself gets no
// mark, two fallbacks try harder on that row: whole words equal to a label
// (MARKWORDS), then the row's last word and the next text row's first word
// (MARKLASTWORDONLINE), where a term split by a hyphen at a line end stands.
//
// follow_row_drawing and plain_row_drawing tell the drawing code (SHOWFOLLOW,
// SHOWPLAIN) which characters of a row to write, which of them in MARKCOLOR,
// and where the pointer after the cited row goes; the drawing code only
// copies these decisions to the screen grid. A row whose first and last
// columns are out of range (a damaged <base>.QUT) is read within its 80
// columns all the same: see PageRow::first_column/last_column.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "query/citation_list.h"
#include "textbase/records.h"
#include "textbase/runtime.h"
#include "textbase/term_rule.h"
#include "view/retrieval/page_buffer.h"

namespace view {

// The word characters of the finding: 'A' to 'Z', '0' to '9' and '-'.
inline bool is_find_word_char(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}
// The characters over which a marked word goes on when it is drawn: letters
// of either case, digits and '-'.
inline bool is_draw_word_char(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// A label's characters up to its first space (at most 16). A label that
// begins with a space has an empty key, which is found nowhere.
std::string_view label_key(const textbase::Term& label);

// Builds the search image from the page (columns f to l of every non-empty
// row, 'a' to 'z' turned to upper case, every other byte unchanged, spaces
// elsewhere) and marks every occurrence of every label key in it, the page
// read as one 1600-character string: a key is found inside longer words and
// across a row end, and an occurrence that starts at column 80 belongs to
// that row. When no mark starts on the cited row and the cited row is not 0,
// calls MARKWORDS. Returns the cited-line hit: true when a mark was set
// whose first character lies on the cited row (by the search or by
// MARKWORDS; MARKLASTWORDONLINE sets marks but no hit).
// Stops the program as MARKLASTWORDONLINE does (see there).
//
// Under a rule other than QUORCITE's (a textbase made by quor build) the
// page is cut into terms by that rule, as the index was cut, and every
// term that begins with a label is marked at its first character (and at
// the start of the next row when a hyphen carried it there), so café and
// CAFE are marked alike; when none starts on the cited row the last-word
// fallback runs.
bool MARKTERMS(textbase::Runtime& rt, const PageBuffer& page, const query::TermLabels& labels,
               SearchImage& image, textbase::TermRule rule = {});

// The marking of a query of the query language (query_language.h): the
// labels found as MARKTERMS finds them, and every occurrence of each phrase
// marked over its whole stretch (every column from its first letter to its
// last, row by row), the page read as one text (phrase_match.h). When
// neither marks the cited row and the query has labels, MARKWORDS and its
// fallback run as MARKTERMS runs them. Without phrases this is MARKTERMS.
bool MARKQUERY(textbase::Runtime& rt, const PageBuffer& page, const query::TermLabels& labels,
               const std::vector<std::vector<std::string>>& phrases, SearchImage& image,
               textbase::TermRule rule = {});

// The first fallback, on the cited row c = page.cited_row of an image that
// MARKTERMS built: every whole word of row c (a run of word characters,
// hyphens skipped when it is compared, so E-MAIL compares as EMAIL; only the
// first 16 letters stored) that equals a label gets bit 7 on every column
// of its span, hyphens included. A word that runs up to column 80 has no
// character after it and is not compared. Returns true when a word matched;
// otherwise calls MARKLASTWORDONLINE(c) and returns false.
bool MARKWORDS(textbase::Runtime& rt, const PageBuffer& page, const query::TermLabels& labels,
               SearchImage& image);

// The second fallback: bit 7 at the start of row r's last word (the column
// after the last non-word character before column l; column 1 when there is
// none) and at the first non-blank column of the next non-empty row below
// it, when there is one.
// When r is 0, above 20, or row r is empty, the index does not fit the text:
// the exit plan runs (restoring the terminal), then "TEXT=" with the row's
// 80 characters (control bytes shown as '.'), "LNUM=" r " LASTCHR=" l are
// written on their own lines, and the program ends with ERRORSTOP
// "Index error detected by MARKLASTWORDONLINE" (exit code 1).
void MARKLASTWORDONLINE(textbase::Runtime& rt, const PageBuffer& page, SearchImage& image, int r);

// The message and the diagnostic lines of that stop, for row r.
inline constexpr std::string_view kIndexErrorMessage = "Index error detected by MARKLASTWORDONLINE";
std::string index_error_diagnostic(const PageBuffer& page, int r);

// The character of the pointer after the cited row (a left-pointing
// triangle in code page 437); it follows one space.
inline constexpr uint8_t kPointerChar = 17;

// How one page row is drawn. The row's characters of the page buffer (never
// the search image) are written from column 1 to column `length`; each in
// MARKCOLOR when mark_colour[k - 1], otherwise in PLAINCOLOR. When
// pointer_column is not 0, a space at that column and kPointerChar at the
// next one follow in MARKCOLOR. The rest of the screen row is cleared.
struct RowDrawing {
  int length = 0;
  std::array<bool, kPageWidth> mark_colour{};
  int pointer_column = 0;
};

// Follow mode (SHOWFOLLOW), after MARKTERMS: columns 1 to l of row r; a
// mark in the search image starts MARKCOLOR, which goes on over letters of
// either case, digits and '-' and ends at any other character or at the
// row's end. The cited row gets the pointer at l + 1 when l < 78; at l of
// 78 or more there is no room and no pointer. A row number outside 1..20
// gives an empty drawing.
// Under a rule other than QUORCITE's the mark goes on over every character
// the rule keeps in a term (accented letters, underscores) as well.
RowDrawing follow_row_drawing(const PageBuffer& page, const SearchImage& image, int r, textbase::TermRule rule = {});

// Plain mode (SHOWPLAIN): all 80 columns in PLAINCOLOR, no pointer.
// SHOWPLAIN also clears the search image (SearchImage::clear), so that the
// citation report of a plain page shows no marks.
RowDrawing plain_row_drawing();

}  // namespace view
