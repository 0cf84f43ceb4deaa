#include "view/core/colors.h"

namespace view {

namespace {

// Writable initialised data (not const, accessed as volatile): the block
// stays in the program file byte for byte as written here, and every read
// goes to memory. The markers are spelt out byte by byte so that no copy of
// them exists anywhere else in the program.
volatile uint8_t colour_segment[kColourBlockSize] = {
    12, '$', '$', 'C', 'O', 'L', 'O', 'R', 'S', 'E', 'G', '$', '$',
    // DOCLISTBACK .. DOCLISTCOUNT, PROMPTCOLOR, STATUSTEXT, STATUSBACK
    1, 15, 12, 10, 3, 1, 7,
    // HELPTEXT, HELPBACK, TITLECOLOR, PLAINCOLOR, MARKCOLOR, OFFSETCOLOR
    1, 7, 4, 2, 12, 1,
    // FRAMECOLOR, BANNERCOLOR, BANNER2COLOR, RULERCOLOR, VIEWSTATUS, SCREENCOLOR
    13, 12, 2, 6, 12, 3,
    // QUERYCOLOR, QUERYTITLE, BROWSEFRAME, BROWSETITLE, TAGCOLOR
    14, 3, 14, 10, 3,
    12, '$', '$', 'E', 'N', 'D', 'C', 'O', 'L', 'O', 'R', '$', '$'};

}  // namespace

uint8_t colour(ColourRole role) {
  size_t i = static_cast<size_t>(role);
  if (i >= kColourRoles) i = 0;
  return colour_segment[kFirstColourOffset + i];
}

std::array<uint8_t, kColourBlockSize> colour_block() {
  std::array<uint8_t, kColourBlockSize> copy{};
  for (size_t i = 0; i < kColourBlockSize; ++i) copy[i] = colour_segment[i];
  return copy;
}

}  // namespace view
