// Tagging rows of the page and writing them to the marked text file
// <base>.QUM, writing the whole page, and notes to <base>.QUN. Called from
// the page viewer's key loop with the first label, the DOCLINE of the
// page's first text row and the page on view.
//
// Screen: the tag column is column 4 of the 20 text rows (screen rows 4 to
// 23), drawn over the text in TAGCOLOR on background 0: character 4 (a
// diamond) for a tagged row, a space for an untagged one. While mark mode is
// on, 'M' stands at column 4 of row 3, over the ruler. The marks, and the
// blanks that replace them, stay until the viewer draws the next page. The
// viewer's window must be the whole screen.
//
// Files: both files only grow. Every write appends whole lines ending in
// CR LF; nothing already in a file is ever rewritten or cut. A block is
// sent to the file in one write. Any failure (file not creatable, disk full,
// the notes file gone) is the run-time error stop, which restores the
// terminal through the exit plan before its message.
//
// A top line whose document is not in the table (document 0, the blank
// user citation, or one past the document count) names no document: its
// name is taken as 12 spaces, so the header and the note show it as empty.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "textbase/doctable.h"
#include "textbase/records.h"
#include "view/core/view_state.h"
#include "view/retrieval/citation_report.h"
#include "view/retrieval/page_buffer.h"

namespace view {

inline constexpr int kTagColumn = 4;     // screen column of the tag marks
inline constexpr int kMarkModeRow = 3;   // 'M' at (kTagColumn, kMarkModeRow)
inline constexpr char kTagMark = 4;      // a diamond in code page 437
// The longest note ANNOTATE reads.
inline constexpr size_t kMaxNoteLength = 132;

// The row tags of the page and the tag cursor. They live only during mark
// mode and SCREENWRITE and are cleared on entry and on every exit.
struct RowTags {
  std::array<bool, kPageRows> tagged{};  // row r (1..20) is tagged[r - 1]
  int cursor = 1;                        // 1..20

  bool at(int r) const { return tagged[static_cast<size_t>(r - 1)]; }
  void set(int r, bool on) { tagged[static_cast<size_t>(r - 1)] = on; }
};

// Key M: the mark-mode dialogue until M, W or Esc (W writes the tagged rows).
void MARKMODE(ViewState& st, const textbase::Term& label, textbase::DOCLINE top, const PageBuffer& page);

// Ctrl-W: every row tagged and written under one header.
void SCREENWRITE(ViewState& st, const textbase::Term& label, textbase::DOCLINE top, const PageBuffer& page);

// Key N: notes read on row 24 until an empty one, each appended to <base>.QUN.
void ANNOTATE(ViewState& st, const textbase::Term& label, textbase::DOCLINE top);

// All 20 rows tagged (TAGALL) or untagged (UNTAGALL), cursor 1, every mark
// drawn, screen cursor at (4, 4).
void TAGALL(ViewState& st, RowTags& tags);
void UNTAGALL(ViewState& st, RowTags& tags);

// Appends one block to <base>.QUM (created when missing): when any row is
// tagged, the header and an empty line, then each tagged row's 80
// characters top to bottom; always a final empty line. Then UNTAGALL.
void WRITETAGGED(ViewState& st, RowTags& tags, const textbase::Term& label, textbase::DOCLINE top,
                 const PageBuffer& page);

// The 12-character name field of document d, or 12 spaces when d is not a
// document of the table (or there is no table).
std::string_view doc_name_field(const textbase::DOCTABLE* docs, uint16_t d);

// "*** QUOR 2.0c Index Term: <label> Document: <name> Line #<line> ***",
// label and name without their spaces.
std::string marked_header(const textbase::Term& label, std::string_view doc_name, uint16_t line);

// "<label> <name> #<line in 4 columns>: <note>", label and name without
// their spaces.
std::string note_line(const textbase::Term& label, std::string_view doc_name, uint16_t line,
                      std::string_view note);

// The two screen writes of a citation report for the viewer's % key:
// "PRNT" in TITLECOLOR at (1, 1), brought to the terminal at once because
// the printer may take a while, and "Term" in SCREENCOLOR there afterwards.
// The cursor is left behind the four characters, in that colour.
ReportScreen report_screen(ViewState& st);

}  // namespace view
