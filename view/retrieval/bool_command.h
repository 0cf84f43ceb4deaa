// One pass of command B on the screen: the query screen, the typed line with
// its clean-up and a rising tone per invalid character, the evaluation with
// the AND proximity, and then either the page viewer on the result or the
// listing of the query with "No citations match Boolean criteria.".
//
// The screen (BOOLSCREEN): a double frame in RULERCOLOR, 64 columns by 16
// rows with its top left corner at column 4, row 4; inside it the query
// window, columns 6 to 63 and rows 5 to 17, in QUERYCOLOR. Each attempt
// writes "Boolean Query " and a right-pointing triangle in QUERYTITLE and
// reads up to 255 characters behind it; the line ends with a new line, so
// attempts follow one another down the window (scrolling it when full).
//
// An attempt is asked again, without anything being evaluated, when
//   - the cleaned line holds characters that are not query characters:
//     one tone per such character, the frequency rising from 256 Hz by
//     half each time (next_beep_frequency); or
//   - the query does not fit the query table (a ninth OR group, a ninth
//     term in one group, a term longer than 16 letters): the reason is
//     written on the next row of the window in TITLECOLOR.
// An empty line (after the clean-up) clears st.bool_repeat and ends the
// pass: command B ends.
//
// A query that matches: the whole screen is cleared and the viewer shows
// the result in follow mode with every query term among st.labels. When a
// term took part with only its first 4096 citations, row 25 says so while
// the viewer runs. A query that matches nothing: the groups are listed in
// the window ("OR # 1: CAT + DOG"), then "No citations match Boolean
// criteria." in TITLECOLOR and "Press any key to continue..." in
// QUERYCOLOR, and one key is read; the listing stays until the next pass
// draws the screen again.
//
// On a textbase made by quor build (its build record read at start-up) the
// line is the query language of query_language.h instead: exclusions
// (-WORD, NOT WORD), phrases in double quotes, AND, OR and NOT in capitals,
// parentheses, with the words folded by the textbase's term rule. Characters
// that cannot stand in a query still beep once each; a query that does not
// parse (a group of exclusions only, an unclosed phrase or parenthesis, a
// term ending in '*', which is quor find's) is refused with its reason on
// the next row in TITLECOLOR. The phrases of the query are marked with its
// terms (st.phrases). The rest of the pass is as above. A textbase made by
// the DOS programs takes command B's own syntax, exactly.
//
// A query whose result would pass the citation list's capacity (4096; with
// the large limits the result grows as far as the heap allows) is refused: over_limit_message on the next row of the window in TITLECOLOR,
// and the query is asked for again; the term citation list, the labels and
// the user citations stay as they were. Failures reading the index are the
// run-time error stop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "query/boolean_query.h"
#include "query/citation_list.h"
#include "view/core/view_state.h"

namespace view {

// BOOLQUERY, declared in commands.h: one pass, ending in PAGEVIEW.
//   void BOOLQUERY(ViewState& st);

// The viewer a pass hands a result to: PAGEVIEW's signature.
using ResultViewer = std::function<void(ViewState&, CitationList&, uint32_t, bool)>;

// BOOLQUERY with the viewer given: BOOLQUERY(st) is boolean_pass(st, PAGEVIEW).
void boolean_pass(ViewState& st, const ResultViewer& view);

// Draws the query frame and sets the query window, in QUERYCOLOR.
void BOOLSCREEN(ViewState& st);

// Writes the query table on the screen: a new line, then one line per
// group that has terms (query_group_text).
void SHOWQUERY(ViewState& st, const query::QueryTable& table);

// The refusal of a query whose result would pass `limit` citations:
// "More than 4096 citations match: enter a narrower query".
std::string over_limit_message(uint32_t limit);

// The tones of one attempt start at this frequency.
inline constexpr uint16_t kFirstBeepHz = 256;
inline constexpr uint16_t kMaxBeepHz = 65535;
inline constexpr int kBeepMilliseconds = 100;

// The frequency of the tone after one of f Hz: f × 1.5 rounded to the
// nearest integer, halves away from zero (256, 384, 576, 864, 1296, ...),
// held at kMaxBeepHz once it gets there, so any number of invalid
// characters gives a frequency that fits 16 bits.
uint16_t next_beep_frequency(uint16_t f);

// Shown on row 25 while the viewer runs when some term of the query took
// part with only the first 4096 of its citations.
inline constexpr std::string_view kQueryCutMessage =
    "A query term has more than 4096 citations: only its first 4096 were used";

}  // namespace view
