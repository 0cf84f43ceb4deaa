// The page viewer: every command that shows text ends here (PAGEVIEW, whose
// declaration is in commands.h). It shows the citations of a list
// one after another, each as a page of 20 lines of <base>.QUT under three
// status rows, and reads the keys that page, scroll, jump, tag and print.
//
// Screen (whole screen as the window):
//   row 1       "Term: " and the first label, in SCREENCOLOR
//   row 2       the status fields in VIEWSTATUS: "Doc : " name " Doc #" d
//               " Line #" l "  " diamond "Cit #" k " of " n; "T=" and the
//               user citation count at column 64 while the list is not
//               empty; the line offset at column 73 in OFFSETCOLOR ("L+3",
//               "L-5") with an upward or downward triangle in place of the
//               diamond, and the fields then name the page's first row
//   row 3       the column ruler in RULERCOLOR
//   rows 4-23   the text (page_drawing.h)
//   next line   "******** END OF QUOR TEXT FILE ********" in TITLECOLOR when
//               the page reaches the text's last line; it is taken away
//               again when a later page does not
//   row 24      the "Citation #" and "Document Line #" prompts
//
// Follow mode puts the cited line on the 6th text row with the terms marked
// and a pointer after it; plain mode puts it on the first row, unmarked.
// A page never starts before the text's first line nor ends after its last:
// it is moved so that it does, and a text of fewer than 20 lines shows
// them all with blank rows below. Each page costs one positioning and one
// block read of at most 20 records of <base>.QUT, and adds 1 to the pages
// displayed; a key that does not move the page reads nothing.
//
// A citation that names no line of the text (the blank entry of an
// untagged user citation, document 0, or a document or line beyond the
// tables) is shown as a page without text: the status row with the
// citation's own numbers and a blank name, and on the first text row
// kNoTextBlank or kNoTextOutside. Nothing is read for it and it adds no
// page to the count; the citation keys, the leave keys, ?/H and Ctrl-U work,
// every other key is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textbase/keys.h"
#include "textbase/records.h"
#include "view/core/view_state.h"
#include "view/retrieval/commands.h"
#include "view/retrieval/page_buffer.h"

namespace view {

inline constexpr int kStatusRow = 2, kRulerRow = 3, kPromptRow = 24;
inline constexpr int kUserCountColumn = 64, kOffsetColumn = 73;

inline constexpr std::string_view kEndOfText = "******** END OF QUOR TEXT FILE ********";
inline constexpr std::string_view kWritingScreen = "Writing screen to marked text file...";
inline constexpr std::string_view kNoTextBlank = "*** Untagged citation: there is no text to show ***";
inline constexpr std::string_view kNoTextOutside = "*** This citation names no line of the textbase ***";
inline constexpr std::string_view kGetWordWarning = "*GETWORD* WARNING: Integer conversion failed; variable set to 0.";
inline constexpr std::string_view kGetDeltaWordWarning =
    "*GETDELTAWORD* WARNING: Integer conversion failed; variable set to 0.";
inline constexpr std::string_view kBadDisplacement = "Impossible DISPLACEMENT type in CASE stmt";

// Characters of code page 437 on the status row and after the cited row.
inline constexpr char kDiamond = 4, kUpTriangle = 30, kDownTriangle = 31;

// The 80-character column ruler: 'L', digits 010 to 080 in columns 4-6,
// 14-16, ..., crosses (197) in columns 10 to 70, lines (196) elsewhere, 'R'.
std::string viewer_ruler();

// What a key does in the viewer, by group: page keys move the page,
// citation keys change the citation, leave keys end the viewer, stay keys
// act on the page in place; kNone is ignored.
enum class ViewerKey : uint8_t {
  kNone,
  // page
  kNextPage, kPrevPage, kLineDown, kLineUp, kHome, kJumpLine,
  // citation
  kNextCit, kPrevCit, kFirstCit, kLastCit, kJumpCit,
  // leave
  kLeave,
  // stay
  kHelp, kMark, kAnnotate, kScreenWrite, kTag, kUntag, kUntagAll, kReport,
};
// The key table; the character is turned to upper case first.
ViewerKey viewer_key(textbase::Key key);
bool is_page_key(ViewerKey k);
bool is_citation_key(ViewerKey k);
bool is_stay_key(ViewerKey k);

// The DISPLACEMENT kinds of GETDELTAWORD.
enum class Displacement : uint8_t { kAbsolute = 0, kPlus = 1, kMinus = 2 };

// Reads a number at the cursor: digits are echoed and kept (at most 18),
// Backspace (8) or 127 takes back the last one, Enter or space ends the
// input; other keys are ignored. No digits count as 0. The digits are read
// as a 32-bit signed number and v gets its low 16 bits (65537 gives 1). A
// number above 2147483647 gives v = 0 and kGetWordWarning on the screen
// line below the cursor, after which the cursor is put back behind the
// digits (the warning is not followed by a line feed, which on the bottom
// row would scroll the whole screen).
void GETWORD(ViewState& st, uint16_t& v);

// As GETWORD; while no digit has been typed a '+' or '-' is echoed and sets
// the kind to plus or minus (a later sign replaces an earlier one;
// Backspace does not take it back). The kind starts as absolute. The
// warning is kGetDeltaWordWarning.
void GETDELTAWORD(ViewState& st, uint16_t& v, Displacement& kind);

// The status row's fields after the document name, on either side of the
// diamond or triangle: " Doc #d Line #l  " and "Cit #k of n". They end by
// column 61 with the DOS tables (1024 documents, 4096 citations); where
// they would come nearer than one column to the "T=" field at column 64
// (5-digit numbers, or a Boolean result of 6 digits with the large
// limits), the two spaces before the mark become one and then " of "
// becomes "/", and last "Cit #" becomes "#" (7-digit numbers), so that
// "T=" stands clear. `name_end` is the column the name ends at (18); the
// narrowest form fits 7-digit numbers with 5-digit documents and lines.
struct StatusFields {
  std::string before_mark, after_mark;
};
inline constexpr std::string_view kStatusNameText = "Doc : ";
StatusFields status_fields(int name_end, const textbase::DOCLINE& shown, uint32_t number, uint32_t count);

// The paging help box: column 20, row 4, 40 wide, 21 high, over the text.
void PAGINGHELP(ViewState& st);

// The state of one run of the viewer; it lives while PAGEVIEW runs.
struct PageViewRun {
  PageViewRun(CitationList& l, uint32_t n, bool follow_mode) : list(l), count(n), follow(follow_mode) {}

