// QUORVIEW's colour table: 24 colour numbers, one per screen role, kept in
// the program file between two marker strings so that they can be changed
// there without building the program again.
//
// The table is 50 contiguous bytes of initialised data: the length byte 12,
// "$$COLORSEG$$", the 24 colours in role order, the length byte 12,
// "$$ENDCOLOR$$". colour() reads the byte from that memory at run time on
// every call (a volatile access), so a patched program file shows its
// patched colours. The markers are never read by the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace view {

// The roles, in table order.
enum ColourRole : uint8_t {
  DOCLISTBACK,    // background of the document list box and its selection row
  DOCLISTTEXT,    // frame and names of the document list
  DOCLISTHILITE,  // the name in the selection row of the document list
  DOCLISTCOUNT,   // line counts in the document list
  PROMPTCOLOR,    // the command prompt
  STATUSTEXT,     // field lines of the status box
  STATUSBACK,     // background of the status box
  HELPTEXT,       // lines of the help boxes
  HELPBACK,       // background of the help boxes
  TITLECOLOR,     // titles, questions and warnings (+ 128 where they blink)
  PLAINCOLOR,     // the colour set back after boxes and messages; viewer text lines
  MARKCOLOR,      // marks beside viewer lines; first letter of browse list terms
  OFFSETCOLOR,    // line offset field of the page viewer
  FRAMECOLOR,     // double frames; the "Loading " line; matched part of browse terms
  BANNERCOLOR,    // banner line of the syntax message
  BANNER2COLOR,   // keeps its place in the table; no screen element uses it
  RULERCOLOR,     // column ruler of the viewer; frame of the Boolean query screen
  VIEWSTATUS,     // status fields and number prompts of the page viewer
  SCREENCOLOR,    // ordinary screen text
  QUERYCOLOR,     // text of the Boolean query screen
  QUERYTITLE,     // title of the Boolean query input
  BROWSEFRAME,    // frame of the index term browse list
  BROWSETITLE,    // title of the browse list
  TAGCOLOR,       // tag marks in the page viewer
};

inline constexpr size_t kColourRoles = 24;
inline constexpr size_t kColourBlockSize = 50;
// Offset of the first colour byte within the block.
inline constexpr size_t kFirstColourOffset = 13;

// The colour of a role, read from the table now.
uint8_t colour(ColourRole role);

// A copy of the whole block, markers included, as it is in memory now.
std::array<uint8_t, kColourBlockSize> colour_block();

}  // namespace view
