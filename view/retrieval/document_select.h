// Command D's choice of a document: the "Document Name: " prompt on row 1
// (DOCNAME), and the document list box that ? opens from it (DOCLIST), a
// scrolling list of every document of the table with its line count.
//
// The prompt takes the name characters $ & - . 0-9 A-Z a-z (at most 12,
// echoed as typed, stored in upper case); the erase keys 7, 8, 19, 127 and
// Left take back the last one; Enter, LF or space end the name, Esc gives
// up. A name is matched in full, as 12 characters padded with spaces
// (query::document_named: byte for byte first, then apart from the case of
// its letters, so a document whose file name was in lower case can be typed
// too).
// A name that matches nothing shows " <<< Document not found" (blinking)
// behind it and waits for a key.
//
// On a textbase made by quor build (its documents have paths) the prompt
// takes a path as typed instead, up to 40 characters, and it names the
// document whose path it is or ends (query::document_by_path); a tail of
// several files' paths shows " <<< More than one file ends so". What
// names no path may still be a 12-character document name.
//
// The list box stays on the screen when DOCLIST returns: the next screen
// that command D or the page viewer draws covers it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "query/documents.h"
#include "view/core/view_state.h"

namespace view {

using query::kTypedNameSize;
using query::TypedName;

// The list box: frame corner, size, title place, and its 16 rows.
inline constexpr int kDocListX = 38, kDocListY = 3, kDocListWidth = 23, kDocListHeight = 20;
inline constexpr int kDocListTitleX = 42, kDocListTitleY = 4;
inline constexpr int kDocListFirstRow = 6, kDocListRows = 16, kDocListColumn = 40;

inline constexpr std::string_view kDocNamePrompt = "Document Name: ";
inline constexpr std::string_view kDocNotFound = " <<< Document not found";
// A tail that ends the paths of several files (a textbase of paths).
inline constexpr std::string_view kDocSeveral = " <<< More than one file ends so";
// The characters of a path typed at the prompt.
inline constexpr size_t kTypedPathSize = 40;

// A list box: its frame's corner and size; the entries stand from column
// x + 2 of rows kDocListFirstRow on, each a name field, a space and a
// 6-digit line count. The box of paths spans the screen.
struct ListBox {
  int x, y, width, height;
};
inline constexpr ListBox kNameListBox{kDocListX, kDocListY, kDocListWidth, kDocListHeight};
inline constexpr ListBox kPathListBox{2, kDocListY, 78, kDocListHeight};

// $, &, -, ., digits and letters of either case.
bool is_name_char(uint8_t c);

// The number of the chosen document (1 to the document count), 0 when the
// user gave up (Esc at the prompt or in the list), typed nothing, or typed
// a name that matches no document.
uint16_t DOCNAME(ViewState& st);

struct DocListChoice {
  uint16_t doc = 0;      // the entry in the top row when an end key was pressed
  bool gave_up = false;  // Esc: doc is 0
};

// The list box, starting at the first document whose name is not below the
// typed name (the last document when every name is below it). Keys: Down
// and Ctrl-X one entry on, Up and Ctrl-E one back, PgDn and Ctrl-C 16 on,
// PgUp and Ctrl-R 16 back, Home the first document, End the last 16; any
// other key puts the entry of the last row at the top. The top entry stays
// within 1 to the document count. Enter, LF or space choose the top entry;
// Esc gives up. With no documents at all the list is empty and the choice 0.
DocListChoice DOCLIST(ViewState& st, const TypedName& typed);
// On a textbase whose documents have paths (query/document_paths.h) the
// list is of paths, in path order, from the first not below `typed_path`.
DocListChoice DOCLIST(ViewState& st, const TypedName& typed, std::string_view typed_path);

// The top entry after a key, as DOCLIST moves it (kept within 1..count).
int32_t doclist_next_top(int32_t top, int32_t count, uint8_t ch, uint8_t code);

}  // namespace view