  CitationList& list;
  uint32_t count;
  bool follow;
  int32_t records = 0;        // records of <base>.QUT, taken once per run

  uint32_t number = 1;        // the citation number ("Cit #")
  bool stay = true;
  textbase::DOCLINE citation; // entry [number] of the list
  bool has_text = true;       // the citation names a line of the text
  int32_t cited = 0;          // 0-based record index of the cited line
  int32_t doc_start = 0;      // ADDROF(document, line 1) - 6 (follow) or - 1 (plain)
  int32_t start_top = 0;      // top as first computed for the citation
  int32_t top = 0;            // the page's top line: record index of its first row
  int32_t citation_page = 0;  // the first page shown for the citation (Home)
  bool citation_page_set = false;
  int32_t offset = 0;         // top of the page shown - start top
  textbase::DOCLINE top_line; // document and line of the first text row

  PageBuffer page;
  SearchImage image;

  // Where the end-of-text marker was written (column, row), 0 when none.
  int end_x = 0, end_y = 0;
  // The help box was drawn since the last page: its bottom edge on row 24
  // is blanked with the next page.
  bool help_shown = false;
};

// '#': "Citation #" on row 24 until a number of 0 to count is given; above
// count, " <<< Max cit# = " count "; re-enter (or E to end) " blinks and one
// key follows: Esc, E, Q or X give 0, any other asks again. The number is
// read as GETWORD reads it, except that a list of more than 65535 (a
// Boolean result with the large limits) takes it whole, not its low 16
// bits. Sets run.number; 0 leaves the viewer.
void JUMPCITATION(ViewState& st, PageViewRun& run);

// 'L': "Document Line #" on row 24. +n and -n move the page n lines down
// or up; n from 1 to the line count m of the document of the line after
// the page (the last document at the text's end) puts line n of the
// citation's document on the first text row; +0 and -0 ask again. 0, no
// digits, or a number above m show " <<< Max line# = " m "; re-enter (or E
// to end) " and wait for a key: Esc, E, Q or X keep the page as it was,
// any other key asks again. run.top is left so that the page loop shows
// the chosen page.
void JUMPLINE(ViewState& st, PageViewRun& run);

}  // namespace view
